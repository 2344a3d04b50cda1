// The WAVE reader of the library over arbitrary bytes: a scan either fails with a reason or gives
// a format that describes sound, a frame count the file can hold and a loop within the frames.
#include "engine/library/wavloopextractor.h"
#include "memoryfile.h"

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
    static const MemoryFile memory("waveloops");
    const std::string& path = memory.hold(data, size);

    WAVLoopExtractor x;
    const bool ok = x.ScanForLoops(path);
    check(ok == (x.status() == WAVLoopExtractor::Status::Ok));
    check(ok || !x.failureMessage().empty());
    if (ok) {
        check(x.numChannels > 0 && x.sampleRate > 0 && x.sampleSize > 0 && x.wBlockAlign > 0);
        check(uint64_t(x.sampleFrameCount) * uint64_t(x.wBlockAlign) <= size);
        if (x.loopActive)
            check((x.loopStart == 0 && x.loopEnd == 0) ||
                  (0 <= x.loopStart && x.loopStart < x.loopEnd && x.loopEnd <= x.sampleFrameCount));
        else
            check(x.loopStart == 0 && x.loopEnd == 0);
    }
    return 0;
}
