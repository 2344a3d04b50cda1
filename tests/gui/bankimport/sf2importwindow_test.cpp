// The SoundFont Sample Import window, offscreen: the list of a bank's samples, Import of all or of
// the chosen rows into the library (checked against the bank's own points through libinstpatch),
// Cancel and the close box, a taken library name, and samples that can't be read or written.
#include "gui/bankimport/sf2importwindow.h"

#include "engine/core/folders.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/privatetempdir.h"
#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/nameconflictprompt.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"
#include "gui/bankimport/importwait.h"
#include "gui/docwindow/docwindowfixture.h"
#include "support/instpatchoracle.h"
#include "support/riffbytes.h"
#include "support/sinewav.h"

#include <QHeaderView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <cmath>

namespace fs = std::filesystem;
using namespace testsupport;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Drives the sample import window over small banks made for the purpose and reads the resulting
// library files back. The fixture writes a bank of four sine samples and replaces the alert and
// name prompts with fakes; open() shows a window and loads a bank, and a test then selects rows
// and imports, cancels or closes. After an import, waitForImport() comes first and settle()
// second, and only then are files and messages checked. Windows are held by QPointer, which turns
// null once the window is deleted, so a false pointer proves that it closed.
std::vector<int16_t> sine(size_t points, double hz, uint32_t rate)
{
    std::vector<int16_t> out(points);
    for (size_t i = 0; i < points; ++i)
        out[i] = int16_t(std::lround(9000.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
    return out;
}

// Summed as double because the squares outgrow 32 bits: 9000 squared times 3000 points is about
// 2.4e11. A long sine of amplitude 9000 gives about 6364, and an empty list gives 0 instead of a
// division by zero.
double rms(const std::vector<int16_t>& points)
{
    double sum = 0;
    for (int16_t p : points)
        sum += double(p) * p;
    return points.empty() ? 0 : std::sqrt(sum / double(points.size()));
}

// The points are decoded as 16-bit values whatever `bits` says, and channels stay interleaved, so
// check both fields before trusting them.
struct Wav {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    std::vector<int16_t> points;
};

// A library WAV file as its "fmt " and "data" chunks say.
std::optional<Wav> readWav(const fs::path& file)
{
    RiffReader r;
    if (!r.openFile(file))
        return std::nullopt;
    auto root = r.root("RIFF", "WAVE");
    if (!root)
        return std::nullopt;
    auto fmt = r.find(*root, "fmt ");
    auto data = r.find(*root, "data");
    if (!fmt || !data)
        return std::nullopt;
    auto f = r.readChunk(*fmt);
    auto d = r.readChunk(*data);
    // Bits per sample sit at offsets 14 and 15 of the chunk, so fewer than 16 bytes would be read
    // past their end.
    if (!f || f->size() < 16 || !d)
        return std::nullopt;
    Wav w;
    w.channels = r.u16(f->data() + 2);
    w.rate = r.u32(f->data() + 4);
    w.bits = r.u16(f->data() + 14);
    // The `i + 1` bound drops an odd last byte instead of reading beyond the chunk.
    for (size_t i = 0; i + 1 < d->size(); i += 2)
        w.points.push_back(int16_t(r.u16(d->data() + i)));
    return w;
}

// Starts from the services in force and swaps only these two, so the others stay as the base
// fixture left them.
platform::Services fakes(std::shared_ptr<platform::FakeAlertPresenter> alerts,
                         std::shared_ptr<platform::FakeNameConflictPrompt> prompt)
{
    platform::Services s = platform::currentServices();
    s.alertPresenter = std::move(alerts);
    s.nameConflictPrompt = std::move(prompt);
    return s;
}

class SF2ImportWindowTest : public docwindowtest::DocWindowFixture {
protected:
    SF2ImportWindowTest()
    {
        // Tests address these by index, both as samples[n] and as list row n, so a change of order
        // breaks them. Only the third has another rate and a full stop in its name.
        samples = {{"Pad L", 44100, sine(3000, 440, 44100)},
                   {"Pad R", 44100, sine(2500, 660, 44100)},
                   {"Str.Ens C4", 22050, sine(1500, 300, 22050)},
                   {"Kick", 44100, sine(800, 90, 44100)}};
        // The writer returns an error text; empty means that the bank was written.
        EXPECT_EQ(writeSf2WithInstpatch(bank, samples), "");
    }

    // A window over `file` as the Library command opens it, here with the document window in front.
    QPointer<SF2ImportWindow> open(const fs::path& file)
    {
        // Has no parent and nobody here deletes it: the window is gone after it closes and
        // settle() has run.
        QPointer<SF2ImportWindow> window = new SF2ImportWindow();
        window->docWindow = docWindow.get();
        window->show();
        window->ImportSF2File(file);
        return window;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void select(SF2ImportWindow& w, std::initializer_list<int> rows)
    {
        for (int row : rows)
            w.smplListBox->topLevelItem(row)->setSelected(true);
    }
    // Callers match the names in order, "Pad L 2.wav" before "Pad L.wav" because a space sorts
    // below a full stop.
    std::vector<std::string> libraryFiles() const
    {
        std::vector<std::string> names;
        for (const fs::path& p : platform::ResourceStore::list(libraryFolder))
            names.push_back(p.filename().string());
        return names;
    }
    // The library file holds exactly the bank's points of the sample at 44.1 kHz, one channel.
    void expectSameSound(const std::string& libraryName, const InstpatchSample& sample)
    {
        SCOPED_TRACE(libraryName);
        const auto wav = readWav(libraryFolder / libraryName);
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->rate, 44100u);
        EXPECT_EQ(wav->channels, 1u);
        EXPECT_EQ(wav->bits, 16u);
        EXPECT_EQ(wav->points, sample.points);
        const platform::FinderInfo info = platform::ResourceStore::finderInfo(libraryFolder / libraryName);
        EXPECT_EQ(info.type, "WAVE");
        EXPECT_EQ(info.creator, "zLGb");
    }
    std::vector<fs::path> privateTempWavs() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(PrivateTempDir::process().path()))
            if (e.path().extension() == ".wav")
                out.push_back(e.path());
        return out;
    }

    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    std::shared_ptr<platform::FakeNameConflictPrompt> prompt = std::make_shared<platform::FakeNameConflictPrompt>();
    // Needs alerts and prompt built already, so it must stay declared after them.
    platform::ScopedServices services{fakes(alerts, prompt)};
    fs::path libraryFolder = *fiLibraryFolder();
    // One bank per test: the tests of this fixture run side by side as separate programs.
    fs::path bank =
        artifactDir(std::string("bankimport/") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
        "four-samples.sf2";
    std::vector<InstpatchSample> samples;
    // Declared last, so the document window is made with the fakes in place and is destroyed
    // before them.
    std::unique_ptr<SFDocWindow> docWindow = makeWindow();
};

TEST_F(SF2ImportWindowTest, ListsTheBankSamplesUnderItsDesignedControls)
{
    QPointer<SF2ImportWindow> w = open(bank);
    EXPECT_EQ(w->windowTitle(), "SoundFont Sample Import : four-samples.sf2");
    EXPECT_EQ(w->size(), QSize(372, 439));
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->smplListBox->geometry(), QRect(12, 14, 350, 369));
    EXPECT_EQ(w->CancelPBtn->geometry(), QRect(208, 395, 69, 20));
    EXPECT_EQ(w->ImportPBtn->geometry(), QRect(289, 395, 69, 20));
    EXPECT_TRUE(w->ImportPBtn->isDefault());
    EXPECT_FALSE(w->instListbox->isVisible());
    // The instrument list is filled although it stays hidden.
    EXPECT_EQ(w->instListbox->topLevelItemCount(), 1);

    QTreeWidget* list = w->smplListBox;
    EXPECT_EQ(list->headerItem()->text(0), "Sample");
    EXPECT_EQ(list->headerItem()->text(5), "Sample Rate");
    EXPECT_GE(list->columnWidth(5), 80);
    // Ten columns exist, but only the name (0) and the sample rate (5) are shown.
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(list->isColumnHidden(c), c != 0 && c != 5) << c;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(2)->text(0), "Str.Ens C4");
    EXPECT_EQ(list->topLevelItem(2)->text(5), "22050");
    EXPECT_TRUE(w->EditSelectAll->isEnabled());
    // Offscreen the window may not become active, and focus can be asked for only when it is.
    EXPECT_TRUE(list->hasFocus() || !w->isActiveWindow());

    // The buttons keep their distance to the right and bottom edges; the list grows.
    w->resize(460, 500);
    // At 372 by 439 the button's corner is at 289, 395, which is 83 from the right and 44 from the
    // bottom. The window grows by 88 and 61, and so does the list: 350 to 438 and 369 to 430.
    EXPECT_EQ(w->ImportPBtn->geometry(), QRect(460 - 83, 500 - 44, 69, 20));
    EXPECT_EQ(w->smplListBox->geometry(), QRect(12, 14, 438, 430));
    EXPECT_EQ(w->maximumWidth(), 500);

    w->_EditSelectAll_Action();
    EXPECT_EQ(list->selectedItems().size(), 4);
    w->CancelPBtn_Action();
    settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(libraryFiles().empty());
}

