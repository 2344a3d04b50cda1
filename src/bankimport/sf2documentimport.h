#pragma once
// The import of a whole SoundFont bank into a document, without its windows: every usable
// sample of the bank becomes a library WAV file (through a temporary file in the private
// temporary folder, converted at the bank's own rate) and a document sample; every preset an
// instrument row; then the zones are linked (SF2ZoneLinker). The surroundings (the name
// conflict question, the conversion, the status line, the waveform of each new library file)
// come in as functions, so the whole run is tested without a window. No Qt.
#include "bankimport/sf2zonelinker.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Document;
class PrivateTempDir;
class SF2MassImportClass;

class SF2DocumentImport {
public:
    struct Environment {
        std::filesystem::path libraryFolder;
        // Converts the temporary WAV file into the library file at the given rate; 0 when the
        // library file was written, a positive status otherwise. Empty: the real converter.
        std::function<int32_t(const std::filesystem::path& source, const std::filesystem::path& target, int32_t rate)>
            convert;
        // Another name for a library file name that is taken ("Piano.wav"), or "" to skip.
        std::function<std::string(const std::string& takenName)> chooseOtherName;
        // The status line: "Preparing <name> waveform...".
        std::function<void(const std::string&)> status;
        // A library file made and added to the document.
        std::function<void(const std::filesystem::path&)> sampleAdded;
        // Where the temporary WAV files go; empty: the process's private temporary folder.
        PrivateTempDir* tempFolder = nullptr;
    };

    struct Outcome {
        SF2ImportedSamples samples;
        SF2ImportedPresets presets;
        int samplesAdded = 0;
        // One line per bank sample that was not imported, and why.
        std::vector<std::string> skipped;
    };

    // The document's name from the bank file's: "Piano.sf2" gives "Piano [NEW]"; the extension
    // in any letter case; a name without it stays as it is.
    static std::string documentName(const std::filesystem::path& bankFile);
    // The library file name for a bank sample: its name up to the first "." and ".wav", made
    // safe as a file name; a sample without a usable name is "Sample <index+1>.wav".
    static std::string libraryFileName(const std::string& sampleName, size_t index);
    // The rate a bank sample's library file is written at: its own when the converter takes it.
    static int32_t libraryRate(uint32_t bankRate);

    // Adds the samples, then the instruments, then links the zones. The document is the one
    // the import was started for, whatever window is in front now.
    static Outcome run(const SF2MassImportClass& bank, Document& document, const Environment& environment,
                       const SF2ZoneLinker::Progress& progress = {});

    // Each step on its own.
    static void importSamples(const SF2MassImportClass& bank, Document& document, const Environment& environment,
                              Outcome& outcome);
    static void createInstruments(const SF2MassImportClass& bank, Document& document, Outcome& outcome);
};
