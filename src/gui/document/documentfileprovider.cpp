#include "gui/document/documentfileprovider.h"

#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/document/documentopener.h"
#include "engine/library/librarymetadata.h"
#include "gui/app/app.h"
#include "gui/document/deferringhost.h"
#include "gui/document/filejob.h"
#include "gui/document/openeddocumenthost.h"
#include "gui/document/progresshost.h"
#include "gui/docwindow/docfileshost.h"
#include "gui/docwindow/docwindowprovider.h"
#include "gui/docwindow/docwindowstate.h"

#include <QWidget>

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

    const DocWindowProvider::Opened window =
        DocWindowProvider::openWindowOver(app, std::move(read.document), prepareWindow);
    // What the reader asked of the window side, now that the window is up: its notes, the
    // checks that follow an open, and the recent documents.
    // The questions about missing samples may outlast this call (a found file is converted on a
    // worker); the host lives as long as they need it.
    auto opened = std::make_shared<OpenedDocumentHost>(window.files);
    deferred.replay(*opened, [opened] {});
    window.files->documentOpened();
    return window.window;
}
