// One wave of a DLS bank written as a WAV file in the bank's own format: what is carried over,
// what is left out, how damage is refused, and that a failure leaves no file behind. Checked
// byte for byte, against the bank's own sample data, and with ffprobe.
#include "dlstestbank.h"
#include "engine/bankimport/dlswaveextractor.h"
#include "engine/bankimport/vndlsimportclass.h"
#include "engine/dls/dlsbankfixture.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace dlsbank;
using Status = DLSWaveExtractor::Status;
using testsupport::readFile;

namespace {

uint32_t u32At(const std::string& b, size_t at)
{
    return dlstest::u32(b, at);
}

// Runs a program with an argument list and gives what it wrote to its standard output.
std::string runProgram(const std::vector<std::string>& args)
{
    int pipeFds[2];
    // A pipe that can't be made, a program that can't be started and one that prints nothing all
    // give an empty string, so a missing ffprobe shows up as a failed comparison in the test.
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and the child drops the read end,
    // which only this process uses. Standard error is left alone, so ffprobe's complaints appear
    // in the test's own output.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The pointers borrow the strings in args, which outlive the spawn call. The cast is there
    // because posix_spawnp takes char* const[], and the list has to end in a null pointer.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // By now this process has closed its own copy of the write end. Were it still open, the read
    // below would never see the end of the output and the loop would hang.
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    if (spawned == 0)
        ::waitpid(pid, nullptr, 0);
    return out;
}

// ffprobe's view of the first audio stream: "codec_name=...", "sample_rate=...", "channels=...".
std::string probe(const std::filesystem::path& file)
{
    // noprint_wrappers=1 drops the [STREAM] lines, which leaves one key=value line per entry, each
    // ended by a newline.
    return runProgram({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                       "stream=codec_name,sample_rate,channels", "-of", "default=noprint_wrappers=1", file.string()});
}

class DlsWaveExtract : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& bytes, const std::string& name = "bank.dls")
    {
        const auto file = dir / name;
        testsupport::writeFile(file, bytes);
        return file;
    }
    // The positions of the bank's waves as the reader lists them.
    static std::vector<uint64_t> positions(const std::filesystem::path& bank)
    {
        // The reader's status is not passed on. A bank it can't read gives too few positions,
        // which the callers catch by checking the count before they index, or by using at(0).
        VNDLSImportClass reader;
        reader.ImportFile(bank);
        return reader.smplBininPosition;
    }
    testsupport::TempDir dir;
};

} // namespace

