#pragma once
// Where a build's save dialog opens, by the Build window's destination popup. The items of other
// music applications (GarageBand, Logic, Logic EXS) use the user's sound-bank folder when their
// own folder does not exist here, and say so in `note`; that folder is made when it is missing.
#include <cstdint>
#include <filesystem>
#include <string>

struct DestinationChoice {
    int32_t index = 0;            // the popup index to hand the bank writers
    std::filesystem::path folder; // where the dialog opens; empty: where the platform puts it
    std::string note;             // why another folder is used; empty when none is
};

DestinationChoice chooseDestination(int32_t popupIndex);
