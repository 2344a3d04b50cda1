// The audio header readers over arbitrary bytes: the WAV format chunk reader, the WAV test,
// the stereo test (WAV and AIFF chunk walks) and the permitted-file test.
#include "core/audiofileclass.h"
#include "core/audiofunctions.h"
#include "core/coremidimodule.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An in-memory file keeps the disk out of the loop; the readers open it by its path.
    static const int fd = memfd_create("audioheader", MFD_CLOEXEC);
    static const std::filesystem::path path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != ssize_t(size)))
        std::abort();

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
