#pragma once
// Every file a bank import puts into the library goes through here: each library WAV file is
// written once, and its sidecar once, with its final type and creator and its waveform overview.
// They are written unflushed and staged in DurableBatches; commit() flushes them all, puts them
// in place and flushes the library folder, before a document refers to them. Until then the
// library holds none of them; dropped without commit(), nothing of them remains.
//
// Safe to use from several threads at once: each call writes its own target.
#include "engine/core/durablebatch.h"
#include "engine/platform/resourcefork.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class LibraryImportWrites {
public:
    // The overview resource of a library file, from its points or from a finished WAV file;
    // none when there is to be no overview (or it could not be drawn).
    struct Overview {
        std::function<std::optional<platform::Resource>(std::span<const int16_t>)> ofPoints;
        std::function<std::optional<platform::Resource>(const std::filesystem::path&)> ofFile;
    };

    explicit LibraryImportWrites(Overview overview = {});

    // Writes `points` as the mono 16-bit PCM WAV file `target` at `rate`, then its sidecar.
    // Empty when both were written; otherwise why not, as a sentence, and neither remains.
    std::string writeWave(const std::filesystem::path& target, int32_t rate, std::span<const int16_t> points) const;
    // Copies the finished WAV file `from` (one of our temporary files) to `target` byte for
    // byte, then writes its sidecar; the same outcome as writeWave.
    std::string copyWave(const std::filesystem::path& from, const std::filesystem::path& target) const;

    // Has `write` stage the WAV file `target` in the batch it is given (a replacing RiffWriter
    // given that batch does), then writes its sidecar; the same outcome as writeWave. `write`
    // answers why it failed, or "" when the file is staged.
    std::string stageWave(const std::filesystem::path& target,
                          const std::function<std::string(DurableBatch& batch)>& write) const;

    // Makes everything written so far durable and puts it in place. False when that failed (the
    // files may then be partly in place: none of them is to be used).
    bool commit();

    static constexpr const char* kFinderType = "WAVE";
    static constexpr const char* kFinderCreator = "zLGb";

private:
    std::string writeSidecar(const std::filesystem::path& target, std::optional<platform::Resource> overview) const;

    // The batch a library file and its sidecar are staged in.
    DurableBatch& batchFor(const std::filesystem::path& target) const;

    Overview m_overview;
    // Several batches, committed side by side: the disk then takes their flushes together rather
    // than one after another. A file and its sidecar always share one (staging is thread-safe).
    mutable std::vector<std::unique_ptr<DurableBatch>> m_batches;
};

// A temporary file of an import (and a sidecar a converter put beside it), removed when this
// goes, however the step that made it ends.
class ImportTemporaryFile {
public:
    explicit ImportTemporaryFile(std::filesystem::path file = {}) : m_file(std::move(file)) {}
    ~ImportTemporaryFile();
    ImportTemporaryFile(const ImportTemporaryFile&) = delete;
    ImportTemporaryFile& operator=(const ImportTemporaryFile&) = delete;
    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};
