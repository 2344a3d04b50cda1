// Export of library files through FFmpeg: every format this system can write gives a file of that
// kind holding the sound; a source that is no audio leaves nothing behind.
#include "engine/library/aifloopextractor.h"
#include "engine/library/audioexport.h"
#include "engine/library/wavloopextractor.h"
#include "libraryfixture.h"

#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;
using audioexport::Format;

namespace {

// Only the formats the library reports as available are exported, so a missing optional encoder
// does not fail the test, while the three checked first must be there. The exports share one short
// source, which lets the WAV and AIFF cases compare exact numbers.
TEST(AudioExport, EveryAvailableFormatWritesItsKindOfFile)
{
    const auto formats = audioexport::availableFormats();
    // The PCM and lossless formats come with every FFmpeg.
    for (Format f : {Format::Wav, Format::Aiff, Format::Flac})
        EXPECT_TRUE(audioexport::isAvailable(f));
    const fs::path out = artifactDir("library-export");
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const fs::path target = out / ("s16" + f.extension);
        // A file left at this path by an earlier run could otherwise satisfy the checks below.
        fs::remove(target);
        const auto result = audioexport::exportFile(libtest::fixture("s16.wav"), target, f.format);
        ASSERT_TRUE(result) << result.message;
        const std::string bytes = libtest::readBytes(target);
        // The MP3 case indexes the first two bytes directly, so a shorter file has to stop the
        // test here.
        ASSERT_GT(bytes.size(), 12u);
        switch (f.format) {
        case Format::Wav: {
            // Reading the file back with the engine's own parser shows that no frame was lost or
            // padded: 100 frames in, 100 out.
            WAVLoopExtractor x;
            ASSERT_TRUE(x.ScanForLoops(target));
            EXPECT_EQ(x.sampleFrameCount, 100);
            EXPECT_EQ(x.numChannels, 2);
            EXPECT_EQ(x.sampleRate, 44100);
            break;
        }
        case Format::Aiff: {
            AIFLoopExtractor x;
            ASSERT_TRUE(x.ScanForLoops(target));
            EXPECT_EQ(x.numSampleFrames, 100);
            EXPECT_EQ(x.sampleRate, 44100.0);
            break;
        }
        case Format::Flac:
            EXPECT_EQ(bytes.substr(0, 4), "fLaC");
            break;
        case Format::Mp3:
            // An MP3 starts either with a tag or straight with a frame, whose sync is eleven set
            // bits: 0xFF, then a byte such as 0xFB, where 0xFB & 0xE0 gives 0xE0. The casts matter
            // where char is signed, since 0xFF would then compare as -1.
            EXPECT_TRUE(bytes.substr(0, 3) == "ID3" ||
                        (uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0));
            break;
        case Format::OggVorbis:
            EXPECT_EQ(bytes.substr(0, 4), "OggS");
            break;
        }
    }
}

TEST(AudioExport, FailuresLeaveNothingBehind)
{
    TempDir dir;
    libtest::writeBytes(dir / "noise.wav", "this is no audio at all");
    struct Case {
        const char* what;
        fs::path source;
    } cases[] = {{"missing", dir / "absent.wav"}, {"no audio", dir / "noise.wav"}, {"a folder", dir.path()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = audioexport::exportFile(c.source, dir / "out.wav", Format::Wav);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message.empty());
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    // Comparing the whole listing also catches a partial file left under a name other than
    // out.wav.
    EXPECT_EQ(left, std::vector<std::string>{"noise.wav"});

    // Over itself: refused, the library file untouched.
    fs::copy_file(libtest::fixture("m8.wav"), dir / "m8.wav");
    EXPECT_FALSE(audioexport::exportFile(dir / "m8.wav", dir / "m8.wav", Format::Wav));
    EXPECT_EQ(libtest::readBytes(dir / "m8.wav"), libtest::readBytes(libtest::fixture("m8.wav")));
}

} // namespace
