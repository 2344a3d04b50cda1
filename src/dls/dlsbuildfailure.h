#pragma once
// Why a DLS build stopped before its bank was complete. The writer thread catches it, removes
// the partial file and reports the message through the build's hand-over; nothing that throws it
// shows anything to the user.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/sampledatacopier.h"

class DLSBuildFailure : public std::runtime_error {
public:
    enum class Kind {
        Canceled,    // the user cancelled the build
        LibraryFile, // a library file is missing, unreadable or not as expected
        Output,      // the bank file could not be written
        Plan,        // the bank can't be written as it stands (limits, lists that don't agree)
    };

    DLSBuildFailure(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    static DLSBuildFailure canceled() { return {Kind::Canceled, "The build was cancelled."}; }
    static DLSBuildFailure plan(const std::string& message) { return {Kind::Plan, message}; }
    static DLSBuildFailure output() { return {Kind::Output, "The DLS file could not be written."}; }
    // A library file that stops the bank, with the sentence that names it.
    static DLSBuildFailure libraryFile(const std::filesystem::path& file, SampleDataCopier::Status status)
    {
        if (status == SampleDataCopier::Status::Canceled)
            return canceled();
        return {status == SampleDataCopier::Status::WriteError ? Kind::Output : Kind::LibraryFile,
                SampleDataCopier::problemSentence(file, status)};
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
