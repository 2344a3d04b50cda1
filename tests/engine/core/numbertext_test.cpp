/*
 * Checks the conversions between numbers and text: Format lays a value out by a digit pattern, Str
 * writes plain decimal, Val reads the number at the start of a text, and toInt32 and ValInt32
 * narrow to 32 bits. Most checks are tables of inputs with exact answers. Str and Val are tied
 * together, since the text of a double must read back as the very same double. Rounding differs by
 * function: Format takes halves away from zero, while the integer conversions cut towards zero.
 */
#include "engine/core/numbertext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {
struct FormatCase {
    double value;
    const char* pattern;
    const char* listText;     // ZeroText::Empty
    const char* documentText; // ZeroText::Digit; nullptr when the same
};
}

TEST(NumberText, FormatPatterns)
{
    // A 0 in a pattern is a digit that is written even when it is zero, a # one that appears only
    // when needed: "#.00#" turns 2.5 into "2.50" and 1.23456 into "1.235". A number wider than its
    // pattern isn't cut, so 1234 under "000" stays "1234".
    const FormatCase cases[] = {
        // "#.00#": two or three decimals, no leading zero
        {0.001, "#.00#", ".001", nullptr},
        {2.5, "#.00#", "2.50", nullptr},
        {1.23456, "#.00#", "1.235", nullptr},
        {100, "#.00#", "100.00", nullptr},
        {0, "#.00#", ".00", nullptr},
        {0.0004, "#.00#", ".00", nullptr},
        // "#.00"
        {0.012, "#.00", ".01", nullptr},
        {2.5, "#.00", "2.50", nullptr},
        {20, "#.00", "20.00", nullptr},
        {88200.0 / 44100.0, "#.00", "2.00", nullptr},
        {0.005, "#.00", ".01", nullptr}, // 0.005 is stored a little above the half
        {-1.5, "#.00", "-1.50", nullptr},
        {-0.001, "#.00", ".00", nullptr}, // rounds to zero: no sign
        {9.999, "#.00", "10.00", nullptr},
        // "0.0", "0.000", "######.0", "##0"
        {2.5, "0.0", "2.5", nullptr},
        {100, "0.0", "100.0", nullptr},
        {0.04, "0.0", "0.0", nullptr},
        {0.25, "0.0", "0.3", nullptr}, // an exact half goes away from zero
        {1.5, "0.000", "1.500", nullptr},
        {0, "0.000", "0.000", nullptr},
        {2.5, "######.0", "2.5", nullptr},
        {10, "######.0", "10.0", nullptr},
        {100, "##0", "100", nullptr},
        {0, "##0", "0", nullptr},
        // zero-padded whole numbers
        {7, "000", "007", nullptr},
        {1234, "000", "1234", nullptr},
        {1, "0000", "0001", nullptr},
        {42, "000000000", "000000042", nullptr},
        {0, "000000000", "000000000", nullptr},
        // optional digits only: rounded, no grouping, zero empty in lists
        {127, "#", "127", nullptr},
        {0, "#", "", "0"},
        {2.5, "#", "3", nullptr},
        {-2.5, "#", "-3", nullptr},
        {2.4999, "#", "2", nullptr},
        {30, "##", "30", nullptr},
        {0, "##", "", "0"},
        {300 / 10.0, "######", "30", nullptr},
        {1234567.6, "#######", "1234568", nullptr},
        {0, "#######", "", "0"},
        {88200, "############", "88200", nullptr},
        {1e15, "############", "1000000000000000", nullptr},
        {0, "############", "", "0"},
        // the sign placeholder
        {-12, "-#", "-12", nullptr},
        {12, "-#", "12", nullptr},
        {-0.4, "-#", "", "0"},
        // grouping and literal characters
        {1234567, "#,###", "1,234,567", nullptr},
        {999, "#,###", "999", nullptr},
        {50, "#%", "50%", nullptr},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " of " + std::to_string(c.value));
        EXPECT_EQ(Format(c.value, c.pattern), c.listText);
        // Zero has two answers only under patterns without a 0. The value is rounded first, so
        // -0.4 under "-#" counts as zero and gives "" in a list and "0" in a document, without a
        // sign either time.
        EXPECT_EQ(Format(c.value, c.pattern, ZeroText::Digit), c.documentText ? c.documentText : c.listText);
    }
}

TEST(NumberText, StrIsPlainDecimalThatReadsBack)
{
    EXPECT_EQ(Str(1.0), "1");
    EXPECT_EQ(Str(-2.5), "-2.5");
    EXPECT_EQ(Str(0.1), "0.1");
    EXPECT_EQ(Str(-0.0), "0");
    EXPECT_EQ(Str(1e20), "100000000000000000000");
    EXPECT_EQ(Str(int64_t(-9000000000)), "-9000000000");
    EXPECT_EQ(Str(int32_t(0)), "0");
    // The largest 64-bit value; going through a double would round it up to 18446744073709551616.
    EXPECT_EQ(Str(size_t(18446744073709551615u)), "18446744073709551615");
    // DBL_MAX and 5e-324 need hundreds of digits once an exponent is ruled out. The comparison
    // with Val is exact, so dropping digits from 0.1 + 0.2, which is not the same double as 0.3,
    // would fail here.
    for (double v : {0.1 + 0.2, 1.0 / 3.0, 1e-10, -123456.789, 44100.0, DBL_MAX, DBL_MIN, 5e-324}) {
        const std::string text = Str(v);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(Val(text), v) << text;
    }
}

TEST(NumberText, ValReadsTheLeadingNumber)
{
    // Reading stops at the first character that can't continue the number. An exponent counts only
    // with digits after it, so "1e" is 1; "0x10" is the 0 before the x; text without a leading
    // number is 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {"  -3.5x", -3.5}, {"abc", 0}, {"", 0},       {".5", 0.5},          {"1.", 1},     {"1e3", 1000},
        {"1e", 1},     {"2E-2kg", 0.02},  {"-", 0},   {"+7", 7},     {"1.5.6", 1.5},       {"12 34", 12}, {"-.", 0},
        {"0x10", 0},   {"\t42", 42},      {"007", 7}, {"1e-400", 0}, {"0.000001e-320", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
    // Overflow keeps its sign and becomes infinity, with or without an exponent in the text, while
    // a value too small for a double becomes 0.
    EXPECT_EQ(Val("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("0." + std::string(400, '0') + "1"), 0);
}

TEST(NumberText, ToInt32CutsAndSaturates)
{
    EXPECT_EQ(toInt32(1.9), 1);
    EXPECT_EQ(toInt32(-1.9), -1);
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    // Casting an out-of-range double to int32_t is undefined in C++, so such values are pinned to
    // the nearest limit, infinity included. NaN has no nearest limit and gives 0.
    EXPECT_EQ(toInt32(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(toInt32(-3e9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(toInt32(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(toInt32(std::nan("")), 0);
    EXPECT_EQ(ValInt32("127.9 keys"), 127);
    EXPECT_EQ(ValInt32("99999999999"), std::numeric_limits<int32_t>::max());
}
