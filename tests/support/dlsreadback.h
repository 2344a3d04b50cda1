#pragma once
// Reads a DLS bank back through libinstpatch's DLS reader, so tests can compare what an
// independent parser sees (instruments, regions, loops, connections, waves) with what was
// written. Warnings are checked separately with parseWithInstpatch.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Connections as libinstpatch keeps them (not necessarily in file order).
struct DlsConnection {
    int source = 0, control = 0, destination = 0, transform = 0;
    int32_t scale = 0;
    bool operator==(const DlsConnection&) const = default;
};

struct DlsWaveInfo {
    bool present = false;
    int rootNote = 0;
    int loopType = 0; // libinstpatch's IpatchSampleLoopType: 0 none, 1 standard
    uint32_t loopStart = 0, loopEnd = 0;
};

struct DlsRegion {
    int lowKey = 0, highKey = 0, lowVelocity = 0, highVelocity = 0;
    int keyGroup = 0;
    int wave = -1;    // index into DlsBank::waves
    DlsWaveInfo info; // the region's own wave sample chunk
    std::vector<DlsConnection> connections;
};

struct DlsInstrument {
    std::string name;
    int bank = 0, program = 0;
    bool percussion = false;
    std::vector<DlsRegion> regions;
    std::vector<DlsConnection> connections; // instrument-level articulation
};

struct DlsWave {
    std::string name;
    int rate = 0;
    uint32_t frames = 0;
    DlsWaveInfo info;
    std::vector<int16_t> pcm;
};

struct DlsBank {
    bool loaded = false;
    std::string error;
    std::string name, software;
    std::vector<DlsInstrument> instruments;
    std::vector<DlsWave> waves;
};

DlsBank readDlsWithInstpatch(const std::filesystem::path& bank);

}
