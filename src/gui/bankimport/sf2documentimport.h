#pragma once
// The import of a whole SoundFont bank into a document, without its windows: every usable
// sample of the bank becomes a library WAV file (at the bank's own rate) and a document sample;
// every preset an instrument row; then the zones are linked (SF2ZoneLinker). The surroundings
// (the name conflict question, the conversion, the status line, the waveform overview) come in
// as functions, so the whole run is tested without a window. No Qt.
//
// The run has three steps, each on the thread it belongs to:
// - plan (the asking thread): every sample's library file, asking about taken names;
// - writeSamples (a worker): the library files, several samples at once, until stopped;
// - apply (the document's thread): the written samples in the bank's order, the instruments,
//   the zones. A stopped import applies exactly the samples that were written.
// The library files are made durable together at the end of writeSamples, before the document
// refers to them. Samples whose points are 16-bit PCM at the rate they are kept at (nearly all)
// are copied straight into their library file; only the others go through the converter.
#include "gui/bankimport/sf2zonelinker.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/resourcefork.h"

class Document;
class PrivateTempDir;
class SF2MassImportClass;

class SF2DocumentImport {
public:
    struct Environment {
        std::filesystem::path libraryFolder;
        // Converts the temporary WAV file `source` into the WAV file `target` (another
        // temporary file) at the given rate; 0 when it was written, a positive status otherwise.
        // Empty: the real converter, and only for samples that can't be copied as they are;
        // given: it converts every sample (tests slow it down or make it fail).
        std::function<int32_t(const std::filesystem::path& source, const std::filesystem::path& target, int32_t rate)>
            convert;
        // Another name for a library file name that is taken ("Piano.wav"), or "" to skip.
        std::function<std::string(const std::string& takenName)> chooseOtherName;
        // The status line: "Preparing <name> waveform...". Called on the writing thread(s).
        std::function<void(const std::string&)> status;
        // The waveform overview a library file keeps in its sidecar; empty: none.
        std::function<std::optional<platform::Resource>(std::span<const int16_t>)> overviewOfPoints;
        std::function<std::optional<platform::Resource>(const std::filesystem::path&)> overviewOfFile;
        // Samples written at once: 1 writes them one after another, 0 as many as this process
        // has cores to run on.
        unsigned threads = 0;
        // Where the temporary WAV files go; empty: the process's private temporary folder.
        PrivateTempDir* tempFolder = nullptr;
    };

    // What plan() decided for each bank sample.
    struct Plan {
        // Per bank sample: its library file, or none when it is not imported.
        std::vector<std::optional<std::filesystem::path>> target;
        // Per bank sample not imported: why ("" for those imported).
        std::vector<std::string> problem;
    };

    // What writeSamples() made of each planned sample.
    struct Written {
        // Per bank sample: the rate of its library file, 0 when none was written.
        std::vector<int32_t> rate;
        // Per bank sample: why its library file was not written ("" when it was or was not tried).
        std::vector<std::string> problem;
        // Samples the writing got to before it was stopped (all of them when not stopped).
        size_t reached = 0;
        bool stopped = false;
        // The library files could not be made durable: none of them is used.
        bool commitFailed = false;
    };

    struct Outcome {
        SF2ImportedSamples samples;
        SF2ImportedPresets presets;
        int samplesAdded = 0;
        // One line per bank sample that was not imported, and why.
        std::vector<std::string> skipped;
        bool stopped = false;
    };

    // The document's name from the bank file's: "Piano.sf2" gives "Piano [NEW]"; the extension
    // in any letter case; a name without it stays as it is.
    static std::string documentName(const std::filesystem::path& bankFile);
    // The library file name for a bank sample: its name up to the first "." and ".wav", made
    // safe as a file name; a sample without a usable name is "Sample <index+1>.wav".
    static std::string libraryFileName(const std::string& sampleName, size_t index);
    // The rate a bank sample's library file is written at: its own when the converter takes it.
    static int32_t libraryRate(uint32_t bankRate);

    // The three steps in a row on this thread. The document is the one the import was started
    // for, whatever window is in front now.
    static Outcome run(const SF2MassImportClass& bank, Document& document, const Environment& environment,
                       const SF2ZoneLinker::Progress& progress = {});

    static Plan plan(const SF2MassImportClass& bank, const Environment& environment);
    // Stops handing out samples once `stop` is set; those under way are finished.
    static Written writeSamples(const SF2MassImportClass& bank, const Plan& plan, const Environment& environment,
                                const std::atomic<bool>& stop);
    static Outcome apply(const SF2MassImportClass& bank, const Plan& plan, const Written& written, Document& document,
                         const SF2ZoneLinker::Progress& progress = {});
};
