#pragma once
// The one reader of WAV headers: finds the "fmt " and "data" chunks of a RIFF WAVE file (or among
// the children of any chunk, such as a DLS wave's list) through RiffReader and gives the format
// facts, or says why it can't.
//
// One rule for every caller:
//  - the "fmt " chunk is searched for wherever it lies, before or after the data; chunk ids and
//    the RIFF form type are compared without letter case;
//  - the RIFF size is not trusted: the chunks are walked to the end of the file;
//  - a format chunk with fewer than its 16 basic bytes is refused, and so is one that gives no
//    channels or a rate of 0; any format tag is reported as it stands (isPcm() says whether the
//    sound is plain PCM, WAVE_FORMAT_EXTENSIBLE with the PCM sub-format included);
//  - a data chunk cut short by the end of the file counts the bytes really there.
// Callers that need a narrower rule (the format chunk first, the first or the last chunk of a
// kind, 16-bit mono only) ask for it in the options or check the facts they get.
#include "engine/core/riffreader.h"
#include "engine/platform/readresult.h"

#include <cstdint>
#include <filesystem>
#include <string>

enum class WavHeaderStatus {
    Ok,
    Unreadable,     // the file can't be opened or read
    NotRiff,        // it does not begin with "RIFF"
    NotWave,        // the RIFF form is not "WAVE"
    NoFormat,       // no "fmt " chunk
    FormatNotFirst, // the first chunk is not "fmt " (only when the options ask for it first)
    FormatCutShort, // the format chunk holds fewer than its 16 basic bytes
    NoSound,        // the format gives no channels or a rate of 0
    NoData,         // no "data" chunk (only when the options ask for one)
};

using WavHeaderResult = platform::ReadResult<WavHeaderStatus>;

struct WavHeaderOptions {
    // The format chunk must be the first chunk; no other is searched for (a later one is not read
    // even when the last chunk of a kind counts).
    bool formatFirst = false;
    // A missing data chunk fails the read.
    bool needData = true;
    // A later chunk of a kind replaces an earlier one (otherwise the first one counts).
    bool lastChunkWins = false;
    // Any RIFF form type is read (otherwise only "WAVE").
    bool anyFormType = false;
    // A format without channels or with a rate of 0 fails the read (NoSound). Readers that judge
    // the format themselves (the bank writers name the file and the rate) turn this off and get
    // the fields as they stand.
    bool refuseNoSound = true;
};

struct WavHeader {
    static constexpr uint16_t kPcm = 1;
    static constexpr uint16_t kExtensible = 0xFFFE;
    // Bytes of an extensible format chunk: the 16 basic ones, the extension size, valid bits,
    // channel mask and the 16-byte sub-format.
    static constexpr uint32_t kExtensibleBytes = 40;

    uint16_t formatTag = 0; // as stored (read even from a format chunk cut short, when there)
    // The plain format code: formatTag, or for an extensible chunk the code its sub-format names
    // (0 when the sub-format is not one of the standard codes).
    uint16_t subFormat = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;

    RiffChunk format; // the "fmt " chunk as found
    bool hasData = false;
    RiffChunk data; // the "data" chunk as found (when hasData)

    bool isPcm() const { return subFormat == kPcm; }
    // Just past the 16 basic format fields.
    uint64_t formatFieldsEnd() const { return format.dataOffset + 16; }
    // Where the sample bytes begin, and how many of them the file really holds.
    uint64_t dataOffset() const { return data.dataOffset; }
    uint64_t dataSize() const { return data.dataSize; }
    bool dataCutShort() const { return data.truncated(); }
    // Whole frames in the data; 0 when the block alignment is 0.
    uint64_t frames() const { return blockAlign == 0 ? 0 : dataSize() / blockAlign; }
    bool dataBeforeFormat() const { return hasData && data.offset < format.offset; }
};

// Reads the header of the WAVE file the reader holds.
WavHeaderResult readWavHeader(const RiffReader& reader, WavHeader& out, const WavHeaderOptions& options = {});
// Opens the file and reads its header.
WavHeaderResult readWavHeader(const std::filesystem::path& file, WavHeader& out, const WavHeaderOptions& options = {});
// Reads the "fmt " and "data" chunks among the children of a chunk (a DLS wave's "LIST wave").
WavHeaderResult readWaveChunks(const RiffReader& reader, const RiffChunk& parent, WavHeader& out,
                               const WavHeaderOptions& options = {});

// A sentence for the log or a message.
std::string wavHeaderMessage(WavHeaderStatus status);
