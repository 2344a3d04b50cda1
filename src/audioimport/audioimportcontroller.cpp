#include "audioimport/audioimportcontroller.h"

#include "app/app.h"
#include "audioimport/importplan.h"
#include "audioimport/singlefileimport.h"
#include "controls/importprogresswindow.h"
#include "core/handlerguard.h"
#include "core/libraryfolder.h"
#include "core/vnglobals.h"
#include "docfiles/openeddocumenthost.h"
#include "document/document.h"
#include "docwindow/doclistbox.h"
#include "docwindow/docwindowcollaborators.h"
#include "docwindow/librarylistmodel.h"
#include "docwindow/listdrag.h"
#include "docwindow/sfdocwindow.h"
#include "platform/alertpresenter.h"
#include "platform/qt/qtwindowhandle.h"
#include "platform/services.h"

#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLibraryDragMarker = "****VNSample,";

std::string method(const char* name)
{
    return std::string("SFDocWindow Method: ") + name;
}

bool isFile(const fs::path& file)
{
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

// The import progress sheet of one import: shown when made, closed when it goes, whatever
// ended the import.
class ProgressSheetScope {
public:
    explicit ProgressSheetScope(SFDocWindow& window) : w(window) { w.ProgressWindowDisplay(); }
    ~ProgressSheetScope() { w.ProgressWindowHide(); }
    ProgressSheetScope(const ProgressSheetScope&) = delete;
    ProgressSheetScope& operator=(const ProgressSheetScope&) = delete;

private:
    SFDocWindow& w;
};

// The local files a drop carries, in its order.
std::vector<fs::path> droppedFiles(const QMimeData* item)
{
    std::vector<fs::path> files;
    if (!item || !item->hasUrls())
        return files;
    for (const QUrl& url : item->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.emplace_back(url.toLocalFile().toStdString());
    return files;
}

bool carriesLibraryRows(const QMimeData* item)
{
    if (!item)
        return false;
    if (item->hasFormat(QString::fromLatin1(listdrag::kLibraryFilesMime)))
        return true;
    return item->hasText() && item->text().contains(QString::fromLatin1(kLibraryDragMarker));
}

}

AudioImportController::AudioImportController(SFDocWindow& window, Environment environment)
    : w(window), m_env(std::move(environment))
{
}

void AudioImportController::install(Environment environment)
{
    DocWindowCollaborators::makers().import = [environment = std::move(environment)](SFDocWindow& window) {
        return std::make_unique<AudioImportController>(window, environment);
    };
}

bool AudioImportController::shift() const
{
    const Qt::KeyboardModifiers mods = m_env.modifiers ? m_env.modifiers() : QGuiApplication::queryKeyboardModifiers();
    return mods.testFlag(Qt::ShiftModifier);
}

void AudioImportController::statusLine(const std::string& text)
{
    if (ImportProgressWindow* sheet = w.myImportProgressWindow.data())
        sheet->setStatusText(QString::fromStdString(text));
}

void AudioImportController::add(const importplan::Addition& a)
{
    if (a.keysFromName)
        w.handlers.library->ButtonAddSample(a.fileName);
    else
        w.handlers.library->ButtonAddSample(a.fileName, a.low, a.base, a.high, a.loop, a.instrument);
}

void AudioImportController::SomethingChanged()
{
    VNLogAction("SFDocWindow Method: SomethingChanged");
    w.document().setDirty(true);
    w.setWindowModified(true);
    if (App* app = App::instance())
        app->updateMenus();
    w.state.SampleParametersNotYetSet = true;
}

template <class Body>
void AudioImportController::batch(Body&& body)
{
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    {
        Depth inside(m_batchDepth);
        body();
    }
    if (m_batchDepth == 0)
        reportFailures();
}

std::string AudioImportController::failureMessage()
{
    return "Some files could not be imported.";
}

void AudioImportController::reportFailures()
{
    if (m_failures.empty())
        return;
    std::string list;
    for (const std::string& f : m_failures)
        list += (list.empty() ? "" : "\n") + f;
    m_failures.clear();
    platform::AlertRequest alert;
    alert.icon = platform::AlertIcon::Caution;
    alert.message = failureMessage();
    alert.explanation = list;
    alert.defaultCaption = "OK";
    alert.parent = platformqt::windowHandle(&w);
    platform::alertPresenter()->showAlert(alert);
}

// ---------------------------------------------------------------------------------------------
// Commands

void AudioImportController::AddButton_Action()
{
    ImportSample(true, shift());
}

void AudioImportController::AddButton2_Action()
{
    ImportSample(true, true);
}

void AudioImportController::ImportSample(bool addToDocument, bool automate)
{
    VNLogAction("SFDocWindow Method: ImportSample");
    HandlerGuard::run(method("ImportSample"), [&] {
        VNNavClass nav(&w, m_env.chooseFiles);
        nav.GetFiles();
        if (nav.selectionCount < 1)
            return;
        if (automate)
            ImportSamplesWithAutomation(nav);
        else
            ImportSamplesWithoutAutomation(nav, addToDocument, addToDocument);
    });
}

void AudioImportController::ButtonInput()
{
    VNLogAction("LibraryWindow Method: ButtonInput");
    HandlerGuard::run("LibraryWindow Method: ButtonInput", [&] {
        VNNavClass nav(&w, m_env.chooseFiles);
        nav.GetFiles();
        if (nav.selectionCount < 1)
            return;
        // Shift as the dialog closes chooses the road.
        if (shift())
            ImportSamplesWithAutomation(nav);
        else
            ImportSamplesWithoutAutomation(nav, false, false);
    });
}

void AudioImportController::ImportSamplesWithoutAutomation(const VNNavClass& nav, bool addToDocument, bool auditLibrary)
{
    HandlerGuard::run(method("ImportSamplesWithoutAutomation"), [&] {
        batch([&] {
            ProgressSheetScope sheet(w);
            for (int32_t i = 1; i <= nav.selectionCount; ++i) {
                const std::optional<fs::path> file = nav.GetFileByIndex(i);
                if (file && isFile(*file))
                    ImportSingleSample(*file, addToDocument, auditLibrary, nullptr, false);
            }
        });
    });
}

void AudioImportController::ImportSamplesWithAutomation(const VNNavClass& nav)
{
    HandlerGuard::run(method("ImportSamplesWithAutomation"), [&] {
        w.state.droppedSamples.clear();
        w.state.droppedSamplesPaths.clear();
        for (int32_t i = 1; i <= nav.selectionCount; ++i) {
            const std::optional<fs::path> file = nav.GetFileByIndex(i);
            if (file && isFile(*file)) {
                w.state.droppedSamples.push_back(*file);
                w.state.droppedSamplesPaths.push_back(fs::absolute(*file).string());
            }
        }
        std::sort(w.state.droppedSamplesPaths.begin(), w.state.droppedSamplesPaths.end());
        w.handlers.importSheets->ShowSampleAutomationSheet(false);
    });
}

// ---------------------------------------------------------------------------------------------
// Drops

void AudioImportController::SamplesLBox_DropObject(const QMimeData* item, int)
{
    VNLogAction("SFDocWindow Control: SamplesLBox: DropObject");
    const bool automate = shift();
    // Files first: a drop of files from a file manager carries their names as text too.
    const std::vector<fs::path> files = droppedFiles(item);
    if (!files.empty()) {
        if (automate) {
            w.state.droppedSamples.clear();
            w.state.droppedSamplesPaths.clear();
            for (const fs::path& file : files) {
                w.state.droppedSamples.push_back(file);
                w.state.droppedSamplesPaths.push_back(fs::absolute(file).string());
            }
            std::sort(w.state.droppedSamplesPaths.begin(), w.state.droppedSamplesPaths.end());
            w.handlers.importSheets->ShowSampleAutomationSheet(false);
        } else {
            batch([&] {
                for (const fs::path& file : files)
                    AddSampleToInstrumentFromFinderDrop(file);
            });
        }
    } else if (item && item->hasText()) {
        const bool libraryRows = carriesLibraryRows(item);
        // The rows selected in this window's library list, top to bottom, whatever the text names.
        QList<int> rows = w.LibraryListbox->selectedRows();
        std::sort(rows.begin(), rows.end());
        if (automate) {
            w.state.droppedSamples.clear();
            w.state.droppedSamplesPaths.clear();
            if (libraryRows) {
                const LibraryFolder library(w.libraryFolder());
                for (int row : rows) {
                    const std::optional<fs::path> file = library.child(w.libraryModel->fileName(row).toStdString());
                    if (file && isFile(*file)) {
                        w.state.droppedSamples.push_back(*file);
                        w.state.droppedSamplesPaths.push_back(fs::absolute(*file).string());
                    }
                }
                SomethingChanged();
            }
            std::sort(w.state.droppedSamplesPaths.begin(), w.state.droppedSamplesPaths.end());
            w.handlers.importSheets->ShowSampleAutomationSheet(true);
        } else if (libraryRows) {
            for (int row : rows)
                w.handlers.library->ButtonAddSample(w.libraryModel->fileName(row).toStdString());
            SomethingChanged();
        }
        w.SamplesLBox->unsetCursor();
    }
    if (App* app = App::instance())
        app->updateMenus();
    w.document().sortSampleRows();
}

void AudioImportController::AddSampleToInstrumentFromFinderDrop(const fs::path& file)
{
    HandlerGuard::run(method("AddSampleToInstrumentFromFinderDrop"), [&] {
        batch([&] {
            ProgressSheetScope sheet(w);
            ImportSingleSample(file, true, true, nullptr, false);
        });
    });
}

void AudioImportController::ImportFilesIntoLibrary(const std::vector<fs::path>& files)
{
    HandlerGuard::run(method("ImportFilesIntoLibrary"), [&] {
        batch([&] {
            ProgressSheetScope sheet(w);
            for (const fs::path& file : files)
                ImportSingleSample(file, false, false, nullptr, false);
        });
    });
}

void AudioImportController::ShowSampleAutomationSheetForLibrary()
{
    w.handlers.importSheets->ShowSampleAutomationSheet(true);
}

// ---------------------------------------------------------------------------------------------
// One file

void AudioImportController::ImportSingleSample(const fs::path& file, bool addToDocument, bool auditLibrary,
                                               const SampleAutomationBundlePtr& bundle, bool quiet)
{
    VNLogAction("SFDocWindow Method: ImportSingleSample");
    HandlerGuard::run(method("ImportSingleSample"), [&] {
        batch([&] {
            LibraryHandlers& library = *w.handlers.library;
            SingleFileImport::Hooks hooks;
            hooks.status = [this](const std::string& text) { statusLine(text); };
            hooks.completed = [&](const fs::path& made) {
                statusLine("Preparing waveform for " + made.filename().string());
                w.CreateWaveform(made);
                if (const auto a = importplan::bundleAddition(made.filename().string(), bundle.get()))
                    add(*a);
            };
            hooks.importCDTrack = [this](const fs::path& track) { w.handlers.importSheets->ImportCDFile(track); };
            hooks.isCDTrack = [this](const fs::path& f) { return w.handlers.importSheets->isCDTrack(f); };

            const SingleFileImport::Outcome out = SingleFileImport::run(file, w.libraryFolder(), hooks, quiet);
            using importplan::SourceKind;
            if (out.kind == SourceKind::Aiff || out.kind == SourceKind::Wav) {
                if (auditLibrary)
                    library.AuditLibrary();
                for (const fs::path& made : out.made)
                    w.state.samplesToSelect.push_back(made);
                if (addToDocument && !out.made.empty()) {
                    for (const fs::path& made : out.made)
                        add(importplan::documentAddition(out.kind, made.filename().string()));
                    SomethingChanged();
                }
            } else if (out.kind == SourceKind::Other && addToDocument) {
                for (const fs::path& made : out.made)
                    add(importplan::documentAddition(out.kind, made.filename().string()));
            }
            if (out.refreshLibrary) {
                library.PopulateSampleList(1);
                w.LibraryListbox->viewport()->update();
            }
            if (!out.failure.empty())
                m_failures.push_back(out.failure);
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Missing library files

void AudioImportController::CheckForExistingSampleFiles(Document& document)
{
    OpenedDocumentHost(w).checkForExistingSampleFiles(document);
}

std::string AudioImportController::importIntoLibrary(const fs::path& file)
{
    const std::optional<LibraryFolder> library = LibraryFolder::library();
    if (!library)
        return {};
    return SingleFileImport::convertFoundFile(file, library->path(), {});
}
