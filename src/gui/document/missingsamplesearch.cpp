#include "gui/document/missingsamplesearch.h"

#include "engine/core/alerts.h"
#include "engine/core/callbackmodule.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/docwindow/docfileshost.h"
#include "gui/platform/qtwindowhandle.h"

#include <QFileDialog>
#include <QMetaObject>

#include <cmath>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> chooseWaveFile(QWidget* parent)
{
    const QString file = QFileDialog::getOpenFileName(parent, QObject::tr("Find Sample"), QString(),
                                                      QObject::tr("WAVE files (*.wav *.WAV)"));
    if (file.isEmpty())
        return std::nullopt;
    return fs::path(file.toStdString());
}

bool sameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ea, eb;
    const auto ca = fs::canonical(a, ea);
    const auto cb = fs::canonical(b, eb);
    return !ea && !eb && ca == cb;
}

}

void MissingSampleSearch::start(std::shared_ptr<DocFilesHost> window, std::function<void()> then)
{
    std::vector<samplereferences::Missing> missing =
        samplereferences::missingFiles(window->filedDocument(), window->libraryFolder());
    if (missing.empty()) {
        if (then)
            then();
        return;
    }
    // Owned by the window from here on; it deletes itself once every sample was dealt with.
    auto* search = new MissingSampleSearch(std::move(window), std::move(missing), std::move(then));
    search->next();
}

MissingSampleSearch::MissingSampleSearch(std::shared_ptr<DocFilesHost> window,
                                         std::vector<samplereferences::Missing> missing, std::function<void()> then)
    : QObject(window->fileWindow()),
      m_window(std::move(window)),
      w(*m_window),
      m_missing(std::move(missing)),
      m_then(std::move(then))
{
}

// A conversion still running is stopped and waited for: it removes its own unfinished file, and
// what it would have posted back reaches no one.
MissingSampleSearch::~MissingSampleSearch()
{
    m_runner.reset();
}

void MissingSampleSearch::next()
{
    while (m_current < m_missing.size()) {
        const samplereferences::Missing& sample = m_missing[m_current];
        if (!sample.file) {
            // A name that can't be a library file's name: nothing to ask about.
            VNLogAction("SFDocWindow Method: HandleMissingSample NilObjectException");
            ++m_current;
            continue;
        }
        VNLogAction("SFDocWindow Method: HandleMissingSample");
        if (!HandleMissingSample(sample))
            return;
        ++m_current;
    }
    finish();
}

bool MissingSampleSearch::HandleMissingSample(const samplereferences::Missing& sample)
{
    platform::AlertRequest question;
    question.icon = platform::AlertIcon::Caution;
    question.message = "This document contains a reference to the sample " + Quote() +
                       sample.file->filename().string() + EndQuote() + ", which is missing from the Library.";
    question.explanation = "Would you like to remove the reference to the file or try to find it on your computer?";
    question.defaultCaption = "Find Sample";
    question.alternateCaption = "Remove Sample";
    question.parent = platformqt::windowHandle(w.fileWindow());
    for (;;) {
        const platform::AlertAnswer answer = platform::alertPresenter()->showAlert(question);
        if (answer == platform::AlertAnswer::Alternate) {
            samplereferences::remove(w.filedDocument(), sample.guid);
            return true;
        }
        if (answer != platform::AlertAnswer::Default)
            return true;
        const auto& choose = DocFilesEnvironment::current().chooseSampleFile;
        const std::optional<fs::path> chosen = choose ? choose(w.fileWindow()) : chooseWaveFile(w.fileWindow());
        if (!chosen)
            continue;
        if (sameFolder(chosen->parent_path(), w.libraryFolder())) {
            relink(sample.guid, chosen->filename().string());
            return true;
        }
        if (ManuallyImportFile(*chosen))
            return false;
        // Nothing could be made of the file: the question again.
    }
}

bool MissingSampleSearch::ManuallyImportFile(const fs::path& file)
{
    VNLogAction("SFDocWindow Method: ManuallyImportFile");
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    const auto& plan = DocFilesEnvironment::current().importIntoLibrary;
    if (!plan)
        return false;
    // Decided here: the new file's name (a taken one is asked about).
    DocFilesEnvironment::LibraryConversion conversion = plan(file);
    if (!conversion.convert)
        return false;

    if (ImportProgressWindow* sheet = w.showImportProgress()) {
        if (!conversion.statusText.empty())
            sheet->setStatusText(QString::fromStdString(conversion.statusText));
        connect(sheet, &ImportProgressWindow::cancelRequested, this, [this] {
            if (m_runner)
                m_runner->requestStop();
        });
    }
    m_runner = std::make_unique<WorkerRunner>();
    auto made = std::make_shared<std::string>();
    WorkerRunner::Job job = [convert = std::move(conversion.convert), made](WorkerContext& context) {
        // The sheet's bar follows the conversion; a Cancel ends it at its next report.
        *made = convert([&context](double fraction) {
            CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressUpdatePercent, 0,
                                                int32_t(std::lround(fraction * CallbackModule::kFractionWhole)), 0);
            context.checkStop();
        });
    };
    // Runs on the worker as its last act, while this object still lives (its destructor waits for
    // the worker); the answer is carried to the GUI thread.
    WorkerRunner::Finish finished = [this, made](const WorkerRunner::Outcome& outcome) {
        const std::string name = outcome.kind == WorkerRunner::Outcome::Kind::Completed ? *made : std::string();
        QMetaObject::invokeMethod(
            this, [this, name] { converted(name); }, Qt::QueuedConnection);
    };
    if (!m_runner->start(std::move(job), std::move(finished))) {
        m_runner.reset();
        w.hideImportProgress();
        return false;
    }
    return true;
}

void MissingSampleSearch::converted(const std::string& name)
{
    if (m_runner) {
        m_runner->wait();
        m_runner.reset();
    }
    w.hideImportProgress();
    if (m_current >= m_missing.size())
        return;
    if (name.empty()) {
        // A conversion that failed or was cancelled brings the question back.
        if (!HandleMissingSample(m_missing[m_current]))
            return;
    } else {
        w.refreshLibraryList();
        relink(m_missing[m_current].guid, name);
    }
    ++m_current;
    next();
}

void MissingSampleSearch::relink(const std::string& guid, const std::string& newName)
{
    Document& doc = w.filedDocument();
    samplereferences::relink(doc, guid, newName);
    // Expanded instruments show the new name in their sample rows.
    for (int i = 0; i < doc.instrumentCount(); ++i)
        if (doc.instrument(i).expanded) {
            doc.setInstrumentExpanded(i, false);
            doc.setInstrumentExpanded(i, true);
        }
}

void MissingSampleSearch::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    std::function<void()> then = std::move(m_then);
    deleteLater();
    if (then)
        then();
}
