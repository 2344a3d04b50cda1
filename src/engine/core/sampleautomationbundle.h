#pragma once
// What an automatic key assignment hands to the import of one audio file.
#include <cstdint>
#include <memory>
#include <string>

class SampleAutomationBundle {
public:
    int32_t keyLow = 60;
    int32_t keyHigh = 72;
    int32_t keyBase = 60;
    bool loopVal = false;
    std::string instrumentName;
    int32_t velLow = 0;
    int32_t velHigh = 127;
};

using SampleAutomationBundlePtr = std::shared_ptr<SampleAutomationBundle>;
