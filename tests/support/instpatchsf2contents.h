#pragma once
// libinstpatch as an independent reader of what a SoundFont 2 bank holds: its presets with the
// zones of the instruments they play (global zone values applied), and its samples.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct InstpatchSf2Sample {
    std::string name;
    int rate = 0;
    int rootNote = 0;
    int fineTune = 0; // the header's pitch correction in cents
    uint32_t frames = 0;
    uint32_t loopStart = 0, loopEnd = 0; // from the sample's first frame
};

struct InstpatchSf2Zone {
    int sample = -1; // index into samples
    int low = 0, high = 127;
    int rootOverride = -1; // -1: none
    int sampleModes = 0;
    int coarseTune = 0, fineTune = 0;
};

struct InstpatchSf2Preset {
    std::string name;
    int bank = 0, program = 0;
    std::vector<InstpatchSf2Zone> zones; // of every instrument the preset plays, in zone order
};

struct InstpatchSf2Contents {
    bool loaded = false;
    std::vector<std::string> messages;
    std::vector<InstpatchSf2Preset> presets; // in file order
    std::vector<InstpatchSf2Sample> samples;
};

InstpatchSf2Contents readSf2WithInstpatch(const std::filesystem::path& bank);

// Loads a bank into libinstpatch and has its writer save it as `to`: a bank laid out by a program
// other than ours and other than the one that wrote `from`. False, with the reason in `message`,
// on failure.
bool rewriteSf2WithInstpatch(const std::filesystem::path& from, const std::filesystem::path& to, std::string& message);

}
