// The worker runner: one outcome per job, whatever the job does, and a thread that never
// outlives its runner unless handed over from its own finish.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/buildfailure.h"
#include "engine/core/exceptions.h"
#include "engine/core/workerrunner.h"

namespace {

using Kind = WorkerRunner::Outcome::Kind;

// Collects the outcomes a runner reports and lets the test wait for the first.
struct Outcomes {
    // Guards seen and finishThread, which the receiver writes on the worker. The tests read both
    // without the lock once wait() has returned or the runner is destroyed, when the callback can
    // no longer be running.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<WorkerRunner::Outcome> seen;
    std::thread::id finishThread;

    // The returned callback captures this, so the Outcomes object has to outlive the runner that
    // reports into it.
    WorkerRunner::Finish receiver()
    {
        return [this](const WorkerRunner::Outcome& o) {
            std::lock_guard lock(mutex);
            seen.push_back(o);
            finishThread = std::this_thread::get_id();
            cv.notify_all();
        };
    }
    bool waitForOne()
    {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(20), [&] { return !seen.empty(); });
    }
};

TEST(WorkerRunner, CompletedJobReportsOnceFromTheWorker)
{
    Outcomes outcomes;
    // Filled through the job's report() without a lock, so it may be read no earlier than the
    // return of wait().
    std::vector<std::pair<int32_t, std::string>> progress;
    WorkerRunner runner;
    runner.setProgressListener([&](int32_t v, const std::string& m) { progress.emplace_back(v, m); });
    ASSERT_TRUE(runner.start([](WorkerContext& c) { c.report(50, "half"); }, outcomes.receiver()));
    // The refusal must hold whether the first job is still running or has already ended, since
    // nothing here orders the two. If the refused job ran after all, its receiver would add a
    // second outcome and the size check below would fail.
    EXPECT_FALSE(runner.start([](WorkerContext&) {}, outcomes.receiver())) << "one job per runner";
    runner.wait();
    ASSERT_EQ(outcomes.seen.size(), 1u);
    EXPECT_EQ(outcomes.seen[0].kind, Kind::Completed);
    EXPECT_FALSE(outcomes.seen[0].error);
    EXPECT_NE(outcomes.finishThread, std::this_thread::get_id());
    EXPECT_EQ(progress, (std::vector<std::pair<int32_t, std::string>>{{50, "half"}}));
    EXPECT_EQ(runner.context().progress(), 50);
    EXPECT_EQ(runner.context().message(), "half");
    EXPECT_FALSE(runner.isRunning());
}

TEST(WorkerRunner, StopEndsTheJobAtItsNextReportAsCancelled)
{
    Outcomes outcomes;
    std::promise<void> stopped;
    auto gate = stopped.get_future().share();
    int reportsAfterStop = 0;
    WorkerRunner runner;
    runner.start(
        [&](WorkerContext& c) {
            // The stop may already have been asked by now, in which case this report ends the job
            // instead; the outcome and the counter come out the same.
            c.report(1, "first");
            gate.wait();
            c.report(2, "second"); // throws: a stop was asked
            ++reportsAfterStop;
        },
        outcomes.receiver());
    runner.requestStop();
    // The gate opens after the stop has been asked. In the reverse order the job could pass its
    // second report unstopped, count it and finish as Completed.
    stopped.set_value();
    runner.wait();
    ASSERT_EQ(outcomes.seen.size(), 1u);
    EXPECT_EQ(outcomes.seen[0].kind, Kind::Cancelled);
    EXPECT_EQ(reportsAfterStop, 0);
}

