#pragma once
// Documents for the bank build tests, made through the document model: samples added as the
// library adds them (each guid "<name>" unless given), with a sine WAV of that name written into
// the sample library when asked.
#include <filesystem>
#include <string>

#include "engine/core/folders.h"
#include "engine/document/document.h"
#include "support/sinewav.h"

namespace testsupport {

struct TestSample {
    std::string guid;
    std::string name;
    int low = 0, base = 60, high = 127;
    // The library file: written when frames > 0.
    uint32_t frames = 4410;
    double hz = 440.0;
    uint32_t rate = 44100;
};

// Adds the sample (row and record) and, when it has frames, its library file. Returns the new
// record, which the test may complete before anything else reads the document.
inline SampleSettings& addTestSample(Document& document, const TestSample& sample)
{
    Document::NewSample s;
    s.guid = sample.guid;
    s.sampleName = sample.name;
    s.lowKey = std::to_string(sample.low);
    s.baseKey = std::to_string(sample.base);
    s.highKey = std::to_string(sample.high);
    s.numSampleFrames = int32_t(sample.frames);
    s.sampleRate = int32_t(sample.rate);
    SampleSettings& record = document.AddSampleToDoc(s);
    if (sample.frames > 0) {
        SineWav wav;
        wav.rate = sample.rate;
        wav.hz = sample.hz;
        wav.dataBytes = sample.frames * 2;
        writeSineWav(*fiLibraryFolder() / sample.name, wav);
    }
    return record;
}

}
