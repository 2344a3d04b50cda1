// The audio header readers over arbitrary bytes: the WAV header reader under each of its
// options, the WAV format chunk reader over it, the WAV test, the stereo test (WAV and AIFF chunk
// walks) and the permitted-file test.
#include "engine/core/audiofileclass.h"
#include "engine/core/audiofunctions.h"
#include "engine/core/coremidimodule.h"
#include "engine/core/wavheader.h"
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

// What a read promises: a failure says why and where within the file; a success gives a format
// chunk with its 16 fields inside the file and data that the file really holds.
void checkHeader(const uint8_t* data, size_t size, const WavHeaderOptions& options)
{
    RiffReader reader;
    reader.openMemory(data, size);
    WavHeader h;
    const WavHeaderResult r = readWavHeader(reader, h, options);
    if (!r) {
        check(!r.message.empty() && r.offset >= 0 && uint64_t(r.offset) <= size);
        return;
    }
    check(r.message.empty());
    check(h.format.dataSize >= 16 && h.formatFieldsEnd() <= size);
    check(!options.formatFirst || h.format.offset == 12);
    check(!options.refuseNoSound || (h.channels > 0 && h.sampleRate > 0));
    check(h.hasData || !options.needData);
    if (h.hasData)
        check(h.dataOffset() <= size && h.dataSize() <= size - h.dataOffset() && h.dataSize() <= h.data.size &&
              h.frames() * h.blockAlign <= h.dataSize());
    check(!h.isPcm() || h.formatTag == WavHeader::kPcm || h.format.dataSize >= WavHeader::kExtensibleBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WavHeaderOptions options;
    checkHeader(data, size, options);
    for (int bits = 1; bits < 32; ++bits) {
        options.formatFirst = bits & 1;
        options.needData = bits & 2;
        options.lastChunkWins = bits & 4;
        options.anyFormType = bits & 8;
        options.refuseNoSound = bits & 16;
        checkHeader(data, size, options);
    }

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
