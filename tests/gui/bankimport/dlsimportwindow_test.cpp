// The "DLS Import" window offscreen: listing a bank's waves, importing the selected ones into the
// library (with their waveform overviews on the document window and their type and creator),
// Cancel, a taken name, a damaged wave, and names that must not escape the library.
#include "engine/bankimport/dlstestbank.h"
#include "engine/core/folders.h"
#include "engine/core/libraryfolder.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"
#include "gui/app/menu.h"
#include "gui/bankimport/dlsimportwindow.h"
#include "gui/bankimport/importwait.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/docwindow/docwindowfixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace dlsbank;
namespace fs = std::filesystem;

namespace {

// Drives the import window on small DLS banks that are built in memory and written to a temporary
// folder. A test writes its bank with writeBank, opens a window on it with openOn, selects rows
// and triggers ImportPBtn_Action. The import finishes through the event loop, so waitForImport has
// to return before files, alerts or the window's state are checked. The fake prompt and alert
// presenter take the place of dialogs: tests queue answers in the one and read reports from the
// other.
class DlsImportWindowTest : public docwindowtest::DocWindowFixture {
protected:
    DlsImportWindowTest()
    {
        platform::Services s;
        s.nameConflictPrompt = prompt;
        s.alertPresenter = alerts;
        services = std::make_unique<platform::ScopedServices>(s);
        libraryFolder = *fiLibraryFolder();
    }

    // The default name shows up in expected results: a wave without a usable name is listed under
    // its number and the bank's file name, as in "3Strings.dls.wav".
    fs::path writeBank(const std::string& bytes, const std::string& name = "Strings.dls")
    {
        const auto file = banks / name;
        testsupport::writeFile(file, bytes);
        return file;
    }

    // A window over the bank with the document window as its front document window.
    std::unique_ptr<DLSImportWindow> openOn(const fs::path& bank)
    {
        auto w = std::make_unique<DLSImportWindow>();
        w->docWindow = doc.get();
        w->show();
        w->ImportDLSFile(bank);
        return w;
    }

    static QStringList names(const DLSImportWindow& w)
    {
        QStringList out;
        for (int i = 0; i < w.smplListBox->topLevelItemCount(); ++i)
            out << w.smplListBox->topLevelItem(i)->text(0);
        return out;
    }

    // The library's files, sidecars and temporary files included, by name.
    std::vector<std::string> libraryEntries() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(libraryFolder))
            out.push_back(e.path().filename().string());
        // Directory iteration has no defined order. Sorted, the sidecars come first, because "."
        // sorts before letters and digits.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Compared with whole files, so an extra chunk or a wrong size field in what the import writes
    // fails the test too.
    static std::string expectedWav(const std::string& data, uint32_t rate = 44100)
    {
        return list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, rate, 16)) + chunk("data", data));
    }

    std::shared_ptr<platform::FakeNameConflictPrompt> prompt = std::make_shared<platform::FakeNameConflictPrompt>();
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    // Declared before the document window and so destroyed after it: the fakes stay installed
    // while that window is torn down.
    std::unique_ptr<platform::ScopedServices> services;
    std::unique_ptr<SFDocWindow> doc = makeWindow();
    testsupport::TempDir banks;
    fs::path libraryFolder;
};

std::vector<std::string> fiveWaves()
{
    // The names need different work: a replaced character and a trailing null, an upper-case
    // extension, nothing left once the null is dropped, a cut-off extension, no extension. The
    // explicit lengths 10 and 1 keep the nulls, which a plain literal would lose. The ramps
    // differ, so mixed-up waves show in the file contents.
    return {wave(ramp(10, 1), std::string("Piano:Low\0", 10)), wave(ramp(11, 2), "Harp.WAV"),
            wave(ramp(12, 3), std::string("\0", 1)), wave(ramp(13, 4), "Flute.wa"), wave(ramp(14, 5), "Organ")};
}

} // namespace

