/*
 * Steps through markup as a state machine whose mode, position, depth and open quote outlive a
 * call, so scan() can break off at the end of a block and go on in a longer buffer. start() sets
 * the state for a new element and must come before its first scan(). When the buffer loses bytes
 * at its front, dropped() has to shift the position before scan() sees the shorter text. The depth
 * counts open elements: the element ends where an end tag brings it back to zero, or at once when
 * its own tag is an empty-element one.
 */
#include "engine/document/xmlelementscanner.h"

#include <algorithm>

namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr size_t kLongestMarkupOpening = 9; // "<![CDATA["

bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

}

void XmlElementScanner::start(size_t start)
{
    m_mode = Mode::Content;
    m_at = start;
    m_depth = 0;
    m_quote = 0;
}

void XmlElementScanner::dropped(size_t bytes)
{
    // `bytes` must not exceed m_at, or the unsigned offset wraps.
    m_at -= bytes;
}

bool XmlElementScanner::findTerminator(std::string_view text, std::string_view terminator)
{
    const size_t found = text.find(terminator, m_at);
    if (found == kNone) {
        // The text's end may cut a terminator, so the last size - 1 bytes are looked at again:
        // with 10 bytes of text and a terminator of 3, the next look starts at 8. The max keeps it
        // from going back into the opening, where a comment's two opening dashes followed by ">"
        // would pass for its end.
        m_at = std::max(m_at, text.size() - (terminator.size() - 1));
        return false;
    }
    m_at = found + terminator.size();
    return true;
}

XmlElementScanner::Step XmlElementScanner::scan(std::string_view text, bool whole, size_t& end)
{
    const Step cut = whole ? Step::Refused : Step::NeedMore;
    for (;;) {
        switch (m_mode) {
        case Mode::Content: {
            const size_t at = text.find('<', m_at);
            if (at == kNone) {
                m_at = text.size();
                return cut;
            }
            m_at = at;
            // Too little is left to tell a comment, a CDATA section or an end tag by its opening.
            if (!whole && text.size() - at < kLongestMarkupOpening)
                return Step::NeedMore;
            if (startsWith(text, at, "<!--")) {
                m_mode = Mode::Comment;
                m_at = at + 4;
            } else if (startsWith(text, at, "<![CDATA[")) {
                m_mode = Mode::CData;
                m_at = at + 9;
            } else if (startsWith(text, at, "<?")) {
                m_mode = Mode::Instruction;
                m_at = at + 2;
            } else if (startsWith(text, at, "<!")) {
                // Tested after comments and CDATA sections, which begin with the same two
                // characters.
                return Step::Refused;
            } else if (startsWith(text, at, "</")) {
                // Refusing an end tag while nothing is open also keeps the later decrement of
                // m_depth from wrapping below zero.
                if (m_depth == 0)
                    return Step::Refused;
                m_mode = Mode::EndTag;
                m_at = at + 2;
            } else {
                m_mode = Mode::StartTag;
                m_at = at + 1;
            }
            break;
        }
        case Mode::Comment:
            if (!findTerminator(text, "-->"))
                return cut;
            m_mode = Mode::Content;
            break;
        case Mode::CData:
            if (!findTerminator(text, "]]>"))
                return cut;
            m_mode = Mode::Content;
            break;
        case Mode::Instruction:
            if (!findTerminator(text, "?>"))
                return cut;
            m_mode = Mode::Content;
            break;
        case Mode::EndTag: {
            const size_t close = text.find('>', m_at);
            if (close == kNone) {
                m_at = text.size();
                return cut;
            }
            m_at = close + 1;
            m_mode = Mode::Content;
            if (--m_depth == 0) {
                end = m_at;
                return Step::End;
            }
            break;
        }
        case Mode::StartTag: {
            // A ">" inside a quoted attribute value does not end the tag.
            size_t i = m_at;
            while (i < text.size() && text[i] != '>' && text[i] != '"' && text[i] != '\'')
                ++i;
            if (i >= text.size()) {
                m_at = text.size();
                return cut;
            }
            m_at = i + 1;
            if (text[i] != '>') {
                // Kept so that the same character has to close the value: an apostrophe does not
                // end a double-quoted one.
                m_quote = text[i];
                m_mode = Mode::Quoted;
                break;
            }
            // text[i - 1] exists even when i is the first byte of this look, as the tag's "<" is
            // still in the buffer. A "/" that ended the last block is therefore seen.
            m_mode = Mode::Content;
            // "/>" ends an empty-element tag.
            if (text[i - 1] != '/')
                ++m_depth;
            else if (m_depth == 0) {
                end = m_at;
                return Step::End;
            }
            break;
        }
        case Mode::Quoted: {
            const size_t close = text.find(m_quote, m_at);
            if (close == kNone) {
                m_at = text.size();
                return cut;
            }
            m_at = close + 1;
            // Back into the tag, since more attributes or its ">" follow.
            m_mode = Mode::StartTag;
            break;
        }
        }
    }
}
