#pragma once
// Reads a SoundFont 2 bank for the SoundFont Sample Import window: one row per sample header
// whose points lie inside the bank's sample data, the preset names, the bank's texts and the file
// position of the sample data. It only reads: it never writes the bank, converts audio or touches
// a document or the library.
//
// The walk goes over the bounds-checked RiffReader: sizes are unsigned, every step moves forward,
// nothing is read past a chunk or the end of the file, record counts are bounded by the bytes
// that are really there, and the sample data are never read at all (only their place and size
// are noted). A sample header that points outside the "smpl" data, or whose rate is not usable,
// is left out of the rows and named in skippedSamples. A table cut short by the end of its list or
// of the file is refused whole and named in problems. Names are decoded from Latin-1.
//
// While it reads, the reader writes a trace of the bank's structure through traceSink (the
// program's debugging log), never into the session log.
#include "engine/soundfont/sf2format.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class RiffReader;
struct RiffChunk;

// One sample header of a bank, as the import list shows it.
struct SF2SampleRow {
    std::string name; // up to its first zero byte, Latin-1 decoded, every ":" as "-"
    // In sample points from the first point of the sample data; end is the first point after.
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t startLoop = 0;
    uint32_t endLoop = 0;
    uint32_t sampleRate = 0;
    uint8_t originalPitch = 0;
    int8_t pitchCorrection = 0;
    uint16_t sampleLink = 0;
    uint16_t sampleType = 0;
    uint32_t headerIndex = 0; // the header's place in the bank's "shdr" table, from 0

    static constexpr size_t kColumns = 10;
    // The ten cells: name; start, end, loop start, loop end and rate as whole numbers with an
    // empty cell for 0; original pitch, pitch correction, link and type as plain numbers.
    std::array<std::string, kColumns> cells() const;
};

// What the reader fills: the import window, or a test's recorder.
class SF2ImportCaller {
public:
    virtual ~SF2ImportCaller() = default;
    // theFile: set as soon as reading starts.
    virtual void setBankFile(const std::filesystem::path& file) = 0;
    // offset: where the "smpl" data begin in the file, and how many whole points are there.
    virtual void setSampleData(uint64_t offset, uint64_t points) = 0;
    // smplListBox: emptied before the rows of a sound "shdr" table are added.
    virtual void clearSampleRows() = 0;
    virtual void addSampleRow(const SF2SampleRow& row) = 0;
    // instListbox: one row per preset name; never emptied.
    virtual void addPresetRow(const std::string& name) = 0;
};

class VNSF2ImportClass {
public:
    // How ImportFile ended.
    enum class Result {
        Read,         // the bank was walked (its rows may still be few or none)
        NoFile,       // an empty path
        NotSoundFont, // the file can't be read or is no RIFF "sfbk" file: the caller warns
                      // with kInvalidMessage
    };
    static constexpr const char* kInvalidMessage = "Invalid SoundFont file";

    // The lowest and highest sample rate a row may have; others are left out.
    static constexpr uint32_t kMinSampleRate = 400;
    static constexpr uint32_t kMaxSampleRate = 192000;
    // INFO texts longer than this are cut (the longest the format allows, "ICMT").
    static constexpr size_t kMaxInfoBytes = sf2::kMaxInfoBytes;
    // Trace lines show at most this many bytes of a chunk's data.
    static constexpr size_t kTraceDataBytes = 256;

    std::filesystem::path theFile;
    // Absolute file position of the first byte of the "smpl" data (0 when the bank has none).
    uint64_t iSDTAPosition = 0;
    // The bytes of "smpl" data the file really holds.
    uint64_t sampleDataBytes = 0;
    SF2ImportCaller* caller = nullptr;

    // The INFO texts "INAM", "IENG", "ICMT", whole (their terminating zeros included), as UTF-8.
    std::string paramFontBankName;
    std::string paramEngineer;
    std::string paramComments;

    // Tables of the bank; each starts with one placeholder, so the i-th record read is at [i].
    std::vector<int32_t> pPreset, pBank, pPresetBagNdx, pLibrary, pGenre, pMorphology;
    std::vector<std::string> pPresetName;
    std::vector<int32_t> instIndx; // wInstBagNdx of every instrument header, the terminal one too
    std::vector<int32_t> igenIndx; // amounts of the instrument generators "sampleID" (53)

    // One sentence per sample header left out, naming the sample and why.
    std::vector<std::string> skippedSamples;
    // One sentence per table refused, or found without records, naming the table.
    std::vector<std::string> problems;

    // The debugging log: one call per trace line. Empty: no trace is made.
    std::function<void(std::string_view)> traceSink;

    VNSF2ImportClass();

    Result ImportFile(const std::filesystem::path& file);
    void DumpText(std::string_view text) const;
    Result ParseChunks();
    void ParseListChunk(const RiffReader& bank, std::string_view listType, uint64_t begin, uint64_t length);
    void ParseSHDR(const RiffReader& bank, const RiffChunk& chunk);
    void ParsePHDR(const RiffReader& bank, const RiffChunk& chunk);
    void ResetVariables();
    void DisplayPresets();
    void ParseIGEN(const RiffReader& bank, const RiffChunk& chunk);
    void ParseINST(const RiffReader& bank, const RiffChunk& chunk);
    // Checks the sample headers read against the sample data and hands the sound ones to the
    // caller; runs once the whole bank has been walked, whatever the order of its lists.
    void DisplaySamples();

    // Pieces of a trace line besides plain text: bytes of the file (escaped, cut to
    // kTraceDataBytes, `total` being how many there were), whole numbers with no digit for 0, and
    // plain numbers.
    struct TraceBytes {
        std::string_view bytes;
        uint64_t total;
    };
    struct TraceWhole {
        int64_t value;
    };
    struct TraceNumber {
        int64_t value;
    };

    // Why a sample header can't be imported, or "" when it can.
    static std::string sampleProblem(const SF2SampleRow& row, uint64_t dataPoints);
    // Why a bank sample's rate can't be taken, or "" when it can: the one rule of both SoundFont
    // imports (samples into the library, and the bank opened as a document).
    static std::string rateProblem(uint32_t sampleRate);

private:
    // The records of a table sub-chunk, or none when its declared size is not a whole number of
    // records (a trace line says so) or the table is refused (named in problems).
    template <typename Record>
    std::vector<Record> records(const RiffReader& bank, const RiffChunk& chunk, std::string_view tag);
    void traceRecordSample(const SF2SampleRow& row);
    // One trace line of these parts, put together only when someone listens.
    template <typename... Parts>
    void trace(const Parts&... parts) const;
    mutable std::string m_traceLine;

    bool m_samplesRead = false;
    bool m_sampleDataFound = false;
    std::vector<SF2SampleRow> m_samples;
};
