// Audio CD tracks into the library: the track and file names, the whole road with a track of
// our own (a stereo sine) checked with ffprobe and sox, its failures, and the window's command.
#include "engine/audioimport/varnholtaudioconverter.h"
#include "gui/audioimportsheets/cdtrack.h"
#include "gui/audioimportsheets/cdtrackimport.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/librarylistmodel.h"
#include "sheetsfixture.h"
#include "support/externaltool.h"

#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace sheetstest {
namespace {

using Outcome = CDTrackImport::Result::Outcome;

// The decision rests on the path's text alone; these files need not exist. The folder must name a
// drive, which becomes the device under /dev, and the file must be "Track" with a number from 1 to
// 99, ending in .wav or nothing. An empty drive name or ".." is refused, so no other path can be
// formed from it.
TEST(CDTrackNames, TrackFilesOfAnAudioCDMount)
{
    const struct {
        const char* file;
        std::optional<CDTrack> track;
    } cases[] = {
        {"/run/user/1000/gvfs/cdda:host=sr0/Track 3.wav", CDTrack{"/dev/sr0", 3}},
        {"/run/user/1000/gvfs/cdda:host=sr1/Track 12", CDTrack{"/dev/sr1", 12}},
        {"/run/user/1000/gvfs/cdda:host=sr0/Track 0.wav", std::nullopt},
        {"/run/user/1000/gvfs/cdda:host=sr0/Track 100.wav", std::nullopt},
        {"/run/user/1000/gvfs/cdda:host=sr0/Track 3.mp3", std::nullopt},
        {"/run/user/1000/gvfs/cdda:host=sr0/Track x.wav", std::nullopt},
        {"/run/user/1000/gvfs/cdda:host=../Track 3.wav", std::nullopt},
        {"/run/user/1000/gvfs/cdda:host=/Track 3.wav", std::nullopt},
        {"/home/me/Music/Track 3.wav", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cdtrack::trackOf(c.file), c.track) << c.file;
}

TEST(CDTrackNames, MovieAndLibraryNames)
{
    // The extension .mov is added to a bare name but takes the place of .wav.
    EXPECT_EQ(cdtrack::proposedMovieName("Thirteen char"), "Thirteen char.mov");
    EXPECT_EQ(cdtrack::proposedMovieName("Track 3.wav"), "Track 3.mov");
    // A long name is cut to 27 characters, which with the four of ".mov" makes 31.
    const std::string forty(40, 'x');
    EXPECT_EQ(cdtrack::proposedMovieName(forty), std::string(27, 'x') + ".mov");
    EXPECT_EQ(cdtrack::proposedMovieName(forty).size(), 31u);

    EXPECT_EQ(cdtrack::libraryNameForMovie("Track 3.mov"), "Track 3.wav");
    EXPECT_EQ(cdtrack::libraryNameForMovie("My Renamed Take.mov"), "My Renamed Take.wav");
    // A doubled .mov is removed as a whole, so none of it remains in the library name.
    EXPECT_EQ(cdtrack::libraryNameForMovie("a.mov.mov"), "a.wav");
    EXPECT_EQ(cdtrack::libraryNameForMovie(forty), std::string(27, 'x') + ".wav");
    // Characters, not bytes: a name is never cut inside one.
    EXPECT_EQ(cdtrack::libraryNameForMovie(std::string(30, 'x') + "\xC3\xA9.mov"), std::string(27, 'x') + ".wav");
    // Each of these letters takes two bytes, so two characters are four bytes here.
    EXPECT_EQ(cdtrack::firstCharacters("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
}

// A track of `seconds` of a 440 Hz sine on the left and 660 Hz on the right, read in sectors;
// or a failure after `failAfter` sectors.
class SineTrack final : public CDTrackReader {
public:
    double seconds = 1.0;
    // The number of sectors delivered before the failure: 0 fails before the first one, and -1
    // matches no sector, so the read succeeds.
    int failAfter = -1;
    int32_t failWith = kReadFailed;
    // Each call is noted, which lets a test show that the reader was not reached at all.
    std::vector<CDTrack> asked;
    // Told before each sector is handed over, and of the fraction read after it.
    std::function<void(int sector)> atSector;
    std::function<void(double fraction)> afterSector;

    // For each sector the order is: failure check, atSector, sink, progress, afterSector. A stop
    // raised in atSector can therefore still be met by the sink for that same sector, while one
    // raised in afterSector on the last sector comes when the whole track has been handed over.
    int32_t readTrack(const CDTrack& track, const std::function<bool(const int16_t*, size_t)>& sink,
                      const std::function<void(double)>& progress) override
    {
        asked.push_back(track);
        // A length of zero gives no frames: the loop is skipped and the read succeeds without
        // calling the sink.
        const size_t total = size_t(seconds * kRate);
        std::vector<int16_t> sector;
        int sectors = 0;
        // A CD sector holds 588 stereo frames, 75 sectors to the second. At 44100 Hz, 1.5 seconds
        // are 66150 frames: 112 full sectors and a last one of 294 frames.
        for (size_t frame = 0; frame < total; frame += 588, ++sectors) {
            if (sectors == failAfter)
                return failWith;
            sector.clear();
            for (size_t i = frame; i < std::min(total, frame + 588); ++i) {
                // Left and right samples alternate, so the sink is given half the vector's size as
                // its number of frames.
                sector.push_back(int16_t(std::lround(12000 * std::sin(2 * M_PI * 440 * double(i) / kRate))));
                sector.push_back(int16_t(std::lround(12000 * std::sin(2 * M_PI * 660 * double(i) / kRate))));
            }
            if (atSector)
                atSector(sectors);
            // The sink ends the read by returning false, which is reported as stopped rather than
            // as failed.
            if (!sink(sector.data(), sector.size() / 2))
                return kStopped;
            progress(double(std::min(total, frame + 588)) / double(total));
            if (afterSector)
                afterSector(double(std::min(total, frame + 588)) / double(total));
        }
        return kRead;
    }
};

// Runs the real import and conversion with temporary folders in place of the drive, the save
// folder and the library. The functions in env play the user's part in the two dialogs, and each
// test sets saveAs, otherName and the reader before it starts the import.
class CDRoadTest : public ::testing::Test {
protected:
    CDRoadTest()
    {
        const fs::path mount = drive.path() / "cdda:host=sr0";
        fs::create_directories(mount);
        track = mount / "Track 3.wav";
        // An empty file is enough: the import wants the track to exist, but its sound comes from
        // the reader.
        std::ofstream(track) << "";
        env.reader = &reader;
        env.libraryFolder = library.path();
        // Notes the proposed name and then answers with saveAs; no value stands for a cancelled
        // dialog.
        env.chooseMovieFile = [this](const std::string& proposed) -> std::optional<fs::path> {
            proposals.push_back(proposed);
            if (!saveAs)
                return std::nullopt;
            return saved.path() / *saveAs;
        };
        // Called with the library name that is already taken. The default answer, an empty string,
        // means that no other name is given.
        env.askOtherName = [this](const std::string& taken) {
            asked.push_back(taken);
            return otherName;
        };
    }
    // Directory order is unspecified, so the names are sorted to be comparable with a fixed list.
    std::vector<fs::path> files(const fs::path& folder) const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::TempDir drive, saved, library;
    fs::path track;
    SineTrack reader;
    CDTrackImport::Environment env;
    std::optional<std::string> saveAs = "Track 3.mov";
    std::string otherName;
    // This list holds the taken library names put to the user; the tracks asked of the drive are
    // in reader.asked.
    std::vector<std::string> proposals, asked;
};

TEST_F(CDRoadTest, TrackBecomesAMonoLibraryFileAndTheMovieIsKept)
{
    reader.seconds = 1.5;
    // Another name than the proposed one shows that the library file is named after the saved
    // movie, not after the track.
    saveAs = "Renamed Take.mov";
    const auto result = CDTrackImport::VNImportAudioTrack(track, env);
    ASSERT_EQ(result.outcome, Outcome::Imported) << result.reason;
    EXPECT_EQ(proposals, std::vector<std::string>{"Track 3.mov"});
    EXPECT_EQ(reader.asked, (std::vector<CDTrack>{{"/dev/sr0", 3}}));

    const auto movie = testsupport::probeAudio(saved.path() / "Renamed Take.mov");
    EXPECT_EQ(movie.rate, 44100);
    EXPECT_EQ(movie.channels, 2);
    // 600 frames of tolerance is a little over one sector.
    EXPECT_NEAR(double(movie.frames), 1.5 * 44100, 600);

    const fs::path file = library.path() / "Renamed Take.wav";
    EXPECT_EQ(result.libraryFile, file);
    const auto probed = testsupport::probeAudio(file);
    EXPECT_EQ(probed.codec, "pcm_s16le");
    EXPECT_EQ(probed.rate, 44100);
    EXPECT_EQ(probed.channels, 1);
    EXPECT_NEAR(double(probed.frames), 1.5 * 44100, 600);
    // Both channels mixed into one: each tone at about half its level (12000 / 32768 / sqrt 2).
    const double full = 12000.0 / 32768.0 / std::sqrt(2.0);
    // The full level is about 0.259, so each tone should be near 0.129, within 0.026. A file made
    // from the left channel alone would have no 660 Hz tone and twice the 440 Hz level.
    EXPECT_NEAR(testsupport::bandLevel(file, 440), full / 2, full * 0.1);
    EXPECT_NEAR(testsupport::bandLevel(file, 660), full / 2, full * 0.1);
    // Neither channel has a tone at 1000 Hz, so nearly nothing may be found there.
    EXPECT_LT(testsupport::bandLevel(file, 1000), full * 0.02);
}

TEST_F(CDRoadTest, NamesWithColonsStayPlainFiles)
{
    reader.seconds = 0.2;
    // This name begins like a URL, but must be written as an ordinary file in the save folder. The
    // movie keeps its colon, while the library name has a hyphen in its place.
    saveAs = "http:Take 2.mov";
    const auto result = CDTrackImport::VNImportAudioTrack(track, env);
    ASSERT_EQ(result.outcome, Outcome::Imported) << result.reason;
    EXPECT_EQ(files(saved.path()), std::vector<fs::path>{"http:Take 2.mov"});
    EXPECT_EQ(result.libraryFile, library.path() / "http-Take 2.wav");
    EXPECT_EQ(testsupport::probeAudio(result.libraryFile).rate, 44100);
}

TEST_F(CDRoadTest, AStopOnceTheTrackIsReadEndsTheConversionAndKeepsTheMovie)
{
    reader.seconds = 0.5;
    std::atomic<bool> stop{false};
    // The last sector reports total / total, exactly 1.0, so the stop comes after the whole track
    // was read and the conversion is what has to notice it.
    reader.afterSector = [&stop](double fraction) {
        if (fraction >= 1.0)
            stop = true;
    };
    // Planning and performing are called separately here because perform() takes the stop flag.
    const CDTrackImport::Plan plan = CDTrackImport::plan(track, env);
    const auto result = CDTrackImport::perform(plan, reader, &stop);
    EXPECT_EQ(result.outcome, Outcome::Stopped);
    EXPECT_EQ(files(saved.path()), std::vector<fs::path>{"Track 3.mov"});
    // The kept movie is still a readable stereo file, not a remnant.
    EXPECT_EQ(testsupport::probeAudio(saved.path() / "Track 3.mov").channels, 2);
    EXPECT_TRUE(files(library.path()).empty());
}

TEST_F(CDRoadTest, CancelledDialogOrMissingTrackLeavesEverythingAsItWas)
{
    saveAs.reset();
    EXPECT_EQ(CDTrackImport::VNImportAudioTrack(track, env).outcome, Outcome::Cancelled);
    // The dialog comes before any reading, so a cancelled one leaves the drive alone.
    EXPECT_TRUE(reader.asked.empty());

    saveAs = "Track 3.mov";
    // The missing track must be noticed before the reader is called, and the result must carry a
    // reason for the user.
    fs::remove(track);
    const auto gone = CDTrackImport::VNImportAudioTrack(track, env);
    EXPECT_EQ(gone.outcome, Outcome::Failed);
    EXPECT_FALSE(gone.reason.empty());
    EXPECT_TRUE(reader.asked.empty());
    EXPECT_TRUE(files(saved.path()).empty());
    EXPECT_TRUE(files(library.path()).empty());
}

TEST_F(CDRoadTest, FailedReadOrConversionIsReportedAndLeavesNoPartFile)
{
    // The drive fails in the middle of the track: no movie, no library file.
    reader.failAfter = 10;
    auto result = CDTrackImport::VNImportAudioTrack(track, env);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, CDTrackReader::statusText(CDTrackReader::kReadFailed));
    // Ten sectors were already handed over, so an empty folder means that what was written of the
    // movie has been removed.
    EXPECT_TRUE(files(saved.path()).empty());
    EXPECT_TRUE(files(library.path()).empty());

    // No drive at all.
    reader.failAfter = 0;
    reader.failWith = CDTrackReader::kNoDrive;
    result = CDTrackImport::VNImportAudioTrack(track, env);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, CDTrackReader::statusText(CDTrackReader::kNoDrive));

    // A track of no sound: nothing to convert.
    reader.failAfter = -1;
    // The reader itself reports success here, so the failure has to come from the import finding
    // no sound.
    reader.seconds = 0;
    result = CDTrackImport::VNImportAudioTrack(track, env);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(files(library.path()).empty());
}

TEST_F(CDRoadTest, FailedConversionIsPassedOnAndTheMovieStays)
{
    // The other name the user gives is taken by a folder: the library file can't be written.
    testsupport::writeSineWav(library.path() / "Track 3.wav");
    // The usual library name is taken as well, which is what makes the import ask and receive the
    // folder's name.
    fs::create_directory(library.path() / "Folder.wav");
    otherName = "Folder.wav";
    const auto result = CDTrackImport::VNImportAudioTrack(track, env);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // The reason is the converter's own text. The track had been read in full by then, so the
    // movie is kept.
    EXPECT_EQ(result.reason, VarnholtAudioConverter::statusText(VarnholtAudioConverter::kWriteFailed));
    EXPECT_TRUE(fs::is_directory(library.path() / "Folder.wav"));
    EXPECT_EQ(files(saved.path()), std::vector<fs::path>{"Track 3.mov"});
}

TEST_F(CDRoadTest, ATakenLibraryNameIsAskedAboutNeverReplaced)
{
    testsupport::writeSineWav(library.path() / "Track 3.wav");
    // The size stands for the existing file's content: a track converted over it would show as a
    // change.
    const auto before = fs::file_size(library.path() / "Track 3.wav");
    auto result = CDTrackImport::VNImportAudioTrack(track, env);
    // With no other name given the track is skipped, which is an outcome of its own and not a
    // failure.
    EXPECT_EQ(result.outcome, Outcome::Skipped);
    EXPECT_EQ(asked, std::vector<std::string>{"Track 3.wav"});
    EXPECT_EQ(fs::file_size(library.path() / "Track 3.wav"), before);

    otherName = "Track 3 again.wav";
    result = CDTrackImport::VNImportAudioTrack(track, env);
    ASSERT_EQ(result.outcome, Outcome::Imported) << result.reason;
    EXPECT_EQ(result.libraryFile, library.path() / "Track 3 again.wav");
    EXPECT_EQ(fs::file_size(library.path() / "Track 3.wav"), before);
    EXPECT_EQ(testsupport::probeAudio(result.libraryFile).channels, 1);
}

// The window's command: the new file shows in the library list, the document is unchanged, and a
// failure is told to the user.
class CDCommandTest : public SheetsTest {
protected:
    CDCommandTest()
    {
        ImportSheetsController::Environment env;
        // Makes a new reader for each import and copies failAfter and atSector at that moment, so
        // a test can set them after the fixture is built.
        env.trackReader = [this] {
            auto r = std::make_unique<SineTrack>();
            r->failAfter = failAfter;
            r->atSector = atSector;
            return r;
        };
        // Accepts the proposed name, so "Track 5.wav" is saved as "Track 5.mov".
        env.chooseMovieFile = [this](const std::string& proposed) -> std::optional<fs::path> {
            return saved.path() / proposed;
        };
        ImportSheetsController::install(env);
        const fs::path mount = drive.path() / "cdda:host=sr0";
        fs::create_directories(mount);
        track = mount / "Track 5.wav";
        std::ofstream(track) << "";
    }
    // Starts the window's import of the track and lets it run to its end.
    void importTrack()
    {
        bool ended = false;
        // The command returns before the import has ended, and the end is told through the
        // callback, for which the event loop is run for up to 20 seconds.
        w().handlers.importSheets->ImportCDFile(track, [&ended](bool) { ended = true; });
        ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 20000));
        // The track was read under the window's sheet, which is gone with the import.
        EXPECT_TRUE(!w().myImportProgressWindow || !w().myImportProgressWindow->isVisible());
    }
    // Asks the window's list model rather than the folder, so it shows whether the list was
    // refreshed and not just whether the file exists.
    bool libraryLists(const QString& name) const
    {
        for (int r = 0; r < window->libraryModel->rowCount(); ++r)
            if (window->libraryModel->fileName(r) == name)
                return true;
        return false;
    }

