// The import's file work on a worker: the order results come back in whatever order the pool
// finishes, the window living while files convert, Cancel in the middle, and a parallel import
// giving what a serial one gives.
#include "importfixture.h"

#include "gui/audioimport/importbatch.h"
#include "support/eventcounter.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

using namespace importtest;

using testsupport::EventCounter;

namespace {

// Events as a batch posts them, from whichever thread.
struct Heard {
    // Guards `events`. The tests read the vector without it only once the batch has ended.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
    void add(const std::string& e)
    {
        {
            std::lock_guard lock(mutex);
            events.push_back(e);
        }
        changed.notify_all();
    }
    // Searches everything heard so far, so an event that came before the call counts too. Gives
    // false after twenty seconds instead of hanging.
    bool waitFor(const std::string& e)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20),
                                [&] { return std::find(events.begin(), events.end(), e) != events.end(); });
    }
};

// The callbacks hold `heard` by reference, so it must outlive the batch; the tests declare it
// first.
ImportBatch::Events recordInto(Heard& heard)
{
    ImportBatch::Events events;
    events.showing = [&heard](size_t i) { heard.add("show " + std::to_string(i)); };
    events.finished = [&heard](size_t i) { heard.add("done " + std::to_string(i)); };
    events.ended = [&heard](bool cancelled) { heard.add(cancelled ? "cancelled" : "ended"); };
    return events;
}

// Runs each posted function at once on the posting thread, so no event loop is needed, but events
// may then arrive from pool threads.
ImportBatch::Post directly()
{
    return [](std::function<void()> f) { f(); };
}

TEST(ImportBatchOrder, FilesFinishedOutOfOrderAreHandedBackInOrder)
{
    Heard heard;
    std::mutex workMutex;
    std::vector<size_t> workedOrder;
    {
        // Three threads over six files. The inner scope destroys the batch before the two vectors
        // are read without their locks.
        ImportBatch batch(3);
        ASSERT_TRUE(batch.start(
            6,
            [&](size_t i, const ImportBatch::Feedback&) {
                // The later files are the quicker ones.
                std::this_thread::sleep_for(std::chrono::milliseconds(10 * (6 - i)));
                // Locked only after the sleep; held during it, the lock would make the files run
                // one at a time. Files 0, 1 and 2 sleep 60, 50 and 40 ms, so 2 normally gets here
                // before 0.
                std::lock_guard lock(workMutex);
                workedOrder.push_back(i);
            },
            recordInto(heard), directly()));
        ASSERT_TRUE(heard.waitFor("ended"));
    }
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"show 0", "done 0", "show 1", "done 1", "show 2", "done 2", "show 3", "done 3",
                                        "show 4", "done 4", "show 5", "done 5", "ended"}));
    // Several files were worked on at once: the pool finished them out of order.
    EXPECT_FALSE(std::is_sorted(workedOrder.begin(), workedOrder.end()));
}

