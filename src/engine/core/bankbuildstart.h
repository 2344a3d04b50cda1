#pragma once
// The start of a bank build (SoundFont 2 or DLS) on the asking thread, one flow for both formats:
// lay the bank out, ask where it goes, claim that file, start the writer. What the user is told
// and asked goes through a BankBuildFrontEnd, so this flow knows no window. The chosen name is
// taken as every writer takes it (platform/savetarget.h): a link is written through to its
// target and stays, and a name that is, or leads to, something other than a file is refused
// before anything is made.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct BankBuildStart {
    enum class Outcome {
        Started,         // the writer runs; the observer hears how it ends
        DialogCancelled, // the user chose no file: re-enable the Build window
        FileInUse,       // the chosen file can't be created, or the name stands for no file
        Refused,         // the bank can't be built as it stands; `message` says why
    };
    Outcome outcome = Outcome::Refused;
    std::filesystem::path file;
    std::string message;
};

// What the save dialog of a build shows.
struct BankDestinationQuestion {
    std::string title;
    std::string suggestedName;
    std::filesystem::path initialFolder; // empty: the platform's choice
};

// The side of a build start that talks to the user.
class BankBuildFrontEnd {
public:
    virtual ~BankBuildFrontEnd() = default;
    // The bank can't be built as it stands: a stop alert with `message`.
    virtual void refuse(const std::string& message) = 0;
    // The file the bank goes to; nothing when the user chose none.
    virtual std::optional<std::filesystem::path> chooseDestination(const BankDestinationQuestion& question) = 0;
    // The chosen file can't be created, or the name stands for no file: a warning with `message`.
    virtual void fileInUse(const std::string& message) = 0;
};

// The format's own parts of a build start, called in this order and each only when the one
// before went well.
struct BankBuildSteps {
    // Lays the bank out; throws BuildFailure when a library file is missing or not as expected,
    // before anything is asked or created.
    std::function<void()> plan;
    // Put before the failure's text in the refusal.
    std::string refusalLead;
    BankDestinationQuestion destination;
    // Takes the chosen file for the bank; false when it can't be created. `target` is where a
    // write to `chosen` lands: `chosen` itself, or the end of its chain of links, which is a
    // regular file or nothing.
    std::function<bool(const std::filesystem::path& chosen, const std::filesystem::path& target)> claim;
    // Starts the writer.
    std::function<void()> run;
};

// Runs the steps, telling `frontEnd` of a refusal or a file in use. Without a front end nothing
// is shown and no file can be chosen, so a bank that could be built ends as DialogCancelled.
BankBuildStart startBankBuild(const BankBuildSteps& steps, BankBuildFrontEnd* frontEnd);
