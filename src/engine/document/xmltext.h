#pragma once
// Texts as an XML 1.0 document can hold them. Documents come from older files, hand edits and
// other programs, and some of their bytes are no characters an XML text may contain: invalid
// UTF-8 (stray bytes, overlong forms, encoded surrogates, values past U+10FFFF), the control
// characters other than TAB, LF and CR (not even as references), and U+FFFE and U+FFFF. Each
// such character or stray byte becomes U+FFFD; NUL is dropped, as no text can keep it.
#include <string>
#include <string_view>

namespace xmltext {

// True when the text needs no cleaning.
bool isClean(std::string_view text);
// Appends the cleaned text to `out`.
void appendClean(std::string& out, std::string_view text);
// The text cleaned in place.
void clean(std::string& text);

}
