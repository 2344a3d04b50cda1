// The library panel of a document window, offscreen: listing by codes with the audit's files
// joining, adding library files to the document, removal with its checks, the context menu,
// keys, the drag text and export.
#include "engine/library/libraryfixture.h"
#include "engine/library/wavloopextractor.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/controls/drawerbutton.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowfixture.h"
#include "gui/docwindow/librarylistmodel.h"
#include "gui/library/libraryauditservice.h"
#include "gui/library/librarycontroller.h"
#include "support/mousegestures.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

namespace fs = std::filesystem;
using namespace testsupport;
using platform::AlertAnswer;

namespace {

// Each test gets a fresh alert recorder, audit service and library controller maker, and makes its
// windows only after them. The controller's outside contacts (modifier keys, the export question,
// the list of open documents) are lambdas that read this object's members when called, so a test
// can change `modifiers`, `cancelAt` or `others` in mid-test and the next call sees it.
class LibraryPanel : public docwindowtest::DocWindowFixture {
protected:
    // `services` copies the `alerts` pointer here. Members are built in the order of declaration,
    // not of this list, so `alerts` has to stay declared above `services`.
    LibraryPanel() : services(platform::Services{.alertPresenter = alerts})
    {
        LibraryController::Environment env;
        env.audit = &audit;
        env.modifiers = [this] { return modifiers; };
        // Answers in place of the export dialog and notes each name offered. The name is pushed
        // before the check, so `cancelAt` counts from 1: with 2, the first question is answered
        // and the second cancelled. 0 never cancels, as the size is at least 1 by then.
        env.askExport = [this](const std::string& name) -> std::optional<LibraryExportDialog::Choice> {
            offered.push_back(name);
            if (int(offered.size()) == cancelAt)
                return std::nullopt;
            // The extension is appended, not exchanged: "a.wav" is exported to "a.wav.flac".
            return LibraryExportDialog::Choice{audioexport::Format::Flac, exports / (name + ".flac")};
        };
        env.openDocuments = [this] {
            std::vector<const Document*> documents;
            for (SFDocWindow* window : others)
                documents.push_back(&window->document());
            return documents;
        };
        // Has to come before the first `makeWindow`, since a window gets its library handler from
        // the maker when it is built.
        LibraryController::install(env);
    }
    // The installed environment holds lambdas that capture this fixture and a pointer to its
    // `audit`. The makers outlive the test, so the entry is cleared before those members go.
    ~LibraryPanel() override { DocWindowCollaborators::makers().library = nullptr; }

