#pragma once
// Reads the description of a whole SoundFont 2 bank for its import as a document: the INFO
// texts, the preset headers, the preset and instrument zones (bags) and their generators, the
// instrument headers and the sample headers. The sample points stay in the file: the reader
// records where the 16-bit "smpl" data begins and how many points it holds.
//
// Every size comes from the file and is bounded by the chunk that holds it: record counts by
// the chunk's bytes, a header's zone count by the bag records left, sample headers checked
// against the sample data before anyone reads it. Texts are decoded from Latin-1 to UTF-8. A
// damaged bank is read as far as it makes sense; what was wrong is kept in `problems`. A table
// cut short by the end of its list or of the file is refused whole.
#include "engine/core/instrumentsettings.h"
#include "engine/soundfont/sf2hydrareader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class RiffReader;
struct RiffChunk;

// One sample header of the bank (a row of the import window's sample list).
struct SF2BankSample {
    std::string name; // cut at its first zero byte, ":" replaced by "-"
    uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0, sampleRate = 0;
    int32_t originalPitch = 0;   // 0..255
    int32_t pitchCorrection = 0; // signed cents
    int32_t sampleLink = 0;
    int32_t sampleType = 0;
    // The header lies inside the sample data with start <= end and a rate the imports take
    // (VNSF2ImportClass::rateProblem), so its points can be read; otherwise `problem` says why not.
    bool usable = false;
    std::string problem;

    uint32_t frames() const { return usable ? end - start : 0; }
};

class SF2MassImportClass {
public:
    enum class Outcome {
        Read,       // the bank was walked (see problems for damage found on the way)
        NoFile,     // no file given
        Invalid,    // not a RIFF "sfbk" file, or unreadable
        CannotOpen, // passed the test but could not be opened for the read
    };
    static constexpr const char* kInvalidMessage = "Invalid SoundFont file";
    static constexpr const char* kOpenFailedLine = "MassImport.ParseChunks.err: ParseChunks";

    // Reads the bank once. A reader is made for one file.
    Outcome ImportFile(const std::filesystem::path& file);

    std::filesystem::path theFile;
    // Byte position of the "smpl" data (0 when the bank has none) and its number of 16-bit
    // points. A later 24-bit extension chunk of the sample-data list is not used.
    int64_t iSDTAPosition = 0;
    uint64_t sampleDataPoints = 0;

    std::string paramFontBankName, paramEngineer, paramComments;

    // Per preset header, the terminal one included.
    std::vector<int32_t> pPreset, pBank, pPresetBagNdx, pLibrary, pGenre, pMorphology;
    std::vector<std::string> pPresetName;
    std::vector<InstrumentSettings> InstrumentsSettings;
    // Per instrument header, the terminal one included.
    std::vector<int32_t> instIndx;
    std::vector<std::string> instNames; // the 20 name bytes decoded, zero bytes kept
    // Per preset bag, per preset generator.
    std::vector<int32_t> pPGENIndex, pPMODIndex, pPGENValList, pPGENOpList;
    // Per instrument bag, per instrument generator (amount signed; its two bytes unsigned).
    std::vector<int32_t> iIGENIndex, iIMODIndex, iIGENOpList, iIGENValList, iIGENbyte1ValList, iIGENbyte2ValList;

    int32_t sampleCount = 0; // sample headers without the terminal one
    int32_t presetCount = 0; // preset headers with the terminal one
    // The sample headers but the terminal one, in file order (index = the bank's sample ID).
    std::vector<SF2BankSample> samples;
    // The names listed as the bank's presets: every preset header's but the terminal one.
    std::vector<std::string> presetRows;

    // What was found wrong with the bank, one line each, for the user.
    std::vector<std::string> problems;

    // A 20-byte name field cut before its first zero byte, as UTF-8.
    static std::string nameField(const uint8_t* bytes);

private:
    Outcome ParseChunks();
    void ParseListChunk(const RiffReader& reader, std::string_view listType, uint64_t begin, uint64_t end);
    void ParseSubChunk(const RiffReader& reader, const RiffChunk& chunk);
    void ParseSHDR(const SF2Table<SF2SampleHeader>& table);
    void ParsePHDR(const SF2Table<SF2PresetHeader>& table);
    void ParsePBAG(const SF2Table<SF2Bag>& table);
    void ParsePGEN(const SF2Table<SF2GeneratorRecord>& table);
    void ParseINST(const SF2Table<SF2InstrumentHeader>& table);
    void ParseIBAG(const SF2Table<SF2Bag>& table);
    void ParseIGEN(const SF2Table<SF2GeneratorRecord>& table);
    // The records of a table, or null when it is refused; what was wrong goes to problems. A
    // table whose size is not a whole number of records is refused with the sentence notWhole
    // ("" for the table's own), or taken whole-records-only when notWhole is null.
    template <typename Record>
    const std::vector<Record>* usable(const SF2Table<Record>& table, const char* notWhole);
    void ResetVariables();
    void DisplayPresets();
    void validateSample(SF2BankSample& sample) const;

    bool m_read = false;
    std::vector<std::string> m_seen; // pdta sub-chunks already read
};
