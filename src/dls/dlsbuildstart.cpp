// The start of a DLS build on the GUI thread: the save dialog, the claim on the chosen file and
// the writer thread.
#include "dls/dlscreator.h"

#include "core/alerts.h"
#include "core/builddestination.h"
#include "core/exceptions.h"
#include "core/vnglobals.h"
#include "core/bankbuildobserver.h"
#include "core/buildfailure.h"
#include "dls/dlssaverequest.h"
#include "dls/dlsthreadmulti.h"
#include "platform/filechooser.h"

#include <cstdio>

std::shared_ptr<DLSThreadMulti> DLSCreator::CreateADLSFileWithThread(const DLSSaveRequest& request,
                                                                     std::shared_ptr<BankBuildObserver> observer)
{
    VNLogAction("DLSCreator Method: CreateADLSFileWithThread");
    if (!request.chooser)
        throw NilObjectException("file chooser");

    startMessage.clear();
    // Laid out first: a library file that is missing or not as expected refuses the bank before
    // anything is asked or created, and the writer thread then only writes.
    try {
        PlanBuild();
    } catch (const BuildFailure& failure) {
        startOutcome = StartOutcome::Refused;
        startMessage = std::string("The DLS file could not be created. ") + failure.what();
        return nullptr;
    }

    platform::SaveFileRequest dialog;
    dialog.title = "Build DLS";
    dialog.suggestedName = wSoundFontBankName + (request.appendFileExtension ? ".dls" : "");
    dialog.initialFolder = BuildDestination::folder(request.destinationIndex);
    dialog.parent = request.parentWindow;
    startOutcome = StartOutcome::DialogCancelled;
    const auto chosen = request.chooser->chooseSaveFile(dialog);
    if (!chosen || chosen->empty())
        return nullptr;

    // Claim the name without destroying what may stand there: a bank the user chose to replace
    // stays intact until the new one is complete.
    std::error_code ec;
    createdTarget = !std::filesystem::exists(*chosen, ec);
    std::FILE* claim = std::fopen(chosen->c_str(), "ab");
    if (!claim) {
        startMessage = "Error: The file '" + chosen->filename().string() + "' appears to be in use.";
        WarningBox(startMessage, request.parentWindow);
        startOutcome = StartOutcome::FileInUse;
        return nullptr;
    }
    std::fclose(claim);
    sf2file = *chosen;

    // The writer works on copies, so the document can change while the bank is written.
    for (auto& record : currentSamplesSettings)
        if (record)
            record = std::make_shared<SampleSettings>(*record);

    auto thread = std::make_shared<DLSThreadMulti>(shared_from_this(), std::move(observer));
    thread->max = int32_t(blibFileArray.size()) - 1;
    thread->Init(false);
    thread->Run();
    startOutcome = StartOutcome::Started;
    return thread;
}
