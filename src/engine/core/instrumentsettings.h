#pragma once
// One instrument on the instrument clipboard, or one preset header read from a SoundFont bank.
#include "engine/core/samplesettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InstrumentSettings {
public:
    std::string name;
    std::string uids;      // sample guids joined with ":"
    std::string filenames; // sample names joined with ":", in the order of uids
    int32_t bank = 0;
    int32_t preset = 0;
    std::vector<SampleSettingsConstPtr> samples; // the document's own records, in uids order
    int32_t presetBagNdx = 0;
    int32_t library = 0;
    int32_t genre = 0;
    int32_t morphology = 0;
};

using InstrumentSettingsPtr = std::shared_ptr<InstrumentSettings>;
