#pragma once
// Loading a sample into the editor: every value and text the controls take from one record.
// Reads only the record's editor values (the fields ending in Last, LastValue and LastY) and its
// plain ones, never inverting a conversion of the commit.
#include "gui/sampleeditor/editorvalues.h"

#include <array>
#include <cstdint>
#include <string>

class SampleSettings;

namespace sampleedit {

struct LoadedSample {
    EditorValues values;
    // The loop fields' bounds, the frame count line.
    int32_t frames = 0;
    std::string totalSamples;
    // Read-outs.
    std::string exclusiveDisplay, panDisplay, reverbDisplay, resolutionLabel;
    std::string vibPitchLabel, vibFrequencyLabel, vibDelayLabel;
    std::string velocityBottomDisplay, velocityTopDisplay;
    // The envelope view's span in seconds and its handles' values (0 delay .. 5 release, 4 the
    // sustain percent).
    double resolutionSeconds = 0;
    std::array<double, 6> envelopeHandles{};
    // The hidden pitch envelope: its resolution, field texts, handle values and sustain height.
    int32_t pitchResolution = 0;
    std::array<std::string, 6> pitchFields;
    std::array<double, 6> pitchHandles{};
    int32_t pitchSustainY = 0;
};

LoadedSample loadSample(const SampleSettings& record);

}