TEST_F(DlsImportWindowTest, ListsTheBanksWavesAsLibraryFileNames)
{
    const auto bankFile = writeBank(dlsbank::bank(fiveWaves()));
    auto w = openOn(bankFile);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DLS Import : Strings.dls"));
    EXPECT_EQ(names(*w), (QStringList{"Piano-Low.wav", "Harp.wav", "3Strings.dls.wav", "Flute.wav", "Organ.wav"}));
    const std::string bytes = testsupport::readFile(bankFile);
    // The hidden second column holds the byte offset of the wave's LIST chunk in the bank file.
    // Text that is no number would convert to 0, where the file's own RIFF header stands.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bytes.substr(w->smplListBox->topLevelItem(i)->text(1).toULongLong(), 4), "LIST");
    EXPECT_TRUE(w->smplListBox->isColumnHidden(1));
    EXPECT_FALSE(w->ChasingArrows1->isVisible());
    EXPECT_TRUE(w->displayInfo->text().isEmpty());

    Menu bar;
    bar.resetEnabling();
    w->enableMenuItems(bar);
    EXPECT_TRUE(bar.isItemEnabled("EditSelectAll"));
    EXPECT_TRUE(w->runMenuHandler("EditSelectAll"));
    EXPECT_EQ(w->smplListBox->selectedItems().size(), 5);

    // Only the height changes; the buttons keep their distance to the bottom edge.
    w->resize(700, 500);
    EXPECT_EQ(w->width(), DLSImportWindow::kWidth);
    // The button's top is at 358 in a window kHeight high, which leaves kHeight - 358 below it. At
    // a height of 500 it must have moved to 500 - (kHeight - 358).
    EXPECT_EQ(w->height() - w->ImportPBtn->y(), DLSImportWindow::kHeight - 358);
}

TEST_F(DlsImportWindowTest, TheMenuCommandsWindowShowsItselfAndGoesWhenClosed)
{
    // No test variable owns this window, hence the QPointer, which turns null when the window is
    // deleted.
    QPointer<DLSImportWindow> w = DLSImportWindow::open(writeBank(dlsbank::bank(fiveWaves())));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->smplListBox->topLevelItemCount(), 5);
    QTest::keyClick(w, Qt::Key_Escape);
    // Closing only queues the deletion, and no event loop runs here to carry it out, so the queued
    // event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(libraryEntries().empty());
}

TEST_F(DlsImportWindowTest, NormalizesNamesAndKeepsLibraryNamesSafe)
{
    // An extension that is .wav in capitals, or a cut-off start of it, is replaced by ".wav";
    // ".wavx" is neither, so it stays and the full extension follows it.
    const std::vector<std::pair<std::string, std::string>> normalized = {
        {"Piano.WAV", "Piano.wav"}, {"Piano.wa", "Piano.wav"},      {"Piano.w", "Piano.wav"},
        {"Piano", "Piano.wav"},     {"Harp.wavx", "Harp.wavx.wav"}, {"", ".wav"},
    };
    for (const auto& [in, out] : normalized)
        EXPECT_EQ(DLSImportWindow::NormalizeFileName(in), out) << in;

    // Slashes and control characters become dashes. "../../evil.wav" would then be
    // "..-..-evil.wav", which still starts with a dot, so a dash goes in front. The last name
    // keeps kMaxNameBytes - 4 letters, which makes it exactly kMaxNameBytes long with its
    // extension.
    const std::vector<std::pair<std::string, std::string>> library = {
        {"../../evil.wav", "-..-..-evil.wav"},
        {"a/b.wav", "a-b.wav"},
        {"\x01tab\there.wav", "-tab-here.wav"},
        {".hidden.wav", "-.hidden.wav"},
        {".wav", "-.wav"},
        {".x.rsrc.wav", "-x.rsrc.wav"},
        {std::string(400, 'n') + ".wav", std::string(LibraryFolder::kMaxNameBytes - 4, 'n') + ".wav"},
    };
    for (const auto& [listed, file] : library) {
        EXPECT_EQ(DLSImportWindow::libraryFileName(listed), file) << listed;
        EXPECT_TRUE(LibraryFolder::isSafeName(file)) << file;
    }

    // Imported: the file lands inside the library under its safe name.
    const auto bankFile = writeBank(dlsbank::bank({wave(ramp(8), "../../evil")}));
    auto w = openOn(bankFile);
    w->_EditSelectAll_Action();
    w->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(w));
    EXPECT_EQ(testsupport::readFile(libraryFolder / "-..-..-evil.wav"), expectedWav(ramp(8)));
    EXPECT_FALSE(fs::exists(banks.path().parent_path() / "evil.wav"));
}