// All the layouts go into one bank, so each extraction also has to stop at the end of its own
// wave. The expected file is put together from the case's format body and data and compared whole.
TEST_F(DlsWaveExtract, CopiesFormatAndDataInTheBanksOwnFormat)
{
    struct Case {
        const char* what;
        std::string wave;
        std::string expectedFmtBody; // what the WAV's format chunk holds
        std::string data;
        std::string ffprobe;
    };
    const std::string data16 = ramp(300);
    const std::string extensible = testsupport::extensibleFmtFields(1, 11025, 16);
    const auto pcm = [](uint16_t channels, uint32_t rate, uint16_t bits) { return fmtFields(1, channels, rate, bits); };
    const std::string fmt16 = pcm(1, 44100, 16);
    // Only the 18-byte format is shortened: its trailing size field goes, leaving 16 bytes. The
    // 20-byte one is 16 bytes of fields, an extension size holding 2, and the two 0x5A bytes. In
    // the last case the data stands before the format in the bank, but the WAV has the format
    // first.
    const std::vector<Case> cases = {
        {"18-byte format loses its extension size", wave(data16, "A", fmt(1, 44100, 16, 18)), fmt16, data16,
         "codec_name=pcm_s16le\nsample_rate=44100\nchannels=1\n"},
        {"16-byte format unchanged", wave(data16, "B", fmt(1, 22050, 16, 16)), pcm(1, 22050, 16), data16,
         "codec_name=pcm_s16le\nsample_rate=22050\nchannels=1\n"},
        {"20-byte format keeps its 20 bytes", wave(data16, "C", fmt(1, 48000, 16, 20)),
         pcm(1, 48000, 16) + le16(2) + "\x5A\x5A", data16, "codec_name=pcm_s16le\nsample_rate=48000\nchannels=1\n"},
        {"PCM inside an extensible format", wave(data16, "D", chunk("fmt ", extensible)), extensible, data16,
         "codec_name=pcm_s16le\nsample_rate=11025\nchannels=1\n"},
        {"data before format, a looped wsmp and the name left out",
         list("LIST", "wave", chunk("data", data16) + wsmpWithLoop(10, 100) + fmt(1, 32000, 16, 18) + info("E")),
         pcm(1, 32000, 16), data16, "codec_name=pcm_s16le\nsample_rate=32000\nchannels=1\n"},
    };
    std::vector<std::string> waves;
    for (const auto& c : cases)
        waves.push_back(c.wave);
    const auto bankFile = write(bank(waves));
    const auto at = positions(bankFile);
    ASSERT_EQ(at.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const auto target = dir / ("w" + std::to_string(i) + ".wav");
        ASSERT_EQ(DLSWaveExtractor::write(bankFile, at[i], target), Status::Ok) << c.what;
        const std::string wav = readFile(target);
        const std::string expected = list("RIFF", "WAVE", chunk("fmt ", c.expectedFmtBody) + chunk("data", c.data));
        EXPECT_EQ(wav, expected) << c.what;
        // A RIFF size counts what follows its own 8-byte header: in the first case 600 bytes of
        // samples make a file of 644 bytes and a size of 636.
        EXPECT_EQ(u32At(wav, 4), wav.size() - 8) << c.what;
        EXPECT_EQ(wav.find("wsmp"), std::string::npos) << c.what;
        EXPECT_EQ(wav.find("INFO"), std::string::npos) << c.what;
        EXPECT_EQ(probe(target), c.ffprobe) << c.what;
    }
    // 16-bit mono at 44100 Hz: a 44-byte header, then the samples.
    EXPECT_EQ(readFile(dir / "w0.wav").size(), 44 + data16.size());
}

// Damage in the wave or the bank: the wave is refused, nothing is written, and a file already
// standing at the target stays as it was.
TEST_F(DlsWaveExtract, RefusesDamagedWavesWithoutLeavingAFile)
{
    // The good wave stands first in each bank, so at[0] is the whole one and at[1] the damaged
    // one. Extracting at[0] afterwards shows that damage in one wave doesn't spoil its neighbour.
    const std::string good = wave(ramp(50), "Good");
    struct Case {
        const char* what;
        std::string waveBytes;
        Status status;
    };
    // A format chunk of 4 bytes counts as no format at all, since the basic fields take 16. In the
    // last case the data header is written by hand because its size has to be false: it claims
    // 5000 bytes where 50 samples, 100 bytes, follow.
    const std::vector<Case> cases = {
        {"no format chunk", list("LIST", "wave", chunk("data", ramp(50)) + info("X")), Status::NoFormat},
        {"no data chunk", list("LIST", "wave", fmt(1, 44100, 16) + info("X")), Status::NoData},
        {"format too short", list("LIST", "wave", chunk("fmt ", "abcd") + chunk("data", ramp(5))), Status::NoFormat},
        {"data size past the wave", list("LIST", "wave", fmt(1, 44100, 16) + "data" + le32(5000) + ramp(50)),
         Status::NoData},
    };
    for (const Case& c : cases) {
        const auto bankFile = write(bank({good, c.waveBytes}));
        const auto at = positions(bankFile);
        ASSERT_EQ(at.size(), 2u) << c.what;
        const auto target = dir / "target.wav";
        // Reset in each round, since the good wave extracted at the end of the round before has
        // replaced it.
        testsupport::writeFile(target, "old");
        EXPECT_EQ(DLSWaveExtractor::write(bankFile, at[1], target), c.status) << c.what;
        EXPECT_EQ(readFile(target), "old") << c.what;
        EXPECT_EQ(DLSWaveExtractor::write(bankFile, at[0], target), Status::Ok) << c.what;
        EXPECT_FALSE(DLSWaveExtractor::statusMessage(c.status).empty());
    }

    const std::string whole = bank({good});
    const auto bankFile = write(whole);
    const uint64_t at = positions(bankFile).at(0);
    // A position has to be that of the wave's LIST header. Twelve bytes on, past id, size and list
    // type, stands a chunk inside the wave; the next position tried lies beyond the end of the
    // file.
    EXPECT_EQ(DLSWaveExtractor::write(bankFile, at + 12, dir / "x.wav"), Status::NotAWave);
    EXPECT_EQ(DLSWaveExtractor::write(bankFile, whole.size() + 100, dir / "x.wav"), Status::NotAWave);
    EXPECT_EQ(DLSWaveExtractor::write(dir / "gone.dls", at, dir / "x.wav"), Status::BankUnreadable);
    // A bank cut inside the wave's data.
    const auto cut = write(whole.substr(0, at + 60), "cut.dls");
    // Only 60 bytes of the wave are left, so its data chunk runs past the end of the file. It is
    // refused like the oversized one above, not copied in part.
    EXPECT_EQ(DLSWaveExtractor::write(cut, at, dir / "x.wav"), Status::NoData);

    // A folder that can't be written: no file, no temporary file.
    const auto locked = dir / "locked";
    // Mode 0500 takes away the right to create files in the folder but leaves it readable, which
    // is_empty needs.
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    if (::access(locked.c_str(), W_OK) != 0) { // root writes anyway
        EXPECT_EQ(DLSWaveExtractor::write(bankFile, at, locked / "x.wav"), Status::TargetError);
        EXPECT_TRUE(std::filesystem::is_empty(locked));
    }
    ::chmod(locked.c_str(), 0700);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.wav"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().extension() == ".part", false) << entry.path();
}

