// The start of a DLS build on the GUI thread: the layout of the bank, the save dialog, the claim
// on the chosen file and the writer thread.
#include "engine/dls/dlscreator.h"

#include "engine/core/bankbuildobserver.h"
#include "engine/core/bankbuildstart.h"
#include "engine/core/builddestination.h"
#include "engine/core/vnglobals.h"
#include "engine/dls/dlssaverequest.h"
#include "engine/dls/dlsthreadmulti.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

enum class Claim { Refused, Existing, Created };

// Claims `target` (a regular file or nothing, the end of the chosen name's links) for the bank:
// makes it, empty, when nothing stands there, or checks that the file there can be written. What
// was put there since it was examined is never waited on (a pipe) nor followed (a link).
Claim claimTarget(const std::filesystem::path& target)
{
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Claim claim = Claim::Created;
    int fd = ::open(target.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {
        claim = Claim::Existing;
        fd = ::open(target.c_str(), kFlags | O_APPEND);
    }
    if (fd < 0)
        return Claim::Refused;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? claim : Claim::Refused;
}

}

DLSCreator::BuildStart DLSCreator::CreateADLSFileWithThread(const DLSSaveRequest& request,
                                                            std::shared_ptr<BankBuildObserver> observer)
{
    VNLogAction("DLSCreator Method: CreateADLSFileWithThread");
    std::shared_ptr<DLSThreadMulti> thread;

    BankBuildSteps steps;
    // Laid out first: a library file that is missing or not as expected refuses the bank before
    // anything is asked or created, and the writer thread then only writes.
    steps.plan = [this] { PlanBuild(); };
    steps.refusalLead = "The DLS file could not be created. ";
    steps.destination.title = "Build DLS";
    steps.destination.suggestedName = wSoundFontBankName + (request.appendFileExtension ? ".dls" : "");
    steps.destination.initialFolder = BuildDestination::folder(request.destinationIndex);
    // Claims the name without destroying what may stand there: a bank the user chose to replace
    // stays intact until the new one is complete.
    steps.claim = [this](const std::filesystem::path& chosen, const std::filesystem::path& target) {
        const Claim claim = claimTarget(target);
        if (claim == Claim::Refused)
            return false;
        createdTarget = claim == Claim::Created ? target : std::filesystem::path();
        sf2file = chosen;
        return true;
    };
    steps.run = [&] {
        // The writer works on copies, so the document can change while the bank is written.
        for (auto& record : currentSamplesSettings)
            if (record)
                record = std::make_shared<SampleSettings>(*record);
        thread = std::make_shared<DLSThreadMulti>(shared_from_this(), std::move(observer));
        thread->max = int32_t(blibFileArray.size()) - 1;
        thread->Init(false);
        thread->Run();
    };
    BuildStart start;
    static_cast<BankBuildStart&>(start) = startBankBuild(steps, request.frontEnd);
    start.thread = thread;
    return start;
}