TEST_F(DlsImportWindowTest, ImportWritesTheSelectedWavesWithTheirOverviewsAndCloses)
{
    const auto bankFile = writeBank(dlsbank::bank(fiveWaves()));
    auto w = openOn(bankFile);
    w->smplListBox->topLevelItem(1)->setSelected(true);
    w->smplListBox->topLevelItem(4)->setSelected(true);
    w->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(w));

    // Closed but not gone: the unique_ptr from openOn keeps the window, so its label can still be
    // read below.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(libraryEntries(),
              (std::vector<std::string>{".Harp.wav.rsrc", ".Organ.wav.rsrc", "Harp.wav", "Organ.wav"}));
    EXPECT_EQ(testsupport::readFile(libraryFolder / "Harp.wav"), expectedWav(ramp(11, 2)));
    EXPECT_EQ(testsupport::readFile(libraryFolder / "Organ.wav"), expectedWav(ramp(14, 5)));
    for (const char* file : {"Harp.wav", "Organ.wav"}) {
        const auto info = platform::ResourceStore::finderInfo(libraryFolder / file);
        EXPECT_EQ(info.type, "WAVE") << file;
        EXPECT_EQ(info.creator, "zLGb") << file;
        EXPECT_TRUE(waveFormDrawingClass::cachedOverview(libraryFolder / file)) << file;
    }
    // Either will do once the import has ended: no progress window at all, or one that is hidden.
    EXPECT_FALSE(doc->myImportProgressWindow && doc->myImportProgressWindow->isVisible());
    EXPECT_TRUE(w->displayInfo->text().isEmpty());
    EXPECT_TRUE(alerts->events().empty());
}

TEST_F(DlsImportWindowTest, SelectAllImportsEveryWaveAndCancelNone)
{
    const auto bankFile = writeBank(dlsbank::bank(fiveWaves()));
    {
        auto w = openOn(bankFile);
        // The selected row gives Cancel something to hold back; with nothing selected, an import
        // would write nothing either.
        w->smplListBox->topLevelItem(0)->setSelected(true);
        w->CancelPBtn_Action();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(libraryEntries().empty());
    }
    {
        auto w = openOn(bankFile);
        QTest::keyClick(w->smplListBox, Qt::Key_A, Qt::ControlModifier);
        w->ImportPBtn_Action();
        ASSERT_TRUE(waitForImport(w));
        EXPECT_EQ(libraryEntries().size(), 10u); // five files and their sidecars
        EXPECT_EQ(testsupport::readFile(libraryFolder / "3Strings.dls.wav"), expectedWav(ramp(12, 3)));
    }
    {
        // No row selected: the sheet comes and goes, nothing is written, the window closes.
        const auto before = libraryEntries();
        auto w = openOn(bankFile);
        w->ImportPBtn_Action();
        ASSERT_TRUE(waitForImport(w));
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(libraryEntries(), before);
    }
}

TEST_F(DlsImportWindowTest, ATakenNameIsAskedAboutAndNeverReplaced)
{
    testsupport::writeFile(libraryFolder / "Harp.wav", "old harp");
    testsupport::writeFile(libraryFolder / "Organ.wav", "old organ");
    prompt->answers = {std::string("Harp 2"), std::nullopt}; // Rename the first, Skip the second
    const auto bankFile = writeBank(dlsbank::bank(fiveWaves()));
    auto w = openOn(bankFile);
    // Rows 1 and 4 meet a taken name. Row 3, Flute, is free and must be imported without a
    // question, so two calls are expected.
    for (int row : {1, 3, 4})
        w->smplListBox->topLevelItem(row)->setSelected(true);
    w->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(w));

    ASSERT_EQ(prompt->calls.size(), 2u);
    // The prompt works with names without their extension: it is offered "Harp", and the answer
    // "Harp 2" ends up as "Harp 2.wav".
    EXPECT_EQ(prompt->calls[0].proposed, "Harp");
    EXPECT_EQ(prompt->calls[1].proposed, "Organ");
    EXPECT_EQ(testsupport::readFile(libraryFolder / "Harp.wav"), "old harp");
    EXPECT_EQ(testsupport::readFile(libraryFolder / "Organ.wav"), "old organ");
    EXPECT_EQ(testsupport::readFile(libraryFolder / "Harp 2.wav"), expectedWav(ramp(11, 2)));
    EXPECT_EQ(testsupport::readFile(libraryFolder / "Flute.wav"), expectedWav(ramp(13, 4)));
    EXPECT_TRUE(waveFormDrawingClass::cachedOverview(libraryFolder / "Harp 2.wav"));
    EXPECT_FALSE(waveFormDrawingClass::cachedOverview(libraryFolder / "Harp.wav"));
    EXPECT_TRUE(alerts->events().empty()); // a Skip is the user's choice, not a failure
}

