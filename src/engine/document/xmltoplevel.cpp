#include "engine/document/xmltoplevel.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

size_t skipSpace(std::string_view text, size_t at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// The end of the name that starts at `at`: the first white space, "/", ">" or the text's end.
size_t nameEnd(std::string_view text, size_t at)
{
    while (at < text.size() && !isSpace(text[at]) && text[at] != '/' && text[at] != '>')
        ++at;
    return at;
}

constexpr size_t kNone = std::string_view::npos; // not of the plain form
constexpr size_t kIncomplete = kNone - 1;        // the text ends before the element does
constexpr size_t kLongestMarkupOpening = 9;      // "<![CDATA["

// The offset just past the element that starts with "<" at `start`; kNone when it is not of the
// plain form, kIncomplete when the text ends first (unless the text is whole: then kNone). Markup
// inside is only stepped over; whether it is well-formed is for the parser of the element to say.
size_t elementEnd(std::string_view text, size_t start, bool whole)
{
    const size_t cut = whole ? kNone : kIncomplete;
    size_t depth = 0;
    size_t at = start;
    for (;;) {
        at = text.find('<', at);
        if (at == kNone)
            return cut;
        // Too little is left to tell a comment, a CDATA section or an end tag by its opening.
        if (!whole && text.size() - at < kLongestMarkupOpening)
            return kIncomplete;
        size_t end;
        if (startsWith(text, at, "<!--")) {
            end = text.find("-->", at + 4);
            if (end == kNone)
                return cut;
            at = end + 3;
        } else if (startsWith(text, at, "<![CDATA[")) {
            end = text.find("]]>", at + 9);
            if (end == kNone)
                return cut;
            at = end + 3;
        } else if (startsWith(text, at, "<?")) {
            end = text.find("?>", at + 2);
            if (end == kNone)
                return cut;
            at = end + 2;
        } else if (startsWith(text, at, "<!")) {
            return kNone;
        } else if (startsWith(text, at, "</")) {
            if (depth == 0)
                return kNone;
            end = text.find('>', at + 2);
            if (end == kNone)
                return cut;
            at = end + 1;
            if (--depth == 0)
                return at;
        } else {
            // A start tag; a ">" inside a quoted attribute value does not end it.
            size_t i = at + 1;
            while (i < text.size() && text[i] != '>') {
                if (text[i] == '"' || text[i] == '\'') {
                    i = text.find(text[i], i + 1);
                    if (i == kNone)
                        return cut;
                }
                ++i;
            }
            if (i >= text.size())
                return cut;
            const bool empty = text[i - 1] == '/' && i - 1 > at;
            at = i + 1;
            if (!empty)
                ++depth;
            else if (depth == 0)
                return at;
        }
    }
}

}

XmlTopLevelSplitter::Step XmlTopLevelSplitter::next(std::string_view text, bool whole, XmlTopLevel::Span& child)
{
    // What a text that stops here means: the end of a text that is not of the plain form, or a
    // block that needs the next one.
    const Step cut = whole ? Step::Refused : Step::NeedMore;
    switch (m_phase) {
    case Phase::Declaration: {
        if (text.size() < m_declaration.size())
            return std::string_view(m_declaration).substr(0, text.size()) == text ? cut : Step::Refused;
        if (!startsWith(text, 0, m_declaration))
            return Step::Refused;
        m_at = m_declaration.size();
        m_phase = Phase::Root;
        [[fallthrough]];
    }
    case Phase::Root: {
        size_t at = skipSpace(text, m_at);
        if (at >= text.size())
            return cut;
        if (text[at] != '<')
            return Step::Refused;
        const size_t nameAt = at + 1;
        const size_t nameStop = nameEnd(text, nameAt);
        if (nameStop >= text.size())
            return cut;
        if (nameStop == nameAt || text[nameAt] == '!' || text[nameAt] == '?')
            return Step::Refused;
        at = skipSpace(text, nameStop);
        if (at >= text.size())
            return cut;
        if (text[at] != '>')
            return Step::Refused;
        m_rootName.assign(text.substr(nameAt, nameStop - nameAt));
        m_at = at + 1;
        m_phase = Phase::Children;
        [[fallthrough]];
    }
    case Phase::Children: {
        size_t at = skipSpace(text, m_at);
        if (at + 1 >= text.size())
            return cut;
        if (text[at] != '<')
            return Step::Refused;
        const char next = text[at + 1];
        if (next == '!' || next == '?')
            return Step::Refused;
        if (next != '/') {
            const size_t end = elementEnd(text, at, whole);
            if (end == kIncomplete)
                return Step::NeedMore;
            if (end == kNone)
                return Step::Refused;
            child = {at, end - at};
            m_at = end;
            return Step::Child;
        }
        const size_t endName = at + 2;
        const size_t endStop = nameEnd(text, endName);
        if (endStop >= text.size())
            return cut;
        if (text.substr(endName, endStop - endName) != m_rootName)
            return Step::Refused;
        at = skipSpace(text, endStop);
        if (at >= text.size())
            return cut;
        if (text[at] != '>')
            return Step::Refused;
        m_at = at + 1;
        m_phase = Phase::AfterRoot;
        [[fallthrough]];
    }
    case Phase::AfterRoot:
        if (skipSpace(text, m_at) != text.size())
            return Step::Refused;
        m_at = text.size();
        return whole ? Step::End : Step::NeedMore;
    }
    return Step::Refused;
}

std::optional<XmlTopLevel> splitTopLevel(std::string_view text, std::string_view declaration)
{
    XmlTopLevelSplitter splitter(declaration);
    XmlTopLevel top;
    for (;;) {
        XmlTopLevel::Span child;
        switch (splitter.next(text, true, child)) {
        case XmlTopLevelSplitter::Step::Child:
            top.children.push_back(child);
            break;
        case XmlTopLevelSplitter::Step::End:
            // Only white space stands between the declaration and the root's name.
            top.rootName = text.substr(text.find(splitter.rootName(), declaration.size()), splitter.rootName().size());
            return top;
        case XmlTopLevelSplitter::Step::NeedMore:
        case XmlTopLevelSplitter::Step::Refused:
            return std::nullopt;
        }
    }
}
