/*
 * Checks how audio files are recognised and how their headers are read, using small files built
 * byte by byte in a temporary directory. The format reader reports in two ways: readFormatChunk
 * returns a result with status, offset and message, while WAVParseFormatChunk returns a bool and
 * leaves the outcome and the parsed fields on the reader. The other functions answer yes or no
 * about a path. A fake alert presenter is installed throughout, so tests can also prove that
 * reading a bad file shows no alert.
 */
#include "engine/core/audiofileclass.h"
#include "engine/core/audiofunctions.h"
#include "engine/core/coremidimodule.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/services.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <limits>
#include <sstream>

using namespace testsupport;

namespace {

class AudioFiles : public ::testing::Test {
protected:
    AudioFiles() : m_services(makeServices()) {}

    // Runs while m_services is being initialized and assigns m_alerts on the way. m_alerts must
    // therefore stay declared before m_services; in the other order its own construction would
    // come later and lose the pointer.
    platform::Services makeServices()
    {
        platform::Services s;
        s.alertPresenter = m_alerts = std::make_shared<platform::FakeAlertPresenter>();
        return s;
    }
    std::filesystem::path file(const std::string& name, const std::string& bytes)
    {
        writeFile(m_dir / name, bytes);
        return m_dir / name;
    }

    TempDir m_dir;
    std::shared_ptr<platform::FakeAlertPresenter> m_alerts;
    platform::ScopedServices m_services;
};

const std::string kMono = wavFile(1, 44100, 16, std::string(8, '\x01'));
const std::string kStereo = wavFile(2, 48000, 16, std::string(8, '\x01'));

// Builds a minimal big-endian file whose form type is the only difference between AIFF and AIFC.
// The COMM body is 18 bytes: 2 for channels, 4 for frames, 2 for sample size and 10 for the rate.
std::string aiff(std::string_view form, uint16_t channels)
{
    const std::string comm =
        be16(channels) + be32(100) + be16(16) + std::string("\x40\x0E\xAC\x44", 4) + std::string(6, '\0');
    return chunkBE("FORM", std::string(form) + chunkBE("COMM", comm) + chunkBE("SSND", std::string(8, '\0')));
}

} // namespace

TEST_F(AudioFiles, ParsesTheFormatChunkOfACanonicalWav)
{
    AudioFileClass reader;
    ASSERT_TRUE(reader.WAVParseFormatChunk(file("a.wav", kStereo)));
    EXPECT_EQ(reader.wavCompressionCode, 1);
    EXPECT_EQ(reader.wavNumOfChannels, 2);
    EXPECT_EQ(reader.wavSamplesPerSecond, 48000);
    // 48000 samples per second times 2 channels times 2 bytes is 192000; one block is 2 times 2,
    // or 4 bytes.
    EXPECT_EQ(reader.wavAvgBytesPerSecond, 192000);
    EXPECT_EQ(reader.wavBlockAlignment, 4);
    EXPECT_EQ(reader.wavBitsPerSample, 16);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of basic fields make 36.
    EXPECT_EQ(reader.wavLastPosition, 36);
    EXPECT_EQ(reader.failure(), AudioFileClass::Failure::None);
    EXPECT_NE(VNGlobals::instance().actionList().find("AudioFileClass Method: WAVParseFormatChunk"), std::string::npos);
    EXPECT_TRUE(m_alerts->events().empty());
}

