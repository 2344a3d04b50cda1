/*
 * Passes report numbers on to the shared conversions of numbertext.h, so that their format is
 * chosen here.
 */
#include "engine/reports/reportnumbers.h"

#include "engine/core/numbertext.h"

namespace reportnumbers {

std::string integerText(int32_t value)
{
    return Str(value);
}

std::string doubleText(double value)
{
    return Str(value);
}

std::string wholeNumberText(double value)
{
    return Format(value, "############", ZeroText::Digit);
}

}
