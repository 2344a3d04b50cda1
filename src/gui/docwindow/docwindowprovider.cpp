/*
 * Makes document windows over a new empty document, one read from a file, or one the caller has
 * already read. Each road builds the SFDocWindow with the same environment, runs an optional
 * preparation step and only then calls open(). The file road needs its window before the document,
 * because the reader works through it, so a unique_ptr holds the window until the read has
 * succeeded.
 */
#include "gui/docwindow/docwindowprovider.h"

#include "engine/core/vnglobals.h"
#include "engine/document/documentopener.h"
#include "engine/library/librarymetadata.h"
#include "gui/app/app.h"
#include "gui/docwindow/docfileswindowhost.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/sfdocwindow.h"

namespace {

SFDocWindow::Environment environmentFor(App& app)
{
    SFDocWindow::Environment env;
    env.app = &app;
    return env;
}

} // namespace

DocumentWindow* DocWindowProvider::newDocument(App& app)
{
    auto* window = new SFDocWindow(std::make_unique<Document>(), environmentFor(app));
    if (prepareWindow)
        prepareWindow(*window);
    window->open();
    return window;
}

DocumentWindow* DocWindowProvider::openDocument(App& app, const std::filesystem::path& file, Format format)
{
    // The window is the reader's host (progress, alerts, checks); it opens only with a document.
    auto window = std::make_unique<SFDocWindow>(std::make_unique<Document>(), environmentFor(app));
    if (prepareWindow)
        prepareWindow(*window);
    // An XML file is read as GivenFile even when docOpenedFromFinder is set; only the other
    // formats can give Launch.
    const auto entry = format == Format::Xml ? ChunkedDocumentReader::Entry::GivenFile
                                             : (app.docOpenedFromFinder ? ChunkedDocumentReader::Entry::Launch
                                                                        : ChunkedDocumentReader::Entry::GivenFile);
    LibraryMetadata library;
    DocumentRead read = DocumentOpener::OpenSoundBankDocument(file, entry, *window, library,
                                                              DocWindowState::firstTitle(app.newDocCount));
    // Returning here destroys the window, which was never opened. The reason is logged only when
    // the reader gave one.
    if (!read || !read.document) {
        if (!read.result.message.empty())
            VNLogAction("SFDocWindow: not opened: " + read.result.message);
        return nullptr;
    }
    // Ownership leaves the unique_ptr here. The read document must replace the empty one before
    // open() runs.
    SFDocWindow* opened = window.release();
    opened->adoptDocument(std::move(read.document));
    opened->open();
    // A document saved sorted is sorted again once its window is up.
    if (opened->document().sortColumn() >= 0)
        opened->SortTimer->setMode(1);
    return opened;
}

// Being static, this cannot reach prepareWindow; the caller's `prepare` takes its place.
DocWindowProvider::Opened DocWindowProvider::openWindowOver(App& app, std::unique_ptr<Document> document,
                                                            const std::function<void(SFDocWindow&)>& prepare)
{
    auto* window = new SFDocWindow(std::move(document), environmentFor(app));
    if (prepare)
        prepare(*window);
    window->open();
    return {window, std::make_shared<DocFilesWindowHost>(*window)};
}