// Whatever the job throws is caught at the thread's top and becomes one Failed outcome carrying
// its text and the exception itself.
TEST(WorkerRunner, AnythingThrownBecomesOneFailedOutcome)
{
    struct Case {
        const char* what;
        std::function<void()> thrower;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"build failure", [] { throw BuildFailure::plan("no samples"); }, "no samples"},
        {"checked access", [] { throw OutOfBoundsException("list(3)"); }, "list(3)"},
        {"standard exception", [] { throw std::length_error("too long"); }, "too long"},
        {"not an exception class", [] { throw 42; }, ""},
    };
    for (const auto& c : cases) {
        Outcomes outcomes;
        {
            WorkerRunner runner;
            runner.start([&](WorkerContext&) { c.thrower(); }, outcomes.receiver());
            runner.wait();
        }
        ASSERT_EQ(outcomes.seen.size(), 1u) << c.what;
        EXPECT_EQ(outcomes.seen[0].kind, Kind::Failed) << c.what;
        EXPECT_EQ(outcomes.seen[0].message, c.message) << c.what;
        EXPECT_TRUE(outcomes.seen[0].error) << c.what;
    }
}

TEST(WorkerRunner, AFailingReceiverDoesNotLeaveTheThread)
{
    WorkerRunner runner;
    // The receiver throws on the worker, and an exception that leaves a thread's top function ends
    // the process through std::terminate. Coming back from wait() therefore shows that the runner
    // caught it.
    runner.start([](WorkerContext&) {}, [](const WorkerRunner::Outcome&) { throw std::runtime_error("receiver"); });
    runner.wait();
    EXPECT_FALSE(runner.isRunning());
}

TEST(WorkerRunner, DestroyingTheRunnerStopsTheJobAndWaitsForIt)
{
    Outcomes outcomes;
    std::atomic<bool> jobEnded{false};
    std::promise<void> started;
    {
        WorkerRunner runner;
        runner.start(
            [&](WorkerContext& c) {
                // Lets the test destroy the runner while the job is known to be running; without
                // it the stop could arrive before the job had begun.
                started.set_value();
                while (true) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    c.report(1, "looping"); // ends the loop once the runner is going
                }
            },
            [&](const WorkerRunner::Outcome& o) {
                jobEnded = true;
                outcomes.receiver()(o);
            });
        started.get_future().wait();
    }
    EXPECT_TRUE(jobEnded) << "the thread ended before the runner was gone";
    ASSERT_EQ(outcomes.seen.size(), 1u);
    EXPECT_EQ(outcomes.seen[0].kind, Kind::Cancelled);
}

// The owner may let go of the runner from inside the finish, on the worker itself: the thread is
// handed over rather than joined by itself.
TEST(WorkerRunner, OwnerReleasedFromTheFinishHandsTheThreadOver)
{
    // The runner is a member, so dropping the last reference to the Owner destroys the runner,
    // here from within its own callback.
    struct Owner {
        WorkerRunner runner;
    };
    auto owner = std::make_shared<Owner>();
    std::promise<void> ownerGone;
    // Keeps the job from ending until the test has dropped its own reference, so that the copy
    // held by the finish is the last one.
    auto gate = ownerGone.get_future().share();
    std::promise<void> released;
    auto done = released.get_future();
    std::weak_ptr<Owner> watch = owner;
    owner->runner.start([gate](WorkerContext&) { gate.wait(); },
                        [keep = std::shared_ptr<Owner>(owner), &released](const WorkerRunner::Outcome&) mutable {
                            keep.reset(); // the last reference, on the worker
                            // Comes after the reset, so a ready future means the owner is already
                            // destroyed and watch can be checked without a race.
                            released.set_value();
                        });
    owner.reset();
    ownerGone.set_value();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(watch.expired());
}

TEST(WorkerRunner, RunHereGivesTheSameOutcomesOnTheCallingThread)
{
    WorkerRunner runner;
    EXPECT_EQ(runner.runHere([](WorkerContext&) {}).kind, Kind::Completed);
    // The stop request stays in force until reset(): the next run is cancelled at its report,
    // while the same job completes after the reset. Unlike start(), runHere() accepts several jobs
    // in turn on one runner.
    runner.requestStop();
    EXPECT_EQ(runner.runHere([](WorkerContext& c) { c.report(1, "x"); }).kind, Kind::Cancelled);
    runner.reset();
    EXPECT_EQ(runner.runHere([](WorkerContext& c) { c.report(1, "x"); }).kind, Kind::Completed);
    EXPECT_EQ(runner.runHere([](WorkerContext&) { throw BuildFailure::output("b.sf2"); }).kind, Kind::Failed);
}

}
