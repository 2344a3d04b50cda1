#pragma once
// Why a bank build (SoundFont 2 or DLS) stopped before its bank was complete. Thrown by the
// planners and writers, caught where the run ends: there the partial file is removed and the
// message handed to whoever asked for the bank. Nothing that throws it shows anything.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/sampledatacopier.h"

class BuildFailure : public std::runtime_error {
public:
    enum class Kind {
        Cancelled,   // the user cancelled the build
        LibraryFile, // a library file is missing, unreadable or not as expected
        Output,      // the bank file could not be created or written
        Plan,        // the bank can't be written as it stands (limits, lists that don't agree)
    };

    BuildFailure(Kind kind, const std::string& message, std::filesystem::path file = {},
                 SampleDataCopier::Status status = SampleDataCopier::Status::Ok)
        : std::runtime_error(message), m_kind(kind), m_file(std::move(file)), m_status(status)
    {
    }

    static BuildFailure cancelled() { return BuildFailure(Kind::Cancelled, "The build was cancelled."); }
    static BuildFailure plan(const std::string& message) { return BuildFailure(Kind::Plan, message); }
    // A library file that stops the bank, with the sentence that names it. A copier status of
    // Canceled gives the cancel, a write error the output kind.
    static BuildFailure libraryFile(const std::filesystem::path& file, SampleDataCopier::Status status);
    // The bank file could not be written.
    static BuildFailure output(const std::filesystem::path& bank);

    Kind kind() const { return m_kind; }
    bool isCancel() const { return m_kind == Kind::Cancelled; }
    const std::filesystem::path& file() const { return m_file; }
    SampleDataCopier::Status status() const { return m_status; }

private:
    Kind m_kind;
    std::filesystem::path m_file;
    SampleDataCopier::Status m_status;
};
