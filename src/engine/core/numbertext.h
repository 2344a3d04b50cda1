#pragma once
// Numbers to text and back, as the program shows and stores them.
//
// Format(value, pattern) understands the patterns the program uses: "#" an optional digit, "0"
// a required digit, "." the decimal point, "," thousands grouping, "-" the place of the minus
// sign; any other character is copied as it stands. The value is rounded (halves away from zero)
// to the pattern's decimal places, trailing optional decimals are dropped, and a negative value
// gets its minus sign in front (or where the pattern's "-" stands) unless it rounds to zero.
//   Format(1.23456, "#.00#") == "1.235"   Format(0.001, "#.00#") == ".001"
//   Format(2.5, "0.0") == "2.5"           Format(7, "000") == "007"
//   Format(-12, "-#") == "-12"            Format(0, "#") == "" (shown in lists)
// A zero under a pattern with no "0" and no decimal point is empty where lists show it;
// documents and reports pass ZeroText::Digit and get "0".
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

enum class ZeroText { Empty, Digit };

std::string Format(double value, std::string_view pattern, ZeroText zero = ZeroText::Empty);

// The plain decimal text of a number: a leading "-" when negative, a "." only before a
// fractional part, no grouping, no exponent; for a double the shortest such text that reads back
// as exactly the same double (documents store doubles this way).
std::string Str(double value);
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) std::string Str(T value)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// The number at the start of a text: blanks, then an optional sign, digits with an optional
// fraction and exponent. 0 when the text does not begin with a number; what follows is ignored.
double Val(std::string_view text);
// Whether a text begins with a number Val reads: blanks, an optional sign, then a digit, or a
// point and a digit. Val gives 0 for any other text as for "0" itself.
bool beginsWithNumber(std::string_view text);

// A double as a 32-bit integer: the fraction cut off, saturated at the type's limits, NaN as 0.
int32_t toInt32(double value);
// The leading number of a text as a 32-bit integer (toInt32 of Val).
inline int32_t ValInt32(std::string_view text)
{
    return toInt32(Val(text));
}
