#include "engine/core/bankbuildstart.h"

#include "engine/core/buildfailure.h"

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
    if (!chosen || chosen->empty()) {
        start.outcome = BankBuildStart::Outcome::DialogCancelled;
        return start;
    }
    start.file = *chosen;
    if (!steps.claim(*chosen)) {
        start.outcome = BankBuildStart::Outcome::FileInUse;
        start.message = "Error: The file '" + chosen->filename().string() + "' appears to be in use.";
        frontEnd->fileInUse(start.message);
        return start;
    }

    steps.run();
    start.outcome = BankBuildStart::Outcome::Started;
    return start;
}
