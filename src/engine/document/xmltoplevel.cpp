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

constexpr size_t kNone = std::string_view::npos;

// The offset just past the element that starts with "<" at `start`, or kNone. Markup inside is
// only stepped over; whether it is well-formed is for the parser of the element to say.
size_t elementEnd(std::string_view text, size_t start)
{
    size_t depth = 0;
    size_t at = start;
    for (;;) {
        at = text.find('<', at);
        if (at == kNone)
            return kNone;
        size_t end;
        if (startsWith(text, at, "<!--")) {
            end = text.find("-->", at + 4);
            if (end == kNone)
                return kNone;
            at = end + 3;
        } else if (startsWith(text, at, "<![CDATA[")) {
            end = text.find("]]>", at + 9);
            if (end == kNone)
                return kNone;
            at = end + 3;
        } else if (startsWith(text, at, "<?")) {
            end = text.find("?>", at + 2);
            if (end == kNone)
                return kNone;
            at = end + 2;
        } else if (startsWith(text, at, "<!")) {
            return kNone;
        } else if (startsWith(text, at, "</")) {
            end = text.find('>', at + 2);
            if (end == kNone || depth == 0)
                return kNone;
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
                        return kNone;
                }
                ++i;
            }
            if (i >= text.size())
                return kNone;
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

std::optional<XmlTopLevel> splitTopLevel(std::string_view text, std::string_view declaration)
{
    if (!startsWith(text, 0, declaration))
        return std::nullopt;
    XmlTopLevel top;
    size_t at = skipSpace(text, declaration.size());
    if (at >= text.size() || text[at] != '<')
        return std::nullopt;
    const size_t nameAt = at + 1;
    const size_t nameStop = nameEnd(text, nameAt);
    if (nameStop == nameAt || nameStop >= text.size() || text[nameAt] == '!' || text[nameAt] == '?')
        return std::nullopt;
    top.rootName = text.substr(nameAt, nameStop - nameAt);
    at = skipSpace(text, nameStop);
    if (at >= text.size() || text[at] != '>')
        return std::nullopt;
    ++at;
    for (;;) {
        at = skipSpace(text, at);
        if (at + 1 >= text.size() || text[at] != '<')
            return std::nullopt;
        const char next = text[at + 1];
        if (next == '/') {
            const size_t endName = at + 2;
            const size_t endStop = nameEnd(text, endName);
            if (text.substr(endName, endStop - endName) != top.rootName)
                return std::nullopt;
            at = skipSpace(text, endStop);
            if (at >= text.size() || text[at] != '>')
                return std::nullopt;
            if (skipSpace(text, at + 1) != text.size())
                return std::nullopt;
            return top;
        }
        if (next == '!' || next == '?')
            return std::nullopt;
        const size_t end = elementEnd(text, at);
        if (end == kNone)
            return std::nullopt;
        top.children.push_back({at, end - at});
        at = end;
    }
}
