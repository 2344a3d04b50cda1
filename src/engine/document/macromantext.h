#pragma once
// Text of older documents: single bytes, the upper half in the Mac OS Roman character set.
#include <string>
#include <string_view>

// The bytes as UTF-8: ASCII unchanged, bytes from 128 up as their Mac OS Roman characters.
std::string macRomanToUtf8(std::string_view bytes);
