// Save, Save As, the commit question, the modified mark and the close prompt of a real document
// window, end to end: the files they leave, what the user is asked and the state afterwards.
#include "docfilesfixture.h"

#include "engine/document/document.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "support/strictxml.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

namespace {

using namespace docfilestest;
using Answer = platform::AlertAnswer;

// Every document here lives in a real window. The helpers give the two starting points that Save
// treats differently: newDocument has no file yet, savedDocument has one.
class Saving : public DocFilesFixture {
protected:
    // A new window holding two samples and two instruments, modified.
    SFDocWindow* newDocument()
    {
        app->CreateNewDocument();
        SFDocWindow* w = front();
        Document& doc = w->document();
        // The numbers differ by row and by column, 10, 40, 90 for g0 and 11, 41, 91 for g1, so
        // values that trade places on the way through a file would show.
        for (int i = 0; i < 2; ++i) {
            Document::NewSample s;
            s.guid = "g" + std::to_string(i);
            s.sampleName = i ? "b.wav" : "a.wav";
            s.lowKey = std::to_string(10 + i);
            s.baseKey = std::to_string(40 + i);
            s.highKey = std::to_string(90 + i);
            s.numSampleFrames = 4410; // what addLibraryFile's file holds
            doc.AddSampleToDoc(s);
        }
        // The record is copied, edited and handed back through changeRecord. The values are
        // distinctive, one of them negative pan, so a setting lost in a save can't pass for a kept
        // one.
        SampleSettings r = *doc.recordForGuid("g1");
        r.outputPan = -250;
        r.envVolumeAttack = -1200;
        r.loopEnabled = 1;
        r.loopStart = 10;
        r.loopEnd = 90;
        doc.changeRecord(r);
        w->CreateNewPresetFull("Piano", 0, 3, "g0:g1", "a.wav:b.wav");
        w->CreateNewPresetFull("Drums", 128, 0, "g1", "b.wav");
        // The document's dirty flag and the window's modified mark are set separately because the
        // tests check both after a save.
        doc.setDirty(true);
        w->setWindowModified(true);
        return w;
    }

    // A modified document whose file exists (holding "old").
    SFDocWindow* savedDocument(const fs::path& file)
    {
        SFDocWindow* w = newDocument();
        // The text is no valid document. Tests compare against "old" to tell whether a save has
        // rewritten the file.
        writeFile(file, "old");
        w->document().setSaved(true, file);
        return w;
    }

