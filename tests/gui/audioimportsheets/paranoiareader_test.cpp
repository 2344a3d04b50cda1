// The CD track reader over libcdio-paranoia, on a disc image of our own (cue sheet and raw
// 2352-byte sectors): every frame of each track comes back in order, and the failures answer
// their statuses.
#include "engine/platform/lazylibrary.h"
#include "gui/audioimportsheets/paranoiatrackreader.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kFramesPerSector = 588;

// A stereo track of `sectors` sectors with a tone of its own on each side, so that a frame read
// from the wrong side or the neighbouring track shows.
std::vector<int16_t> toneTrack(size_t sectors, double leftHz, double rightHz)
{
    std::vector<int16_t> frames;
    for (size_t i = 0; i < sectors * kFramesPerSector; ++i) {
        const double t = double(i) / CDTrackReader::kRate;
        frames.push_back(int16_t(std::lround(9000 * std::sin(2 * M_PI * leftHz * t))));
        frames.push_back(int16_t(std::lround(7000 * std::sin(2 * M_PI * rightHz * t))));
    }
    return frames;
}

std::string msf(size_t sector)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02zu:%02zu:%02zu", sector / 75 / 60, sector / 75 % 60, sector % 75);
    return text;
}

// A disc image of audio tracks, written as little-endian samples the way a cue sheet's BINARY
// file holds them.
class DiscImage {
public:
    explicit DiscImage(const std::vector<std::vector<int16_t>>& tracks)
    {
        std::ofstream bin(dir.path() / "disc.bin", std::ios::binary);
        std::ofstream cue(cue_ = dir.path() / "disc.cue");
        cue << "FILE \"disc.bin\" BINARY\n";
        size_t sector = 0;
        for (size_t t = 0; t < tracks.size(); ++t) {
            cue << "  TRACK " << (t < 9 ? "0" : "") << t + 1 << " AUDIO\n    INDEX 01 " << msf(sector) << "\n";
            for (const int16_t s : tracks[t]) {
                const auto u = uint16_t(s);
                bin.put(char(u & 0xff)).put(char(u >> 8));
            }
            sector += tracks[t].size() / 2 / kFramesPerSector;
        }
    }
    std::string device() const { return cue_.string(); }

private:
    testsupport::TempDir dir;
    fs::path cue_;
};

struct Read {
    int32_t status = -1;
    std::vector<int16_t> frames;
    std::vector<double> progress;
};

Read readTrack(const std::string& device, int32_t number)
{
    Read r;
    ParanoiaTrackReader reader;
    r.status = reader.readTrack(
        CDTrack{device, number},
        [&](const int16_t* data, size_t frames) {
            r.frames.insert(r.frames.end(), data, data + frames * 2);
            return true;
        },
        [&](double fraction) { r.progress.push_back(fraction); });
    return r;
}

TEST(ParanoiaTrackReader, ReadsEachTrackOfADiscImageWholeAndInOrder)
{
    const std::vector<std::vector<int16_t>> tracks = {toneTrack(160, 440, 660), toneTrack(40, 1000, 250)};
    const DiscImage disc(tracks);
    for (int32_t n = 1; n <= 2; ++n) {
        const Read r = readTrack(disc.device(), n);
        ASSERT_EQ(r.status, CDTrackReader::kRead) << CDTrackReader::statusText(r.status);
        const std::vector<int16_t>& expected = tracks[size_t(n - 1)];
        ASSERT_EQ(r.frames.size(), expected.size()) << "track " << n;
        EXPECT_TRUE(r.frames == expected) << "track " << n << " differs from what the image holds";
        ASSERT_FALSE(r.progress.empty());
        EXPECT_DOUBLE_EQ(r.progress.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(r.progress.begin(), r.progress.end()));
    }
}

TEST(ParanoiaTrackReader, FailuresAnswerTheirStatuses)
{
    const DiscImage disc({toneTrack(30, 440, 660)});
    EXPECT_EQ(readTrack(disc.device(), 2).status, CDTrackReader::kNoSuchTrack);
    EXPECT_EQ(readTrack(disc.device(), 0).status, CDTrackReader::kNoSuchTrack);
    const testsupport::TempDir empty;
    EXPECT_EQ(readTrack((empty.path() / "missing.cue").string(), 1).status, CDTrackReader::kNoDrive);

    // A receiver that refuses more stops the read.
    ParanoiaTrackReader reader;
    int sectors = 0;
    const int32_t status = reader.readTrack(
        CDTrack{disc.device(), 1}, [&](const int16_t*, size_t) { return ++sectors < 3; }, nullptr);
    EXPECT_EQ(status, CDTrackReader::kStopped);
    EXPECT_EQ(sectors, 3);
}

// The CD libraries are opened when a track is first read: a missing one answers its own status
// and text, not a crash, and reads nothing.
TEST(ParanoiaTrackReader, AMissingLibraryAnswersItsStatus)
{
    const DiscImage disc({toneTrack(30, 440, 660)});
    platform::LazyLibrary missing("libzl-no-such-cd-library.so.0");
    platform::LazyLibrary paranoia("libcdio_paranoia.so.2");
    for (auto [cdda, second] : {std::pair{&missing, &paranoia}, std::pair{&paranoia, &missing}}) {
        ParanoiaTrackReader reader(*cdda, *second);
        bool sunk = false;
        const int32_t status = reader.readTrack(
            CDTrack{disc.device(), 1}, [&](const int16_t*, size_t) { return sunk = true; }, nullptr);
        EXPECT_EQ(status, CDTrackReader::kNoLibrary);
        EXPECT_FALSE(sunk);
    }
    EXPECT_NE(CDTrackReader::statusText(CDTrackReader::kNoLibrary).find("libcdio-paranoia"), std::string::npos);
}

}
