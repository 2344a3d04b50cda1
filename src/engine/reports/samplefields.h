#pragma once
// The 22 fields every report shows for a sample, in output order, each under its box of the
// Samples page. The order is not the boxes' order: the guid (box 22) comes third, the pan
// (box 21) before the reverb, the velocities after the three Mod LFO values. Box 17, captioned
// "Decay", governs the hold time and box 18, captioned "Hold", the decay time, in every format.
#include "engine/core/samplesettings.h"

#include <array>
#include <string>

struct SampleField {
    // The index of the box in the Samples group.
    int option;
    // The label without its ": " ending, as the plain-text and HTML reports write it.
    const char* label;
    // Whether the HTML report writes the label in bold.
    bool boldInHtml;
    std::string (*value)(const SampleSettings&);
};

namespace samplefields {

const std::array<SampleField, 22>& table();

}
