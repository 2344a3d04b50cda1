// What a library file brings into a document: the key text of its name, its metadata, and the
// header of a file without metadata; the library drag text; the listing rule; library names.
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/library/librarydragrecord.h"
#include "engine/library/librarylisting.h"
#include "engine/library/librarysample.h"
#include "libraryfixture.h"

#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;
using librarysample::readKeyText;

namespace {

// Two bracket forms are read: six fields split by semicolons (low, base and high key, velocity low
// and high, pan) and three keys split by dashes (low, base, high). A name with no accepted form
// yields keys 60, 60, 72 and velocities 0 to 127.
TEST(KeyText, FormsAndTheirLimits)
{
    struct Case {
        const char* name;
        bool anywhere;
        int low, base, high, velLow, velHigh;
        // Empty means that the name settles no pan, which differs from 0. Ordered dash keys such
        // as 36-48-60 give 0, while 60-48-72, whose base lies below its low key, gives none. The
        // semicolon form with a low key of 200 falls back to the default keys and velocities, yet
        // gives a pan of 0.
        std::optional<int> pan;
    } cases[] = {
        {"[48;60;72;10;100;-500]a.wav", false, 48, 60, 72, 10, 100, -500},
        {"[200;60;72;10;100;-500].wav", false, 60, 60, 72, 0, 127, 0},
        {"[36-48-60] pad.wav", false, 36, 48, 60, 0, 127, 0},
        {"[60-48-72] pad.wav", false, 60, 60, 72, 0, 127, std::nullopt},
        {"[48-72-60] pad.wav", false, 60, 60, 72, 0, 127, std::nullopt},
        {"[64-64-64] hit.wav", false, 64, 64, 64, 0, 127, 0},
        {"[strings].wav", false, 60, 60, 72, 0, 127, std::nullopt},
        {"no key text.wav", false, 60, 60, 72, 0, 127, std::nullopt},
        {"] before [1-2-3].wav", false, 60, 60, 72, 0, 127, std::nullopt},
        // Beyond the 19th character only the automated add reads it.
        {"a long name here xx[48;60;72;10;100;-500].wav", false, 60, 60, 72, 0, 127, std::nullopt},
        {"a long name here xx[48;60;72;10;100;-500].wav", true, 48, 60, 72, 10, 100, -500},
        // What the text takes unchecked is kept within MIDI's and the pan's ranges.
        {"[0;60;300;-4;999;700].wav", false, 0, 60, 127, 0, 127, 500},
        // Three fields at "-" as well: the second form decides, and its keys are no range.
        {"[0;60;72;-4;99;-900].wav", false, 60, 60, 72, 0, 127, -500},
        {"[ 40.7 ;60;72;1;2;3].wav", false, 40, 60, 72, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto k = readKeyText(c.name, c.anywhere);
        EXPECT_EQ(k.low, c.low);
        EXPECT_EQ(k.base, c.base);
        EXPECT_EQ(k.high, c.high);
        EXPECT_EQ(k.velocityLow, c.velLow);
        EXPECT_EQ(k.velocityHigh, c.velHigh);
        EXPECT_EQ(k.panGiven, c.pan);
    }
}

// GoogleTest builds a new object for each test, so each gets an empty directory. The kind registry
// is shared by the whole process, which is why the kinds are cleared again when the object goes.
class NewSample : public ::testing::Test {
protected:
    libtest::LibraryKinds kinds;
    TempDir lib;

    // A 16-bit mono WAV file of `frames` frames at 22,050 Hz (none: a file that is no WAV at all)
    // with the given "BLup" texts.
    fs::path tagged(const std::string& name, const std::map<int, std::string>& texts,
                    std::optional<size_t> frames = 1000)
    {
        const fs::path file = lib / name;
        // A 16-bit mono frame takes 2 bytes, so 1000 frames make 2000 zero bytes. An existing file
        // of that name is truncated, which lets a table of cases reuse one name.
        libtest::writeBytes(file, frames ? wavFile(1, 22050, 16, std::string(*frames * 2, '\0')) : "no wave");
        platform::ResourceStore::update(file, [&](platform::ResourceFork& f) {
            for (const auto& [id, text] : texts)
                f.addText("BLup", id, "", text);
        });
        return file;
    }
};

TEST_F(NewSample, MetadataAndKeyTextMeet)
{
    // Id 136 is the pan and 137 the loop flag. The rate of 48000 differs from the 22050 in the WAV
    // header, so the result shows that the metadata comes first.
    tagged("Loop.wav", {{128, "7"}, {129, "512"}, {132, "1000"}, {134, "48000"}, {136, "-250"}, {137, "1"}});
    auto s = librarysample::newSample("Loop.wav", lib.path());
    EXPECT_EQ(s.sampleName, "Loop.wav");
    EXPECT_EQ(s.guid, "");
    EXPECT_EQ(s.loopMode, "3");
    EXPECT_EQ(s.loopStart, "7");
    EXPECT_EQ(s.loopEnd, "512");
    EXPECT_EQ(s.numSampleFrames, 1000);
    EXPECT_EQ(s.sampleRate, 48000);
    // Loop.wav has no brackets, so the name gives no pan and the metadata's -250 stands.
    EXPECT_EQ(s.pan, "-250");
    EXPECT_EQ(s.lowKey, "60");
    EXPECT_EQ(s.highKey, "72");
    EXPECT_EQ(s.baseKey, "60");
    EXPECT_EQ(s.volumeAttack, "-12000");
    EXPECT_EQ(s.spare1, "-12000");

    // Loop flag on but no loop to play: loop mode 3 with points 0 and 0.
    tagged("[36-48-60]Flag.wav", {{128, "40"}, {129, "40"}, {132, "1000"}, {134, ""}, {136, "100"}, {137, "1"}});
    s = librarysample::newSample("[36-48-60]Flag.wav", lib.path());
    EXPECT_EQ(s.loopMode, "3");
    EXPECT_EQ(s.loopStart, "0");
    EXPECT_EQ(s.loopEnd, "0");
    EXPECT_EQ(s.sampleRate, 22050); // an empty rate: the file's own header
    // The metadata says 100, but the 36-48-60 form in the name carries a pan of 0, and a pan from
    // the name wins.
    EXPECT_EQ(s.pan, "0");
    EXPECT_EQ(s.lowKey, "36");
    EXPECT_EQ(s.baseKey, "48");
    EXPECT_EQ(s.highKey, "60");
}

TEST_F(NewSample, AutomatedAddClampsItsKeysAndTakesItsLoopFlag)
{
    tagged("Pad.wav", {{128, "10"}, {129, "90"}, {132, "100"}, {134, "22050"}, {137, "1"}}, 100);
    librarysample::Automation a;
    a.low = -5;
    a.base = 60;
    a.high = 300;
    a.loop = false;
    const auto s = librarysample::newSample("Pad.wav", lib.path(), a);
    // Each key is clamped to 0 to 127 by itself: -5 becomes 0, 300 becomes 127 and 60 stays.
    EXPECT_EQ(s.lowKey, "0");
    EXPECT_EQ(s.baseKey, "60");
    EXPECT_EQ(s.highKey, "127");
    // The metadata's loop flag is 1, so mode 0 comes from the automation's flag. Turning the loop
    // off leaves the points 10 and 90 in place.
    EXPECT_EQ(s.loopMode, "0");
    EXPECT_EQ(s.loopStart, "10");
    EXPECT_EQ(s.loopEnd, "90");
}

TEST_F(NewSample, FilesWithoutMetadataNeverGetRateZero)
{
    // Two 16-bit channels make 4 bytes a frame, so 400 bytes are 100 frames. There is no sidecar,
    // so length and rate have to come from the header.
    libtest::writeBytes(lib / "bare.wav", wavFile(2, 32000, 16, std::string(400, '\0')));
    auto s = librarysample::newSample("bare.wav", lib.path());
    EXPECT_EQ(s.numSampleFrames, 100);
    EXPECT_EQ(s.sampleRate, 32000);
    EXPECT_EQ(s.loopMode, "0");

    // An absent file, a path out of the directory and an empty name still yield a sample, with 0
    // frames and the fallback rate of 44100.
    for (const char* name : {"missing.wav", "../escape.wav", ""}) {
        SCOPED_TRACE(name);
        s = librarysample::newSample(name, lib.path());
        EXPECT_EQ(s.numSampleFrames, 0);
        EXPECT_EQ(s.sampleRate, 44100);
        EXPECT_EQ(s.loopStart, "0");
    }
    libtest::writeBytes(lib / "noise.wav", "not a wave file");
    EXPECT_EQ(librarysample::newSample("noise.wav", lib.path()).sampleRate, 44100);
}

// Metadata numbers no file can have are brought into range (a loop into the file's frames, a
// length or rate from the file's own header) the same way for the add and the drag text, never
// converted out of range, and never silently. The file holds 1,000 frames at 22,050 Hz.
TEST_F(NewSample, MetadataNumbersOutOfRangeAreBroughtIntoIt)
{
    // The notices go to the session log, so it must be open before the first newSample call. The
    // loop dereferences logFile(), hence the fatal assertion.
    VNSetupLogFile();
    ASSERT_TRUE(VNGlobals::instance().logFile());
    struct Case {
        const char* what;
        std::map<int, std::string> texts; // 128 loop start, 129 loop end, 132 frames, 134 rate
        // Each point is brought into the file's frames before the order is checked. A start of
        // 1e309 becomes 1000, which lies past the end of 500, so the pair ends as 0 and 0. Without
        // a WAV header there is no frame count to hold the loop to, and an end of 500000 stays
        // even beside a length of 0.
        const char *loopStart, *loopEnd;
        // With a header, a length of -5, 0, 1e12 or nan gives way to the file's own 1000 frames.
        // Without one, 1e309 becomes 0 and 1e12 is cut to 2147483647, the largest int32_t. Rates
        // of 100 and 192000 still pass; 1e12 and -44100 give way to the header's 22050.
        int32_t frames, rate;
        const char* notice; // in the session log; none when null
        bool wave = true;   // false: a file with metadata but no WAV header
    } cases[] = {
        {"loop start past every number",
         {{128, "1e309"}, {129, "500"}, {132, "1000"}, {134, "44100"}},
         "0",
         "0",
         1000,
         44100,
         "loop start of 1e309, not a finite number; 1000 is used."},
        {"loop start far below 0",
         {{128, "-1e300"}, {129, "500"}, {132, "1000"}, {134, "44100"}},
         "0",
         "500",
         1000,
         44100,
         "loop start of -1e300, out of range; 0 is used."},
        {"loop end past 64 bits",
         {{128, "10"}, {129, "99999999999999999999"}, {132, "1000"}, {134, "44100"}},
         "10",
         "1000",
         1000,
         44100,
         "loop end of 99999999999999999999, out of range; 1000 is used."},
        {"loop end past the frames",
         {{128, "10"}, {129, "500000"}, {132, "1000"}, {134, "44100"}},
         "10",
         "1000",
         1000,
         44100,
         "loop end of 500000, out of range; 1000 is used."},
        {"reversed loop",
         {{128, "900"}, {129, "100"}, {132, "1000"}, {134, "44100"}},
         "0",
         "0",
         1000,
         44100,
         "loop of 900 to 100, reversed; no loop is used."},
        {"negative frames",
         {{128, "10"}, {129, "50"}, {132, "-5"}, {134, "44100"}},
         "10",
         "50",
         1000,
         44100,
         "length of -5, not the file's own; 1000 frames is used."},
        {"no frames",
         {{128, "10"}, {129, "500000"}, {132, "0"}, {134, "44100"}},
         "10",
         "1000",
         1000,
         44100,
         "length of 0, not the file's own; 1000 frames is used."},
        {"frames past 32 bits",
         {{128, "10"}, {129, "500000"}, {132, "1e12"}, {134, "44100"}},
         "10",
         "1000",
         1000,
         44100,
         "length of 1e12, not the file's own; 1000 frames is used."},
        {"frames that are no number",
         {{128, "10"}, {129, "500"}, {132, "nan"}, {134, "44100"}},
         "10",
         "500",
         1000,
         44100,
         "length of nan, not the file's own; 1000 frames is used."},
        {"no header: frames not finite",
         {{128, "10"}, {129, "500000"}, {132, "1e309"}, {134, "44100"}},
         "10",
         "500000",
         0,
         44100,
         "length of 1e309, not a finite number; 0 frames is used.",
         false},
        {"no header: frames past 32 bits",
         {{128, "10"}, {129, "500000"}, {132, "1e12"}, {134, "44100"}},
         "10",
         "500000",
         2147483647,
         44100,
         "length of 1e12, out of range; 2147483647 frames is used.",
         false},
        {"rate of a terahertz",
         {{128, "10"}, {129, "50"}, {132, "1000"}, {134, "1e12"}},
         "10",
         "50",
         1000,
         22050,
         "sample rate of 1e12, out of range; 22050 Hz is used."},
        {"negative rate",
         {{128, "10"}, {129, "50"}, {132, "1000"}, {134, "-44100"}},
         "10",
         "50",
         1000,
         22050,
         "sample rate of -44100, out of range; 22050 Hz is used."},
        {"lowest rate", {{128, "10"}, {129, "50"}, {132, "1000"}, {134, "100"}}, "10", "50", 1000, 100, nullptr},
        {"highest rate", {{128, "10"}, {129, "50"}, {132, "1000"}, {134, "192000"}}, "10", "50", 1000, 192000, nullptr},
    };
    // Pads to nine digits: 7 becomes 000000007. A longer number such as 2147483647 stays whole,
    // and the size check keeps the unsigned subtraction from wrapping.
    const auto nine = [](int64_t v) {
        const std::string digits = std::to_string(v);
        return std::string(digits.size() < 9 ? 9 - digits.size() : 0, '0') + digits;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one file, and nothing here removes its sidecar in between. Each row
        // therefore gives all four ids, so that it doesn't depend on the texts of the row before.
        tagged("Odd.wav", c.texts, c.wave ? std::optional<size_t>(1000) : std::nullopt);
        // The size marks where this row's notices begin. Taking it here leaves out what the
        // previous row's drag call may have logged.
        const size_t logged = testsupport::readFile(*VNGlobals::instance().logFile()).size();
        const auto s = librarysample::newSample("Odd.wav", lib.path());
        EXPECT_EQ(s.loopStart, c.loopStart);
        EXPECT_EQ(s.loopEnd, c.loopEnd);
        EXPECT_EQ(s.numSampleFrames, c.frames);
        EXPECT_EQ(s.sampleRate, c.rate);
        const std::string log = testsupport::readFile(*VNGlobals::instance().logFile()).substr(logged);
        if (c.notice)
            EXPECT_NE(log.find(std::string("Notice: Library file Odd.wav: its metadata gives a ") + c.notice),
                      std::string::npos)
                << log;
        else
            EXPECT_EQ(log.find("Library file"), std::string::npos) << log;

        // The drag text carries the same values.
        const bool loops = std::string(c.loopStart) != "0" || std::string(c.loopEnd) != "0";
        const std::string drag = librarydrag::record(0, "Odd.wav", lib.path());
        // A loop of 10 to 50 with 1000 frames at 22050 Hz ends the record in
        // 000000010,000000050,000001000,22050. With no loop both point fields are empty, and only
        // commas stand before the frames. The rate is not padded.
        const std::string tail = (loops ? nine(Val(c.loopStart)) + "," + nine(Val(c.loopEnd)) : ",") + "," +
                                 nine(c.frames) + "," + std::to_string(c.rate);
        // A record shorter than the tail is compared whole and fails; without std::min the
        // position would wrap and substr would throw.
        EXPECT_EQ(drag.substr(drag.size() - std::min(drag.size(), tail.size())), tail) << drag;
    }
}

TEST(LibraryName, Extensions)
{
    // A known sound extension is replaced, in upper case too, as Pad.AIFF shows. Another one, such
    // as .mp3, is kept and .blib goes behind it.
    EXPECT_EQ(librarysample::CreateLibraryName("Kick.wav"), "Kick.blib");
    EXPECT_EQ(librarysample::CreateLibraryName("Pad.AIFF"), "Pad.blib");
    EXPECT_EQ(librarysample::CreateLibraryName("Pad.aif"), "Pad.blib");
    EXPECT_EQ(librarysample::CreateLibraryName("Loop.mp3"), "Loop.mp3.blib");
}

TEST_F(NewSample, DragTextRecordsEachFileOnItsOwn)
{
    tagged("Loop.wav", {{128, "7"}, {129, "512"}, {132, "1000"}, {134, "48000"}});
    // Id 134 is left out, so the rate comes from the header, and a loop of 0 to 0 is written as
    // two empty fields.
    tagged("NoRate.wav", {{128, "0"}, {129, "0"}, {132, "50"}}, 50);
    // Each pair is the number that leads a record and the file it describes. The missing file must
    // not stop the others: its record has empty loop fields, 0 frames and a rate of 0, where
    // newSample would give 44100.
    const std::string text = librarydrag::text({{2, "Loop.wav"}, {5, "Missing.wav"}, {6, "NoRate.wav"}}, lib.path());
    EXPECT_EQ(text, "2****VNSample,Loop.wav,60,72,60,0,0,0,-12000,0,-12000,0,-12000,-12000,0,0,000000007,000000512,"
                    "000001000,48000\n"
                    "5****VNSample,Missing.wav,60,72,60,0,0,0,-12000,0,-12000,0,-12000,-12000,0,0,,,000000000,0\n"
                    "6****VNSample,NoRate.wav,60,72,60,0,0,0,-12000,0,-12000,0,-12000,-12000,0,0,,,000000050,22050");
    EXPECT_EQ(librarydrag::text({{0, "Loop.wav"}}, lib.path()).find('\n'), std::string::npos);
}

TEST_F(NewSample, ListingByTypeAndCreator)
{
    const auto kind = [&](const std::string& name, const std::string& type, const std::string& creator) {
        libtest::writeBytes(lib / name, "x");
        platform::ResourceStore::update(lib / name, [&](platform::ResourceFork& f) {
            f.finderType = type;
            f.finderCreator = creator;
        });
    };
    kind("a.wav", "WAVE", "zLGb");
    kind("b.wav", "wave", "ZLGB");
    kind("c.wav", "WAVE", "vUdi");
    kind("d.wav", "WAVE", "TVOD");
    kind("e.blib", "bLiB", "zLGb");
    libtest::writeBytes(lib / "f.wav", "no sidecar");
    fs::create_directory(lib / "g.wav");
    // Type and creator match without regard to case, and vUdi is accepted beside zLGb. The creator
    // TVOD, a file without a sidecar and a directory are left out.
    EXPECT_EQ(librarylisting::list(lib.path(), 1), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(librarylisting::list(lib.path(), 2), (std::vector<std::string>{"e.blib"}));
    // Filter 0 joins both kinds: a, b and c with e.blib make 4. The unknown filter 7 lists
    // nothing.
    EXPECT_EQ(librarylisting::list(lib.path(), 0).size(), 4u);
    EXPECT_TRUE(librarylisting::list(lib.path(), 7).empty());
}

} // namespace
