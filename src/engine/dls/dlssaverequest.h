#pragma once
// What the Build window gives a DLS build start: where the save dialog opens and how it
// suggests the name, and the front end that asks and tells the user.
#include <cstdint>

class BankBuildFrontEnd;

class DLSSaveRequest {
public:
    BankBuildFrontEnd* frontEnd = nullptr;
    // The selected index of the Build window's destination popup.
    int32_t destinationIndex = 0;
    // The Build window's "Append File Extension" choice.
    bool appendFileExtension = true;
};
