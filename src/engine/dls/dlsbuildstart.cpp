// The start of a DLS build on the GUI thread: the layout of the bank, the save dialog, the claim
// on the chosen file and the writer thread.
#include "engine/dls/dlscreator.h"

#include "engine/core/bankbuildobserver.h"
#include "engine/core/bankbuildstart.h"
#include "engine/core/builddestination.h"
#include "engine/core/vnglobals.h"
#include "engine/dls/dlssaverequest.h"
#include "engine/dls/dlsthreadmulti.h"

#include <cstdio>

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
    steps.claim = [this](const std::filesystem::path& file) {
        std::error_code ec;
        createdTarget = !std::filesystem::exists(file, ec);
        std::FILE* claim = std::fopen(file.c_str(), "ab");
        if (!claim)
            return false;
        std::fclose(claim);
        sf2file = file;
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