TEST_F(AudioFiles, FormatChunkOutcomes)
{
    using F = AudioFileClass::Failure;
    const std::string fmt16 = chunk("fmt ", fmtFields(1, 1, 22050, 16));
    const std::string data = chunk("data", "abcd");
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        F failure;
    };
    // The format chunk has to come first and hold at least 16 bytes. A file cut at 30 bytes has
    // only 10 of them after the chunk header ends at byte 20, and a chunk declaring 14 is refused
    // even though more bytes follow it.
    const Case cases[] = {
        {"identifiers in lower case", list("riff", "wave", chunk("FMT ", fmtFields(1, 1, 22050, 16)) + data), true,
         F::None},
        {"18-byte format chunk", list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, 22050, 16) + "xx") + data), true,
         F::None},
        {"LIST before fmt", list("RIFF", "WAVE", chunk("LIST", "INFO") + fmt16 + data), false, F::FormatNotFirst},
        {"fact before fmt", list("RIFF", "WAVE", chunk("fact", "abcd") + fmt16 + data), false, F::FormatNotFirst},
        {"not RIFF", std::string("RIFX") + kMono.substr(4), false, F::NotRiff},
        {"not WAVE", list("RIFF", "AVI ", fmt16), false, F::NotWave},
        {"too short for an identifier", "RIF", false, F::NotRiff},
        {"ends inside the format fields", kMono.substr(0, 30), false, F::Truncated},
        {"format chunk declares 14 bytes",
         list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, 22050, 16).substr(0, 14)) + data), false, F::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioFileClass reader;
        EXPECT_EQ(reader.WAVParseFormatChunk(file("c.wav", c.bytes)), c.ok);
        EXPECT_EQ(reader.failure(), c.failure);
        // A failure message is present exactly when the read failed.
        EXPECT_EQ(reader.failureMessage().empty(), c.ok);
        EXPECT_EQ(bool(reader.lastResult()), c.ok);
        if (c.ok) {
            EXPECT_EQ(reader.wavSamplesPerSecond, 22050);
            // The 18-byte chunk really ends at byte 38, yet the position stays at 36.
            EXPECT_EQ(reader.wavLastPosition, 36); // whatever the format chunk's size
        }
    }
    AudioFileClass reader;
    EXPECT_FALSE(reader.WAVParseFormatChunk(m_dir / "missing.wav"));
    EXPECT_EQ(reader.failure(), F::Missing);
    EXPECT_FALSE(reader.WAVParseFormatChunk({}));
    EXPECT_TRUE(m_alerts->events().empty()); // only a non-PCM file is reported
}

TEST_F(AudioFiles, NonPcmFilesFailWithTheStopAlertsTextForTheCallerToShow)
{
    const auto path =
        file("float.wav", list("RIFF", "WAVE", chunk("fmt ", fmtFields(3, 1, 44100, 32)) + chunk("data", "")));
    AudioFileClass reader;
    const AudioFileClass::Result result = reader.readFormatChunk(path);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.status, AudioFileClass::Failure::NotPCM);
    EXPECT_EQ(result.offset, 20); // the format code
    EXPECT_EQ(result.message, "This file is not a PCM WAVE file and cannot be opened.");
    // The format code is stored even though the read fails, so a caller can still see which format
    // was found.
    EXPECT_EQ(reader.wavCompressionCode, 3);
    EXPECT_FALSE(reader.WAVParseFormatChunk(path));
    EXPECT_EQ(reader.failure(), AudioFileClass::Failure::NotPCM);
    EXPECT_EQ(reader.failureMessage(), "This file is not a PCM WAVE file and cannot be opened.");
    // The reader reports; showing the alert is its caller's business.
    EXPECT_TRUE(m_alerts->events().empty());

    // PCM inside the extensible format is not format code 1: the writers that read the 16 basic
    // fields at byte 20 and the data header at byte 36 can't take it.
    const auto extensible =
        file("ext.wav", list("RIFF", "WAVE", chunk("fmt ", extensibleFmtFields(1, 44100, 16)) + chunk("data", "ab")));
    EXPECT_EQ(reader.readFormatChunk(extensible).status, AudioFileClass::Failure::NotPCM);
    // The code is read as unsigned: 0xFFFE stays 65534 and does not turn into -2.
    EXPECT_EQ(reader.wavCompressionCode, 0xFFFE);
}