    // A library file carrying the library codes and its metadata, `frames` frames at 22050 Hz.
    fs::path libraryFile(const std::string& name, uint32_t frames = 100)
    {
        const fs::path file = library / name;
        // One channel of 16 bits takes two bytes a frame, so the default 100 frames are 200 zero
        // bytes.
        libtest::writeBytes(file, wavFile(1, 22050, 16, std::string(frames * 2, '\0')));
        WAVLoopExtractor x;
        // An EXPECT, because ASSERT returns without a value and can't be used in a function that
        // returns one. `&&` keeps the resources from being written when the scan fails.
        EXPECT_TRUE(x.ScanForLoops(file) && x.WriteResources(file, 0));
        return file;
    }
    // Opening starts the audit, so the helper waits for the auditor and then runs the events
    // queued meanwhile. Without both steps a test could read the rows before the audited files
    // have joined them. Library files a test wants listed are therefore written before this call.
    std::unique_ptr<SFDocWindow> openWindow(std::unique_ptr<Document> doc = nullptr)
    {
        auto w = makeWindow(std::move(doc));
        w->open();
        audit.auditor().wait();
        QCoreApplication::processEvents();
        return w;
    }
    // The cast is to a reference, so a window with another library handler throws std::bad_cast
    // instead of giving a null.
    LibraryController& controller(SFDocWindow& w) { return dynamic_cast<LibraryController&>(*w.handlers.library); }
    // Replaces the selection through the selection model, without mouse or key events. The old
    // selection is cleared first because `Select` only adds; an empty list therefore leaves
    // nothing selected.
    void select(SFDocWindow& w, std::initializer_list<int> rows)
    {
        w.LibraryListbox->clearSelection();
        for (int row : rows)
            w.LibraryListbox->selectionModel()->select(w.libraryModel->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Names in the document's row order, with a file that was added twice listed twice, so a test
    // can check order and duplicates in one comparison.
    std::vector<std::string> sampleNames(SFDocWindow& w)
    {
        std::vector<std::string> names;
        for (int row = 0; row < w.document().sampleRowCount(); ++row)
            names.emplace_back(w.document().sampleRow(row).name());
        return names;
    }

    libtest::LibraryKinds kinds;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    LibraryAuditService audit;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    TempDir exportFolder;
    // Initialised from `exportFolder`, which must stay declared above it.
    fs::path exports = exportFolder.path();
    std::vector<std::string> offered;
    int cancelAt = 0;
    // The windows whose documents count as open. Empty unless a test fills it, and the pointers
    // are not owned, so the windows must live as long as they are used.
    std::vector<SFDocWindow*> others;
};

TEST_F(LibraryPanel, ListsLibraryFilesAndTheAuditedOnesJoin)
{
    libraryFile("a.wav");
    // At 8 bits in one channel a frame is one byte, so these 50 bytes are 50 frames. The file is
    // written without the metadata step of `libraryFile`.
    libtest::writeBytes(library / "b-bare.wav", wavFile(1, 8000, 8, std::string(50, '\0')));
    libtest::writeBytes(library / "c-notes.txt", "not audio");
    auto w = openWindow();
    // The bare WAV file got its metadata from the audit and, with it, the library codes.
    EXPECT_EQ(controller(*w).rowNames(), (QStringList{"a.wav", "b-bare.wav"}));
    EXPECT_EQ(libtest::blupTexts(library / "b-bare.wav")[132], "50");
    EXPECT_EQ(w->LibraryListbox->selectedRows().size(), 0);
}

TEST_F(LibraryPanel, AddingFilesAsSamples)
{
    libraryFile("[36-48-60]bass.wav", 300);
    libraryFile("b.wav");
    libraryFile("c.wav");
    auto w = openWindow();
    // An ASSERT, since the row numbers selected below would mean nothing with another count.
    ASSERT_EQ(w->libraryModel->rowCount(), 3);

    // A double-click without a selection adds nothing.
    controller(*w).LibraryListbox_DoubleClick();
    EXPECT_EQ(w->document().sampleRowCount(), 0);
    EXPECT_FALSE(w->document().dirty());

    // Row 0 is the bracketed name, which sorts before the letters. Its prefix supplies the keys
    // checked below: [36-48-60] gives low 36, base 48 and high 60.
    select(*w, {0});
    controller(*w).LibraryListbox_DoubleClick();
    ASSERT_EQ(w->document().sampleRowCount(), 1);
    const auto record = w->document().recordForRow(0);
    EXPECT_EQ(record->keyboardLow, 36);
    EXPECT_EQ(record->keyboardBase, 48);
    EXPECT_EQ(record->keyboardHigh, 60);
    EXPECT_EQ(record->numSampleFrames, 300);
    EXPECT_EQ(record->sampleRate, 22050);
    EXPECT_TRUE(w->document().dirty());

    // Several rows: the bottom one first.
    select(*w, {0, 2});
    controller(*w).ButtonAddSampleToSampleList();
    // New samples go to the end: the first entry is from the double-click, then row 2 (c.wav) and
    // row 0 (the bass file) follow from this add.
    EXPECT_EQ(sampleNames(*w), (std::vector<std::string>{"[36-48-60]bass.wav", "c.wav", "[36-48-60]bass.wav"}));
    // Adding the same file twice makes two records, each with its own guid, not two references to
    // one.
    EXPECT_NE(w->document().recordForRow(0)->guid, w->document().recordForRow(2)->guid);

    // An editor page in front: nothing is added.
    w->TabPanel1->setCurrentIndex(1);
    controller(*w).ButtonAddSampleToSampleList();
    EXPECT_EQ(w->document().sampleRowCount(), 3);
}

// A double-click as the mouse makes it adds the row's file once, the third click of a quick
// triple adds nothing more, and a second press that landed on the next row selects that row.
TEST_F(LibraryPanel, ARealDoubleClickAddsTheClickedFileOnce)
{
    libraryFile("a.wav");
    libraryFile("b.wav");
    // `firstRow` takes the first press and `secondRow` the second press and the extra click. The
    // second row is also the one expected to be selected at the end.
    const struct {
        const char* gesture;
        int firstRow, secondRow;
        std::vector<std::string> added;
    } cases[] = {
        {"on one row", 1, 1, {"b.wav"}},
        {"across two rows", 0, 1, {}},
    };
    for (const auto& c : cases) {
        // A new window for each case, so the samples added by the first case don't count in the
        // second.
        auto w = openWindow();
        w->show();
        // The row rectangles below are used as mouse targets, so the window has to be on screen
        // and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QRect first = w->LibraryListbox->visualRect(w->libraryModel->index(c.firstRow, 0));
        const QRect second = w->LibraryListbox->visualRect(w->libraryModel->index(c.secondRow, 0));
        // In the case across two rows the presses sit on either side of the common edge: one pixel
        // above the bottom of the first row and one below the top of the second. With touching
        // rows that is 3 pixels apart, close enough to pass for a double-click by distance.
        const QPoint at = c.firstRow == c.secondRow ? first.center() : QPoint(first.center().x(), first.bottom() - 1);
        const QPoint then = c.firstRow == c.secondRow ? at : QPoint(at.x(), second.top() + 1);
        testsupport::doubleClick(w->LibraryListbox->viewport(), at, {}, then);
        // The third click of the triple. It must neither add the file again nor move the selection
        // off the second row.
        testsupport::click(w->LibraryListbox->viewport(), then);
        EXPECT_EQ(sampleNames(*w), c.added) << c.gesture;
        EXPECT_EQ(w->LibraryListbox->selectedRows(), QList<int>{c.secondRow}) << c.gesture;
    }
}

TEST_F(LibraryPanel, AutomatedAddKeepsEachFileWithItsOwnPath)
{
    libraryFile("b.wav");
    libraryFile("a.wav");
    auto w = openWindow();
    // Puts a name with no file between two real ones, and in an order the listing would not give.
    w->libraryModel->setFiles({"b.wav", "gone.wav", "a.wav"});
    select(*w, {0, 1, 2});
    controller(*w).ButtonAddSampleToSampleListAutomated();
    ASSERT_EQ(w->state.droppedSamples.size(), 2u);
    ASSERT_EQ(w->state.droppedSamplesPaths.size(), 2u);
    // The two lists are read by the same index, so gone.wav has to be left out of both. Dropping
    // it from only one would pair a.wav with the wrong path.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(w->state.droppedSamples[i].string(), w->state.droppedSamplesPaths[i]);
    // The automated add goes from the top row down, unlike the plain add, which takes the bottom
    // row first.
    EXPECT_EQ(w->state.droppedSamples[0].filename(), "b.wav");

    // The six-argument form the sheet calls keeps the keys in range.
    controller(*w).ButtonAddSample("a.wav", -5, 60, 300, true, "Piano");
    const auto r = w->document().recordForRow(0);
    EXPECT_EQ(r->keyboardLow, 0);
    EXPECT_EQ(r->keyboardHigh, 127);
    EXPECT_EQ(r->loopEnabled, 3);
}

TEST_F(LibraryPanel, RemovalAsksAndTakesTheDocumentsRowsWithTheFile)
{
    libraryFile("used.wav");
    libraryFile("free1.wav");
    libraryFile("free2.wav");
    auto w = openWindow();
    // Added twice on purpose: one confirmed deletion has to take both rows out of the document.
    controller(*w).ButtonAddSample("used.wav");
    controller(*w).ButtonAddSample("used.wav");
    controller(*w).ButtonAddSample("free1.wav");
    // Adding samples marked the document modified. Cleared here, so the check at the end shows
    // that the removal sets it again.
    w->document().setDirty(false);
    const QStringList rows = controller(*w).rowNames(); // free1, free2, used
    ASSERT_EQ(rows, (QStringList{"free1.wav", "free2.wav", "used.wav"}));

    // Nothing selected: nothing asked.
    controller(*w).ButtonRemove();
    EXPECT_TRUE(alerts->events().empty());

    // "Don't Delete" to the general question keeps free2; the per-file warning for "used.wav"
    // comes whatever was answered before; free1 is used by this document as well.
    select(*w, {0, 1, 2});
    // Answers are used up in the order the alerts come: Default confirms free1.wav, Cancel answers
    // the general question raised for free2.wav, and Default confirms used.wav.
    alerts->script({AlertAnswer::Default, AlertAnswer::Cancel, AlertAnswer::Default});
    controller(*w).ButtonRemove();
    const auto events = alerts->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(
        events[0].request.message,
        "The free1.wav file is in use.  Deleting it from the library also removes its reference from the document. ");
    EXPECT_EQ(events[0].request.explanation, "This action cannot be undone. ");
    EXPECT_EQ(events[1].request.message, "Do you want to delete the selected files?\nThis action cannot be undone.");
    // The first 17 characters, "The used.wav file", are enough to show which file the third alert
    // is about.
    EXPECT_EQ(events[2].request.message.substr(0, 17), "The used.wav file");
    EXPECT_FALSE(fs::exists(library / "free1.wav"));
    // The sidecar with the file's resources has to go along with the file.
    EXPECT_FALSE(fs::exists(platform::ResourceStore::sidecarPath(library / "free1.wav")));
    EXPECT_TRUE(fs::exists(library / "free2.wav"));
    EXPECT_FALSE(fs::exists(library / "used.wav"));
    EXPECT_TRUE(sampleNames(*w).empty());
    EXPECT_TRUE(w->document().dirty());
    EXPECT_EQ(controller(*w).rowNames(), QStringList{"free2.wav"});
}

TEST_F(LibraryPanel, FilesUsedByAnotherDocumentAreNotDeleted)
{
    libraryFile("shared.wav");
    libraryFile("mine.wav");
    auto w = openWindow();
    auto other = openWindow();
    controller(*other).ButtonAddSample("SHARED.wav"); // names compare without letter case
    // Both windows are listed, the asking one included. Only the other document uses shared.wav,
    // and no document uses mine.wav.
    others = {w.get(), other.get()};
    select(*w, {0, 1});
    controller(*w).ButtonRemove();
    const auto events = alerts->events();
    // One alert in all: the check against other documents comes before any question about
    // deleting.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "warning");
    EXPECT_EQ(events[0].text, "Alert\n\nOne or more library items selected for deletion are still in use in other open "
                              "documents.\n\nLibrary deletion canceled.");
    EXPECT_TRUE(fs::exists(library / "shared.wav"));
    // One file in use calls off the whole removal, so the unused one stays too, and so does the
    // selection.
    EXPECT_TRUE(fs::exists(library / "mine.wav"));
    EXPECT_EQ(w->LibraryListbox->selectedRows(), (QList<int>{0, 1}));
}

TEST_F(LibraryPanel, AFailedDeleteKeepsTheRowsAndSaysSo)
{
    auto w = openWindow();
    // A folder in a file's place cannot be deleted as a file.
    fs::create_directories(library / "stuck.wav" / "inside");
    controller(*w).ButtonAddSample("stuck.wav");
    w->libraryModel->setFiles({"stuck.wav"});
    select(*w, {0});
    // One answer for the in-use question. The second event is the warning that follows the failed
    // delete, when the document must still hold its sample.
    alerts->script({AlertAnswer::Default});
    controller(*w).ButtonRemove();
    const auto events = alerts->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, "warning");
    EXPECT_NE(events[1].text.find("could not be deleted"), std::string::npos);
    EXPECT_EQ(sampleNames(*w), std::vector<std::string>{"stuck.wav"});
}

TEST_F(LibraryPanel, ContextMenuFollowsTheSelection)
{
    libraryFile("a.wav");
    libraryFile("b.wav");
    auto w = openWindow();
    // Builds a new menu for each selection and returns its texts, with "-" for a separator, so
    // that order and grouping are compared as well.
    const auto items = [&](std::initializer_list<int> rows) {
        select(*w, rows);
        QMenu menu;
        EXPECT_TRUE(controller(*w).LibraryListbox_ConstructContextualMenu(&menu, 0, 0));
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    EXPECT_EQ(items({}), QStringList{QString::fromUtf8("Import Audio File\u2026")});
    EXPECT_EQ(items({1}), (QStringList{QString::fromUtf8("Import Audio File\u2026"), "Remove Audio File",
                                       "Preview Audio File", "Add Audio File to Samples", "-", "Export Audio Sample"}));
    // With two rows the captions turn plural and the preview item goes, as only a single file can
    // be previewed.
    EXPECT_EQ(items({0, 1}), (QStringList{QString::fromUtf8("Import Audio File\u2026"), "Remove Audio Files",
                                          "Add Audio Files to Samples", "-", "Export Audio Samples"}));

    // The add item with Shift held hands the files to the automated add; the document is marked
    // modified either way.
    modifiers = Qt::ShiftModifier;
    // A separate action with lower-case text, not the one from the menu: the handler recognises
    // the command by its text, without regard to letter case. Rows 0 and 1 are still selected from
    // the last menu.
    QAction add(QStringLiteral("add audio files to samples"));
    EXPECT_TRUE(controller(*w).LibraryListbox_ContextualMenuAction(&add));
    EXPECT_EQ(w->document().sampleRowCount(), 0);
    EXPECT_EQ(w->state.droppedSamples.size(), 2u);
    EXPECT_TRUE(w->document().dirty());
}

TEST_F(LibraryPanel, KeysSelectionAndDrag)
{
    libraryFile("Bass.wav");
    libraryFile("Pad.wav");
    libraryFile("piano.wav");
    auto w = openWindow();
    // Puts "piano.wav" above "Pad.wav", so the first row that matches a typed "p" is row 1. The
    // match ignores case, as a "P" name also qualifies only that way.
    w->libraryModel->setFiles({"Bass.wav", "piano.wav", "Pad.wav"});
    auto& c = controller(*w);
    EXPECT_FALSE(c.LibraryListbox_KeyDown("p"));
    EXPECT_EQ(w->LibraryListbox->currentIndex().row(), 1);
    // A letter that begins no name leaves the current row where it was.
    EXPECT_FALSE(c.LibraryListbox_KeyDown("x"));
    EXPECT_EQ(w->LibraryListbox->currentIndex().row(), 1);

    // Tab passes the focus to the instrument list's flag, Shift+Tab to the sample list's, and the
    // library's own flag is cleared.
    EXPECT_TRUE(c.LibraryListbox_KeyDown("\t"));
    EXPECT_TRUE(w->state.instListBoxHasFocus);
    modifiers = Qt::ShiftModifier;
    EXPECT_TRUE(c.LibraryListbox_KeyDown("\t"));
    EXPECT_TRUE(w->state.smplListBoxHasFocus);
    EXPECT_FALSE(w->state.libraryHasFocus);
    modifiers = Qt::NoModifier;

    // Two selected rows rule out the preview but not the add. The buttons' state is read after
    // each change of selection, with no other call in between.
    select(*w, {0, 2});
    EXPECT_FALSE(w->PreviewBBtn->isEnabled());
    EXPECT_EQ(w->AddButton1->mode(), 0);
    select(*w, {2});
    EXPECT_TRUE(w->PreviewBBtn->isEnabled());
    select(*w, {});
    EXPECT_EQ(w->RemoveButton1->mode(), 2);

    EXPECT_TRUE(c.LibraryListbox_KeyDown("\r")); // Return with nothing selected adds nothing
    EXPECT_EQ(w->document().sampleRowCount(), 0);

    select(*w, {0, 2});
    QMimeData drag;
    // The row passed is 0, yet each selected row gives a line of its own that begins with its row
    // number. Pad.wav ends in its frame count padded to nine digits, 000000100, and its rate,
    // 22050.
    EXPECT_TRUE(c.LibraryListbox_DragRow(&drag, 0));
    const QStringList records = drag.text().split('\n');
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(records[0].startsWith("0****VNSample,Bass.wav,"));
    EXPECT_TRUE(records[1].startsWith("2****VNSample,Pad.wav,"));
    EXPECT_TRUE(records[1].endsWith(",000000100,22050"));
}

TEST_F(LibraryPanel, ExportOffersTheSelectedFilesFromTheTopAndStopsWhenCancelled)
{
    libraryFile("a.wav");
    libraryFile("b.wav");
    libraryFile("c.wav");
    auto w = openWindow();
    select(*w, {0, 1, 2});
    // a.wav is offered and written, b.wav is cancelled, and c.wav is not offered at all: a cancel
    // ends the run and doesn't merely skip one file.
    cancelAt = 2;
    controller(*w).ExportLibrarySamples();
    EXPECT_EQ(offered, (std::vector<std::string>{"a.wav", "b.wav"}));
    // A FLAC stream begins with the four bytes "fLaC", so this shows real output rather than a
    // copy of the WAV file.
    EXPECT_EQ(libtest::readBytes(exports / "a.wav.flac").substr(0, 4), "fLaC");
    EXPECT_FALSE(fs::exists(exports / "b.wav.flac"));

    // A selected file that has gone is skipped without a word.
    offered.clear();
    cancelAt = 0;
    // The list isn't read again, so b.wav stays a selected row without a file. It must be passed
    // over before the export question is asked.
    fs::remove(library / "b.wav");
    controller(*w).ExportLibrarySamples();
    EXPECT_EQ(offered, (std::vector<std::string>{"a.wav", "c.wav"}));
    EXPECT_TRUE(alerts->events().empty());
}

TEST_F(LibraryPanel, AFailedExportIsReportedAndTheNextFileStillOffered)
{
    libraryFile("a.wav");
    libraryFile("b.wav");
    auto w = openWindow();
    select(*w, {0, 1});
    // A folder with the target's name makes the write for a.wav fail, while b.wav has a free path.
    fs::create_directory(exports / "a.wav.flac"); // no file can be written there
    controller(*w).ExportLibrarySamples();
    EXPECT_EQ(offered, (std::vector<std::string>{"a.wav", "b.wav"}));
    ASSERT_EQ(alerts->events().size(), 2u); // the beep, then the alert
    EXPECT_EQ(alerts->events()[1].request.message, "The file a.wav could not be exported.");
    EXPECT_EQ(libtest::readBytes(exports / "b.wav.flac").substr(0, 4), "fLaC");
}

TEST_F(LibraryPanel, ProposedExportFolderIsTheUsersOwn)
{
    const fs::path folder = LibraryExportDialog::proposedFolder();
    // `rfind` with position 0 can only match at the start, so the result 0 means that the folder's
    // path begins with the test's home folder.
    EXPECT_EQ(folder.string().rfind(home.root().string(), 0), 0u) << folder;
    LibraryExportDialog dialog("Kick.wav");
    EXPECT_EQ(fs::path(dialog.targetField->text().toStdString()), folder / "Kick.wav");
    // Changing the format exchanges the extension in the target field, Kick.wav to Kick.flac, and
    // keeps the folder.
    dialog.formatPopup->setCurrentIndex(dialog.formatPopup->findText("FLAC"));
    EXPECT_EQ(fs::path(dialog.targetField->text().toStdString()), folder / "Kick.flac");
}

// Records what the panel hands to the import.
struct RecordingImport : ImportHandlers {
    // One entry for each call, so the number of entries tells a single list of files from one call
    // per file.
    std::vector<std::vector<fs::path>> drops;
    int sheets = 0;
    void ImportFilesIntoLibrary(const std::vector<fs::path>& files) override { drops.push_back(files); }
    void ShowSampleAutomationSheetForLibrary() override { ++sheets; }
};

TEST_F(LibraryPanel, DroppedFilesGoToTheImportAsOneListInDragOrder)
{
    RecordingImport* import = nullptr;
    // The window owns the handler; `import` only looks at it and is valid while `w` lives.
    DocWindowCollaborators::makers().import = [&](std::unique_ptr<ImportHost>) {
        auto made = std::make_unique<RecordingImport>();
        import = made.get();
        return made;
    };
    auto w = openWindow();
    // The maker captures a local by reference and would outlast this test, so it is taken out as
    // soon as the window has its handler.
    DocWindowCollaborators::makers().import = nullptr;
    const fs::path a = libtest::fixture("s16.wav"), b = libtest::fixture("m16.aifc");
    QMimeData drop;
    // The middle path doesn't exist and has to be dropped without upsetting the order of the other
    // two.
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(a.string())), QUrl::fromLocalFile("/nonexistent/x.wav"),
                  QUrl::fromLocalFile(QString::fromStdString(b.string()))});
    controller(*w).LibraryListbox_DropObject(&drop, 0);
    ASSERT_EQ(import->drops.size(), 1u);
    EXPECT_EQ(import->drops[0], (std::vector<fs::path>{a, b}));

