#pragma once
// Where the save dialog of a bank build opens, by the Build window's destination popup. The table
// is the same for SoundFont 2 and DLS banks.
#include <cstdint>
#include <filesystem>

class BuildDestination {
public:
    // The folder for popup index `index` (0 "User Sound Banks" ... 9 "Logic EXS for all users",
    // any other index the Desktop); empty when the platform gives none or it does not exist, so
    // the dialog opens where the platform puts it.
    static std::filesystem::path folder(int32_t index);
};
