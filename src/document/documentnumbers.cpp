#include "document/documentnumbers.h"

#include "core/numbertext.h"

#include <cmath>

namespace docnum {

double val(std::string_view text) { return Val(text); }

int32_t toInt(double value) { return toInt32(value); }

int32_t toInt(std::string_view text) { return ValInt32(text); }

std::string integer(int64_t value) { return Str(value); }

std::string decimal(double value) { return std::isfinite(value) ? Str(value) : "0"; }

std::string whole(double value)
{
    return std::isfinite(value) ? Format(value, "############", ZeroText::Digit) : "0";
}

std::string format(double value, std::string_view pattern) { return Format(value, pattern); }

}
