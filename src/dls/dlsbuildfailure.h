#pragma once
// Why a DLS build stopped before its bank was complete. The writer thread catches it, removes
// the partial file and reports the message through the build's hand-over; nothing that throws it
// shows anything to the user.
#include <stdexcept>
#include <string>

class DLSBuildFailure : public std::runtime_error {
public:
    enum class Kind { Failed, Canceled };

    DLSBuildFailure(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    static DLSBuildFailure failed(const std::string& message) { return {Kind::Failed, message}; }
    static DLSBuildFailure canceled() { return {Kind::Canceled, "The build was cancelled."}; }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
