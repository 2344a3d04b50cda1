// Opening document files into windows: a damaged file gets an alert and no window, an older
// chunked document opens converted with its original kept, and the checks that follow an open
// (missing library files, unused samples) keep what the user decides.
#include "docfilesfixture.h"

#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "support/riffbytes.h"
#include "support/strictxml.h"

#include <QTimer>

namespace {

using namespace docfilestest;
using Answer = platform::AlertAnswer;

// Tests that need a valid current document get it from the program's own writer, without a window,
// so that opening it is the first thing the application sees of it.
class Opening : public DocFilesFixture {
protected:
    // Writes a document of samples ("<name>" with guid "g<i>") and one instrument "Piano" holding
    // the samples named in `inPiano`.
    fs::path writeDocument(const std::string& fileName, const std::vector<std::string>& samples,
                           const std::string& pianoGuids, const std::string& pianoNames)
    {
        Document doc;
        for (size_t i = 0; i < samples.size(); ++i) {
            Document::NewSample s;
            s.guid = "g" + std::to_string(i);
            s.sampleName = samples[i];
            doc.AddSampleToDoc(s);
        }
        // The two lists are joined by colons and run in parallel: "g0:g1" goes with "a.wav:b.wav".
        // A sample placed twice is named twice in both.
        doc.CreateNewPresetFull("Piano", 0, 0, pianoGuids, pianoNames);
        const fs::path file = dir / fileName;
        DocumentHost host;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
        // function has to return a path.
        EXPECT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
        return file;
    }
};

TEST_F(Opening, ADamagedFileGetsAnAlertAndNoWindowAndStaysOutOfTheRecentDocuments)
{
    const fs::path file = dir / "Damaged";
    // The text has the right declaration but stops inside the name element, so the reader gets
    // well into the file before it fails.
    writeFile(file, std::string(DocumentWriter::kDeclaration) + "<soundbank><instrument><name>Pia");
    app->OpenSoundBankDocument(file);
    EXPECT_EQ(app->SFDocWindowCount(), 0);
    EXPECT_EQ(front(), nullptr);
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].icon, platform::AlertIcon::Stop);
    EXPECT_TRUE(app->recentItems().empty());
    // A failed open leaves the user's file as it was, byte for byte.
    EXPECT_EQ(readFile(file), std::string(DocumentWriter::kDeclaration) + "<soundbank><instrument><name>Pia");
}

TEST_F(Opening, AnOlderChunkedDocumentOpensConvertedWithItsOriginalKept)
{
    // Without this file the check for missing samples would ask about Piano.wav, and the single
    // alert expected below would no longer be the conversion note.
    addLibraryFile("Piano.wav");
    const auto be32 = [](int32_t v) { return testsupport::be32(static_cast<uint32_t>(v)); };
    // A chunk is its tag, the payload's length as four big-endian bytes, then the payload. For
    // "Old Bank" that is "bank", 00 00 00 08 and the eight characters.
    const auto chunk = [&](const std::string& tag, const std::string& payload) {
        return tag + be32(static_cast<int32_t>(payload.size())) + payload;
    };
    // Fields the test doesn't care about stay "0". Field 0 names the library file, and field 15
    // repeats the guid that the "inst" chunk refers to, which ties the instrument to its sample.
    std::vector<std::string> fields(28, "0");
    fields[0] = "Piano.wav";
    fields[1] = "48";
    fields[2] = "72";
    fields[3] = "60";
    fields[15] = "GUID-P";
    std::string sample;
    // The comma goes before each field but the first, giving "Piano.wav,48,72,60,0," and so on: 28
    // fields with 27 commas.
    for (size_t i = 0; i < fields.size(); ++i)
        sample += (i ? "," : "") + fields[i];
    const std::vector<std::string> chunks = {chunk("bank", "Old Bank"), chunk("inst", "C,Grand,x,GUID-P,Piano.wav,y"),
                                             chunk("smpl", sample)};
    // The count written is one more than the number of chunks in the list, here 4 for three.
    std::string bytes = "bdocccnt" + be32(static_cast<int32_t>(chunks.size()) + 1) + "vrsn" + be32(1);
    for (const std::string& c : chunks)
        bytes += c;
    const fs::path file = dir / "Old Bank";
    writeFile(file, bytes);

    app->OpenSoundBankDocument(file);
    SFDocWindow* w = front();
    ASSERT_TRUE(w);
    // The original moves to a new name beside the document, unchanged, while the old name now
    // holds the converted text.
    EXPECT_EQ(readFile(dir / "Old Bank (old format)"), bytes);
    const std::string converted = readFile(file);
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means that the file begins with the declaration.
    EXPECT_EQ(converted.rfind(DocumentWriter::kDeclaration, 0), 0u);
    EXPECT_EQ(testsupport::strictXmlProblem(converted), "");
    ASSERT_EQ(w->document().instrumentCount(), 1);
    EXPECT_EQ(w->document().cell(0, 0), "Grand");
    ASSERT_EQ(w->document().sampleRowCount(), 1);
    EXPECT_EQ(w->document().sampleRow(0).name(), "Piano.wav");
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].icon, platform::AlertIcon::Note);
    EXPECT_NE(alerts->alerts()[0].message.find("has updated your document"), std::string::npos);

    // Saved again, the converted document replaces only the new file.
    w->document().setDirty(true);
    // False is the normal answer for a document written to its own file without a dialog. The
    // document was marked dirty first because Save skips a clean one.
    EXPECT_FALSE(w->handlers.saving->_FileSaveDocument_Action());
    EXPECT_EQ(readFile(dir / "Old Bank (old format)"), bytes);
    // A second backup would mean that the save had treated the converted file as an old one again.
    EXPECT_FALSE(fs::exists(dir / "Old Bank (old format 2)"));
}

