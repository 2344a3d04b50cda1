/*
 * Runs the SoundFont import window from loading a bank to the finished document, with banks built
 * in memory and written under a scratch home folder. The import tests give the window a target
 * host or let it ask for one, load a bank, press Import and then wait, because the samples are
 * converted while the event loop goes on. Afterwards they compare the document, the library
 * folder, the private temporary folder and the recorded alerts. Loading must come before
 * importing, and a check that the window is gone needs the deferred deletions delivered first.
 * Slow converters and a host that records calls let some tests stop an import midway or see what
 * the window asks of its target.
 */
#include "gui/bankimport/sf2massimportwindow.h"

#include "engine/core/folders.h"
#include "engine/core/privatetempdir.h"
#include "engine/document/document.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"
#include "gui/bankimport/importwait.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/bankimportwindowhost.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/platform/windowfit.h"
#include "support/eventcounter.h"
#include "support/sf2readback.h"
#include "support/sf2testbank.h"
#include "support/testpaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Member order matters here: home is constructed before library looks up its folder, and alerts
// before services, whose initializer in the constructor takes it.
class ImportWindowTest : public ::testing::Test {
protected:
    ImportWindowTest() : services(platform::Services{.alertPresenter = alerts}) {}

    std::unique_ptr<SFDocWindow> makeDocument()
    {
        // The document window gets the scoped library and a temporary resources folder, so the
        // library a test inspects is the one its document uses.
        SFDocWindow::Environment env;
        env.libraryFolder = library;
        env.resourcesFolder = resources.path();
        return std::make_unique<SFDocWindow>(std::make_unique<Document>(), std::move(env));
    }
    fs::path bankFile(const std::string& name, const std::string& bytes)
    {
        const fs::path file = home.root() / name;
        writeFile(file, bytes);
        return file;
    }
    std::vector<std::string> alertTexts() const
    {
        std::vector<std::string> out;
        // Warnings carry their wording in text and the other events in request.message; joining
        // both into one list lets a test check that nothing at all was shown.
        for (const auto& e : alerts->events())
            out.push_back(e.kind == "warning" ? e.text : e.request.message);
        return out;
    }
    // Two samples share one wave at different rates and split the keyboard at key 64: Square plays
    // keys 0-63 and Square Hi 64-127. The one instrument is reached through the preset Square
    // Lead, program 80. The figures come back in the checks: rate 22050, base key 57, loop from
    // 100 to 1900.
    static TestBank smallBank()
    {
        TestBank bank;
        std::vector<int16_t> wave(2000);
        // The sign flips every 25 frames: frames 0-24 are -8000, 25-49 are 8000, so one cycle
        // takes 50 frames and the 2000 frames hold 40 cycles.
        for (size_t i = 0; i < wave.size(); ++i)
            wave[i] = int16_t(8000 * ((i / 25) % 2 ? 1 : -1));
        bank.samples = {{"Square", wave, 22050, 57, 100, 1900}, {"Square Hi", wave, 44100, 69, 0, 2000}};
        bank.instruments = {{"Square", {{0, 0, 63, -1000, 1}, {1, 64, 127, -1000, 1}}}};
        bank.presets = {{"Square Lead", 0, 80, 0}};
        return bank;
    }

    ScopedXdgHome home;
    TempDir resources;
    fs::path library = *fiLibraryFolder();
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
};

// Looks at the folder itself, not at subfolders, and matches the extension by exact case. The
// folder must exist, since directory_iterator throws otherwise.
size_t wavFilesIn(const fs::path& folder)
{
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().extension() == ".wav";
    return n;
}

} // namespace

