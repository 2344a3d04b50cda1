// What the name chosen in a build's save dialog stands for, the same for both formats: a pipe, a
// folder or a circle of links is refused at once, saying what it is; a link is written through
// and stays a link; a build that fails on a full disk leaves exactly what stood there before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/build/dlstransfer.h"
#include "engine/build/soundfonttransfer.h"
#include "engine/dls/dlscreator.h"
#include "engine/dls/dlssaverequest.h"
#include "engine/dls/dlsthreadmulti.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/soundfontthreadmulti.h"
#include "support/banktestdocument.h"
#include "support/chooserfrontend.h"
#include "support/recordingbuildobserver.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;
using Finished = BankBuildObserver::Outcome;

// A disk that takes no more than a few bytes per file while the object lives: a longer write
// fails as on a full disk (EFBIG, the signal the kernel would send for it ignored).
class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_saved;
        tight.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        ::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_saved{};
    sighandler_t m_signal{};
};

// What lies in `dir`, one line per entry, sorted: "name -> where" for a link, "name/" for a
// folder, "name (pipe)", and for a file "name (bank)", "name (empty)" or "name (<its text>)".
// Temporary files a build left behind show up like any other file.
std::vector<std::string> listing(const fs::path& dir)
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().lexically_relative(dir).generic_string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            lines.push_back(name + " -> " + fs::read_symlink(entry.path()).generic_string());
        } else if (fs::is_directory(status)) {
            lines.push_back(name + "/");
        } else if (fs::is_fifo(status)) {
            lines.push_back(name + " (pipe)");
        } else {
            const std::string text = testsupport::readFile(entry.path());
            lines.push_back(name + (text.empty()                 ? " (empty)"
                                    : text.rfind("RIFF", 0) == 0 ? " (bank)"
                                                                 : " (" + text + ")"));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Opens the pipe for reading when the build start still has not returned after a long while, so
// a start that waits for a reader fails its case instead of hanging the test.
class PipeRescue {
public:
    explicit PipeRescue(fs::path pipe)
        : m_returned(m_promise.get_future()), m_thread([this, pipe = std::move(pipe)] {
              if (m_returned.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
                  m_reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                  m_rescued = true;
              }
          })
    {
    }
    // Call once the start returned: true when it had to be rescued.
    bool rescued()
    {
        m_promise.set_value();
        m_thread.join();
        if (m_reader >= 0)
            ::close(m_reader);
        return m_rescued;
    }

private:
    std::promise<void> m_promise;
    std::future<void> m_returned;
    int m_reader = -1;
    std::atomic<bool> m_rescued{false};
    std::thread m_thread;
};

enum class Format { SoundFont, DLS };

struct BuildResult {
    BankBuildStart::Outcome start = BankBuildStart::Outcome::Refused;
    std::optional<Finished> finished; // when the writer ran
    std::vector<std::string> told;    // the warnings and alerts shown
};

class ChosenBankFile : public ::testing::Test {
protected:
    ChosenBankFile()
    {
        testsupport::addTestSample(doc, {"a", "a.wav"});
        doc.CreateNewPresetFull("Keys", 0, 0, "a", "a", Document::Adding::Bulk);
    }

    // Builds the document in `format` into `chosen`, as the save dialog answers it, and waits for
    // the writer when it starts.
    BuildResult build(Format format, const fs::path& chosen, bool fullDisk)
    {
        auto alerts = std::make_shared<platform::FakeAlertPresenter>();
        platform::Services services;
        services.alertPresenter = alerts;
        platform::ScopedServices scoped(services);
        platform::FakeFileChooser chooser;
        chooser.answers = {chosen};
        testsupport::ChooserFrontEnd frontEnd(chooser);
        auto observer = std::make_shared<testsupport::RecordingBuildObserver>();
        std::optional<FullDisk> disk;
        if (fullDisk)
            disk.emplace();

        BuildResult result;
        const auto finish = [&](const auto& start) {
            result.start = start.outcome;
            if (!start.thread)
                return;
            EXPECT_TRUE(observer->waitFinished());
            start.thread->wait();
            result.finished = observer->outcome;
        };
        if (format == Format::SoundFont) {
            auto creator = std::make_shared<SF2Creator>();
            transferSoundFont(doc, *creator);
            SF2Creator::BuildRequest request;
            request.frontEnd = &frontEnd;
            request.observer = observer;
            finish(creator->CreateASoundFont2FileWithThread(request));
        } else {
            auto creator = std::make_shared<DLSCreator>();
            transferDLS(doc, *creator, 2);
            finish(creator->CreateADLSFileWithThread({&frontEnd, 0, false}, observer));
        }
        for (const auto& event : alerts->events())
            result.told.push_back(event.kind == "warning" ? event.text : event.request.message);
        return result;
    }

    testsupport::ScopedXdgHome home;
    Document doc;
};

TEST_F(ChosenBankFile, WhatTheNameStandsForDecidesTheBuildForBothFormats)
{
    using Start = BankBuildStart::Outcome;
    struct Case {
        const char* what;
        // Makes what stands in `dir` before the build; the name chosen is always "Bank@", "@"
        // being the format's extension here and in every text below.
        std::function<void(const fs::path& dir, const std::string& ext)> arrange;
        bool fullDisk;
        Start start;
        std::optional<Finished> finished;
        std::vector<std::string> told;
        std::vector<std::string> after; // what lies in `dir` afterwards
    };
    const auto link = [](const fs::path& dir, const std::string& from, const std::string& to) {
        fs::create_symlink(to, dir / from);
    };
    const auto linkToOlderBank = [&](const fs::path& dir, const std::string& ext) {
        fs::create_directory(dir / "store");
        testsupport::writeFile(dir / "store" / ("Old" + ext), "an older bank");
        link(dir, "Bank" + ext, "store/Old" + ext);
    };
    const auto linkToNothing = [&](const fs::path& dir, const std::string& ext) {
        fs::create_directory(dir / "store");
        link(dir, "Bank" + ext, "store/New" + ext);
    };
    const Case cases[] = {
        {"a named pipe",
         [](const fs::path& dir, const std::string& ext) {
             ASSERT_EQ(::mkfifo((dir / ("Bank" + ext)).c_str(), 0600), 0);
         },
         false,
         Start::FileInUse,
         std::nullopt,
         {"Error: 'Bank@' is a named pipe, not a file."},
         {"Bank@ (pipe)"}},
        {"a folder",
         [](const fs::path& dir, const std::string& ext) { fs::create_directory(dir / ("Bank" + ext)); },
         false,
         Start::FileInUse,
         std::nullopt,
         {"Error: 'Bank@' is a folder, not a file."},
         {"Bank@/"}},
        {"a link to a folder",
         [&](const fs::path& dir, const std::string& ext) {
             fs::create_directory(dir / "store");
             link(dir, "Bank" + ext, "store");
         },
         false,
         Start::FileInUse,
         std::nullopt,
         {"Error: 'Bank@' leads to a folder, not a file."},
         {"Bank@ -> store", "store/"}},
        {"links in a circle",
         [&](const fs::path& dir, const std::string& ext) {
             link(dir, "Bank" + ext, "Loop" + ext);
             link(dir, "Loop" + ext, "Bank" + ext);
         },
         false,
         Start::FileInUse,
         std::nullopt,
         {"Error: The links of 'Bank@' lead nowhere."},
         {"Bank@ -> Loop@", "Loop@ -> Bank@"}},
        {"a link to a bank",
         linkToOlderBank,
         false,
         Start::Started,
         Finished::Completed,
         {},
         {"Bank@ -> store/Old@", "store/", "store/Old@ (bank)"}},
        {"a link to nothing",
         linkToNothing,
         false,
         Start::Started,
         Finished::Completed,
         {},
         {"Bank@ -> store/New@", "store/", "store/New@ (bank)"}},
        {"a new name on a full disk",
         [](const fs::path&, const std::string&) {},
         true,
         Start::Started,
         Finished::Failed,
         {},
         {}},
        {"a link to nothing on a full disk",
         linkToNothing,
         true,
         Start::Started,
         Finished::Failed,
         {},
         {"Bank@ -> store/New@", "store/"}},
        {"a link to a bank on a full disk",
         linkToOlderBank,
         true,
         Start::Started,
         Finished::Failed,
         {},
         {"Bank@ -> store/Old@", "store/", "store/Old@ (an older bank)"}},
    };
    const auto withExt = [](std::vector<std::string> lines, const std::string& ext) {
        for (std::string& line : lines)
            for (size_t at; (at = line.find('@')) != std::string::npos;)
                line.replace(at, 1, ext);
        return lines;
    };
    for (const Format format : {Format::SoundFont, Format::DLS}) {
        const std::string ext = format == Format::SoundFont ? ".sf2" : ".dls";
        for (const Case& c : cases) {
            SCOPED_TRACE(ext + " build, " + c.what);
            const fs::path dir = testsupport::artifactDir("chosen-bank-file") / (ext.substr(1) + " " + c.what);
            fs::remove_all(dir);
            fs::create_directories(dir);
            c.arrange(dir, ext);
            const fs::path chosen = dir / ("Bank" + ext);

            std::optional<PipeRescue> rescue;
            if (fs::is_fifo(fs::symlink_status(chosen)))
                rescue.emplace(chosen);
            const BuildResult result = build(format, chosen, c.fullDisk);
            if (rescue) {
                EXPECT_FALSE(rescue->rescued()) << "the build start waited for a reader of the pipe";
            }

            EXPECT_EQ(result.start, c.start);
            EXPECT_EQ(result.finished, c.finished);
            EXPECT_EQ(result.told, withExt(c.told, ext));
            EXPECT_EQ(listing(dir), withExt(c.after, ext));
            if (c.finished != Finished::Completed)
                fs::remove_all(dir); // no bank to look at, and no pipe left among the artifacts
        }
    }
}

}