TEST_F(SF2ImportWindowTest, ImportWithNothingChosenTakesEverySampleIntoTheLibrary)
{
    QPointer<SF2ImportWindow> w = open(bank);
    // A real click, so the button's connection is tested too; other tests call the action
    // directly.
    QTest::mouseClick(w->ImportPBtn, Qt::LeftButton);
    ASSERT_TRUE(waitForImport(w));
    settle();
    EXPECT_FALSE(w);

    EXPECT_THAT(libraryFiles(), ElementsAre("Kick.wav", "Pad L.wav", "Pad R.wav", "Str.wav"));
    // Samples at 44.1 kHz come through point for point.
    expectSameSound("Pad L.wav", samples[0]);
    expectSameSound("Pad R.wav", samples[1]);
    expectSameSound("Kick.wav", samples[3]);
    // One at 22.05 kHz is converted: twice the points, the same level.
    const auto strings = readWav(libraryFolder / "Str.wav");
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->rate, 44100u);
    // 1500 points at 22050 Hz last as long as 3000 at 44100 Hz; the converter may differ by four.
    EXPECT_NEAR(double(strings->points.size()), 3000.0, 4.0);
    EXPECT_NEAR(rms(strings->points), rms(samples[2].points), rms(samples[2].points) * 0.05);
    // The document window drew each file's overview into its sidecar.
    auto fork = platform::ResourceStore::open(libraryFolder / "Kick.wav");
    ASSERT_TRUE(fork);
    EXPECT_TRUE(fork->find("PICT", 15128));
    // No temporary file stays behind, and nothing was worth a message.
    EXPECT_TRUE(privateTempWavs().empty());
    EXPECT_TRUE(alerts->events().empty());
    EXPECT_TRUE(prompt->calls.empty());
}

