#pragma once
// libinstpatch as a strict, independent parser of the SF2 and DLS banks we write.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct _GObject;

namespace testsupport {

// The bank as libinstpatch's SoundFont object (the caller unrefs it), or null when libinstpatch
// can't read it as one. Calls into libinstpatch are serialised by the caller.
_GObject* openSf2WithInstpatch(const std::filesystem::path& bank);

struct InstpatchParse {
    bool parsed = false;
    std::string fileType;              // GType name libinstpatch identified, e.g. "IpatchSF2File"
    std::string objectType;            // the loaded patch object, e.g. "IpatchSF2"
    std::vector<std::string> messages; // errors and warnings raised while identifying and loading
};

InstpatchParse parseWithInstpatch(const std::filesystem::path& bank);

// One mono 16-bit sample of a SoundFont bank as libinstpatch sees it.
struct InstpatchSample {
    std::string name;
    uint32_t rate = 44100;
    std::vector<int16_t> points;
};

// Writes a SoundFont 2 bank through libinstpatch: the samples, one instrument and one preset
// ("Preset 0", bank 0) that play them. Empty when written, else libinstpatch's message.
std::string writeSf2WithInstpatch(const std::filesystem::path& bank, const std::vector<InstpatchSample>& samples);

// The samples of a SoundFont 2 bank, in the bank's order, read by libinstpatch; empty when it
// can't read the bank.
std::vector<InstpatchSample> readSf2SamplesWithInstpatch(const std::filesystem::path& bank);

}
