#pragma once
// The fixed records of a DLS bank, one struct each, with their sizes and their writes. Each
// writeChunk() writes the chunk id, its size and its body; the size is known before the first
// byte, so nothing is patched afterwards. Integers are little-endian, as RiffWriter writes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RiffWriter;

namespace dls {

// Bytes of a chunk header: the id and the 32-bit size.
inline constexpr uint32_t kChunkHeaderBytes = 8;
// Bytes of a list header: "LIST" (or "RIFF"), the size and the list type.
inline constexpr uint32_t kListHeaderBytes = 12;

// A chunk's size in the file: header, body and the pad byte an odd body gets.
constexpr uint32_t chunkBytes(uint32_t body)
{
    return kChunkHeaderBytes + body + (body & 1);
}

// Connection sources, destinations and transforms of the Level 1 and Level 2 articulations.
enum ConnectionSource : uint16_t {
    kSrcNone = 0,
    kSrcKeyOnVelocity = 2,
    kSrcVibrato = 9,
};
enum ConnectionDestination : uint16_t {
    kDstNone = 0,
    kDstAttenuation = 1,
    kDstPitch = 3,
    kDstPan = 4,
    kDstReverb = 129,
    kDstVibFrequency = 276,
    kDstVibStartDelay = 277,
    kDstEG1Attack = 518,
    kDstEG1Decay = 519,
    kDstEG1Release = 521,
    kDstEG1Sustain = 522,
    kDstEG1Delay = 523,
    kDstEG1Hold = 524,
};
enum ConnectionTransform : uint16_t {
    kTrnNone = 0,
    // Level 2 transforms are bit fields: output transform in bits 0-3, source transform in bits
    // 10-13, source invert in bit 15. Level 1's "concave" velocity curve (full velocity
    // attenuates nothing) is, in Level 2 terms, a concave source transform on the inverted
    // velocity.
    kTrnLevel2ConcaveInvertedSource = (1u << 10) | (1u << 15),
};

// One connection block.
struct Connection {
    static constexpr uint32_t kBytes = 12;
    uint16_t source = kSrcNone;
    uint16_t control = kSrcNone;
    uint16_t destination = kDstNone;
    uint16_t transform = kTrnNone;
    int32_t scale = 0; // fixed point, 16 fraction bits
    bool operator==(const Connection&) const = default;
    void write(RiffWriter& out) const;
};

// The body of an "art1" or "art2" chunk: its own header, then the connection blocks.
struct ConnectionList {
    static constexpr uint32_t kHeaderBytes = 8; // cbSize, cConnections
    std::vector<Connection> connections;
    uint32_t bodyBytes() const { return kHeaderBytes + uint32_t(connections.size()) * Connection::kBytes; }
    // The body alone (for a writer that has begun the chunk itself).
    void writeBody(RiffWriter& out) const;
    // `id` is "art1" or "art2".
    void writeChunk(RiffWriter& out, std::string_view id) const;
};

// "colh": the number of instruments.
struct CollectionHeader {
    static constexpr uint32_t kBodyBytes = 4;
    uint32_t instruments = 0;
    void writeChunk(RiffWriter& out) const;
};

// "insh": region count and the instrument's locale (bank and program).
struct InstrumentHeader {
    static constexpr uint32_t kBodyBytes = 12;
    // Bit 31 of the bank field marks a drum instrument.
    static constexpr uint32_t kDrumBank = 0x80000000u;
    uint32_t regions = 0;
    uint32_t bank = 0;
    uint32_t program = 0;
    void writeChunk(RiffWriter& out) const;
};

// "rgnh": key and velocity range, options and key group.
struct RegionHeader {
    static constexpr uint32_t kBodyBytes = 12;
    uint16_t lowKey = 0, highKey = 127;
    uint16_t lowVelocity = 0, highVelocity = 127;
    uint16_t options = 0;
    uint16_t keyGroup = 0;
    void writeChunk(RiffWriter& out) const;
};

// One loop of a wave sample chunk.
struct WaveLoop {
    static constexpr uint32_t kBytes = 16;
    // Loop types: forward, and (Level 2) forward until release, then on to the end.
    static constexpr uint32_t kForward = 0;
    static constexpr uint32_t kLoopAndRelease = 1;
    uint32_t type = kForward;
    uint32_t start = 0;  // frames from the wave's first frame
    uint32_t length = 0; // frames
};

// "wsmp": unity note, tuning, attenuation, options and at most one loop.
struct WaveSample {
    // cbSize: the bytes before the loop records.
    static constexpr uint32_t kFixedBytes = 20;
    // fulOptions bits: no truncation and no compression (0x3) in a region, no compression (0x2)
    // in a wave's own chunk.
    static constexpr uint32_t kRegionOptions = 3;
    static constexpr uint32_t kWaveOptions = 2;
    uint16_t unityNote = 60;
    int16_t fineTune = 0;
    int32_t attenuation = 0;
    uint32_t options = kRegionOptions;
    std::optional<WaveLoop> loop;
    uint32_t bodyBytes() const { return kFixedBytes + (loop ? WaveLoop::kBytes : 0); }
    void writeChunk(RiffWriter& out) const;
};

// "wlnk": which wave of the pool table a region plays.
struct WaveLink {
    static constexpr uint32_t kBodyBytes = 12;
    uint16_t options = 0;
    uint16_t phaseGroup = 0;
    uint32_t channel = 0; // 0: mono (no channel bit set)
    uint32_t tableIndex = 0;
    void writeChunk(RiffWriter& out) const;
};

// "fmt " of a wave: PCM in the extended form with cbSize 0.
struct WaveFormat {
    static constexpr uint32_t kBodyBytes = 18;
    static constexpr uint16_t kPCM = 1;
    uint16_t formatTag = kPCM;
    uint16_t channels = 1;
    uint32_t samplesPerSec = 44100;
    uint16_t bitsPerSample = 16;
    uint16_t blockAlign() const { return uint16_t(channels * (bitsPerSample / 8)); }
    uint32_t avgBytesPerSec() const { return samplesPerSec * blockAlign(); }
    void writeChunk(RiffWriter& out) const;
};

// "ptbl": the offset of every wave list from the start of the wave pool's data.
struct PoolTable {
    static constexpr uint32_t kHeaderBytes = 8; // cbSize, cCues
    std::vector<uint32_t> cues;
    uint32_t bodyBytes() const { return kHeaderBytes + uint32_t(cues.size()) * 4; }
    void writeChunk(RiffWriter& out) const;
};

// An INFO text chunk: the bytes, then a terminating NUL unless the text already ends with one.
struct InfoText {
    std::string text;
    uint32_t bodyBytes() const { return uint32_t(text.size()) + ((text.empty() || text.back() != '\0') ? 1 : 0); }
    void writeChunk(RiffWriter& out, std::string_view id) const;
};

}