TEST_F(ImportWindowTest, ImportFillsTheDocumentMadeForItAndNamesIt)
{
    auto made = makeDocument();
    SF2MassImportWindow::Environment env;
    // The window below starts with a null host, so it has to call newDocument for a target; the
    // counter shows that it does so once, not once for each sample.
    int asked = 0;
    env.newDocument = [&] {
        ++asked;
        return BankImportWindowHost::forWindow(made.get());
    };
    // The window deletes itself after a successful import. A QPointer turns null at that moment,
    // where a plain pointer would dangle.
    QPointer<SF2MassImportWindow> window = new SF2MassImportWindow(nullptr, false, env);
    window->show();
    window->LoadSF2File(bankFile("Squares.SF2", testBankBytes(smallBank())));
    EXPECT_EQ(window->windowTitle(), "Importing Squares.SF2...");
    ASSERT_EQ(window->smplListBox->topLevelItemCount(), 2);
    EXPECT_EQ(window->smplListBox->topLevelItem(0)->text(5), "22050");
    ASSERT_EQ(window->instListbox->topLevelItemCount(), 1);
    EXPECT_EQ(window->instListbox->topLevelItem(0)->text(0), "Square Lead");

    // The private folder belongs to the whole process and may hold files from elsewhere, so the
    // count is compared with this starting value rather than with zero.
    const size_t tempWavesBefore = wavFilesIn(PrivateTempDir::process().path());
    window->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(window));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(alertTexts().empty()) << alertTexts().front();

    const Document& doc = made->document();
    // The title is the file name without its extension plus a suffix: Squares.SF2 gives "Squares
    // [NEW]". The extension matched although it is in capitals.
    EXPECT_EQ(doc.title(), "Squares [NEW]");
    EXPECT_TRUE(made->windowTitle().startsWith("Document Editor : Squares [NEW]"));
    ASSERT_EQ(doc.sampleRowCount(), 2);
    EXPECT_EQ(doc.sampleRow(0).name(), "Square.wav");
    // The document's instrument row lists its sample files joined by colons, in the order of the
    // bank's zones.
    EXPECT_EQ(doc.cell(0, InstrumentRow::Files), "Square.wav:Square Hi.wav");
    EXPECT_EQ(doc.cell(0, InstrumentRow::Preset), "80");
    const SampleSettingsConstPtr low = doc.recordForRow(0);
    EXPECT_EQ(low->sampleRate, 22050); // the bank's rate is kept: the loop stays on its points
    EXPECT_EQ(low->numSampleFrames, 2000);
    EXPECT_EQ(low->loopStart, 100);
    EXPECT_EQ(low->keyboardBase, 57);
    EXPECT_TRUE(doc.dirty());

    // Converted into the library at the bank's rate, marked as a library file.
    const std::string wav = readFile(library / "Square.wav");
    // A plain WAV header takes 44 bytes. The sample rate sits at byte 24: 12 bytes of RIFF header,
    // 8 of chunk header, then 2 for the format and 2 for the channel count. The size is asserted
    // first so that the read stays inside the string.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(u32At(wav, 24), 22050u);
    EXPECT_EQ(platform::ResourceStore::finderInfo(library / "Square.wav").creator, "zLGb");
    // The temporary files are gone, and so is the import window.
    EXPECT_EQ(wavFilesIn(PrivateTempDir::process().path()), tempWavesBefore);
    // No event loop is running at this point, so the pending deletion is delivered by hand before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ImportWindowTest, TheUsersDocumentIsNeitherRenamedNorClosed)
{
    auto users = makeDocument();
    users->document().setTitle("My Songs");
    users->show();
    SF2MassImportWindow::Environment env;
    // Yields no host. Were the window to ask for a new document in place of the one it was given,
    // it would have no target and the checks on the user's document would fail.
    env.newDocument = [] { return std::unique_ptr<BankImportHost>(); };

    // A bank without presets: nothing to import, the user's document stays open as it was.
    TestBank noPresets = smallBank();
    noPresets.presets.clear();
    // The false says that the document was not made for this bank, so it must not be renamed or
    // closed even when the import comes to nothing.
    auto* window = new SF2MassImportWindow(BankImportWindowHost::forWindow(users.get()), false, env);
    window->LoadSF2File(bankFile("Empty.sf2", testBankBytes(noPresets)));
    window->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(window));
    EXPECT_EQ(users->document().title(), "My Songs");
    EXPECT_TRUE(users->isVisible());
    ASSERT_EQ(alertTexts().size(), 1u);
    EXPECT_NE(alertTexts()[0].find("nothing to import"), std::string::npos);
    // An import with nothing in it leaves its window open, which is why the plain pointer is still
    // valid after the wait and the window is closed here.
    window->close();

    // The target stays the one the window opened for, whichever window is in front meanwhile.
    auto other = makeDocument();
    auto* second = new SF2MassImportWindow(BankImportWindowHost::forWindow(users.get()), false, env);
    second->LoadSF2File(bankFile("Squares.sf2", testBankBytes(smallBank())));
    // Another document window is put in front between loading and importing; a target looked up at
    // import time would send the samples there.
    other->show();
    other->raise();
    other->activateWindow();
    second->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(second));
    EXPECT_EQ(users->document().sampleRowCount(), 2);
    EXPECT_EQ(other->document().sampleRowCount(), 0);
    EXPECT_EQ(users->document().title(), "My Songs");
}

