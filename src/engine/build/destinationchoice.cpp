/*
 * Turns a destination popup index into the folder for the save dialog, falling back to the user's
 * sound-bank folder for some items. A folder that is found at once is returned with the index
 * unchanged and no note.
 */
#include "engine/build/destinationchoice.h"

#include <system_error>

#include "engine/build/buildform.h"
#include "engine/core/builddestination.h"
#include "engine/core/exceptions.h"
#include "engine/core/folders.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kUserSoundBanks = 0;
constexpr int32_t kFirstOtherApplication = 4;

}

DestinationChoice chooseDestination(int32_t popupIndex)
{
    DestinationChoice choice;
    choice.index = popupIndex;
    choice.folder = BuildDestination::folder(popupIndex);
    if (!choice.folder.empty())
        return choice;
    // Items that stand for the user's own sound-bank folder get it made.
    const bool userFolder = popupIndex == kUserSoundBanks || popupIndex == 4 || popupIndex == 6;
    const bool otherApplication = popupIndex >= kFirstOtherApplication && popupIndex < BuildForm::kDestinations;
    // Items 1 to 3 and indices outside the popup leave with an empty folder, which also keeps the
    // item lookup for the note in range.
    if (!userFolder && !otherApplication)
        return choice;

    // Failing to make the folder is not an error here; the lookup is simply repeated afterwards.
    try {
        std::error_code ec;
        fs::create_directories(fiSoundBankFolder(), ec);
    } catch (const NilObjectException&) {
    }
    choice.folder = BuildDestination::folder(kUserSoundBanks);
    if (userFolder)
        return choice;
    // The index must match the folder used: 5 becomes 0 with a note, while 4 stays 4 without one.
    choice.index = kUserSoundBanks;
    choice.note = std::string(BuildForm::kDestinationItems[size_t(popupIndex)]) +
                  " has no folder on this computer; the bank goes to " + BuildForm::kDestinationItems[kUserSoundBanks] +
                  " instead.";
    return choice;
}