TEST_F(SF2ImportWindowTest, ImportTakesOnlyTheChosenRowsInListOrder)
{
    QPointer<SF2ImportWindow> w = open(bank);
    select(*w, {3, 1});
    w->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(w));
    settle();
    EXPECT_FALSE(w);
    EXPECT_THAT(libraryFiles(), ElementsAre("Kick.wav", "Pad R.wav"));
    expectSameSound("Pad R.wav", samples[1]);
    expectSameSound("Kick.wav", samples[3]);
}

TEST_F(SF2ImportWindowTest, ATakenLibraryNameIsAskedAboutAndNeverReplaced)
{
    // 64 filler bytes that match no sample of the bank, so any overwriting shows in the byte
    // comparison below.
    const std::string existing = wavFile(1, 44100, 16, std::string(64, '\x05'));
    writeFile(libraryFolder / "Pad L.wav", existing);
    writeFile(libraryFolder / "Kick.wav", existing);
    prompt->answers = {std::string("Pad L 2"), std::nullopt}; // Rename, then Skip

    QPointer<SF2ImportWindow> w = open(bank);
    // Rows 0 and 3 meet taken names and row 2 a free one, hence exactly two prompts, answered in
    // that order.
    select(*w, {0, 2, 3});
    w->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(w));
    settle();

    ASSERT_EQ(prompt->calls.size(), 2u);
    // The prompt gets the name without its extension.
    EXPECT_EQ(prompt->calls[0].proposed, "Pad L");
    EXPECT_TRUE(prompt->calls[0].proposedTaken);
    EXPECT_EQ(prompt->calls[1].proposed, "Kick");
    EXPECT_EQ(readFile(libraryFolder / "Pad L.wav"), existing);
    EXPECT_EQ(readFile(libraryFolder / "Kick.wav"), existing);
    expectSameSound("Pad L 2.wav", samples[0]);
    // The sample after the skipped one was still imported; Skip is no failure worth a message.
    EXPECT_THAT(libraryFiles(), ElementsAre("Kick.wav", "Pad L 2.wav", "Pad L.wav", "Str.wav"));
    EXPECT_TRUE(alerts->events().empty());
}

