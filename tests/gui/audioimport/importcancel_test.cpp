// The import sheet's Cancel in each phase of an import (converting a file, drawing its waveform
// overview, making the files durable), for each road that shows the sheet: what a cancel leaves
// is the files under way finished, the document holding exactly them, the library exactly their
// files and sidecars (each with its overview), no temporary, and no later file or CD track of
// the command begun.
#include "importfixture.h"

#include "gui/audioimport/libraryfileoverview.h"
#include "gui/controls/waveformdrawingclass.h"

#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace importtest;

namespace {

enum class Phase { Converting, PreparingWaveform, Committing };
enum class Road { ImportCommand, Drop, AutomatedSheet };

// Holds one call of one step on the worker until the test lets it go.
class Gate {
public:
    Gate(Phase phase, int call) : m_phase(phase), m_call(call) {}
    void pass(Phase phase)
    {
        std::unique_lock lock(m_mutex);
        if (phase != m_phase || ++m_calls != m_call)
            return;
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; });
    }
    bool reached()
    {
        std::lock_guard lock(m_mutex);
        return m_reached;
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Phase m_phase;
    int m_call;
    int m_calls = 0;
    bool m_reached = false;
    bool m_open = false;
};

struct Case {
    Road road;
    Phase phase;
    int heldCall; // which call of the phase's step is held (1: the first)
    std::vector<std::string> kept;
    // Of the automated sheet's files, how many were done (a CD track is done with nothing made).
    size_t filesDone = 0;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << "road " << int(c.road) << ", phase " << int(c.phase) << ", call " << c.heldCall;
}

class ImportCancel : public ImportFixture, public ::testing::WithParamInterface<Case> {
protected:
    // One file at a time, so which file a held call belongs to is known.
    void install(Gate& gate)
    {
        AudioImportController::Environment env = importEnvironment;
        env.threads = 1;
        env.drawOverview = [&gate](const fs::path& written, QSize size, const std::function<void(double)>& progress) {
            gate.pass(Phase::PreparingWaveform);
            return libraryfileoverview::draw(written, size, Qt::black, progress);
        };
        env.commit = [&gate](platform::DurableBatch& batch) {
            gate.pass(Phase::Committing);
            return batch.commit();
        };
        AudioImportController::install(env);
        beforePerform = [&gate](const SingleFileImport::Plan&) { gate.pass(Phase::Converting); };
    }
    void start(SFDocWindow& w, Road road, const std::vector<fs::path>& files)
    {
        switch (road) {
        case Road::ImportCommand:
            chosen = files;
            w.handlers.import->ImportSample(true, false);
            break;
        case Road::Drop: {
            QMimeData drop;
            QList<QUrl> urls;
            for (const fs::path& f : files)
                urls << QUrl::fromLocalFile(QString::fromStdString(f.string()));
            drop.setUrls(urls);
            w.handlers.import->SamplesLBox_DropObject(&drop, Qt::CopyAction);
            break;
        }
        case Road::AutomatedSheet: {
            // What the automated sheet hands the window's import: quiet files with their keys.
            std::vector<ImportHandlers::SampleImport> imports;
            for (size_t i = 0; i < files.size(); ++i) {
                auto bundle = std::make_shared<SampleAutomationBundle>();
                bundle->keyLow = bundle->keyBase = 36 + int(i);
                bundle->keyHigh = 36 + int(i);
                imports.push_back({files[i], false, true, bundle, true});
            }
            ImportHandlers::ImportContinuation then;
            then.fileDone = [this](size_t i) { filesDone.push_back(i); };
            then.finished = [this] { ++finished; };
            w.handlers.import->ImportSamples(imports, then);
            break;
        }
        }
    }

    std::vector<size_t> filesDone;
    int finished = 0;
};