TEST_F(AudioFiles, AFailedReadSaysWhereTheFileWentWrong)
{
    const std::string fmt16 = chunk("fmt ", fmtFields(1, 1, 22050, 16));
    // The offset points at what was wrong: byte 0 for the RIFF identifier, 8 for the form type, 12
    // for the first chunk, and the end of the file, 30, when it stops too early. A file that can't
    // be found has no such place, so it gives kNoOffset.
    const std::pair<std::string, int64_t> cases[] = {
        {std::string("RIFX") + kMono.substr(4), 0},
        {list("RIFF", "AVI ", fmt16), 8},
        {list("RIFF", "WAVE", chunk("LIST", "INFO") + fmt16), 12},
        {kMono.substr(0, 30), 30},
    };
    for (const auto& [bytes, offset] : cases) {
        AudioFileClass reader;
        EXPECT_EQ(reader.readFormatChunk(file("o.wav", bytes)).offset, offset);
    }
    AudioFileClass reader;
    EXPECT_EQ(reader.readFormatChunk(m_dir / "missing.wav").offset, AudioFileClass::Result::kNoOffset);
}

TEST_F(AudioFiles, WavIsValidAndSmallHelpers)
{
    AudioFileClass reader;
    EXPECT_TRUE(reader.WAVIsValid(file("a.wav", kMono)));
    // Validity rests on the RIFF and WAVE identifiers alone, so a file without a format chunk
    // passes here although WAVParseFormatChunk would refuse it. Four bytes of "RIFF" are not
    // enough.
    EXPECT_TRUE(reader.WAVIsValid(file("b.wav", list("RIFF", "WAVE", chunk("LIST", "INFO")))));
    EXPECT_FALSE(reader.WAVIsValid(file("c.wav", aiff("AIFF", 1))));
    EXPECT_FALSE(reader.WAVIsValid(file("d.wav", "RIFF")));
    EXPECT_FALSE(reader.WAVIsValid(m_dir / "none.wav"));

    EXPECT_EQ(reader.Convert8BitToTwosComplement(0), -128);
    EXPECT_EQ(reader.Convert8BitToTwosComplement(255), 127);
    // The conversion subtracts 128 and must wrap at the lower limit: -2147483648 - 128 comes round
    // to 2147483520.
    EXPECT_EQ(reader.Convert8BitToTwosComplement(std::numeric_limits<int32_t>::min()), 2147483520);

    std::istringstream stream("FORM");
    reader.AIFParseTheChunk("COMM", stream);
    EXPECT_NE(VNGlobals::instance().actionList().find("AudioFileClass Method: AIFParseTheChunk"), std::string::npos);
}

