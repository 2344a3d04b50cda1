#include "engine/dls/dlsthreadmulti.h"

#include "engine/core/buildfailure.h"
#include "engine/core/exceptions.h"
#include "engine/core/riffwriter.h"
#include "engine/core/vnglobals.h"
#include "engine/dls/dlscreator.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kCouldNotCreate = "The DLS file could not be created.";

// Removes `file` when it is an empty regular file; never a link, nor anything else.
void removeEmptyFile(const std::filesystem::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        ::unlink(file.c_str());
}

}

DLSThreadMulti::DLSThreadMulti(std::shared_ptr<DLSCreator> creator, std::shared_ptr<BankBuildObserver> observer)
    : dls(std::move(creator)), m_observer(std::move(observer))
{
    if (auto listener = m_observer)
        m_runner.setProgressListener(
            [listener](int32_t value, const std::string& message) { listener->buildProgress(value, message); });
}

DLSThreadMulti::~DLSThreadMulti()
{
    m_runner.requestStop();
    m_runner.wait();
}

void DLSThreadMulti::Init(bool playPreview)
{
    VNLogAction("DLSThreadMulti Method: Init");
    m_runner.reset();
    PlayPreview = playPreview;
}

void DLSThreadMulti::Run()
{
    if (m_runner.isRunning())
        return;
    killme = true; // running from now on, before the worker gets its first time slice
    auto self = shared_from_this();
    m_runner.start([self](WorkerContext& context) { self->writeBank(context); },
                   [self](const WorkerRunner::Outcome& result) { self->finishRun(result); });
}

void DLSThreadMulti::Event_Run()
{
    killme = true;
    finishRun(m_runner.runHere([this](WorkerContext& context) { writeBank(context); }));
}

void DLSThreadMulti::wait()
{
    m_runner.wait();
}

void DLSThreadMulti::Cancel()
{
    m_runner.requestStop();
}

void DLSThreadMulti::UpdateProgress(int32_t value, const std::string& message)
{
    m_runner.context().report(value, message);
}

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

void DLSThreadMulti::writeBank(WorkerContext& context)
{
    VNLogAction("DLSThreadMulti Event: Run");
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
    dls->checkCanceled();
    dls->FileEnd();
    // The bank is in place: the last report no longer looks at the cancel request.
    context.finalReport(100, "Complete!");
    dls->logCorrections();
}

void DLSThreadMulti::finishRun(const WorkerRunner::Outcome& result)
{
    using Kind = WorkerRunner::Outcome::Kind;
    Outcome outcome = Outcome::Completed;
    std::string message = dls ? dls->completionMessage() : std::string();
    if (result.kind == Kind::Cancelled) {
        outcome = Outcome::Canceled;
        message = result.message;
    } else if (result.kind == Kind::Failed) {
        outcome = Outcome::Failed;
        try {
            if (result.error)
                std::rethrow_exception(result.error);
            message = std::string(kCouldNotCreate) + " " + result.message;
        } catch (const BuildFailure& failure) {
            message = std::string(kCouldNotCreate) + " " + failure.what();
        } catch (const RuntimeException& e) {
            VNLogAction(std::string("DLSThreadMulti Event: Run ") + e.name());
            message = std::string(kCouldNotCreate) + " An internal error stopped the build (" + e.name() + ").";
        } catch (const std::exception& e) {
            message = std::string(kCouldNotCreate) + " " + e.what();
        } catch (...) {
            message = std::string(kCouldNotCreate) + " An internal error stopped the build.";
        }
    }
    if (dls) {
        dls->sf2binout.reset(); // closes a stream a failure left open and removes its file
        dls->dlsmulti = nullptr;
    }
    // The build start created an empty file as the claim on the name; it goes with a build that
    // never filled it, while a bank that stood there before, and a link to it, are left as they
    // were.
    if (outcome != Outcome::Completed && dls && !dls->createdTarget.empty())
        removeEmptyFile(dls->createdTarget);
    killme = false;
    ShutDown(outcome, message);
}

void DLSThreadMulti::ShutDown(Outcome outcome, const std::string& message)
{
    VNLogAction("DLSThreadMulti Method: ShutDown");
    if (m_observer)
        m_observer->buildFinished(outcome, message, dls ? dls->sf2file : std::filesystem::path());
}
