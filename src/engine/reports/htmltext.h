#pragma once
// Document texts as the HTML report writes them. The page is encoded in ISO-8859-1: characters
// up to U+00FF become their one byte, every other character a numeric character reference.
// Ampersand, less-than and greater-than become "&amp;", "&lt;" and "&gt;", so no document text
// can add markup to the page. Control characters other than tab, line feed and carriage return,
// and every byte that is not part of well-formed UTF-8, show as U+FFFD.
#include <string>
#include <string_view>

namespace htmltext {

std::string escaped(std::string_view utf8);

}
