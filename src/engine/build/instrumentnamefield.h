#pragma once
// The name of an instrument as the bank builders take it: the name followed by 25 blanks, cut to
// 19 bytes at a character boundary, then one NUL (20 bytes in all).
#include <string>

std::string instrumentNameField(const std::string& name);
