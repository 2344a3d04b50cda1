#pragma once
// Why a SoundFont 2 bank was not written: thrown by the writers, caught where the run ends, where
// the partial file is removed and the message shown or handed to the Build window.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/sampledatacopier.h"

class SF2WriteFailure : public std::runtime_error {
public:
    enum class Kind {
        Canceled,    // the user cancelled the build
        LibraryFile, // a library file is missing, unreadable or not as expected
        Output,      // the bank file could not be created or written
        Plan,        // the bank can't be written as it stands (limits, lists that don't agree)
    };

    SF2WriteFailure(Kind kind, const std::string& message, std::filesystem::path file = {},
                    SampleDataCopier::Status status = SampleDataCopier::Status::Ok)
        : std::runtime_error(message), m_kind(kind), m_file(std::move(file)), m_status(status)
    {
    }

    static SF2WriteFailure canceled() { return SF2WriteFailure(Kind::Canceled, "The build was cancelled."); }
    // A library file that stops the bank, with the sentence that names it.
    static SF2WriteFailure libraryFile(const std::filesystem::path& file, SampleDataCopier::Status status);
    // A library file whose sound is not 16-bit mono PCM, the only form the "smpl" chunk holds.
    static SF2WriteFailure notMono16(const std::filesystem::path& file);
    static SF2WriteFailure output(const std::filesystem::path& bank);

    Kind kind() const { return m_kind; }
    const std::filesystem::path& file() const { return m_file; }
    SampleDataCopier::Status status() const { return m_status; }

private:
    Kind m_kind;
    std::filesystem::path m_file;
    SampleDataCopier::Status m_status;
};
