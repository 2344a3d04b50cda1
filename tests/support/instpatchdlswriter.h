#pragma once
// libinstpatch as an independent writer of DLS banks: a bank of plain 16-bit mono waves at
// 44100 Hz (no instruments) made by another program, for the readers of outside banks to read.
// (libinstpatch's writer gives every wave 44100 Hz, whatever rate its sample is set to.)
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct InstpatchWave {
    std::string name;
    std::vector<int16_t> pcm;
};

// False (with the reason in `error`) when libinstpatch refuses.
bool writeDlsWithInstpatch(const std::filesystem::path& bank, const std::vector<InstpatchWave>& waves,
                           std::string* error = nullptr);

}
