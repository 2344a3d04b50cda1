#pragma once
// The Build window's settings as plain values: filled from a document's build settings, stored
// back into them, and the snapshot with which the window tells whether the user changed anything.
#include <array>
#include <string>
#include <vector>

#include "engine/document/docbuildsettings.h"

struct BuildForm {
    static constexpr int kDLSLevels = 2;     // "DLS Level 2", "DLS Level 1"
    static constexpr int kDestinations = 10; // the destination popup's items
    static const std::array<const char*, kDestinations> kDestinationItems;

    std::string bankName, engineer, comments;
    bool soundFont = true; // the SoundFont button, else the DLS button
    int dlsLevelIndex = 0; // 0 Level 2, 1 Level 1
    bool appendExtension = true;
    bool setCreator = true;
    int destination = 0;
    bool dismiss = true;

    // The window as the Build command fills it. An empty engineer takes `defaultEngineer` unless
    // that reads "Not Specified" in any letter case. Popup texts give their leading number; one
    // outside the popup's items gives item 0.
    static BuildForm fromSettings(const DocBuildSettings& settings, const std::string& defaultEngineer);
    // The nine settings as the window stores them; the three texts as they stand here (the
    // window makes them ASCII first).
    DocBuildSettings toSettings() const;
    // The eight snapshot entries: bank name, engineer, comments, format, DLS level, extension
    // box, creator box, destination. The dismissal box has none.
    std::vector<std::string> snapshot() const;
    // True when some entry differs from `opening`; false for an empty snapshot.
    bool changedFrom(const std::vector<std::string>& opening) const;
    // The DLS level the popup stands for.
    int dlsLevel() const { return dlsLevelIndex == 1 ? 1 : 2; }
};