    // A drag whose first item is no file imports nothing.
    QMimeData text;
    // The second item is a real file, which shows that the first item alone decides whether the
    // drag is taken.
    text.setUrls({QUrl("https://example.org/a.wav"), QUrl::fromLocalFile(QString::fromStdString(a.string()))});
    controller(*w).LibraryListbox_DropObject(&text, 0);
    EXPECT_EQ(import->drops.size(), 1u);
}

TEST_F(LibraryPanel, PreviewPlaysTheSelectedFileFromItsStart)
{
    // 2000 frames at 22050 Hz last about 91 ms; the default 100 would be over in under 5 ms,
    // perhaps before `isPlaying` is checked.
    libraryFile("a.wav", 2000);
    libraryFile("b.wav", 2000);
    auto w = openWindow();
    QSignalSpy stopped(w->PreviewPlayer, &LibraryPreviewPlayer::Stop);
    select(*w, {1});
    controller(*w).ButtonPreview();
    EXPECT_TRUE(w->PreviewPlayer->isPlaying());
    EXPECT_TRUE(w->state.libraryPreviewing);
    // Again: the sound playing stops and the file starts over.
    controller(*w).ButtonPreview();
    // Counted since before the first preview, so exactly one stop also means that the first
    // preview, with nothing playing, emitted none.
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_TRUE(w->PreviewPlayer->isPlaying());
    EXPECT_TRUE(w->state.libraryPreviewing);

    // A selected file that has gone plays nothing and says nothing.
    w->PreviewPlayer->stop();
    // Cleared by hand, so that finding it false below shows that the failed preview didn't set it.
    w->state.libraryPreviewing = false;
    fs::remove(library / "b.wav");
    controller(*w).ButtonPreview();
    EXPECT_FALSE(w->PreviewPlayer->isPlaying());
    EXPECT_FALSE(w->state.libraryPreviewing);
    EXPECT_TRUE(alerts->events().empty());
}

} // namespace
