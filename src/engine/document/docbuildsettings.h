#pragma once
// The nine build choices a document keeps between builds, as texts (numbers as decimal text,
// flags as "1" or "0"), with a new document's values.
#include <string>

struct DocBuildSettings {
    std::string docBuildFontBankName;
    std::string docBankEngineer;
    std::string docBuildComments;
    std::string docBuildTargetFormat = "0"; // "0" SoundFont 2, "1" DLS
    std::string docBuildDLSPopupMenu = "0"; // "0" Level 2, "1" Level 1
    std::string docBuildFileextensioncheckbox = "1";
    std::string docBuildCheckBox2 = "1";
    std::string docBuildPopupMenu1 = "0"; // destination folder choice
    std::string docBuildDismissCheckBox = "1";

    bool operator==(const DocBuildSettings&) const = default;
};
