/*
 * Runs the start of a bank build as a chain in which each step can end it: plan, choose a
 * destination, resolve links, claim the file, run the writer. The outcome, the chosen file and the
 * message travel back in one BankBuildStart, and the front end is given the same message text that
 * the caller gets. Planning comes before the question so that a bank that can't be built never
 * makes the user pick a file.
 */
#include "engine/core/bankbuildstart.h"

#include "engine/core/buildfailure.h"
#include "engine/platform/savetarget.h"

namespace fs = std::filesystem;

namespace {

std::string inUse(const fs::path& chosen)
{
    return "Error: The file '" + chosen.filename().string() + "' appears to be in use.";
}

// Why no bank can be written under the chosen name, naming what stands there; empty when the
// name is a file or nothing.
std::string standsForNoFile(const fs::path& chosen, const platform::SaveTarget& target)
{
    const std::string name = "'" + chosen.filename().string() + "'";
    // A chain of links that could not be followed has no end to describe, so it gets its own text
    // before the file type is looked at.
    if (target.status == platform::SaveTarget::Status::TooManyLinks)
        return "Error: The links of " + name + " lead nowhere.";
    if (target.status != platform::SaveTarget::Status::NotRegularFile)
        return {};
    std::string what = "a special file";
    switch (target.type) {
    case fs::file_type::directory:
        what = "a folder";
        break;
    case fs::file_type::fifo:
        what = "a named pipe";
        break;
    case fs::file_type::character:
    case fs::file_type::block:
        what = "a device";
        break;
    case fs::file_type::socket:
        what = "a socket";
        break;
    default:
        break;
    }
    // The path differs from the chosen name when a link was followed. A folder picked directly
    // gives "Error: 'Bank.sf2' is a folder, not a file."; a link to one gives "leads to a folder".
    return "Error: " + name + (target.path == chosen ? " is " : " leads to ") + what + ", not a file.";
}

}

BankBuildStart startBankBuild(const BankBuildSteps& steps, BankBuildFrontEnd* frontEnd)
{
    BankBuildStart start;
    try {
        steps.plan();
    } catch (const BuildFailure& failure) {
        start.outcome = BankBuildStart::Outcome::Refused;
        start.message = steps.refusalLead + failure.what();
        if (frontEnd)
            frontEnd->refuse(start.message);
        return start;
    }

    std::optional<std::filesystem::path> chosen;
    if (frontEnd)
        chosen = frontEnd->chooseDestination(steps.destination);
    // A missing front end leaves `chosen` empty and so ends here, which is why frontEnd can be
    // used below without a null test.
    if (!chosen || chosen->empty()) {
        start.outcome = BankBuildStart::Outcome::DialogCancelled;
        return start;
    }
    start.file = *chosen;
    const platform::SaveTarget target = platform::resolveSaveTarget(*chosen);
    // The claim is tried only when the name resolved to a usable target. standsForNoFile returns
    // an empty text when the claim itself failed, and the in-use message then takes its place.
    if (!target || !steps.claim(*chosen, target.path)) {
        start.outcome = BankBuildStart::Outcome::FileInUse;
        start.message = standsForNoFile(*chosen, target);
        if (start.message.empty())
            start.message = inUse(*chosen);
        frontEnd->fileInUse(start.message);
        return start;
    }

    steps.run();
    start.outcome = BankBuildStart::Outcome::Started;
    return start;
}
