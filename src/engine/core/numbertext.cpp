/*
 * Converts between numbers and text without regard to the locale. Format() parses the pattern,
 * rounds the value to digit strings, trims or pads those and lastly places the sign, so the later
 * steps work on text and add no rounding error. Val() finds the extent of the number by hand and
 * leaves the conversion to from_chars. beginsWithNumber() scans the same opening as Val(), so the
 * two must change together.
 */
#include "engine/core/numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool isPlaceholder(char c)
{
    return c == '#' || c == '0';
}

struct Pattern {
    std::string_view prefix;
    std::string_view suffix;
    int intRequired = 0;
    bool grouping = false;
    bool hasDot = false;
    int fracPlaces = 0;
    int fracRequired = 0;
    bool signInPattern = false;
};

// Splits a pattern into prefix, number part and suffix. The prefix and suffix are views into `p`,
// so the pattern text must outlive the result.
Pattern parsePattern(std::string_view p)
{
    Pattern pat;
    size_t begin = 0;
    while (begin < p.size() && !isPlaceholder(p[begin]) && p[begin] != '.' && p[begin] != ',')
        ++begin;
    size_t i = begin;
    for (; i < p.size() && (isPlaceholder(p[i]) || p[i] == ','); ++i) {
        if (p[i] == '0')
            ++pat.intRequired;
        else if (p[i] == ',')
            pat.grouping = true;
    }
    if (i < p.size() && p[i] == '.') {
        pat.hasDot = true;
        for (++i; i < p.size() && isPlaceholder(p[i]); ++i) {
            ++pat.fracPlaces;
            // The last "0" sets the count, so the places before it are required too: ".#0"
            // requires two.
            if (p[i] == '0')
                pat.fracRequired = pat.fracPlaces;
        }
    }
    pat.prefix = p.substr(0, begin);
    pat.suffix = p.substr(i);
    pat.signInPattern =
        pat.prefix.find('-') != std::string_view::npos || pat.suffix.find('-') != std::string_view::npos;
    return pat;
}

// |value| in fixed notation rounded to `places` decimals, halves away from zero. Returns the
// integer digits and the fraction digits separately.
void roundedDigits(double value, int places, std::string& intDigits, std::string& fracDigits)
{
    // The exact expansion to 40 further places decides the rounding; no double lies so close
    // to a half that those places would mislead it.
    const int precision = places + 40;
    // Room for the 309 integer digits of the largest double, the point and all the decimals asked
    // for, so to_chars can't run out of space.
    std::string buf(std::numeric_limits<double>::max_exponent10 + 2 + size_t(precision) + 8, '\0');
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed, precision);
    std::string text(buf.data(), res.ptr);
    const size_t dot = text.find('.');
    intDigits = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // The first dropped digit decides. 0.125 to two places gives "13", while 1.005 gives "00",
    // because the double nearest to it lies just below the half.
    const bool roundUp = frac.size() > size_t(places) && frac[size_t(places)] >= '5';
    frac.resize(size_t(places));
    if (roundUp) {
        std::string all = intDigits + frac;
        int k = int(all.size()) - 1;
        // Carries the one leftwards through the nines, across the place where the point was.
        for (; k >= 0; --k) {
            if (all[size_t(k)] == '9') {
                all[size_t(k)] = '0';
            } else {
                ++all[size_t(k)];
                break;
            }
        }
        // All digits were nines: 9.99 to one place goes from "99" to "00" and then "100", which is
        // split into "10" and "0".
        if (k < 0)
            all.insert(all.begin(), '1');
        intDigits = all.substr(0, all.size() - size_t(places));
        frac = all.substr(all.size() - size_t(places));
    }
    fracDigits = frac;
}

// A "-" in the pattern marks a place and is dropped for a value that isn't negative. If the
// pattern has none, the sign goes between prefix and number.
std::string placeSign(const Pattern& pat, bool negative, const std::string& number)
{
    std::string out;
    auto literal = [&](std::string_view part) {
        for (char c : part) {
            if (c == '-') {
                if (negative)
                    out += '-';
            } else {
                out += c;
            }
        }
    };
    literal(pat.prefix);
    if (negative && !pat.signInPattern)
        out += '-';
    out += number;
    literal(pat.suffix);
    return out;
}

} // namespace

