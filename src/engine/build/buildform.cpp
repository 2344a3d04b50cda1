/*
 * Converts the document's build settings, which are texts, into bools and indices and back again,
 * and compares two states of the window. fromSettings and toSettings must agree on each spelling:
 * boxes are "1" or "0", and the format is "0" for SoundFont. snapshot flattens the same values to
 * strings, and changedFrom compares two such lists position by position.
 */
#include "engine/build/buildform.h"

#include "engine/core/numbertext.h"
#include "engine/document/asciicase.h"

const std::array<const char*, BuildForm::kDestinations> BuildForm::kDestinationItems = {
    "User Sound Banks",         "System Sound Banks",       "Desktop Folder",      "Documents Folder",
    "GarageBand for this user", "GarageBand for all users", "Logic for this user", "Logic for all users",
    "Logic EXS for this user",  "Logic EXS for all users"};

namespace {

// Keeps an index inside its popup: with 10 items "9" gives 9, but "10" gives 0.
int popupIndex(const std::string& text, int items)
{
    const int32_t index = ValInt32(text);
    return index >= 0 && index < items ? index : 0;
}

const char* flag(bool on)
{
    return on ? "1" : "0";
}

}

BuildForm BuildForm::fromSettings(const DocBuildSettings& s, const std::string& defaultEngineer)
{
    BuildForm f;
    f.bankName = s.docBuildFontBankName;
    f.engineer = s.docBankEngineer;
    // A stored engineer wins; once the default is filled in, toSettings writes it like a typed
    // name.
    if (f.engineer.empty() && !asciicase::equal(defaultEngineer, "Not Specified"))
        f.engineer = defaultEngineer;
    f.comments = s.docBuildComments;
    // Only the exact text "0" selects SoundFont, so an empty text means DLS; likewise the boxes
    // below are off unless "1".
    f.soundFont = s.docBuildTargetFormat == "0";
    f.dlsLevelIndex = popupIndex(s.docBuildDLSPopupMenu, kDLSLevels);
    f.appendExtension = s.docBuildFileextensioncheckbox == "1";
    f.setCreator = s.docBuildCheckBox2 == "1";
    f.destination = popupIndex(s.docBuildPopupMenu1, kDestinations);
    f.dismiss = s.docBuildDismissCheckBox == "1";
    return f;
}

DocBuildSettings BuildForm::toSettings() const
{
    DocBuildSettings s;
    s.docBuildFontBankName = bankName;
    s.docBankEngineer = engineer;
    s.docBuildComments = comments;
    s.docBuildTargetFormat = soundFont ? "0" : "1";
    s.docBuildDLSPopupMenu = Str(dlsLevelIndex);
    s.docBuildFileextensioncheckbox = flag(appendExtension);
    s.docBuildCheckBox2 = flag(setCreator);
    s.docBuildPopupMenu1 = Str(destination);
    s.docBuildDismissCheckBox = flag(dismiss);
    return s;
}

std::vector<std::string> BuildForm::snapshot() const
{
    // Entries are matched by position, so a new one must keep this order in both the opening list
    // and the current one.
    return {
        bankName,         engineer,        comments, soundFont ? "0" : "1", Str(dlsLevelIndex), flag(appendExtension),
        flag(setCreator), Str(destination)};
}

bool BuildForm::changedFrom(const std::vector<std::string>& opening) const
{
    const std::vector<std::string> now = snapshot();
    for (size_t i = 0; i < opening.size() && i < now.size(); ++i)
        if (now[i] != opening[i])
            return true;
    return false;
}
