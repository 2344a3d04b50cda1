#include "gui/document/documentfileprovider.h"

#include "engine/core/vnglobals.h"
#include "engine/document/documentopener.h"
#include "engine/document/librarymetadata.h"
#include "gui/app/app.h"
#include "gui/document/deferringhost.h"
#include "gui/document/filejob.h"
#include "gui/document/openeddocumenthost.h"
#include "gui/document/progresshost.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/sfdocwindow.h"

DocumentWindow* DocumentFileProvider::newDocument(App& app)
{
    m_newDocuments.prepareWindow = prepareWindow;
    return m_newDocuments.newDocument(app);
}

DocumentWindow* DocumentFileProvider::openDocument(App& app, const std::filesystem::path& file, Format format)
{
    const auto entry = format == Format::Xml ? ChunkedDocumentReader::Entry::GivenFile
                                             : (app.docOpenedFromFinder ? ChunkedDocumentReader::Entry::Launch
                                                                        : ChunkedDocumentReader::Entry::GivenFile);
    // Everything the reader needs is settled here, on the GUI thread; the reader builds a
    // document nobody sees until it is whole.
    LibraryMetadata library;
    const std::string provisionalName = DocWindowState::firstTitle(app.newDocCount);
    DeferringHost deferred;
    ProgressHost shown;
    DocumentRead read;
    const WorkerRunner::Outcome outcome = filejob::run(
        [&](DocumentHost& host) {
            read = DocumentOpener::OpenSoundBankDocument(file, entry, host, library, provisionalName);
        },
        deferred, shown);
    if (outcome.kind != WorkerRunner::Outcome::Kind::Completed) {
        deferred.replayAlerts(shown);
        VNLogError("App.OpenSoundBankDocument", "Reading " + file.string() + " failed: " + outcome.message, false);
        shown.alert(platform::AlertIcon::Stop,
                    "The file \"" + file.filename().string() + "\" could not be opened. " + outcome.message, true);
        return nullptr;
    }
    if (!read || !read.document) {
        deferred.replayAlerts(shown);
        if (!read.result.message.empty())
            VNLogAction("SFDocWindow: not opened: " + read.result.message);
        return nullptr;
    }

    SFDocWindow::Environment env;
    env.app = &app;
    auto* window = new SFDocWindow(std::move(read.document), std::move(env));
    if (prepareWindow)
        prepareWindow(*window);
    window->open();
    // What the reader asked of the window side, now that the window is up: its notes, the
    // checks that follow an open, and the recent documents.
    // The questions about missing samples may outlast this call (a found file is converted on a
    // worker); the host lives as long as they need it.
    auto opened = std::make_shared<OpenedDocumentHost>(*window);
    deferred.replay(*opened, [opened] {});
    // A document saved sorted is sorted again once its window is up.
    if (window->document().sortColumn() >= 0)
        window->SortTimer->setMode(1);
    window->InstrumentsLBox->setFocus();
    return window;
}
