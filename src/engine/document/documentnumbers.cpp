#include "engine/document/documentnumbers.h"

#include "engine/core/numbertext.h"

#include <cmath>

namespace docnum {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

double val(std::string_view text)
{
    return Val(trimmed(text));
}

int32_t toInt(double value)
{
    return toInt32(value);
}

int32_t toInt(std::string_view text)
{
    return ValInt32(trimmed(text));
}

std::string integer(int64_t value)
{
    return Str(value);
}

std::string decimal(double value)
{
    return std::isfinite(value) ? Str(value) : "0";
}

std::string whole(double value)
{
    return std::isfinite(value) ? Format(value, "############", ZeroText::Digit) : "0";
}

std::string format(double value, std::string_view pattern)
{
    return Format(value, pattern);
}

}