// A wave the library can't use is not written: one that is not 16-bit mono PCM, has a rate no
// bank holds, or fewer frames than a bank needs. Each says why, and the wave before it still
// comes out whole.
TEST_F(DlsWaveExtract, WavesTheLibraryCannotUseAreNotWritten)
{
    // Unlike fmt, this takes the format tag, so that it can build ADPCM (2) and IEEE float (3)
    // headers.
    const auto format = [](uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
        return chunk("fmt ", testsupport::fmtFields(tag, channels, rate, bits));
    };
    struct Case {
        const char* what;
        std::string wave;
        Status status;
    };
    const std::string sound = ramp(50);
    // The format and rate rows carry enough sound, so only the format chunk can be the cause of
    // the refusal. The short ones have a good format and too few frames: 3 bytes are one 16-bit
    // frame and a half, and 6 frames are one below the limit.
    const std::vector<Case> cases = {
        {"8-bit", wave(std::string(50, '\x40'), "A", fmt(1, 22050, 8)), Status::NotMonoPcm16},
        {"24-bit", wave(std::string(150, '\x01'), "B", fmt(1, 44100, 24)), Status::NotMonoPcm16},
        {"stereo", wave(sound, "C", fmt(2, 44100, 16)), Status::NotMonoPcm16},
        {"ADPCM", wave(sound, "D", format(2, 1, 22050, 4)), Status::NotMonoPcm16},
        {"float", wave(sound, "E", format(3, 1, 44100, 32)), Status::NotMonoPcm16},
        {"extensible float", wave(sound, "F", chunk("fmt ", testsupport::extensibleFmtFields(1, 44100, 16, 3))),
         Status::NotMonoPcm16},
        {"no rate", wave(sound, "G", fmt(1, 0, 16)), Status::UnusableRate},
        {"a rate past what banks hold", wave(sound, "H", fmt(1, 384000, 16)), Status::UnusableRate},
        {"zero-length", wave("", "I"), Status::TooShort},
        {"3 bytes", wave(std::string("\x01\x02\x03", 3), "J"), Status::TooShort},
        {"6 frames", wave(ramp(6), "K"), Status::TooShort},
    };
    // The shortest wave that is still taken, 7 frames, goes first. It shifts the cases by one:
    // case i is wave i + 1 of the bank.
    std::vector<std::string> waves{wave(ramp(7), "Shortest")};
    for (const Case& c : cases)
        waves.push_back(c.wave);
    const auto bankFile = write(bank(waves));
    const auto at = positions(bankFile);
    ASSERT_EQ(at.size(), waves.size());
    EXPECT_EQ(DLSWaveExtractor::write(bankFile, at[0], dir / "shortest.wav"), Status::Ok);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto target = dir / ("w" + std::to_string(i) + ".wav");
        EXPECT_EQ(DLSWaveExtractor::write(bankFile, at[i + 1], target), cases[i].status);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // The texts are pinned word for word. They carry the limits themselves, so a change to the
    // rate range or to the 7-frame minimum has to change them too.
    EXPECT_EQ(DLSWaveExtractor::statusMessage(Status::NotMonoPcm16),
              "the wave does not hold 16-bit mono PCM sound, the only kind the library takes");
    EXPECT_EQ(DLSWaveExtractor::statusMessage(Status::UnusableRate),
              "the wave's sample rate is not one a sound bank can hold (100 to 192000 Hz)");
    EXPECT_EQ(DLSWaveExtractor::statusMessage(Status::TooShort),
              "the wave is shorter than the 7 frames a sound bank needs");
}

