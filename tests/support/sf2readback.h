#pragma once
// Reads a SoundFont 2 bank's RIFF structure back for tests: every chunk with its declared size
// checked against its parent, and the bytes of any sub-chunk of the INFO, sdta or pdta lists.
// A small reader of our own, separate from the code under test.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct Sf2Chunk {
    std::string id;      // e.g. "phdr"
    std::string list;    // the LIST type it sits in: "INFO", "sdta" or "pdta"
    uint64_t offset = 0; // of its id in the file
    std::string data;    // its bytes (without id, size or pad)
};

struct Sf2File {
    bool wellFormed = false; // RIFF sfbk whose sizes all add up, nothing left over
    std::string problem;     // why not
    std::string bytes;       // the whole file
    uint32_t riffSize = 0;
    std::map<std::string, uint32_t> listSizes;   // "INFO", "sdta", "pdta" -> declared size
    std::map<std::string, uint64_t> listOffsets; // offset of each "LIST"
    std::vector<Sf2Chunk> chunks;
    // The first chunk with this id; empty when none.
    const Sf2Chunk* find(const std::string& id) const;
    std::string data(const std::string& id) const;
};

Sf2File readSf2(const std::filesystem::path& bank);

// Little-endian numbers out of a byte string.
uint16_t u16At(const std::string& bytes, size_t at);
uint32_t u32At(const std::string& bytes, size_t at);
int16_t s16At(const std::string& bytes, size_t at);
// "2B 00 3C 48" -> bytes.
std::string hexBytes(const std::string& spaced);

// The generator values of the voices FluidSynth starts for one note (GEN_LAST entries each).
struct FluidVoices {
    bool loaded = false;
    std::vector<std::string> messages;
    std::vector<std::vector<float>> generators;
};
FluidVoices fluidVoiceGenerators(const std::filesystem::path& bank, int bankNumber, int preset, int key, int velocity);

}
