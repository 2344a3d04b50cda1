#include "engine/document/documentnumbers.h"

#include "engine/core/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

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

void NumberText::assign(std::string_view text)
{
    m_size = std::min(text.size(), kBytes);
    std::memcpy(m_text, text.data(), m_size);
}

NumberText NumberText::integer(int64_t value)
{
    NumberText t;
    t.m_size = static_cast<size_t>(std::to_chars(t.m_text, t.m_text + kBytes, value).ptr - t.m_text);
    return t;
}

NumberText NumberText::decimal(double value)
{
    NumberText t;
    // Zero (either sign) and what isn't finite are "0"; anything else the shortest fixed text
    // that reads back exactly, as Str gives it.
    if (value == 0 || !std::isfinite(value)) {
        t.assign("0");
        return t;
    }
    // A whole number below 2^53 needs every one of its digits to read back, and no more: the
    // integer's own text, made much faster.
    if (std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value)
        return integer(static_cast<int64_t>(value));
    const auto res = std::to_chars(t.m_text, t.m_text + kBytes, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        t.assign(Str(value));
    else
        t.m_size = static_cast<size_t>(res.ptr - t.m_text);
    return t;
}

NumberText NumberText::whole(double value)
{
    if (!std::isfinite(value)) {
        NumberText t;
        t.assign("0");
        return t;
    }
    // Rounding halves away from zero is what std::round does, exactly; a value too large for
    // an integer type takes the long way through the pattern.
    const double rounded = std::round(value);
    if (std::fabs(rounded) < 9.0e18)
        return integer(static_cast<int64_t>(rounded));
    NumberText t;
    t.assign(Format(value, "############", ZeroText::Digit));
    return t;
}

std::string integer(int64_t value)
{
    return std::string(NumberText::integer(value).view());
}

std::string decimal(double value)
{
    return std::string(NumberText::decimal(value).view());
}

std::string whole(double value)
{
    return std::string(NumberText::whole(value).view());
}

std::string format(double value, std::string_view pattern)
{
    return Format(value, pattern);
}

}