TEST_P(ImportCancel, KeepsExactlyTheFilesUnderWayAndBeginsNothingMore)
{
    const Case& c = GetParam();
    Gate gate(c.phase, c.heldCall);
    install(gate);
    auto w = openWindow();
    const fs::path track = outside / "cd" / "Track 1.wav";
    fs::create_directories(track.parent_path());
    testsupport::makeToneWav(track, 0.1, 44100, 440);
    start(*w, c.road,
          {source("A.wav", 0.2, 48000, 440), source("B.wav", 0.2, 48000, 550), source("C.wav", 0.2, 48000, 660),
           source("D.wav", 0.2, 48000, 770), track});

    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.reached(); }, 20000));
    const QPointer<ImportProgressWindow> sheet = w->myImportProgressWindow;
    ASSERT_TRUE(sheet && sheet->isVisible());
    if (c.phase == Phase::PreparingWaveform) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return sheet && sheet->StaticText1->text() == QStringLiteral("Preparing waveform for B.wav"); },
            5000));
    }
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(sheet->CancelButton->isEnabled());
    gate.open();
    settle();

    EXPECT_EQ(sampleNames(*w), c.kept);
    std::vector<std::string> files;
    for (const std::string& name : c.kept) {
        files.push_back(name);
        files.push_back("." + name + ".rsrc");
        EXPECT_TRUE(waveFormDrawingClass::cachedOverview(libraryFolder / name)) << name;
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(everythingInLibrary(), files);
    EXPECT_TRUE(recorded.cdTracks.empty());
    EXPECT_TRUE(sheetGone(*w));
    EXPECT_FALSE(importing(*w));
    EXPECT_TRUE(alertMessages().empty());
    if (c.road == Road::AutomatedSheet) {
        std::vector<size_t> done;
        for (size_t i = 0; i < c.filesDone; ++i)
            done.push_back(i);
        EXPECT_EQ(filesDone, done);
        EXPECT_EQ(finished, 1);
    }
}

// The files are made durable together once none is under way, so a cancel then keeps them all;
// a drop imports each file on its own, so there it keeps the files up to the one being committed.
INSTANTIATE_TEST_SUITE_P(
    EachPhase, ImportCancel,
    ::testing::Values(Case{Road::ImportCommand, Phase::Converting, 2, {"A.wav", "B.wav"}},
                      Case{Road::ImportCommand, Phase::PreparingWaveform, 2, {"A.wav", "B.wav"}},
                      Case{Road::ImportCommand, Phase::Committing, 1, {"A.wav", "B.wav", "C.wav", "D.wav"}},
                      Case{Road::Drop, Phase::Converting, 2, {"A.wav", "B.wav"}},
                      Case{Road::Drop, Phase::PreparingWaveform, 2, {"A.wav", "B.wav"}},
                      Case{Road::Drop, Phase::Committing, 2, {"A.wav", "B.wav"}},
                      Case{Road::AutomatedSheet, Phase::Converting, 2, {"A.wav", "B.wav"}, 2},
                      Case{Road::AutomatedSheet, Phase::PreparingWaveform, 2, {"A.wav", "B.wav"}, 2},
                      Case{Road::AutomatedSheet, Phase::Committing, 1, {"A.wav", "B.wav", "C.wav", "D.wav"}, 5}));

class ImportApplying : public ImportFixture {};

TEST_F(ImportApplying, TheWindowTakesEventsBetweenTheFilesWhoseSamplesGoIn)
{
    chosen = {source("A.wav", 0.1, 44100, 440), source("B.wav", 0.1, 44100, 550), source("C.wav", 0.1, 44100, 660),
              source("D.wav", 0.1, 44100, 770)};
    auto w = openWindow();
    size_t addedWhenTheTimerRan = 0;
    recorded.onAdd = [&](const Added&) {
        // Each sample takes a while to go in here.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (recorded.added.size() == 1)
            QTimer::singleShot(0, w.get(), [&] { addedWhenTheTimerRan = recorded.added.size(); });
    };
    w->handlers.import->ImportSample(true, false);
    settle();
    ASSERT_EQ(recorded.added.size(), 4u);
    EXPECT_GE(addedWhenTheTimerRan, 1u);
    EXPECT_LT(addedWhenTheTimerRan, 4u);
}

class ImportCDTracks : public ImportFixture {};

TEST_F(ImportCDTracks, ATrackStoppedByCancelEndsTheCommandsLaterTracks)
{
    std::vector<fs::path> tracks;
    for (const char* folder : {"one", "two"}) {
        tracks.push_back(outside / folder / "Track 1.wav");
        fs::create_directories(tracks.back().parent_path());
        testsupport::makeToneWav(tracks.back(), 0.1, 44100, 440);
    }
    chosen = tracks;
    recorded.cdTracksStopped = true;
    auto w = openWindow();
    w->handlers.import->ImportSample(true, false);
    settle();
    EXPECT_EQ(recorded.cdTracks, std::vector<fs::path>{tracks[0]});
}

}
