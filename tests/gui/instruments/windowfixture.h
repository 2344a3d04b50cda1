/*
 * Sets up a real document window for the instrument tests and gives short ways to select rows,
 * reach the controller and read what was alerted. The constructor installs the controller's maker
 * and finds the library folder, and a test then calls open with a document before it uses any
 * accessor, since these go through the window. Alerts land in the fake presenter, which the
 * message and beep readers search afterwards.
 */
#pragma once
// A document window with the instruments' controller, in a private home whose sample library
// holds one sine WAV file per sample, with a fake alert presenter answering from a script.
#include "engine/core/folders.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/instruments/instrumentscontroller.h"
#include "instrumentsfixture.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace instrumentstest {

namespace fs = std::filesystem;

class WindowTest : public ::testing::Test {
protected:
    WindowTest() : services(platform::Services{.alertPresenter = alerts})
    {
        // Installed before a window is made, because the window gets its instruments controller
        // from the registered makers.
        InstrumentsController::install();
        library = *fiLibraryFolder();
    }
    ~WindowTest() override
    {
        // The window goes first, while the alert services and folders it may use still exist. Then
        // the maker is cleared, so it does not carry over into later tests of the same process.
        window.reset();
        DocWindowCollaborators::makers().instruments = nullptr;
    }

    // Opens a window over `doc`; each of its samples gets a library file of `bytes` bytes.
    SFDocWindow& open(std::unique_ptr<Document> doc, uint32_t bytes = 8820)
    {
        // The files are written before the document is moved into the window, as the local pointer
        // is empty after that.
        for (int r = 0; r < doc->sampleRowCount(); ++r)
            testsupport::writeSineWav(library / std::string(doc->sampleRow(r).name()), {.dataBytes = bytes});
        SFDocWindow::Environment env;
        env.libraryFolder = library;
        env.resourcesFolder = resources.path();
        env.screenWidth = 1280;
        window = std::make_unique<SFDocWindow>(std::move(doc), std::move(env));
        window->open();
        // The controller exists only once the window does. The lambda reads the flag at each call,
        // so a test may change it after opening.
        controller().removalWarning = [this] { return warn; };
        return *window;
    }
    SFDocWindow& w() { return *window; }
    Document& doc() { return window->document(); }
    // The cast throws if the window holds another kind of handler, so a wrong set-up stops the
    // test here.
    InstrumentsController& controller() { return dynamic_cast<InstrumentsController&>(*window->handlers.instruments); }

    // Without a child this is the instrument's own row; with one it is that row beneath the
    // instrument, counted from 0.
    QModelIndex instrumentIndex(int row, int child = -1)
    {
        QAbstractItemModel* m = w().InstrumentsLBox->model();
        const QModelIndex top = m->index(row, 0);
        return child < 0 ? top : m->index(child, 0, top);
    }
    void selectInstruments(const std::vector<QModelIndex>& rows)
    {
        // The old selection is cleared first, so the given rows are the whole selection and an
        // empty list selects nothing.
        QItemSelectionModel* s = w().InstrumentsLBox->selectionModel();
        s->clearSelection();
        for (const QModelIndex& i : rows)
            s->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void selectSamples(const std::vector<int>& rows)
    {
        QItemSelectionModel* s = w().SamplesLBox->selectionModel();
        s->clearSelection();
        for (int r : rows)
            s->select(w().SamplesLBox->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::vector<std::string> alertMessages() const
    {
        std::vector<std::string> out;
        for (const auto& a : alerts->alerts())
            out.push_back(a.message);
        return out;
    }
    int beeps() const
    {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of beeps; other kinds of event
        // add nothing.
        for (const auto& e : alerts->events())
            n += e.kind == "beep";
        return n;
    }

    // The order of these members matters. The private home is in place before the library folder
    // is asked for, and the presenter exists before the services that take it.
    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    testsupport::TempDir resources;
    fs::path library;
    bool warn = true;
    std::unique_ptr<SFDocWindow> window;
};

// Samples go in before instruments, because the instruments name sample rows.
inline std::unique_ptr<Document> documentWith(int samples, const std::vector<Inst>& instruments)
{
    auto doc = std::make_unique<Document>();
    doc->setTitle("Doc");
    addSamples(*doc, samples);
    addInstruments(*doc, instruments);
    return doc;
}

}
