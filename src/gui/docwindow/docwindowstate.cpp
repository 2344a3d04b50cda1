/*
 * Resets part of a window's working values when it opens and builds new document titles; fields
 * that applyOpenValues does not assign keep what they held.
 */
#include "gui/docwindow/docwindowstate.h"

void DocWindowState::applyOpenValues()
{
    smplListBoxHasFocus = false;
    OKToEnableRemoveInst = OKToEnableEditSample = OKToEnableRemoveSample = OKToEnableAddSample = false;
    isLibraryWindowOpen = false;
    isPlayerLoading = false;
    triAttack = 1;
    triDecay = 1;
    triRelease = 1;
    triVibFreqMultiplier = 1;
    triSustain = 3;
}

std::string DocWindowState::firstTitle(int32_t newDocCount)
{
    if (newDocCount < 2)
        return "untitled";
    return "untitled " + std::to_string(newDocCount);
}