    testsupport::TempDir drive, saved;
    fs::path track;
    int failAfter = -1;
    std::function<void(int)> atSector;
};

TEST_F(CDCommandTest, ImportedTrackShowsInTheLibraryListOnly)
{
    open(std::make_unique<Document>());
    importTrack();
    EXPECT_TRUE(fs::exists(library / "Track 5.wav"));
    EXPECT_TRUE(fs::exists(saved.path() / "Track 5.mov"));
    EXPECT_TRUE(libraryLists("Track 5.wav"));
    // The track goes to the library alone; no sample row may appear in the document.
    EXPECT_EQ(doc().sampleRowCount(), 0);
    EXPECT_TRUE(alerts->alerts().empty());
}

TEST_F(CDCommandTest, CancelWhileTheTrackIsReadLeavesNoMovieAndNoLibraryFile)
{
    // Atomic because the reader waits in its own thread while the test goes on running the
    // window's events.
    std::atomic<bool> reached{false}, release{false};
    // Holds the reader at its third sector until the test has clicked Cancel. Without this the
    // one-second track could be read to its end before the click.
    atSector = [&](int sector) {
        if (sector != 2)
            return;
        reached = true;
        // The wait is limited to about 20 seconds, so a test that ends early does not leave the
        // reader waiting for good.
        for (int waited = 0; !release && waited < 20000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    open(std::make_unique<Document>());
    bool ended = false, stopped = false;
    w().handlers.importSheets->ImportCDFile(track, [&](bool s) {
        ended = true;
        stopped = s;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.load(); }, 20000));
    ASSERT_TRUE(w().myImportProgressWindow && w().myImportProgressWindow->isVisible());
    QTest::mouseClick(w().myImportProgressWindow->CancelButton, Qt::LeftButton);
    // Released only after the click, so the stop is already requested when the sector reaches the
    // sink.
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
    // The callback's argument tells a stopped import from one that ran to its end.
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(fs::is_empty(saved.path()));
    EXPECT_FALSE(fs::exists(library / "Track 5.wav"));
    EXPECT_FALSE(libraryLists("Track 5.wav"));
    // A stop the user asked for is no failure, so no message may appear.
    EXPECT_TRUE(alerts->alerts().empty());
    EXPECT_TRUE(!w().myImportProgressWindow || !w().myImportProgressWindow->isVisible());
}

TEST_F(CDCommandTest, FailedTrackIsReportedToTheUser)
{
    failAfter = 3;
    open(std::make_unique<Document>());
    importTrack();
    // Exactly one message, and the size is asserted first because the next check reads element 0.
    ASSERT_EQ(alerts->alerts().size(), 1u);
    // The message names the track without its extension and ends with the reader's own status
    // text.
    EXPECT_EQ(alerts->alerts()[0].message, "The audio CD track Track 5 could not be imported. " +
                                               CDTrackReader::statusText(CDTrackReader::kReadFailed));
    EXPECT_FALSE(fs::exists(library / "Track 5.wav"));
    EXPECT_FALSE(libraryLists("Track 5.wav"));
}

}
}
