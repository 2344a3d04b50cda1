/*
 * Builds the fixed-width name: "Piano" becomes 5 letters, 14 blanks and a NUL.
 */
#include "engine/build/instrumentnamefield.h"

#include "engine/soundfont/sf2bankplan.h"

std::string instrumentNameField(const std::string& name)
{
    std::string field = SF2BankPlan::cutUtf8(name + std::string(25, ' '), SF2BankPlan::kNameBytes - 1);
    // Cutting before a multi-byte character can leave fewer than 19 bytes; blanks fill the gap.
    field.resize(SF2BankPlan::kNameBytes - 1, ' ');
    field.push_back('\0');
    return field;
}