std::string Format(double value, std::string_view pattern, ZeroText zero)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const Pattern pat = parsePattern(pattern);
    std::string intDigits, fracDigits;
    roundedDigits(value, pat.fracPlaces, intDigits, fracDigits);

    // Leading zeros are removed here and put back below as far as the pattern requires, so 0.5
    // gives ".5" under "#.0" and "0.5" under "0.0".
    const size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
    // Judged on the rounded digits, so -0.004 under "0.00" gives "0.00" without a sign.
    const bool isZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;

    // Under "#.00#", 2.5 arrives as "500" and loses one zero, giving "2.50".
    while (int(fracDigits.size()) > pat.fracRequired && fracDigits.back() == '0')
        fracDigits.pop_back();
    if (int(intDigits.size()) < pat.intRequired)
        intDigits.insert(0, size_t(pat.intRequired) - intDigits.size(), '0');
    if (pat.grouping && intDigits.size() > 3) {
        // Works from the right, so an insertion doesn't shift the places still to come: 1234567
        // becomes "1234,567", then "1,234,567".
        for (int k = int(intDigits.size()) - 3; k > 0; k -= 3)
            intDigits.insert(size_t(k), 1, ',');
    }

    std::string number = intDigits;
    // The point stays even when no decimals are left: 3 under "#.#" gives "3.".
    if (pat.hasDot)
        number += '.' + fracDigits;
    if (isZero && number.empty() && zero == ZeroText::Digit)
        number = '0';
    return placeSign(pat, value < 0 && !isZero, number);
}

std::string Str(double value)
{
    if (value == 0)
        return "0"; // also for -0.0
    char buf[std::numeric_limits<double>::max_exponent10 + std::numeric_limits<double>::max_digits10 + 32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

double Val(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The number starts after the sign, because from_chars accepts no "+". The sign is applied at
    // the end.
    const size_t start = i;
    auto isDigit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    size_t intDigits = 0, fracDigits = 0;
    while (isDigit(i)) {
        ++i;
        ++intDigits;
    }
    size_t dot = std::string_view::npos;
    if (i < text.size() && text[i] == '.') {
        dot = i;
        size_t k = i + 1;
        while (isDigit(k)) {
            ++k;
            ++fracDigits;
        }
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." is not.
        if (intDigits + fracDigits > 0)
            i = k;
    }
    if (intDigits + fracDigits == 0)
        return 0;
    size_t mantissaEnd = i;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t k = i + 1;
        bool expNegative = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            expNegative = text[k] == '-';
            ++k;
        }
        // Without a digit after it the "e" isn't part of the number, so "2em" reads as 2.
        if (isDigit(k)) {
            while (isDigit(k)) {
                // Further digits are ignored once the exponent reaches 100000, which keeps it from
                // overflowing and is far beyond a double's range.
                if (exponent < 100000)
                    exponent = exponent * 10 + (text[k] - '0');
                ++k;
            }
            if (expNegative)
                exponent = -exponent;
            i = k;
        }
    }
    const std::string_view number = text.substr(start, i - start);
    double result = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        // Where the first significant digit stands decides between overflow and underflow.
        const std::string_view mantissa = text.substr(start, mantissaEnd - start);
        const size_t firstSignificant = mantissa.find_first_not_of("0.");
        if (firstSignificant == std::string_view::npos)
            return 0;
        // Estimates the power of ten from the first significant digit. "123e400" gives 3 + 400 =
        // 403, hence infinity; "0.001e-400" gives -2 - 400 = -402, hence 0.
        long magnitude = dot == std::string_view::npos || start + firstSignificant < dot
                             ? long(intDigits) - long(mantissa.substr(0, intDigits).find_first_not_of('0'))
                             : -long(firstSignificant - (dot - start) - 1);
        magnitude += exponent;
        result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc()) {
        return 0;
    }
    return negative ? -result : result;
}

bool beginsWithNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // A point counts when a digit follows it, as the last test checks.
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

int32_t toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast, since casting a double outside the range of int32_t
    // is undefined behaviour.
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
