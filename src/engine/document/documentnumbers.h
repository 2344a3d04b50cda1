#pragma once
// The number texts of documents, in one place: how a document's texts become numbers and how
// numbers become the value forms of the document format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace docnum {

// One of the value forms below made without a heap allocation, for a writer that copies it
// straight into its output. Long enough for every finite double in fixed notation.
class NumberText {
public:
    static NumberText integer(int64_t value);
    static NumberText decimal(double value);
    static NumberText whole(double value);

    std::string_view view() const { return {m_text, m_size}; }

private:
    static constexpr size_t kBytes = 400;
    NumberText() = default;
    void assign(std::string_view text);

    char m_text[kBytes];
    size_t m_size = 0;
};

// The text without the XML white space (space, tab, CR, LF) around it.
std::string_view trimmed(std::string_view text);
// The value of the leading decimal number of a text (sign, digits, point, exponent), white space
// before it skipped; 0 when the text holds none.
double val(std::string_view text);
// That value as a 32-bit integer, saturating.
int32_t toInt(std::string_view text);
int32_t toInt(double value);
// The "integer" form: decimal digits, "-" for negatives.
std::string integer(int64_t value);
// The "decimal" form: the shortest text that reads back as exactly the same double.
std::string decimal(double value);
// The "whole" form: the value rounded to a whole number, digits only; zero is "0".
std::string whole(double value);
// A number under one of the display patterns ("##" for the reverb cell).
std::string format(double value, std::string_view pattern);

}
