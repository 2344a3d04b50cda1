/*
 * Turns the bank and preset texts into checked numbers. read() checks the bank first and stops at
 * the first refusal, so when both are wrong the message is about the bank, and both numbers stay
 * 0.
 */
#include "gui/docwindow/bankpreset.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

std::optional<int32_t> wholeNumber(std::string_view text, int32_t maximum)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    // Checked before parsing because from_chars accepts a minus sign and stops quietly at the
    // first other character: "12x" would read as 12.
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int32_t v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too long for 32 bits sets an error; 256 parses, but is over the bank's maximum.
    // Leading zeros are accepted: "007" gives 7.
    if (res.ec != std::errc() || v > maximum)
        return std::nullopt;
    return v;
}

}

BankPreset BankPreset::read(const std::string& bankText, const std::string& presetText)
{
    BankPreset r;
    const auto bank = wholeNumber(bankText, kMaxBank);
    if (!bank) {
        r.message = "The bank must be a whole number from 0 to 255.";
        return r;
    }
    const auto preset = wholeNumber(presetText, kMaxPreset);
    if (!preset) {
        r.message = "The preset must be a whole number from 0 to 127.";
        return r;
    }
    r.ok = true;
    r.bank = *bank;
    r.preset = *preset;
    return r;
}