    void selectInstrument(SFDocWindow* w, int row)
    {
        const QModelIndex index = w->InstrumentsLBox->model()->index(row, 0);
        // Replaces any earlier selection and takes the whole row, as a click in the list would.
        w->InstrumentsLBox->selectionModel()->select(index,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

// Records the sample editor's commit and discard.
struct RecordingEditor : SampleEditorHandlers {
    std::vector<std::string>* calls;
    explicit RecordingEditor(std::vector<std::string>* c) : calls(c) {}
    void DismissSampleEditor() override { calls->push_back("commit"); }
    void SetTheAudioParameterControls() override { calls->push_back("discard"); }
};

TEST_F(Saving, NewDocumentSavedClosedAndReopenedKeepsItsRowsRecordsAndBytes)
{
    addLibraryFile("a.wav");
    addLibraryFile("b.wav");
    SFDocWindow* w = newDocument();
    const fs::path file = dir / "My Bank";
    chooser->answers = {file};

    // True means that a file was asked for and the document was saved to it. A document that
    // already has a file answers false below, although it is written too.
    EXPECT_TRUE(w->handlers.saving->_FileSaveDocument_Action());
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].suggestedName, "untitled");
    // The document kind is offered, as Open offers it; documents claim no extension of their own.
    EXPECT_EQ(chooser->requests[0].nameFilters, std::vector<std::string>{"Zelvarachord Documents (*)"});
    EXPECT_EQ(chooser->requests[0].defaultSuffix, "");
    Document& doc = w->document();
    EXPECT_FALSE(doc.dirty());
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_EQ(doc.title(), "My Bank");
    EXPECT_EQ(w->windowTitle().toStdString(), "My Bank : Document Editor[*]");
    EXPECT_EQ(w->windowFilePath().toStdString(), file.string()); // the proxy icon's file
    ASSERT_FALSE(app->recentItems().empty());
    EXPECT_EQ(app->recentItems().back(), fs::canonical(file));
    const std::string bytes = readFile(file);
    EXPECT_EQ(testsupport::strictXmlProblem(bytes), "");

    // Rows are copied out now because the document can't be asked once its window has closed.
    std::vector<InstrumentRow> instruments;
    for (int i = 0; i < doc.instrumentCount(); ++i)
        instruments.push_back(doc.instrument(i));
    std::vector<SampleRow> rows;
    for (int i = 0; i < doc.sampleRowCount(); ++i)
        rows.push_back(doc.sampleRow(i));
    // A copy and not a reference, for the same reason.
    const SampleSettings before = *doc.recordForGuid("g1");

    w->close();
    EXPECT_TRUE(alerts->alerts().empty()); // a clean document closes without a prompt
    EXPECT_EQ(app->SFDocWindowCount(), 0);

    app->OpenSoundBankDocument(file);
    SFDocWindow* back = front();
    ASSERT_TRUE(back);
    // The streamed message is evaluated just when the check fails, and then there is at least one
    // alert, so front() has something to return.
    EXPECT_TRUE(alerts->alerts().empty()) << alertMessages().front();
    Document& reopened = back->document();
    EXPECT_FALSE(reopened.dirty());
    ASSERT_EQ(reopened.instrumentCount(), 2);
    // All cells of an instrument are compared at once, which covers its name, its place and both
    // sample lists.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(reopened.instrument(i).cells, instruments[static_cast<size_t>(i)].cells) << i;
    ASSERT_EQ(reopened.sampleRowCount(), 2);
    for (int i = 0; i < 2; ++i)
        for (int c : {0, 1, 2, 3, 15})
            EXPECT_EQ(reopened.sampleRow(i).cell(c), rows[static_cast<size_t>(i)].cell(c)) << i << "/" << c;
    const SampleSettings& after = *reopened.recordForGuid("g1");
    EXPECT_EQ(after.sampleName, before.sampleName);
    EXPECT_EQ(after.outputPan, before.outputPan);
    EXPECT_EQ(after.envVolumeAttack, before.envVolumeAttack);
    EXPECT_EQ(after.loopEnabled, before.loopEnabled);
    EXPECT_EQ(after.loopStart, before.loopStart);
    EXPECT_EQ(after.loopEnd, before.loopEnd);
    EXPECT_EQ(after.keyboardBase, before.keyboardBase);

    // Saved again unchanged, to its own file without a dialog: the same bytes.
    reopened.setDirty(true);
    // Marked dirty again, the document goes to its own file. The count of requests staying at 1
    // shows that no dialog was shown.
    EXPECT_FALSE(back->handlers.saving->_FileSaveDocument_Action());
    EXPECT_EQ(chooser->requests.size(), 1u);
    EXPECT_FALSE(reopened.dirty());
    // Equal bytes show that reading lost nothing the writer puts out, and that the writer gives
    // the same text for the same content.
    EXPECT_EQ(readFile(file), bytes);
}

// The cases cover every pairing of dirty and hasFile. A clean document is left alone even when it
// has no file. A dirty one is written, and just the one without a file asks, which is also the one
// case that answers true.
TEST_F(Saving, SaveWritesOnlyAModifiedDocumentAndAsksForAFileOnlyTheFirstTime)
{
    struct Case {
        bool dirty, hasFile;
        bool asks, writes, result;
    } cases[] = {
        {false, false, false, false, false},
        {false, true, false, false, false},
        {true, false, true, true, true},
        {true, true, false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Two separate paths show where the save went. In the last case "own 3" is rewritten, and
        // the offered "chosen 3" is not asked for.
        const fs::path own = dir / ("own " + std::to_string(n));
        const fs::path chosen = dir / ("chosen " + std::to_string(n++));
        SFDocWindow* w = c.hasFile ? savedDocument(own) : newDocument();
        w->document().setDirty(c.dirty);
        chooser->requests.clear();
        chooser->answers = {chosen};
        EXPECT_EQ(w->handlers.saving->_FileSaveDocument_Action(), c.result) << n;
        EXPECT_EQ(chooser->requests.size(), c.asks ? 1u : 0u) << n;
        const fs::path written = c.hasFile ? own : chosen;
        // A new document's file must come into existence, while a saved one exists from the start
        // and has to lose its "old" text. One test covers both.
        EXPECT_EQ(fs::exists(written) && readFile(written) != "old", c.writes) << n;
        if (c.writes) {
            EXPECT_FALSE(w->document().dirty()) << n;
            EXPECT_EQ(w->document().file(), written) << n;
        }
        EXPECT_TRUE(alerts->alerts().empty()) << n;
    }
}

// With "Piano" stored and "Grand" typed, each answer settles three things: the name in the file,
// the name in the row and the text in the field. After Cancel the row and the field still
// disagree, because the edit is still pending.
TEST_F(Saving, CommitQuestionOnTheInstrumentEditorPage)
{
    // Save on a document with a file writes there and answers false; without one it asks for a
    // file and answers whether it saved.
    struct Case {
        // An empty savedName goes with written being false, in which case the file is not searched
        // for a name.
        Answer answer;
        bool hasFile, written, result;
        std::string savedName, rowName, fieldText;
    } cases[] = {
        {Answer::Default, false, true, true, "Grand", "Grand", "Grand"}, // Commit
        {Answer::Alternate, false, true, true, "Piano", "Piano",
         "Piano"}, // Don't Commit: the field shows the row again
        {Answer::Cancel, false, false, false, "", "Piano", "Grand"},
        {Answer::Default, true, true, false, "Grand", "Grand", "Grand"},
        {Answer::Alternate, true, true, false, "Piano", "Piano", "Piano"},
        {Answer::Cancel, true, false, false, "", "Piano", "Grand"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = dir / ("bank " + std::to_string(n++));
        SFDocWindow* w = c.hasFile ? savedDocument(file) : newDocument();
        selectInstrument(w, 0);
        w->TabPanel1->setCurrentIndex(2);
        // The text is set on the field alone, so the row keeps "Piano" until the question is
        // answered.
        w->instrumentEditorPage->InstPreviewNameField->setText("Grand");
        // Alerts pile up over the cases, so each case checks that exactly one was added.
        const size_t asked = alerts->alerts().size();
        // Read before the save, because choosing a file renames the document and the question was
        // asked under the old title.
        const std::string title = w->document().title();
        alerts->script({c.answer});
        chooser->requests.clear();
        chooser->answers = {file};
        EXPECT_EQ(w->handlers.saving->_FileSaveDocument_Action(), c.result) << n;
        // A file is asked for when the document has none and the question was not cancelled; the
        // conditions are joined before the choice between 1 and 0.
        EXPECT_EQ(chooser->requests.size(), !c.hasFile && c.answer != Answer::Cancel ? 1u : 0u) << n;
        ASSERT_EQ(alerts->alerts().size(), asked + 1) << n;
        EXPECT_EQ(alerts->alerts().back().message, "Commit changes to the document " + title + " and save?");
        EXPECT_EQ(alerts->alerts().back().defaultCaption, "Commit");
        EXPECT_EQ(alerts->alerts().back().alternateCaption, "Don't Commit");
        const bool hasText = fs::exists(file) && readFile(file) != "old";
        EXPECT_EQ(hasText, c.written) << n;
        if (c.written)
            EXPECT_NE(readFile(file).find("<name>" + c.savedName + "</name>"), std::string::npos) << n;
        EXPECT_EQ(w->document().cell(0, 0), c.rowName) << n;
        EXPECT_EQ(w->instrumentEditorPage->InstPreviewNameField->text().toStdString(), c.fieldText) << n;
        // Both marks must agree with the file: cleared when it was written, still set after
        // Cancel.
        EXPECT_EQ(w->document().dirty(), !c.written) << n;
        EXPECT_EQ(w->isWindowModified(), !c.written) << n;
    }

    // An unchanged name asks nothing.
    SFDocWindow* w = newDocument();
    selectInstrument(w, 0);
    w->TabPanel1->setCurrentIndex(2);
    // The field is set to what the row already holds, so there is nothing to commit and the alert
    // count must not grow.
    w->instrumentEditorPage->InstPreviewNameField->setText("Piano");
    const size_t asked = alerts->alerts().size();
    chooser->answers = {dir / "unchanged"};
    EXPECT_TRUE(w->handlers.saving->_FileSaveAs_Action());
    EXPECT_EQ(alerts->alerts().size(), asked);
}

// The same window goes through three saves in a row, so each step starts from what the one before
// left behind. The commit waits until the dialog has given a file; the discard is checked after
// the save.
TEST_F(Saving, SaveAsOnTheSampleEditorPageCommitsOrDiscardsAroundTheDialog)
{
    std::vector<std::string> calls;
    // The window binds its collaborators when it is made.
    DocWindowCollaborators::makers().sampleEditor = [&calls](std::unique_ptr<SampleEditorHost>) {
        return std::make_unique<RecordingEditor>(&calls);
    };
    SFDocWindow* w = newDocument();
    // Put back at once, as the window has its editor by now. A window made later would otherwise
    // record into this test's vector as well.
    DocWindowCollaborators::makers().sampleEditor = nullptr;
    w->TabPanel1->setCurrentIndex(1);
    // Together with the page set above, this makes the window count as holding sample edits that
    // are not committed.
    w->state.SampleParametersNotYetSet = true;

    // Commit, then the dialog cancelled: nothing committed, and the document is modified even
    // though it was clean.
    w->document().setDirty(false);
    // Just the alert is scripted. The chooser has no answer, which plays the part of a cancelled
    // dialog.
    alerts->script({Answer::Default});
    EXPECT_FALSE(w->handlers.saving->_FileSaveAs_Action());
    EXPECT_TRUE(calls.empty());
    // The user has agreed to commit, so there are edits worth saving even though the save itself
    // did not happen.
    EXPECT_TRUE(w->document().dirty());
    EXPECT_TRUE(w->isWindowModified());

    // Commit with a file chosen: committed before the write.
    alerts->script({Answer::Default});
    chooser->answers = {dir / "committed"};
    EXPECT_TRUE(w->handlers.saving->_FileSaveAs_Action());
    // The recording editor notes the call and does not touch the pending flag, so the next save
    // can ask again.
    EXPECT_EQ(calls, std::vector<std::string>{"commit"});
    EXPECT_FALSE(w->isWindowModified());

    // Don't Commit: written as the samples stand, then the editor shows them again.
    calls.clear();
    alerts->script({Answer::Alternate});
    chooser->answers = {dir / "discarded"};
    EXPECT_TRUE(w->handlers.saving->_FileSaveAs_Action());
    EXPECT_EQ(calls, std::vector<std::string>{"discard"});
    EXPECT_EQ(w->document().file(), dir / "discarded");
    EXPECT_EQ(w->document().title(), "discarded");
}

// A folder stands where the file should go, which makes the write fail whatever permissions the
// test runs with.
TEST_F(Saving, AFailedWriteIsToldWithTheFileAndTheReasonAndChangesNothing)
{
    SFDocWindow* w = newDocument();
    const fs::path folder = dir / "a folder";
    fs::create_directories(folder);
    chooser->answers = {folder};
    alerts->script({Answer::Default});
    // False here means that nothing was saved, and the document must be as before: dirty, without
    // a file and under its old title.
    EXPECT_FALSE(w->handlers.saving->_FileSaveAs_Action());
    ASSERT_EQ(alerts->alerts().size(), 1u);
    const platform::AlertRequest told = alerts->alerts()[0];
    EXPECT_EQ(told.icon, platform::AlertIcon::Stop);
    EXPECT_NE(told.message.find("could not be saved to \"" + folder.string() + "\""), std::string::npos)
        << told.message;
    // At least four characters must follow the path. The closing quotation mark takes one of them,
    // so a message that ended right after the path would fail.
    EXPECT_GT(told.message.size(), told.message.find(folder.string()) + folder.string().size() + 3) << "no reason";
    EXPECT_TRUE(w->document().dirty());
    EXPECT_FALSE(w->document().alreadySaved());
    EXPECT_EQ(w->document().title(), "untitled");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(app->recentItems().empty());
}

// Cancel has to come first: it expects that "new place" does not exist, and the Default pass then
// creates it.
TEST_F(Saving, ADocumentWhoseFileHasGoneIsOfferedSaveAs)
{
    for (Answer answer : {Answer::Cancel, Answer::Default}) {
        const fs::path file = dir / "gone";
        SFDocWindow* w = savedDocument(file);
        // Removed after the document was given it, so the document still refers to a path where
        // nothing is left.
        fs::remove(file);
        chooser->requests.clear();
        chooser->answers = {dir / "new place"};
        const size_t asked = alerts->alerts().size();
        alerts->script({answer});
        // The answer is false in both passes, even when Save As goes on to write the file, so the
        // outcome is read from the disk and the dirty flag.
        EXPECT_FALSE(w->handlers.saving->_FileSaveDocument_Action());
        ASSERT_EQ(alerts->alerts().size(), asked + 1);
        EXPECT_NE(alerts->alerts().back().message.find("can no longer be found at \"" + file.string() + "\""),
                  std::string::npos);
        EXPECT_EQ(alerts->alerts().back().defaultCaption, "Save As…");
        const bool saveAs = answer == Answer::Default;
        EXPECT_EQ(chooser->requests.size(), saveAs ? 1u : 0u);
        EXPECT_EQ(fs::exists(dir / "new place"), saveAs);
        EXPECT_EQ(w->document().dirty(), !saveAs);
        EXPECT_EQ(w->isWindowModified(), !saveAs);
        // The old path is not quietly created again; the document either moves to the new place or
        // stays unsaved.
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(Saving, TheClosePromptsThreeAnswers)
{
    struct Case {
        Answer answer;
        bool closes, rewritten;
    } cases[] = {
        {Answer::Default, true, true},    // Save
        {Answer::Alternate, true, false}, // Don't Save
        {Answer::Cancel, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = dir / ("closing " + std::to_string(n++));
        SFDocWindow* w = savedDocument(file);
        // A title unlike the file name shows that the prompt speaks of the title.
        w->document().setTitle("Strings");
        const int windows = app->SFDocWindowCount();
        alerts->script({c.answer});
        // Save rewrites the file and closes, Don't Save closes and leaves "old" in place, and
        // Cancel keeps both the window and its changes.
        w->close();
        ASSERT_FALSE(alerts->alerts().empty());
        EXPECT_EQ(alerts->alerts().back().message, "Save changes to the document Strings before closing?");
        EXPECT_EQ(alerts->alerts().back().alternateCaption, "Don't Save");
        EXPECT_EQ(app->SFDocWindowCount(), c.closes ? windows - 1 : windows) << n;
        EXPECT_EQ(readFile(file) != "old", c.rewritten) << n;
        // The window is looked at again just when it stayed open; after a close, w may no longer
        // point to anything.
        if (!c.closes)
            EXPECT_TRUE(w->document().dirty());
    }
    // The first case is the one answered with Save, so "closing 0" must hold a complete document.
    EXPECT_EQ(testsupport::strictXmlProblem(readFile(dir / "closing 0")), "");
}

// As nothing in the test runs the event loop, a tick can come just from events handled during the
// save.
TEST_F(Saving, TheWindowKeepsDrawingWhileALargeDocumentIsWritten)
{
    SFDocWindow* w = newDocument();
    Document& doc = w->document();
    // The names need no files in the library, since the document is written and not opened again.
    // The guids begin with "big" to stay clear of the g0 and g1 already there.
    for (int i = 0; i < 4000; ++i) {
        Document::NewSample s;
        s.guid = "big" + std::to_string(i);
        s.sampleName = "s" + std::to_string(i) + ".wav";
        doc.AddSampleToDoc(s);
    }
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    chooser->answers = {dir / "large"};
    EXPECT_TRUE(w->handlers.saving->_FileSaveDocument_Action());
    EXPECT_GT(ticks, 0);
    // Events were handled in the middle of the write, so the finished file is checked to be whole.
    EXPECT_EQ(testsupport::strictXmlProblem(readFile(dir / "large")), "");
}

}
