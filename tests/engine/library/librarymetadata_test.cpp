// What the reader of older documents learns from the library: metadata from the sidecar, a WAV
// header when there is none, missing files and names that can be no file's.
#include "engine/library/librarymetadata.h"
#include "engine/platform/resourcestore.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using Status = LibraryMetadataSource::Status;

namespace {

using testsupport::le16;
using testsupport::le32;

// A 16-bit mono PCM WAV file with `frames` frames at `rate`.
std::string wav(uint32_t frames, uint32_t rate)
{
    const std::string fmt = le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
    const std::string data(frames * 2, '\0');
    const std::string body =
        "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

TEST(LibraryMetadata, SidecarThenWaveHeaderThenNothing)
{
    testsupport::TempDir lib;
    {
        std::ofstream(lib / "Tagged.wav", std::ios::binary) << wav(1000, 22050);
        std::ofstream(lib / "Stale.wav", std::ios::binary) << wav(300, 22050);
    }
    ASSERT_TRUE(platform::ResourceStore::update(lib / "Tagged.wav", [](platform::ResourceFork& f) {
        f.addText("BLup", 128, "", "100");
        f.addText("BLup", 129, "", "900");
        f.addText("BLup", 132, "", "1000");
        f.addText("BLup", 134, "", "48000");
    }));
    // Metadata whose frame count is not the file's: the file's stands.
    ASSERT_TRUE(platform::ResourceStore::update(lib / "Stale.wav", [](platform::ResourceFork& f) {
        f.addText("BLup", 132, "", "1e12");
        f.addText("BLup", 134, "", "22050");
    }));
    {
        std::ofstream(lib / "Plain.wav", std::ios::binary) << wav(300, 32000);
    }
    {
        std::ofstream(lib / "Noise.wav", std::ios::binary) << "not a wave";
        // A header with a rate of 0 describes no sound and gives nothing.
        std::ofstream(lib / "Silent.wav", std::ios::binary) << wav(300, 0);
    }

    LibraryMetadata source(lib.path());
    const auto tagged = source.lookup("Tagged.wav");
    EXPECT_EQ(tagged.status, Status::Found);
    EXPECT_EQ(tagged.loopStart, "100");
    EXPECT_EQ(tagged.loopEnd, "900");
    EXPECT_EQ(tagged.frames, "1000");
    EXPECT_EQ(tagged.rate, "48000");

    const auto stale = source.lookup("Stale.wav");
    EXPECT_EQ(stale.status, Status::Found);
    EXPECT_EQ(stale.frames, "300");

    const auto plain = source.lookup("Plain.wav");
    EXPECT_EQ(plain.status, Status::NoMetadata);
    EXPECT_EQ(plain.frames, "300");
    EXPECT_EQ(plain.rate, "32000");

    const auto silent = source.lookup("Silent.wav");
    EXPECT_EQ(silent.status, Status::NoMetadata);
    EXPECT_EQ(silent.frames, "");
    EXPECT_EQ(silent.rate, "");

    const auto noise = source.lookup("Noise.wav");
    EXPECT_EQ(noise.status, Status::NoMetadata);
    EXPECT_EQ(noise.frames, "");

    EXPECT_EQ(source.lookup("Absent.wav").status, Status::Missing);
    for (const char* bad : {"a/b.wav", "..", "", ".Tagged.wav.rsrc"})
        EXPECT_EQ(source.lookup(bad).status, Status::InvalidName) << bad;

    // The frames a file holds come from its header alone.
    EXPECT_EQ(source.fileFrames("Tagged.wav"), 1000);
    EXPECT_EQ(source.fileFrames("Stale.wav"), 300);
    EXPECT_EQ(source.fileFrames("Plain.wav"), 300);
    for (const char* none : {"Silent.wav", "Noise.wav", "Absent.wav", "a/b.wav", ""})
        EXPECT_EQ(source.fileFrames(none), std::nullopt) << none;
}

}
