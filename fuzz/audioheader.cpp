// The audio header readers over arbitrary bytes: the WAV format chunk reader, the WAV test,
// the stereo test (WAV and AIFF chunk walks) and the permitted-file test.
#include "core/audiofileclass.h"
#include "core/audiofunctions.h"
#include "core/coremidimodule.h"
#include "core/privatetempdir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PrivateTempDir dir;
    static const std::filesystem::path path = dir.path() / "input.wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);

    AudioFileClass reader;
    if (reader.WAVParseFormatChunk(path, AudioFileClass::Alert::Silent)) {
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