TEST(ImportBatchOrder, ACancelFinishesTheFilesBegunAndBeginsNoOther)
{
    Heard heard;
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::vector<size_t> begun;
    // Declared after everything its work refers to, so it is destroyed before the gate and the
    // vectors.
    ImportBatch batch(2);
    ASSERT_TRUE(batch.start(
        5,
        [&](size_t i, const ImportBatch::Feedback&) {
            // Reported before the gate, so the test can hear of a file that is still held there.
            heard.add("begin " + std::to_string(i));
            std::unique_lock lock(gate);
            begun.push_back(i);
            opened.wait(lock, [&] { return open; });
        },
        recordInto(heard), directly()));
    // With both threads held at the gate, files 2 to 4 cannot have begun when the cancel comes.
    ASSERT_TRUE(heard.waitFor("begin 0"));
    ASSERT_TRUE(heard.waitFor("begin 1"));
    batch.cancel();
    {
        // Changed under the lock, or a worker that had just found the gate shut could miss the
        // notification and sleep on.
        std::lock_guard lock(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(heard.waitFor("cancelled"));
    batch.wait();
    std::vector<std::string> handed;
    for (const std::string& e : heard.events)
        if (e.rfind("done", 0) == 0)
            handed.push_back(e);
    // Files already begun are still handed back after the cancel, ahead of the closing
    // "cancelled".
    EXPECT_EQ(handed, (std::vector<std::string>{"done 0", "done 1"}));
    EXPECT_EQ(begun.size(), 2u);
    EXPECT_EQ(heard.events.back(), "cancelled");
}

// Through a window: each source's conversion waits at a gate the test opens.
class ImportThreads : public ImportFixture {
protected:
    ImportThreads()
    {
        beforePerform = [this](const SingleFileImport::Plan& plan) {
            std::unique_lock lock(gateMutex);
            // Recorded before the wait, so waitUntilBegun() counts a source that is being held.
            begun.push_back(plan.source.filename().string());
            gateChanged.notify_all();
            // The deadline keeps a failed test from hanging. After a timeout there may be no pass
            // to take, hence the check before the count goes down.
            gateChanged.wait_until(lock, deadline, [&] { return passes > 0; });
            if (passes > 0)
                --passes;
        };
    }
    void install(size_t threads)
    {
        AudioImportController::Environment env = importEnvironment;
        env.threads = threads;
        AudioImportController::install(env);
    }
    // One pass lets one source through, even a stereo one that makes two files. Passes are
    // counted, so those given before a source arrives are not lost.
    void let(int files)
    {
        {
            std::lock_guard lock(gateMutex);
            passes += files;
        }
        gateChanged.notify_all();
    }
    // Keeps the GUI thread's event loop running until `count` sources have begun converting.
    bool waitUntilBegun(size_t count)
    {
        // qWaitFor() handles events between checks; blocking on the condition variable here would
        // stop the GUI thread.
        return QTest::qWaitFor(
            [&] {
                std::lock_guard lock(gateMutex);
                return begun.size() >= count;
            },
            20000);
    }
    std::vector<std::string> begunNames()
    {
        std::lock_guard lock(gateMutex);
        return begun;
    }
    // Releases sources still held when a test stops early at an ASSERT, so they need not sit out
    // the deadline.
    ~ImportThreads() override { let(1000); }

    std::mutex gateMutex;
    std::condition_variable gateChanged;
    int passes = 0;
    std::vector<std::string> begun;
    // Fixed when the fixture is built, so all the waits of a test share the same twenty seconds.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
};

TEST_F(ImportThreads, TheWindowPaintsAndResizesWhileFilesConvert)
{
    chosen = {source("One.wav", 0.2, 48000, 440), source("Two.wav", 0.2, 48000, 660)};
    auto w = openWindow();
    EventCounter counter;
    w->installEventFilter(&counter);

    w->handlers.import->ImportSample(true, false);
    ASSERT_TRUE(waitUntilBegun(1));
    // The command has returned and the first file is still converting.
    ASSERT_TRUE(importing(*w));
    ASSERT_TRUE(w->myImportProgressWindow && w->myImportProgressWindow->isVisible());
    const QSize before = w->size();
    w->resize(before + QSize(40, 30));
    w->update();
    // No pass has been given yet, so these events arrive while the conversion is still held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0 && counter.resizes > 0; }, 5000));
    EXPECT_EQ(w->size(), before + QSize(40, 30));
    EXPECT_TRUE(importing(*w));

    let(2);
    settle();
    w->removeEventFilter(&counter);
    EXPECT_EQ(sampleNames(*w), (std::vector<std::string>{"One.wav", "Two.wav"}));
    EXPECT_TRUE(sheetGone(*w));
}

TEST_F(ImportThreads, CancelInTheMiddleKeepsExactlyTheFinishedFiles)
{
    // A single thread fixes the order: C cannot begin while B is held. With more threads it could.
    install(1);
    chosen = {source("A.wav", 0.2, 48000, 440), source("B.wav", 0.2, 48000, 440, 880), source("C.wav", 0.2, 48000, 440),
              source("D.wav", 0.2, 48000, 440)};
    auto w = openWindow();
    w->handlers.import->ImportSample(true, false);
    let(1);
    ASSERT_TRUE(waitUntilBegun(2)); // A is done, B (a stereo pair) is converting
    ASSERT_TRUE(w->myImportProgressWindow);
    // B is waiting at the gate, so the cancel surely falls in the middle of its conversion.
    QTest::keyClick(w->myImportProgressWindow.data(), Qt::Key_Escape);
    // B has begun and must finish; without this pass it would stay at the gate until the deadline.
    let(1);
    settle();

    // A and both halves of B are in the library and the document; C and D were never begun.
    EXPECT_EQ(begunNames(), (std::vector<std::string>{"A.wav", "B.wav"}));
    EXPECT_EQ(sampleNames(*w), (std::vector<std::string>{"A.wav", "BL.wav", "BR.wav"}));
    // The hidden .rsrc files sort first, as a full stop comes before the letters. One for each
    // sound file shows that B's halves are both complete.
    EXPECT_EQ(everythingInLibrary(),
              (std::vector<std::string>{".A.wav.rsrc", ".BL.wav.rsrc", ".BR.wav.rsrc", "A.wav", "BL.wav", "BR.wav"}));
    for (const char* made : {"A.wav", "BL.wav", "BR.wav"})
        EXPECT_EQ(testsupport::probeAudio(libraryFolder / made).rate, 44100) << made;
    EXPECT_TRUE(sheetGone(*w));
    EXPECT_FALSE(importing(*w));
    // A cancel is no failure.
    EXPECT_TRUE(alertMessages().empty());
}

TEST_F(ImportThreads, AParallelImportGivesWhatASerialOneGives)
{
    // Enough passes for the twelve sources of the two runs, so the gate holds nothing up.
    let(1000);
    std::vector<fs::path> files;
    // Kinds alternate and lengths grow from 0.05 to 0.30 s, so files can finish out of order. Only
    // file 3 has a second tone, which makes it stereo: six sources give seven samples.
    for (int i = 0; i < 6; ++i)
        files.push_back(source("S" + std::to_string(i) + (i % 2 ? ".aif" : ".wav"), 0.05 + 0.05 * i, 48000,
                               300 + 100 * i, i == 3 ? 900 : 0));
    struct Result {
        std::vector<std::string> rows;
        std::vector<std::string> files;
    };
    const auto importWith = [&](size_t threads) {
        install(threads);
        // The second run needs an empty library, or the names made by the first would be taken.
        for (const fs::path& f : platform::ResourceStore::list(libraryFolder))
            platform::ResourceStore::removeFile(f);
        chosen = files;
        auto w = openWindow();
        w->handlers.import->ImportSample(true, false);
        settle();
        Result r;
        for (int row = 0; row < w->document().sampleRowCount(); ++row) {
            const auto record = w->document().recordForRow(row);
            r.rows.push_back(std::string(w->document().sampleRow(row).name()) + " " +
                             std::to_string(record ? record->numSampleFrames : -1) + " " +
                             std::to_string(record ? record->outputPan : -1));
        }
        // Compares contents byte for byte, sidecars included, so a difference in metadata shows as
        // well as one in sound.
        for (const std::string& name : everythingInLibrary())
            r.files.push_back(name + ":" + libtest::readBytes(libraryFolder / name));
        return r;
    };
    const Result serial = importWith(1);
    const Result parallel = importWith(4);
    // Two empty results would also be equal, so the count is checked first.
    ASSERT_EQ(serial.rows.size(), 7u); // S3 is stereo
    EXPECT_EQ(serial.rows, parallel.rows);
    EXPECT_EQ(serial.files, parallel.files);
}

}