TEST_F(AudioFiles, PermittedAudioFiles)
{
    std::filesystem::create_directory(m_dir / "folder.mp3");
    // Content decides, whatever the name: a WAV without extension is accepted and an AVI named
    // .wav is not. MP3 is the exception, decided by the final extension in either letter case, so
    // "song.MP3" passes with plain text inside and "song.mp3.txt" does not.
    const struct {
        std::string name;
        std::string bytes;
        bool permitted;
    } cases[] = {
        {"a.aif", aiff("AIFF", 1), true},
        {"b.aifc", aiff("AIFC", 2), true},
        {"c.wav", kMono, true},
        {"no extension", kStereo, true},
        {"d.wav", std::string("RIFF\0\0\0\0AVI ", 12), false},
        {"song.MP3", "not audio at all", true},
        {"song.mp3.txt", "x", false},
        {"text.txt", "plain text", false},
        {"empty.wav", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AudioFunctions::IsAPermittedAudioFile(file(c.name, c.bytes)), c.permitted) << c.name;
    // The mp3 name alone is not enough when it belongs to a directory.
    EXPECT_FALSE(AudioFunctions::IsAPermittedAudioFile(m_dir / "folder.mp3"));
    EXPECT_FALSE(AudioFunctions::IsAPermittedAudioFile(m_dir / "missing.wav"));
    EXPECT_FALSE(AudioFunctions::IsAPermittedAudioFile({}));

    // The stream tests need a stream; the mp3 test reads none.
    EXPECT_FALSE(AudioFunctions::isAWAVFile(m_dir / "c.wav", nullptr));
    EXPECT_TRUE(AudioFunctions::isAnMP3File("x.Mp3", nullptr));
}

TEST_F(AudioFiles, StereoIsDecidedByTheLastFormatChunk)
{
    const std::string mono = chunk("fmt ", fmtFields(1, 1, 44100, 16));
    const std::string stereo = chunk("fmt ", fmtFields(1, 2, 44100, 16));
    const std::string data = chunk("data", "abcd");
    // The walk goes over the chunks to the end of the file, and a later format chunk overrides an
    // earlier one. It ignores the RIFF's declared size, so a format chunk beyond it still counts.
    // After "abc" it must skip the pad byte too, or the next identifier would be read one byte
    // early. A chunk claiming 0xFFFFFFF0 bytes carries the walk past the stereo chunk behind it,
    // which leaves the answer false.
    const struct {
        const char* what;
        std::string bytes;
        bool stereo;
    } cases[] = {
        {"mono WAV", kMono, false},
        {"stereo WAV", kStereo, true},
        {"mono then stereo", list("RIFF", "WAVE", mono + data + stereo), true},
        {"stereo then mono", list("RIFF", "WAVE", stereo + data + mono), false},
        {"no format chunk", list("RIFF", "WAVE", data), false},
        {"odd chunk with its pad byte before fmt", list("RIFF", "WAVE", chunk("junk", "abc") + stereo), true},
        {"lower-case identifiers", list("riff", "wave", chunk("FMT ", fmtFields(1, 2, 44100, 16))), true},
        {"format chunk after the RIFF's declared end", std::string("RIFF") + le32(4) + "WAVE" + stereo, true},
        {"format chunk too short for its channels", list("RIFF", "WAVE", chunk("fmt ", "\x01")), false},
        {"chunk claiming 4 GiB before fmt", list("RIFF", "WAVE", std::string("junk") + le32(0xFFFFFFF0u) + stereo),
         false},
        {"stereo AIFF", aiff("AIFF", 2), true},
        {"mono AIFF", aiff("AIFF", 1), false},
        {"stereo AIFC", aiff("AIFC", 2), false},
        {"AIFF without COMM", chunkBE("FORM", "AIFF" + chunkBE("SSND", "ab")), false},
        {"something else", std::string("MThd\0\0\0\6\0\1\0\2\0\x60", 14), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoreMIDIModule::AudioFileIsStereo(file("s", c.bytes)), c.stereo) << c.what;
    EXPECT_FALSE(CoreMIDIModule::AudioFileIsStereo(m_dir / "missing"));
    EXPECT_FALSE(CoreMIDIModule::AudioFileIsStereo(m_dir.path()));
}

TEST_F(AudioFiles, AFifoNamedLikeAWavFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    const auto fifo = dir / "pipe.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until someone opens it for writing. The calls run
    // on another thread so that the test can notice a wait instead of hanging itself. The || chain
    // moves on only while each call returns false, so all four are tried when each refuses the
    // FIFO.
    auto readers = std::async(std::launch::async, [&] {
        AudioFileClass reader;
        return reader.WAVParseFormatChunk(fifo) || reader.WAVIsValid(fifo) || CoreMIDIModule::AudioFileIsStereo(fifo) ||
               AudioFunctions::IsAPermittedAudioFile(fifo);
    });
    if (readers.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "opening a FIFO waited for a writer";
        // Release every blocked open so the test can end.
        while (readers.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            // With O_NONBLOCK this open fails at once if no reader is waiting. If one is, it
            // succeeds and lets that reader go on, and closing it leaves the reader at end of
            // file. The loop repeats because the four calls may each block in turn.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    }
    // Collects the thread's answer, which is true if even one of the four functions accepted the
    // FIFO.
    EXPECT_FALSE(readers.get());
}
