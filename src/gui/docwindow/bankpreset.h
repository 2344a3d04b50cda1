#pragma once
// Reading the instrument editor's bank and preset fields. Each must be a whole number written
// with digits alone (blanks around it allowed): the preset 0 to 127, the bank 0 to 255, the
// banks both bank formats keep as they are (the DLS writer turns banks from 128 on into drum
// banks 0 to 127). Anything else is refused with a message saying what is expected.
#include <cstdint>
#include <string>

struct BankPreset {
    static constexpr int32_t kMaxBank = 255;
    static constexpr int32_t kMaxPreset = 127;

    bool ok = false;
    int32_t bank = 0;
    int32_t preset = 0;
    // Why the fields were refused; empty when ok.
    std::string message;

    static BankPreset read(const std::string& bankText, const std::string& presetText);
};
