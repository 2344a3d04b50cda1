#pragma once
// A document window with the library, audition, sample editor and import sheet collaborators,
// in a private home, and a stand-in single-file import that writes a library file and adds it
// with the bundle's keys the way the real import does, recording every call.
#include "engine/core/folders.h"
#include "engine/core/sampleautomationbundle.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/previewsynth.h"
#include "engine/platform/services.h"
#include "gui/audioimportsheets/importsheetscontroller.h"
#include "gui/audioimportsheets/sampleautomationsheet.h"
#include "gui/audition/auditioncontroller.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/library/librarycontroller.h"
#include "gui/sampleeditor/sampleeditorcontroller.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sheetstest {

namespace fs = std::filesystem;

struct ImportCall {
    fs::path file;
    bool addToDocument = false, auditLibrary = false, quiet = false;
    std::optional<SampleAutomationBundle> bundle;
    // The automated import sheet's status line while the file was imported.
    std::string statusLine;
};

class FakeSingleImport final : public ImportHandlers {
public:
    FakeSingleImport(SFDocWindow& window, std::vector<ImportCall>& calls) : w(window), m_calls(calls) {}
    void ImportSingleSample(const fs::path& file, bool addToDocument, bool auditLibrary,
                            const SampleAutomationBundlePtr& bundle, bool quiet) override
    {
        m_calls.push_back({file,
                           addToDocument,
                           auditLibrary,
                           quiet,
                           bundle ? std::optional<SampleAutomationBundle>(*bundle) : std::nullopt,
                           {}});
        if (SampleAutomationSheet* sheet = SampleAutomationSheet::openSheet())
            m_calls.back().statusLine = sheet->ImportProgressStaticText->text().toStdString();
        std::error_code ec;
        if (!fs::exists(file, ec))
            return;
        const std::string name = file.stem().string() + ".wav";
        testsupport::writeSineWav(w.libraryFolder() / name);
        w.state.samplesToSelect.push_back(w.libraryFolder() / name);
        if (bundle)
            w.handlers.library->ButtonAddSample(name, bundle->keyLow, bundle->keyBase, bundle->keyHigh, bundle->loopVal,
                                                bundle->instrumentName);
    }
    // As the window's import does: returns at once, and each file's samples come later from the
    // event loop, followed by the caller's continuation.
    void ImportSamples(const std::vector<SampleImport>& files, const ImportContinuation& then) override
    {
        QTimer::singleShot(0, &w, [this, files, then] {
            for (size_t k = 0; k < files.size(); ++k) {
                const SampleImport& f = files[k];
                ImportSingleSample(f.file, f.addToDocument, f.auditLibrary, f.bundle, f.quiet);
                if (then.fileDone)
                    then.fileDone(k);
            }
            if (then.finished)
                then.finished();
        });
    }

private:
    SFDocWindow& w;
    std::vector<ImportCall>& m_calls;
};

// A sample's name and keys from its row, and its record's loop mode.
struct Keys {
    std::string name, low, base, high, loop;
    bool operator==(const Keys&) const = default;
};

inline void PrintTo(const Keys& k, std::ostream* os)
{
    *os << k.name << " " << k.low << "/" << k.base << "/" << k.high << " loop " << k.loop;
}

class SheetsTest : public ::testing::Test {
protected:
    SheetsTest() : services(platform::Services{.alertPresenter = alerts})
    {
        library = *fiLibraryFolder();
        LibraryController::install({});
        AuditionController::Environment audition;
        audition.synth = [this]() -> platform::PreviewSynth& { return synth; };
        AuditionController::install(audition);
        // The editor's "Assign Drum Key" opens the drum sheet through its window.
        SampleEditorController::install({});
        ImportSheetsController::install({});
        DocWindowCollaborators::makers().import =
            [this](std::unique_ptr<ImportHost> host) -> std::unique_ptr<ImportHandlers> {
            return std::make_unique<FakeSingleImport>(dynamic_cast<SFDocWindow&>(host->window()), calls);
        };
    }
    ~SheetsTest() override
    {
        window.reset();
        auto& m = DocWindowCollaborators::makers();
        m.library = nullptr;
        m.audition = nullptr;
        m.sampleEditor = nullptr;
        m.importSheets = nullptr;
        m.import = nullptr;
    }

    // A window over `doc`; each of its samples gets a library file.
    SFDocWindow& open(std::unique_ptr<Document> doc)
    {
        for (int r = 0; r < doc->sampleRowCount(); ++r)
            testsupport::writeSineWav(library / std::string(doc->sampleRow(r).name()));
        SFDocWindow::Environment env;
        env.libraryFolder = library;
        env.resourcesFolder = resources.path();
        env.screenWidth = 1280;
        window = std::make_unique<SFDocWindow>(std::move(doc), std::move(env));
        window->open();
        window->document().setDirty(false);
        return *window;
    }
    SFDocWindow& w() { return *window; }
    Document& doc() { return window->document(); }

    static void addSample(Document& d, const std::string& guid, const std::string& name)
    {
        Document::NewSample s;
        s.guid = guid;
        s.sampleName = name;
        d.AddSampleToDoc(s);
    }
    // Files from disk, collected as the openers do: the list in the given order, the paths sorted.
    void collectFromDisk(const std::vector<std::string>& names)
    {
        w().state.droppedSamples.clear();
        w().state.droppedSamplesPaths.clear();
        for (const std::string& n : names) {
            const fs::path f = disk.path() / n;
            testsupport::writeSineWav(f);
            w().state.droppedSamples.push_back(f);
            w().state.droppedSamplesPaths.push_back(f.string());
        }
        std::sort(w().state.droppedSamplesPaths.begin(), w().state.droppedSamplesPaths.end());
    }
    std::vector<int> selectedSampleRows() const
    {
        std::vector<int> rows;
        for (int r : window->SamplesLBox->selectedRows())
            rows.push_back(r);
        return rows;
    }
    Keys keysOf(int row)
    {
        const SampleRow& r = doc().sampleRow(row);
        return {std::string(r.name()), std::string(r.cell(SampleRow::Low)), std::string(r.cell(SampleRow::Base)),
                std::string(r.cell(SampleRow::High)), std::to_string(doc().recordForRow(row)->loopEnabled)};
    }

    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    platform::PreviewSynth synth{platform::PreviewSynth::Options{.audioOutput = false}};
    testsupport::TempDir resources;
    testsupport::TempDir disk;
    fs::path library;
    std::vector<ImportCall> calls;
    std::unique_ptr<SFDocWindow> window;
};

}
