#pragma once
// How the start of a bank build (SoundFont 2 or DLS) went, on the asking thread. Only Started
// leaves a writer running; its observer then hears how the build ends.
#include <filesystem>
#include <string>

struct BankBuildStart {
    enum class Outcome {
        Started,         // the writer runs; the observer hears how it ends
        DialogCancelled, // the user chose no file: re-enable the Build window
        FileInUse,       // the chosen file can't be created
        Refused,         // the bank can't be built as it stands; `message` says why
    };
    Outcome outcome = Outcome::Refused;
    std::filesystem::path file;
    std::string message;
};