// The instrument starts as g0:g1:g2:g0 with g0 and g2 missing. Finding g0 renames both of its
// places, removing g2 closes the gap, and g0:g1:g0 remains.
TEST_F(Opening, MissingSamplesAreFoundOrRemovedAndTheFixIsSaved)
{
    addLibraryFile("here.wav");
    addLibraryFile("found.wav");
    const fs::path file = writeDocument("Gaps", {"gone 1.wav", "here.wav", "gone 2.wav"}, "g0:g1:g2:g0",
                                        "gone 1.wav:here.wav:gone 2.wav:gone 1.wav");
    // First question: Find Sample, the dialog cancelled (asked again), then a library file found;
    // second question: Remove Sample.
    alerts->script({Answer::Default, Answer::Default, Answer::Alternate});
    chosenSample = libraryFolder / "found.wav";
    int dialogs = 0;
    // Takes the place of the fixture's callback to give two different answers: the first dialog is
    // cancelled, the second returns found.wav.
    DocFilesEnvironment::current().chooseSampleFile = [&](QWidget*) -> std::optional<fs::path> {
        return ++dialogs == 1 ? std::nullopt : chosenSample;
    };
    app->OpenSoundBankDocument(file);
    SFDocWindow* w = front();
    ASSERT_TRUE(w);
    const auto asked = alertMessages();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0],
              "This document contains a reference to the sample gone 1.wav, which is missing from the Library.");
    // Cancelling the dialog decides nothing, so the same question returns for the same sample
    // before the next one is taken up.
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_EQ(asked[2],
              "This document contains a reference to the sample gone 2.wav, which is missing from the Library.");
    EXPECT_EQ(alerts->alerts()[0].explanation,
              "Would you like to remove the reference to the file or try to find it on your computer?");

    Document& doc = w->document();
    EXPECT_TRUE(doc.dirty());
    ASSERT_EQ(doc.sampleRowCount(), 2);
    EXPECT_EQ(doc.sampleRow(0).name(), "found.wav");
    // The guid stays g0 and just the file name changes, which is why the instrument's guid list
    // needs no edit for a found sample.
    EXPECT_EQ(doc.recordForGuid("g0")->sampleName, "found.wav");
    EXPECT_EQ(doc.recordForGuid("g2"), nullptr);
    EXPECT_EQ(doc.cell(0, 2), "g0:g1:g0");
    EXPECT_EQ(doc.cell(0, 3), "found.wav:here.wav:found.wav");

    // The fix survives a save and a reopen: nothing is asked again.
    EXPECT_FALSE(w->handlers.saving->_FileSaveDocument_Action());
    // The save left the document clean, so closing adds no prompt to the alert count checked
    // below.
    w->close();
    ASSERT_EQ(app->SFDocWindowCount(), 0);
    app->OpenSoundBankDocument(file);
    ASSERT_TRUE(front());
    EXPECT_EQ(alerts->alerts().size(), 3u);
    EXPECT_EQ(front()->document().sampleRow(0).name(), "found.wav");
}

