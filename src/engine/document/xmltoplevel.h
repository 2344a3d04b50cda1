#pragma once
// Finds the top-level elements of a document's text (the children of its root element) without
// building a tree of the whole, so that a reader can parse one child at a time and never hold
// more than one child's tree beside the text. It takes only the plain form our writer gives:
// the declaration, a root start tag without attributes, and child elements with nothing but
// white space between them and after the root. Anything else (comments, processing
// instructions, a document type, text at the top level, an unfinished element) is refused, and
// the caller parses the text as a whole, which also tells what is wrong with it.
#include "engine/document/xmlelementscanner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct XmlTopLevel {
    struct Span {
        size_t offset = 0, length = 0;
    };
    std::string_view rootName;
    std::vector<Span> children; // in document order
};

std::optional<XmlTopLevel> splitTopLevel(std::string_view text, std::string_view declaration);

// The same rule over a text that arrives a block at a time. The caller keeps the text not yet
// consumed in one buffer and shows it to next() each time, with whether it is the whole rest of
// the text; next() goes on where it stopped, without looking again at what it has looked at,
// so a text read in any blocks is looked at once. Bytes before consumed() may be dropped from
// the front of the buffer (dropped(n) says how many), and next() then goes on in the shorter
// buffer.
class XmlTopLevelSplitter {
public:
    enum class Step {
        Child,    // `child` is the next top-level element, complete, at offsets in the buffer
        NeedMore, // the buffer ends inside something: show it again with more text
        End,      // the root's end tag and nothing but white space after it: the text is done
        Refused   // not of the plain form
    };

    explicit XmlTopLevelSplitter(std::string_view declaration) : m_declaration(declaration) {}

    Step next(std::string_view text, bool whole, XmlTopLevel::Span& child);
    // Where the text still needed starts (an unfinished child's start): everything before it may
    // be dropped.
    size_t consumed() const { return m_at; }
    void dropped(size_t bytes);
    const std::string& rootName() const { return m_rootName; }

private:
    enum class Phase { Declaration, Root, Children, AfterRoot };

    static constexpr size_t kNone = std::string_view::npos;

    // The end of the tag name that starts at `nameAt`; kNone while the text ends inside it.
    size_t tagNameEnd(std::string_view text, size_t nameAt);
    // Where the white space after that name ends; kNone while the text ends inside it.
    size_t afterTagName(std::string_view text);
    void tagDone();

    std::string m_declaration;
    std::string m_rootName;
    Phase m_phase = Phase::Declaration;
    size_t m_at = 0;
    // How far the root's start or end tag has been looked at: the end of its name once found, and
    // where the look stopped (0 while no such tag is under way).
    size_t m_nameStop = kNone, m_scanned = 0;
    // The child being looked at, if any.
    XmlElementScanner m_element;
    bool m_inElement = false;
};
