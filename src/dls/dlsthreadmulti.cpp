/*
 * Runs a DLS build on a worker thread and keeps an observer informed. Run starts the thread,
 * Event_Run takes the creator through its chunks in order, and ShutDown hands over the outcome.
 * The creator's wave pool must be planned before Run. Cancelling only sets a flag, which the
 * creator polls and UpdateProgress turns into an exception; the progress message is shared between
 * threads under its own mutex.
 */
#include "dls/dlsthreadmulti.h"

#include "core/exceptions.h"
#include "core/riffwriter.h"
#include "core/vnglobals.h"
#include "core/buildfailure.h"
#include "dls/dlscreator.h"

namespace {

constexpr const char* kCouldNotCreate = "The DLS file could not be created.";

}

DLSThreadMulti::DLSThreadMulti(std::shared_ptr<DLSCreator> creator, std::shared_ptr<BankBuildObserver> observer)
    : dls(std::move(creator)), m_observer(std::move(observer))
{
}

// The worker holds a shared pointer to this object, so the last owner to let go may be the worker
// itself. A thread cannot join itself, hence the detach; any other thread waits for the worker to
// end.
DLSThreadMulti::~DLSThreadMulti()
{
    std::lock_guard lock(m_threadMutex);
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

// Clears the cancel flag and the progress of an earlier build, so it belongs before Run; called
// during a build it would wipe out a pending cancel.
void DLSThreadMulti::Init(bool playPreview)
{
    VNLogAction("DLSThreadMulti Method: Init");
    m_canceled = false;
    m_currentvalue = 0;
    {
        std::lock_guard lock(m_msgMutex);
        m_currentmsg.clear();
    }
    PlayPreview = playPreview;
}

// A finished thread stays joinable until it is joined, so a second build starts only after wait.
// The object must be owned by a shared_ptr, or shared_from_this throws.
void DLSThreadMulti::Run()
{
    std::lock_guard lock(m_threadMutex);
    if (m_thread.joinable())
        return;
    killme = true; // running from now on, before the thread gets its first time slice
    m_thread = std::thread([self = shared_from_this()] { self->Event_Run(); });
}

void DLSThreadMulti::wait()
{
    std::lock_guard lock(m_threadMutex);
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void DLSThreadMulti::Cancel() { m_canceled = true; }

std::string DLSThreadMulti::currentmsg() const
{
    std::lock_guard lock(m_msgMutex);
    return m_currentmsg;
}

// The value has no single unit: the creator passes block counts within a sample and sample numbers
// between samples.
void DLSThreadMulti::UpdateProgress(int32_t value, const std::string& message)
{
    m_currentvalue = value;
    {
        std::lock_guard lock(m_msgMutex);
        m_currentmsg = message;
    }
    // The observer is called after the message lock is released, so it can call currentmsg without
    // blocking itself.
    if (m_observer)
        m_observer->buildProgress(value, message);
    if (m_canceled)
        throw BuildFailure::cancelled();
}

// The fields change only if the format could be read; the probe is returned either way, so the
// caller has to look at its status.
SampleDataCopier::Probe DLSThreadMulti::DoTheWaveShuffle(const std::filesystem::path& file)
{
    VNLogAction("DLSThreadMulti Method: DoTheWaveShuffle");
    SampleDataCopier::Probe probe = SampleDataCopier::probe(file);
    if (probe.formatRead()) {
        wavNumOfChannels = probe.channels;
        thisSampleRate = probe.sampleRate;
        wavBitsPerSample = probe.bitsPerSample;
    }
    return probe;
}

void DLSThreadMulti::Event_Run()
{
    VNLogAction("DLSThreadMulti Event: Run");
    killme = true;
    // Failed is the starting point, so the handlers below change the outcome only for a cancel.
    Outcome outcome = Outcome::Failed;
    std::string message;
    try {
        if (!dls)
            throw NilObjectException("DLSThreadMulti.dls");
        std::error_code ec;
        if (dls->sf2file.empty() || !std::filesystem::exists(dls->sf2file, ec))
            throw BuildFailure(BuildFailure::Kind::Output, "The chosen file no longer exists.");
        // Everything was resolved and probed on the asking thread; this thread only writes.
        if (!dls->planned())
            throw BuildFailure::plan("The bank was not laid out before it was written.");
        dls->dlsmulti = this;
        dls->dlsfileoutput = dls->sf2file;
        dls->ChunkCreateRIFF();
        dls->ChunkCreateLINS();
        dls->ChunkCreatePTBL();
        dls->ChunkCreateWVPL();
        dls->ChunkCreateINFO();
        // The last chance to cancel: FileEnd replaces the target, and after that the build counts
        // as completed.
        dls->checkCanceled();
        dls->FileEnd();
        outcome = Outcome::Completed;
        message = "Complete!";
        m_currentvalue = 100;
        {
            std::lock_guard lock(m_msgMutex);
            m_currentmsg = message;
        }
        if (m_observer)
            m_observer->buildProgress(100, message);
    } catch (const BuildFailure& failure) {
        if (failure.kind() == BuildFailure::Kind::Cancelled) {
            outcome = Outcome::Canceled;
            message = failure.what();
        } else {
            message = std::string(kCouldNotCreate) + " " + failure.what();
        }
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("DLSThreadMulti Event: Run ") + e.name());
        message = std::string(kCouldNotCreate) + " An internal error stopped the build (" + e.name() + ").";
    } catch (const std::exception& e) {
        message = std::string(kCouldNotCreate) + " " + e.what();
    }
    if (dls) {
        dls->sf2binout.reset(); // closes a stream a failure left open and removes its file
        dls->dlsmulti = nullptr;
    }
    // The build start created an empty file as the claim on the name; it goes with a build that
    // never filled it, while a bank that stood there before is left as it was.
    if (outcome != Outcome::Completed && dls && dls->createdTarget) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(dls->sf2file, ec) && std::filesystem::file_size(dls->sf2file, ec) == 0)
            std::filesystem::remove(dls->sf2file, ec);
    }
    // Cleared before the observer hears of the end, so it already finds the build no longer
    // running.
    killme = false;
    ShutDown(outcome, message);
}

// Called on the worker thread at the end of Event_Run, for success, failure and cancel alike.
// Without a creator the observer gets an empty path.
void DLSThreadMulti::ShutDown(Outcome outcome, const std::string& message)
{
    VNLogAction("DLSThreadMulti Method: ShutDown");
    if (m_observer)
        m_observer->buildFinished(outcome, message, dls ? dls->sf2file : std::filesystem::path());
}