TEST_F(DlsImportWindowTest, ADamagedWaveIsSkippedLeavesNoFileAndIsNamed)
{
    // No data chunk, but the name is still readable, so the row is listed as "Broken.wav".
    const std::string noData = list("LIST", "wave", fmt(1, 44100, 16) + info("Broken"));
    // The data chunk claims 900 bytes, more than the wave holds, and so swallows the name stored
    // after it. The row falls back to the wave's number and the bank's file name: third wave,
    // "3Strings.dls.wav".
    const std::string cutData = list("LIST", "wave", fmt(1, 44100, 16) + "data" + le32(900) + ramp(20) + info("Cut"));
    // A wave the library can't use is named with why, as the damaged ones are.
    const std::string stereo = wave(ramp(20), "Stereo", fmt(2, 44100, 16));
    const auto bankFile = writeBank(dlsbank::bank({wave(ramp(8), "Good"), noData, cutData, stereo}));
    auto w = openOn(bankFile);
    ASSERT_EQ(names(*w), (QStringList{"Good.wav", "Broken.wav", "3Strings.dls.wav", "Stereo.wav"}));
    w->_EditSelectAll_Action();
    w->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(w));

    EXPECT_EQ(libraryEntries(), (std::vector<std::string>{".Good.wav.rsrc", "Good.wav"}));
    ASSERT_EQ(w->failedWaves().size(), 3u);
    const auto events = alerts->events();
    // Three failures but one alert: they are gathered into a single message that gives each wave's
    // listed name.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].request.message.find("Broken.wav"), std::string::npos);
    EXPECT_NE(events[0].request.message.find("3Strings.dls.wav"), std::string::npos);
    EXPECT_NE(events[0].request.message.find(
                  "Stereo.wav: the wave does not hold 16-bit mono PCM sound, the only kind the library takes"),
              std::string::npos)
        << events[0].request.message;
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DlsImportWindowTest, ADamagedBankListsWhatItCanAndSaysSo)
{
    const std::string whole = dlsbank::bank(fiveWaves());
    // The cut falls 30 bytes before the fourth wave's name, so that wave is still found but listed
    // as "4Strings.dls.wav", while Organ, which comes after it, is gone altogether.
    const auto bankFile = writeBank(whole.substr(0, whole.find("Flute") - 30));
    auto w = openOn(bankFile);
    EXPECT_EQ(names(*w), (QStringList{"Piano-Low.wav", "Harp.wav", "3Strings.dls.wav", "4Strings.dls.wav"}));
    EXPECT_EQ(w->displayInfo->text().toStdString(), VNDLSImportClass::statusMessage(VNDLSImportClass::Status::Damaged));

    auto empty = openOn(writeBank(dlsbank::bank({}, std::nullopt, false), "empty.dls"));
    EXPECT_EQ(empty->smplListBox->topLevelItemCount(), 0);
    empty->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(empty));
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(libraryEntries().empty());
}

namespace {

// The explanation names the keys as this platform's menus do.
TEST_F(DlsImportWindowTest, TheExplanationNamesThisPlatformsKeys)
{
    // No bank is opened and the window is not shown: the text is already set by the constructor.
    const DLSImportWindow w;
    EXPECT_EQ(w.ExplanationSText->text().toStdString(), "Ctrl-click or Shift-click to select multiple samples. \n"
                                                        "Press Ctrl-A to select all samples.");
}

}
