#pragma once
// libfluidsynth as an independent reader of the banks we write: load with every warning and
// error captured, and render notes offline.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct FluidLoad {
    bool loaded = false;
    std::vector<std::string> messages; // every warning, error or panic FluidSynth logged
};

// Loads the bank into a fresh synthesizer (no audio driver) and reports what was logged.
FluidLoad loadWithFluid(const std::filesystem::path& bank);

struct FluidNote {
    int bank = 0;
    int preset = 0;
    int key = 60;
    int velocity = 100;
    double seconds = 0.5;     // how long the key is held
    double tailSeconds = 0.0; // rendered after the note-off
};

struct FluidRender {
    bool loaded = false;
    std::vector<std::string> messages;
    std::vector<float> left, right; // 44100 Hz
};

FluidRender renderWithFluid(const std::filesystem::path& bank, const FluidNote& note);

double rms(const std::vector<float>& samples, size_t from = 0, size_t to = size_t(-1));

}
