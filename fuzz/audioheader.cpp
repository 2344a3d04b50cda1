// The audio header readers over arbitrary bytes: the WAV format chunk reader, the WAV test,
// the stereo test (WAV and AIFF chunk walks) and the permitted-file test.
#include "engine/core/audiofileclass.h"
#include "engine/core/audiofunctions.h"
#include "engine/core/coremidimodule.h"
#include "memoryfile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MemoryFile memory("audioheader");
    const std::filesystem::path path = memory.hold(data, size);

    AudioFileClass reader;
    if (reader.WAVParseFormatChunk(path)) {
        // Success promises the 16 format fields were really there.
        if (size < 36 || reader.wavLastPosition != 36 || reader.wavCompressionCode != 1)
            std::abort();
    } else if (reader.failureMessage().empty()) {
        std::abort();
    }
    const bool valid = reader.WAVIsValid(path);
    if (valid && size < 12)
        std::abort();
    CoreMIDIModule::AudioFileIsStereo(path);
    AudioFunctions::IsAPermittedAudioFile(path);
    return 0;
}
