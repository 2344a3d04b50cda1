// The start of a DLS build on the GUI thread: the save dialog, the claim on the chosen file and
// the writer thread.
#include "dls/dlscreator.h"

#include "core/alerts.h"
#include "core/exceptions.h"
#include "core/folders.h"
#include "core/vnglobals.h"
#include "dls/dlsbuildobserver.h"
#include "dls/dlssaverequest.h"
#include "dls/dlsthreadmulti.h"
#include "platform/filechooser.h"
#include "platform/services.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::filesystem::path existing(const std::optional<std::filesystem::path>& folder)
{
    std::error_code ec;
    if (folder && !folder->empty() && std::filesystem::is_directory(*folder, ec))
        return *folder;
    return {};
}

// The first folder of the shared data search path: where software for all users keeps its data.
std::filesystem::path sharedApplicationData()
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string first = dirs && *dirs ? std::string(dirs).substr(0, std::string(dirs).find(':')) : std::string();
    return first.empty() ? std::filesystem::path("/usr/local/share") : std::filesystem::path(first);
}

}

std::filesystem::path DLSCreator::destinationFolder(int32_t index)
{
    // The folder functions throw when the platform gives no location at all.
    auto folder = [](auto function) -> std::filesystem::path {
        try {
            return existing(function());
        } catch (const NilObjectException&) {
            return {};
        }
    };
    switch (index) {
    case 0:
    case 4:
    case 6:
        return folder(fiSoundBankFolder);
    case 1:
    case 5:
    case 7:
        return folder(fiSuperSoundBankFolder);
    case 3:
        return folder(fiDocumentsFolder);
    case 8: {
        const auto data = platform::specialFolders()->applicationData();
        return data ? existing(*data / "Logic" / "Sampler Instruments") : std::filesystem::path();
    }
    case 9:
        return existing(sharedApplicationData() / "Logic" / "Sampler Instruments");
    case 2:
    default:
        return folder(fiDesktopFolder);
    }
}

std::shared_ptr<DLSThreadMulti> DLSCreator::CreateADLSFileWithThread(const DLSSaveRequest& request,
                                                                     std::shared_ptr<DLSBuildObserver> observer)
{
    VNLogAction("DLSCreator Method: CreateADLSFileWithThread");
    if (!request.chooser)
        throw NilObjectException("file chooser");

    platform::SaveFileRequest dialog;
    dialog.title = "Build DLS";
    dialog.suggestedName = wSoundFontBankName + (request.appendFileExtension ? ".dls" : "");
    dialog.initialFolder = destinationFolder(request.destinationIndex);
    dialog.parent = request.parentWindow;
    const auto chosen = request.chooser->chooseSaveFile(dialog);
    if (!chosen)
        return nullptr;

    // Claim the name without destroying what may stand there: a bank the user chose to replace
    // stays intact until the new one is complete.
    std::error_code ec;
    createdTarget = !std::filesystem::exists(*chosen, ec);
    std::FILE* claim = std::fopen(chosen->c_str(), "ab");
    if (!claim) {
        WarningBox("Error: The file '" + chosen->filename().string() + "' appears to be in use.", request.parentWindow);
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
    return thread;
}