// The counterpart of the user's document: with true as the second argument, an import that brings
// nothing closes the document window again.
TEST_F(ImportWindowTest, ADocumentMadeForAnEmptyBankIsClosedAgain)
{
    auto made = makeDocument();
    made->show();
    TestBank noSamples = smallBank();
    // The preset stays in the bank while its instrument and samples are removed, so this covers a
    // different kind of emptiness from a bank without presets.
    noSamples.samples.clear();
    noSamples.instruments.clear();
    auto* window = new SF2MassImportWindow(BankImportWindowHost::forWindow(made.get()), true, {});
    window->LoadSF2File(bankFile("Hollow.sf2", testBankBytes(noSamples)));
    window->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(window));
    EXPECT_FALSE(made->isVisible());
    // Closing hides the window, but made still owns it, so the document can be read. The title
    // shows that naming happened although nothing was imported.
    EXPECT_EQ(made->document().title(), "Hollow [NEW]");
    window->close();
}

TEST_F(ImportWindowTest, BadBanksAreToldAboutNotThrown)
{
    // Nothing read: the window goes once it has said so.
    QPointer<SF2MassImportWindow> window = new SF2MassImportWindow(nullptr, false, {});
    window->show();
    EXPECT_FALSE(window->LoadSF2File(bankFile("fake.sf2", "RIFF\x04\0\0\0WAVE")));
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"Invalid SoundFont file"}));
    // A rejected file leaves the list empty and the window object alive until its deferred
    // deletion is delivered below, so it can still be asked here.
    EXPECT_EQ(window->smplListBox->topLevelItemCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // A sample that can't be read still leaves the rest to import.
    auto chunks = testBankChunks(smallBank());
    // A sample header starts with a 20-byte name and a 4-byte start, so bytes 24-27 hold the first
    // sample's end. The bank's two waves have 4000 frames together, far below 123456.
    chunks["shdr"].replace(24, 4, le32(123456)); // the first sample ends past the sample data
    auto* damaged = new SF2MassImportWindow(nullptr, false, {});
    EXPECT_TRUE(damaged->LoadSF2File(bankFile("damaged.sf2", assembleTestBank(chunks))));
    // Both rows are listed: the load succeeds and does not drop the unreadable sample from the
    // list.
    EXPECT_EQ(damaged->smplListBox->topLevelItemCount(), 2);
    damaged->close();
}

TEST_F(ImportWindowTest, GrowsOnlyInHeightWithTheButtonsAtTheBottom)
{
    SF2MassImportWindow window(nullptr, false, {});
    // The window lives on the stack, so deletion on close has to be off; otherwise closing it
    // would delete an object that was not made with new.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    window.resize(900, 637);
    // The requested width of 900 is refused while the height of 637 is taken. The figures below
    // follow from that height: the button's top is 637 - 40 = 597, the list is 637 - 100 = 537
    // high, and the progress text sits at 637 - 240 = 397.
    EXPECT_EQ(window.width(), SF2MassImportWindow::kWidth);
    EXPECT_EQ(window.height(), 637);
    EXPECT_EQ(window.ImportPBtn->geometry(), QRect(524, 597, 69, 20));
    EXPECT_EQ(window.smplListBox->height(), 537);
    EXPECT_EQ(window.progressText->y(), 397);
}

namespace {

// Counts the paint and resize events a widget gets.
TEST_F(ImportWindowTest, TheSampleListShowsTheNameAndTheRateAtTheirWidths)
{
    SF2MassImportWindow window(nullptr, false, {});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // Pending show and layout events are handled first, so the header is measured in its settled
    // state.
    QCoreApplication::processEvents();
    QHeaderView* header = window.smplListBox->header();
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(header->isSectionHidden(c), c != 0 && c != 5) << "column " << c;
    EXPECT_EQ(header->sectionSize(0), 240);
    EXPECT_EQ(header->sectionSize(5), 90);
    EXPECT_EQ(window.smplListBox->headerItem()->text(5), "Sample Rate");
    // Widened to its heading, as every window's headings are, the rate takes its room from the name.
    windowfit::fitHeadings(header);
    // The two visible columns share 240 + 90 = 330 pixels. Whatever the heading adds to the rate
    // column must leave the name column, so the sum stays 330.
    EXPECT_GE(header->sectionSize(5), windowfit::headingWidth(header, 5));
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(5), 330);
    // Columns 1 to 4 are hidden and take no room, so the rate begins where the name ends.
    EXPECT_EQ(header->sectionViewportPosition(5), header->sectionSize(0));
}

