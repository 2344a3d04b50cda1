// The start of a DLS build on the GUI thread: the layout of the bank, the save dialog, the claim
// on the chosen file and the writer thread.
#include "dls/dlscreator.h"

#include "core/alerts.h"
#include "core/bankbuildobserver.h"
#include "core/builddestination.h"
#include "core/buildfailure.h"
#include "core/exceptions.h"
#include "core/vnglobals.h"
#include "dls/dlssaverequest.h"
#include "dls/dlsthreadmulti.h"
#include "platform/filechooser.h"

#include <cstdio>

DLSCreator::BuildStart DLSCreator::CreateADLSFileWithThread(const DLSSaveRequest& request,
                                                            std::shared_ptr<BankBuildObserver> observer)
{
    VNLogAction("DLSCreator Method: CreateADLSFileWithThread");
    BuildStart start;
    // Laid out first: a library file that is missing or not as expected refuses the bank before
    // anything is asked or created, and the writer thread then only writes.
    try {
        PlanBuild();
    } catch (const BuildFailure& failure) {
        start.outcome = BuildStart::Outcome::Refused;
        start.message = std::string("The DLS file could not be created. ") + failure.what();
        VNAlert("Stop", start.message, "", "", "OK", "", true, true, request.parentWindow);
        return start;
    }

    platform::SaveFileRequest dialog;
    dialog.title = "Build DLS";
    dialog.suggestedName = wSoundFontBankName + (request.appendFileExtension ? ".dls" : "");
    dialog.initialFolder = BuildDestination::folder(request.destinationIndex);
    dialog.parent = request.parentWindow;
    std::optional<std::filesystem::path> chosen;
    if (request.chooser)
        chosen = request.chooser->chooseSaveFile(dialog);
    if (!chosen || chosen->empty()) {
        start.outcome = BuildStart::Outcome::DialogCancelled;
        return start;
    }
    start.file = *chosen;

    // Claim the name without destroying what may stand there: a bank the user chose to replace
    // stays intact until the new one is complete.
    std::error_code ec;
    createdTarget = !std::filesystem::exists(*chosen, ec);
    std::FILE* claim = std::fopen(chosen->c_str(), "ab");
    if (!claim) {
        start.outcome = BuildStart::Outcome::FileInUse;
        start.message = "Error: The file '" + chosen->filename().string() + "' appears to be in use.";
        WarningBox(start.message, request.parentWindow);
        return start;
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
    start.outcome = BuildStart::Outcome::Started;
    start.thread = thread;
    return start;
}