// A bank of our own writer: every wave comes back as the library file it was built from, sample
// for sample.
class DlsWaveExtractOwnBank : public dlstest::DlsBankTest {};

TEST_F(DlsWaveExtractOwnBank, EveryWaveMatchesTheSampleItWasBuiltFrom)
{
    // 9001 is odd, so that file has a pad byte after its samples, which has to come back too. The
    // rates and lengths all differ, so waves that got mixed up would not match.
    const std::vector<std::pair<std::string, dlstest::WavSpec>> sources = {
        {"Low.wav", {.rate = 22050, .dataBytes = 4000, .hz = 110}},
        {"Mid.wav", {.rate = 44100, .dataBytes = 9001, .hz = 440}},
        {"High.wav", {.rate = 48000, .dataBytes = 2048, .hz = 1760}},
    };
    std::vector<dlstest::Sample> samples;
    for (const auto& [name, spec] : sources) {
        // The sample list holds names only, so the sound has to be in the library's files before
        // build runs.
        wav(name, spec);
        samples.push_back({name});
    }
    auto result = build(dlstest::makeCreator(2, "Own", {{"I", 0, 0, {0, 1, 2}}}, samples), "extract-own.dls");
    ASSERT_EQ(result->outcome, BankBuildObserver::Outcome::Completed) << result->message;

    VNDLSImportClass reader;
    reader.ImportFile(result->bank);
    ASSERT_EQ(reader.status(), VNDLSImportClass::Status::Ok);
    ASSERT_EQ(reader.smplNames.size(), sources.size());
    testsupport::TempDir out;
    for (size_t i = 0; i < sources.size(); ++i) {
        // The bank's name for a wave may hold more than the file name, so the file name is looked
        // for within it. This also confirms that wave i came from source i, on which the
        // comparison below rests.
        EXPECT_NE(reader.smplNames[i].find(sources[i].first), std::string::npos) << reader.smplNames[i];
        const auto target = out / sources[i].first;
        ASSERT_EQ(DLSWaveExtractor::write(result->bank, reader.smplBininPosition[i], target), Status::Ok);
        const std::string source = readFile(library / sources[i].first);
        const std::string copy = readFile(target);
        // Both are canonical: a 44-byte header, then the samples (an odd count padded).
        EXPECT_EQ(copy.substr(0, 36), source.substr(0, 36));
        // The first 36 bytes are the 12-byte RIFF header and the format chunk, 8 bytes of header
        // and 16 of fields. From 36 on come the data chunk's header, the samples and the pad.
        EXPECT_EQ(copy.substr(36), source.substr(36)) << sources[i].first;
        EXPECT_EQ(u32At(copy, 4), copy.size() - 8);
        EXPECT_NE(probe(target).find("sample_rate=" + std::to_string(sources[i].second.rate)), std::string::npos);
    }
}
