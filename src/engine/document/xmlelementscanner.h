#pragma once
// Finds where an element of a document's text ends, over a text that arrives a block at a time:
// it keeps where it stopped (inside a tag, a quoted attribute value, a comment, a CDATA section,
// a processing instruction, and how deep), so each byte is looked at once however the blocks cut
// the element. Markup inside is only stepped over; whether it is well-formed is for the parser
// of the element to say. A document type or other "<!" markup is not taken.
#include <cstddef>
#include <string_view>

class XmlElementScanner {
public:
    enum class Step {
        End,      // the element is complete: `end` is the offset just past it
        NeedMore, // the text ends inside the element: show it again with more text
        Refused   // not an element of the plain form, or the whole text ends inside it
    };

    // Starts on the element whose "<" is at `start` in the buffer.
    void start(size_t start);
    // Goes on where the last call stopped, in the same buffer, now perhaps longer; `whole` says the
    // buffer holds the rest of the text.
    Step scan(std::string_view text, bool whole, size_t& end);
    // `bytes` were dropped from the front of the buffer, all of them before the element.
    void dropped(size_t bytes);

private:
    enum class Mode { Content, Comment, CData, Instruction, EndTag, StartTag, Quoted };

    // Goes on looking for `terminator` from where the last look stopped; false when the text ends
    // first, and the next look starts where a terminator cut by the text's end would begin.
    bool findTerminator(std::string_view text, std::string_view terminator);

    Mode m_mode = Mode::Content;
    size_t m_at = 0; // where the scan goes on
    size_t m_depth = 0;
    char m_quote = 0;
};
