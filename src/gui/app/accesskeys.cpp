/*
 * Chooses access keys for captions and reads them back out of marked text. markAt is the one place
 * that writes marks: it doubles the caption's own ampersands and puts a single one before the
 * chosen character, which is what lets keyOf and caption tell the two apart.
 */
#include "gui/app/accesskeys.h"

#include <cctype>
#include <set>

namespace accesskeys {

namespace {

bool usable(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool wordStart(const std::string& s, size_t i)
{
    return i == 0 || !usable(s[i - 1]);
}

std::string markAt(const std::string& caption, size_t at)
{
    // For example, "R&D" marked at 0 becomes "&R&&D". A position of npos matches no index, so the
    // text is only escaped.
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (i == at)
            out += '&';
        out += caption[i];
        if (caption[i] == '&')
            out += '&';
    }
    return out;
}

}

std::string escaped(const std::string& caption)
{
    return markAt(caption, std::string::npos);
}

std::vector<std::string> marked(const std::vector<std::string>& captions)
{
    std::set<char> taken;
    std::vector<std::string> out;
    for (const std::string& c : captions) {
        size_t at = std::string::npos;
        if (c != "-") {
            // Each pass does nothing once a position is found. "Save", "Save As", "Save" become
            // "&Save", "Save &As", "Sa&ve": the last finds s and a taken and falls through to v.
            auto pick = [&](auto&& accept) {
                for (size_t i = 0; i < c.size() && at == std::string::npos; ++i)
                    if (usable(c[i]) && !taken.count(lower(c[i])) && accept(i))
                        at = i;
            };
            pick([&](size_t i) { return i == 0; });
            pick([&](size_t i) { return wordStart(c, i); });
            pick([](size_t) { return true; });
        }
        if (at != std::string::npos)
            taken.insert(lower(c[at]));
        out.push_back(markAt(c, at));
    }
    return out;
}

std::string markedWith(const std::string& caption, char key)
{
    size_t at = std::string::npos;
    if (key != 0) {
        // Only the caption's letter is folded, so key must arrive in lower case. The second loop
        // runs only if no word start matched.
        for (size_t i = 0; i < caption.size() && at == std::string::npos; ++i)
            if (lower(caption[i]) == key && wordStart(caption, i))
                at = i;
        for (size_t i = 0; i < caption.size() && at == std::string::npos; ++i)
            if (lower(caption[i]) == key)
                at = i;
    }
    return markAt(caption, at);
}

char keyOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return lower(text[i + 1]);
        // Steps over the second half of a doubled ampersand, which would otherwise be read as a
        // mark: "R&&D" has no key.
        ++i;
    }
    return 0;
}

std::string caption(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The character after an ampersand is copied whatever it is, so "&&" yields one ampersand
        // and "&R" yields R.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        out += text[i];
    }
    return out;
}

}
