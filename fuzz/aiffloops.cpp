// The AIFF reader of the library over arbitrary bytes: a scan either fails with a reason or gives
// a format with a real rate and a sustain loop within the frames.
#include "engine/library/aifloopextractor.h"
#include "memoryfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MemoryFile memory("aiffloops");
    const std::string& path = memory.hold(data, size);

    AIFLoopExtractor x;
    const bool ok = x.ScanForLoops(path);
    check(ok == (x.status() == AIFLoopExtractor::Status::Ok));
    check(ok || !x.failureMessage().empty());
    check(x.markerID.size() == x.markerPos.size() && x.markerID.size() <= size / 8 + 1);
    if (ok) {
        check(x.numChannels > 0 && x.sampleSize > 0);
        check(std::isfinite(x.sampleRate) && x.sampleRate >= 1 && x.sampleRate <= AIFLoopExtractor::kMaxRate);
        if (x.loopActive)
            check(0 <= x.loopStart && x.loopStart < x.loopEnd && x.loopEnd <= x.numSampleFrames);
    }
    return 0;
}
