#pragma once
// Text from outside banks (names and INFO fields: ASCII in practice, Latin-1 at most) as UTF-8.
#include <string>
#include <string_view>

std::string latin1ToUtf8(std::string_view bytes);