TEST_F(Opening, UnusedSamplesAreListedAfterAnOpen)
{
    addLibraryFile("a.wav");
    addLibraryFile("b.wav");
    addLibraryFile("c.wav");
    const fs::path file = writeDocument("Unused", {"a.wav", "b.wav", "c.wav"}, "g1", "b.wav");
    app->OpenSoundBankDocument(file);
    SFDocWindow* w = front();
    ASSERT_TRUE(w);
    // The list begins with an empty entry, and the unused guids follow from the last row to the
    // first: g2 before g0, with g1 left out because Piano uses it.
    EXPECT_EQ(w->state.unusedarray, (std::vector<std::string>{"", "g2", "g0"}));
    // Listing unused samples is a report and must not count as an edit.
    EXPECT_FALSE(w->document().dirty());
    // Only a document that opened is a recent document.
    ASSERT_EQ(app->recentItems().size(), 1u);
    // Recent documents are held by canonical path, so the expected path is resolved the same way.
    EXPECT_EQ(app->recentItems()[0], fs::canonical(file));
}

// Each way must open one window on the file and leave none after the close, so that the next way
// can't pass on a window left by the one before.
TEST_F(Opening, TheDialogTheRecentDocumentsAndASecondLaunchOpenTheSameDocument)
{
    addLibraryFile("a.wav");
    const fs::path file = writeDocument("Ways", {"a.wav"}, "g0", "a.wav");
    app->Open(); // a second launch hands over its documents once the start-up is done
    const QList<DocumentWindow*> started = app->docWindows(); // the start-up action's new document
    for (DocumentWindow* w : started)
        w->widget()->close();
    chosenDocument = std::nullopt;
    app->OpenSoundBankDocument(); // the dialog cancelled
    EXPECT_EQ(app->SFDocWindowCount(), 0);

    // The order matters: the dialog comes first and puts the file among the recent documents,
    // where the second entry picks it up as the last item.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"dialog",
         [&] {
             chosenDocument = file;
             app->OpenSoundBankDocument();
         }},
        {"recent", [&] { app->OpenFile(*app->GetOpenRecentFile(app->NumberOfOpenRecentItems() - 1)); }},
        {"hand-over", [&] { app->OpenDocument(file); }},
    };
    for (const auto& [way, open] : ways) {
        open();
        ASSERT_EQ(app->SFDocWindowCount(), 1) << way;
        ASSERT_TRUE(front()) << way;
        EXPECT_EQ(front()->document().file(), fs::canonical(file)) << way;
        EXPECT_EQ(front()->document().instrumentCount(), 1) << way;
        front()->close();
        ASSERT_EQ(app->SFDocWindowCount(), 0) << way;
    }
    EXPECT_TRUE(alerts->alerts().empty());
    // Three opens of one file leave a single recent entry, not three.
    EXPECT_EQ(app->recentItems(), std::vector<fs::path>{fs::canonical(file)});
}

// The test runs no event loop of its own, so the timer can tick just when the open handles events
// while it works.
TEST_F(Opening, TheProgramKeepsRunningWhileALargeDocumentIsRead)
{
    addLibraryFile("a.wav");
    // All 4000 samples have their own guid, g0 to g3999, but share one file name, so a single
    // library file keeps the missing-sample question away.
    const fs::path file = writeDocument("Large", std::vector<std::string>(4000, "a.wav"), "g0", "a.wav");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    app->OpenSoundBankDocument(file);
    ASSERT_TRUE(front());
    EXPECT_EQ(front()->document().sampleRowCount(), 4000);
    EXPECT_GT(ticks, 0);
}

TEST_F(Opening, AFileAlreadyOpenComesToTheFrontInsteadOfASecondWindow)
{
    addLibraryFile("a.wav");
    const fs::path file = writeDocument("Twice", {"a.wav"}, "g0", "a.wav");
    app->OpenSoundBankDocument(file);
    // The extra "." spells the same file differently, so comparing the paths as plain text would
    // open a second window.
    app->OpenSoundBankDocument(dir / "." / "Twice");
    EXPECT_EQ(app->SFDocWindowCount(), 1);
}

}