// One preset over one instrument with eight zones, sample i on keys 10i to 10i + 9, so the last
// takes 70-79. Eight conversions are enough for a test to stop an import partway and tell some
// from all.
TestBank eightSamples()
{
    TestBank bank;
    TestBankInstrument all{"All", {}};
    for (int i = 0; i < 8; ++i) {
        bank.samples.push_back({"Tone " + std::to_string(i), std::vector<int16_t>(300, int16_t(100 * i)), 44100});
        all.zones.push_back({i, 10 * i, 10 * i + 9, -1000, 0});
    }
    // The instrument is copied into the bank, so its zones have to be complete by now.
    bank.instruments = {all};
    bank.presets = {{"Tones", 0, 0, 0}};
    return bank;
}

// Handles events between polls, so the window under test goes on working during the wait. The
// condition is tried once more after 20 seconds, and its result, not the elapsed time, decides the
// return value.
bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 20000)
        QTest::qWait(5);
    return condition();
}

} // namespace

TEST_F(ImportWindowTest, TheWindowStaysLiveDuringAnImportAndCancelKeepsExactlyTheFinishedSamples)
{
    auto made = makeDocument();
    SF2MassImportWindow::Environment env;
    // The converter below counts from the import's worker while the test reads from its own
    // thread, hence the atomics.
    std::atomic<int> started{0}, finished{0};
    // With a single worker, a second start proves that the first sample is finished, and at most
    // one sample is under way when Cancel is pressed.
    env.import.threads = 1;
    // A slow converter: each sample takes a while.
    env.import.convert = [&](const fs::path& from, const fs::path& to, int32_t) {
        ++started;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const bool copied = fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        ++finished;
        return copied ? 0 : 6;
    };
    QPointer<SF2MassImportWindow> window =
        new SF2MassImportWindow(BankImportWindowHost::forWindow(made.get()), true, env);
    window->show();
    window->LoadSF2File(bankFile("Tones.sf2", testBankBytes(eightSamples())));
    // Installed after the window is shown and loaded, so the counter covers what happens from here
    // on.
    EventCounter counter;
    window->installEventFilter(&counter);
    const size_t tempWavesBefore = wavFilesIn(PrivateTempDir::process().path());

    window->ImportPBtn_Action();
    // The button's action returns with the import still going; the rest of the test relies on
    // that.
    ASSERT_TRUE(window->importRunning());
    // While the samples are written the window repaints and follows a resize.
    ASSERT_TRUE(waitUntil([&] { return started >= 2; }));
    window->resize(SF2MassImportWindow::kWidth, 600);
    window->update();
    ASSERT_TRUE(waitUntil([&] { return counter.paints > 0 && counter.resizes > 0; }));
    EXPECT_EQ(window->ImportPBtn->y(), 600 - 40);
    EXPECT_TRUE(window->importRunning());
    EXPECT_EQ(made->document().sampleRowCount(), 0); // nothing applied before the files are in

    // Cancel on the progress sheet stops after the sample under way.
    auto* sheet = window->findChild<ImportProgressWindow*>();
    ASSERT_TRUE(sheet);
    // Cancel is a request: the sheet must still be there right after the click, because the sample
    // being converted is allowed to finish.
    QTest::mouseClick(sheet->CancelButton, Qt::LeftButton);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(waitForImport(window));
    // Cancel came after the second start and that sample is still completed, so at least two are
    // finished. Fewer than eight shows that the cancel took hold.
    const int done = finished.load();
    EXPECT_GE(done, 2);
    EXPECT_LT(done, 8);
    // Equal counts mean that no conversion was left halfway and that none began after the others
    // had ended.
    EXPECT_EQ(started.load(), done);

    std::set<std::string> inDocument, inLibrary;
    const Document& doc = made->document();
    for (int r = 0; r < doc.sampleRowCount(); ++r)
        inDocument.insert(std::string(doc.sampleRow(r).name()));
    for (const fs::path& p : platform::ResourceStore::list(library))
        inLibrary.insert(p.filename().string());
    EXPECT_EQ(inDocument.size(), size_t(done));
    // Comparing the sets of names catches a file without a row as well as a row without a file,
    // which equal counts would miss.
    EXPECT_EQ(inDocument, inLibrary);
    EXPECT_TRUE(inDocument.count("Tone 0.wav"));
    EXPECT_EQ(doc.cell(0, InstrumentRow::Name), "Tones");
    // No temporary file is left, in the library or the private folder, and no message came.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(library))
        ++entries;
    // The raw folder holds two entries for each sample that list reports, so three finished
    // samples make six entries. A leftover temporary file would break the equation.
    EXPECT_EQ(entries, 2 * inLibrary.size());
    EXPECT_EQ(wavFilesIn(PrivateTempDir::process().path()), tempWavesBefore);
    EXPECT_TRUE(alertTexts().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ImportWindowTest, TheCloseBoxDuringAnImportStopsItAndTheWindowGoesWhenItHasStopped)
{
    auto made = makeDocument();
    SF2MassImportWindow::Environment env;
    std::atomic<int> started{0};
    // Two workers mean that two samples can be under way when the window is closed, and both have
    // to come in before it goes.
    env.import.threads = 2;
    env.import.convert = [&](const fs::path& from, const fs::path& to, int32_t) {
        ++started;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return fs::copy_file(from, to, fs::copy_options::overwrite_existing) ? 0 : 6;
    };
    QPointer<SF2MassImportWindow> window =
        new SF2MassImportWindow(BankImportWindowHost::forWindow(made.get()), true, env);
    window->show();
    window->LoadSF2File(bankFile("Tones.sf2", testBankBytes(eightSamples())));
    window->ImportPBtn_Action();
    ASSERT_TRUE(waitUntil([&] { return started >= 1; }));
    // Closing during an import stops the import first; the window hides and deletes itself once
    // the workers are done.
    window->close();
    EXPECT_TRUE(window->isVisible()); // not before the samples under way are in
    ASSERT_TRUE(waitForImport(window));
    // The samples that were finished are kept: at least the one that had started, but not all
    // eight.
    EXPECT_GE(made->document().sampleRowCount(), 1);
    EXPECT_LT(made->document().sampleRowCount(), 8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

namespace {

// A target document with a bare widget for its window: what the import window does to its
// target it does through the host. The record outlives the import window, which owns the host.
struct TargetRecord {
    QWidget widget;
    Document doc;
    // A list rather than one string, so that a second naming would show up.
    std::vector<std::string> names;
    int refreshes = 0;
};

class FakeBankImportHost final : public BankImportHost {
public:
    explicit FakeBankImportHost(TargetRecord& record) : r(record) {}
    QWidget& window() override { return r.widget; }
    Document& document() override { return r.doc; }
    void nameAfterBank(const std::string& name) override { r.names.push_back(name); }
    void refreshLibraryList() override { ++r.refreshes; }
    // An empty QSize is invalid in Qt, with a width and height of -1: this target has no waveform
    // display to measure.
    QSize waveformDisplaySize() const override { return {}; }

private:
    TargetRecord& r;
};

TEST_F(ImportWindowTest, ADocumentMadeForTheBankIsFilledAndNamedThroughItsHost)
{
    TargetRecord target;
    // The record is declared before the window and so outlives it; the window owns the host, which
    // may be gone by the time the results are read.
    QPointer<SF2MassImportWindow> window =
        new SF2MassImportWindow(std::make_unique<FakeBankImportHost>(target), true, {});
    window->LoadSF2File(bankFile("Squares.sf2", testBankBytes(smallBank())));
    window->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(window));
    EXPECT_TRUE(alertTexts().empty()) << alertTexts().front();
    // The suffix is already part of the name handed to the host, so the import window composes the
    // title and the host merely applies it.
    EXPECT_EQ(target.names, std::vector<std::string>{"Squares [NEW]"});
    EXPECT_EQ(target.refreshes, 1);
    EXPECT_EQ(target.doc.sampleRowCount(), 2);
    EXPECT_EQ(target.doc.instrumentCount(), 1);
    EXPECT_EQ(platform::ResourceStore::finderInfo(library / "Square.wav").creator, "zLGb");
}

} // namespace
