#pragma once
// Finds the top-level elements of a document's text (the children of its root element) without
// building a tree of the whole, so that a reader can parse one child at a time and never hold
// more than one child's tree beside the text. It takes only the plain form our writer gives:
// the declaration, a root start tag without attributes, and child elements with nothing but
// white space between them and after the root. Anything else (comments, processing
// instructions, a document type, text at the top level, an unfinished element) is refused, and
// the caller parses the text as a whole, which also tells what is wrong with it.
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
// the text; next() goes on where it stopped. Bytes before consumed() may be dropped from the
// front of the buffer (dropped(n) says how many), and next() then goes on in the shorter buffer.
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
    // Where the text not yet looked at starts: everything before it may be dropped.
    size_t consumed() const { return m_at; }
    void dropped(size_t bytes) { m_at -= bytes; }
    const std::string& rootName() const { return m_rootName; }

private:
    enum class Phase { Declaration, Root, Children, AfterRoot };

    std::string m_declaration;
    std::string m_rootName;
    Phase m_phase = Phase::Declaration;
    size_t m_at = 0;
};