TEST_F(SF2ImportWindowTest, ALeftOutHeaderIsNamedAndARowThatCantBeWrittenIsSkipped)
{
    // Three headers: one inside the data, one past it, one that the file will lose before Import.
    auto header = [](const std::string& name, uint32_t start, uint32_t end) {
        std::string n = name;
        // Pads or cuts the name to the 20 bytes of its field. With five 32-bit values, two single
        // bytes and two 16-bit values the record comes to 46 bytes.
        n.resize(20, '\0');
        return n + le32(start) + le32(end) + le32(0) + le32(0) + le32(44100) + char(60) + char(0) + le16(0) + le16(1);
    };
    // 400 points: "Good" (0 to 150) and "Late" (250 to 400) fit, "Beyond" (150 to 900) doesn't.
    const std::string smpl = sinePcm(400);
    const std::string pdta =
        chunk("phdr", std::string(38 * 2, '\0')) + chunk("shdr", header("Good", 0, 150) + header("Beyond", 150, 900) +
                                                                     header("Late", 250, 400) + std::string(46, '\0'));
    // The sample data comes last in the file, so that cutting the end later shortens it and leaves
    // the headers whole. Bringing the lists into their usual order would make the cut hit the
    // headers.
    const std::string bytes = list("RIFF", "sfbk",
                                   list("LIST", "INFO", chunk("INAM", "Odd")) + list("LIST", "pdta", pdta) +
                                       list("LIST", "sdta", chunk("smpl", smpl)));
    const fs::path damaged = artifactDir("bankimport") / "damaged.sf2";
    writeFile(damaged, bytes);

    QPointer<SF2ImportWindow> w = open(damaged);
    ASSERT_EQ(w->smplListBox->topLevelItemCount(), 2);
    // A copy, so it has to be fetched again after the import to see the second message.
    auto events = alerts->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0].text, HasSubstr("\"Beyond\": its sample points 150 to 900"));

    // The bank loses the end of its sample data before Import: "Late" can't be written.
    writeFile(damaged, bytes.substr(0, bytes.size() - 200));
    // With no row chosen both are tried. The 200 bytes cut off are 100 points, so the data now
    // ends at point 300: "Good" still fits, "Late" doesn't.
    w->ImportPBtn_Action();
    ASSERT_TRUE(waitForImport(w));
    settle();
    EXPECT_THAT(libraryFiles(), ElementsAre("Good.wav"));
    EXPECT_EQ(readWav(libraryFolder / "Good.wav")->points.size(), 150u);
    events = alerts->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_THAT(events[1].text, HasSubstr("Late: The sample lies outside the sound bank's sample data."));
    // The failed row mustn't leave a half-made temporary file either.
    EXPECT_TRUE(privateTempWavs().empty());
}

TEST_F(SF2ImportWindowTest, AFileThatIsNoSoundFontListsNothingAndImportMakesNothing)
{
    const fs::path notABank = artifactDir("bankimport") / "not-a-bank.sf2";
    // Well-formed RIFF with another form type, so it is refused for what it is and not for broken
    // structure.
    writeFile(notABank, list("RIFF", "DLS ", chunk("colh", le32(0))));
    QPointer<SF2ImportWindow> w = open(notABank);
    ASSERT_EQ(alerts->events().size(), 1u);
    EXPECT_EQ(alerts->events()[0].text, "Invalid SoundFont file");
    EXPECT_EQ(w->smplListBox->topLevelItemCount(), 0);
    EXPECT_FALSE(w->EditSelectAll->isEnabled());
    w->ImportPBtn_Action();
    // An import of no rows still has to finish and close the window, without a second message.
    ASSERT_TRUE(waitForImport(w));
    settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(libraryFiles().empty());
    EXPECT_EQ(alerts->events().size(), 1u);
}

TEST_F(SF2ImportWindowTest, TheCloseBoxClosesWithoutImporting)
{
    QPointer<SF2ImportWindow> w = open(bank);
    // A chosen row gives the window something to import, so an empty library shows that closing
    // discards the choice.
    select(*w, {0});
    w->close();
    settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(libraryFiles().empty());
}

// The row number serves only as a fallback when nothing stands before the first full stop:
// ".hidden" in row 3 becomes "Sample 3.wav", and "../../etc" in row 1 "Sample 1.wav". Slashes,
// colons and tabs turn into hyphens.
TEST(SF2ImportLibraryName, IsTheSampleNameUpToItsFirstFullStopMadeSafe)
{
    struct Case {
        const char* sample;
        size_t row;
        const char* library;
    };
    const Case cases[] = {
        {"Pad L", 1, "Pad L.wav"},        {"Str.Ens C4", 2, "Str.wav"},     {".hidden", 3, "Sample 3.wav"},
        {"", 7, "Sample 7.wav"},          {"../../etc", 1, "Sample 1.wav"}, {"a/b:c", 1, "a-b-c.wav"},
        {"tab\there", 1, "tab-here.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sf2importlibrary::libraryFileName(c.sample, c.row), c.library) << c.sample;
    const std::string longName(300, 'x');
    // 300 letters plus the extension would be 304 bytes; the limit covers the whole file name.
    EXPECT_EQ(sf2importlibrary::libraryFileName(longName, 1).size(), LibraryFolder::kMaxNameBytes);
}

} // namespace

namespace {

// Counts the messages of one logging category while it lives, and puts the filter rules back.
class CategoryLines {
public:
    // Qt takes a plain function as handler, which can't carry an object, so the category and the
    // count are static. Only one instance may live at a time; a second would reset the first one's
    // count.
    explicit CategoryLines(const char* category) : m_previous(qInstallMessageHandler(&CategoryLines::take))
    {
        s_category = category;
        s_lines = 0;
    }
    ~CategoryLines()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }
    // A copy would put the previous handler back a second time, when the copy is destroyed.
    CategoryLines(const CategoryLines&) = delete;
    CategoryLines& operator=(const CategoryLines&) = delete;

    static int lines() { return s_lines; }

private:
    // Messages are swallowed while this handler is installed, whatever their category; none is
    // passed on to the previous one.
    static void take(QtMsgType, const QMessageLogContext& context, const QString&)
    {
        if (context.category && std::string_view(context.category) == s_category)
            ++s_lines;
    }
    // Refers to the caller's text without copying it, so pass a literal or something that outlives
    // the object.
    static inline std::string_view s_category;
    static inline int s_lines = 0;
    QtMessageHandler m_previous;
};

} // namespace

TEST_F(SF2ImportWindowTest, TheBankTraceIsWrittenOnlyWhenALoggingRuleAsksForIt)
{
    const CategoryLines trace("zelvarachord.sf2import");
    QPointer<SF2ImportWindow> w = open(bank);
    ASSERT_EQ(w->smplListBox->topLevelItemCount(), 4);
    w->close();
    settle();
    // The count isn't reset before the second opening; this zero is what ties any later line to
    // the rule set below.
    EXPECT_EQ(trace.lines(), 0);

    QLoggingCategory::setFilterRules("zelvarachord.sf2import.debug=true");
    w = open(bank);
    // The first window must be closed and settled before `w` is reused, and this one before the
    // count, so that lines written on closing are included.
    w->close();
    settle();
    EXPECT_GT(trace.lines(), 0);
}
