// Building banks the way the user does: the document window's Build command, the Build Sound Bank
// window filled from the document's settings, and the Build button's road to the SoundFont 2 and
// DLS writers. Every bank is read back by FluidSynth and libinstpatch, and its notes must sound.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include "engine/core/bankbuildobserver.h"
#include "engine/core/folders.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "gui/app/menu.h"
#include "gui/build/buildcontroller.h"
#include "gui/build/buildwindow.h"
#include "gui/build/dls1verificationwindow.h"
#include "gui/docwindow/docwindowfixture.h"
#include "support/banktestdocument.h"

#include "support/dlsreadback.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/sf2readback.h"
#include "support/writablerecord.h"

#include <atomic>
#include <chrono>
#include <future>
#include <optional>

namespace {

namespace fs = std::filesystem;
using Outcome = BankBuildObserver::Outcome;

struct Preset {
    int bank = 0, program = 0;
    std::string name;
    // Compares bank, program and name together, so a test can set a whole expected list against
    // what was read, order included.
    bool operator==(const Preset&) const = default;
};

// The presets FluidSynth finds in a bank, in its order.
std::vector<Preset> fluidPresets(const fs::path& bank)
{
    std::vector<Preset> out;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    // The last argument tells FluidSynth not to reassign channel presets on loading. A failed load
    // returns a negative id, which leads to an empty list below rather than a crash.
    const int id = fluid_synth_sfload(synth, bank.c_str(), 0);
    if (fluid_sfont_t* font = id >= 0 ? fluid_synth_get_sfont_by_id(synth, id) : nullptr) {
        fluid_sfont_iteration_start(font);
        // The iteration ends with a null preset. Each name is copied into a string here because
        // the preset goes with the synth.
        while (fluid_preset_t* p = fluid_sfont_iteration_next(font))
            out.push_back({fluid_preset_get_banknum(p), fluid_preset_get_num(p), fluid_preset_get_name(p)});
    }
    // The synth was created from the settings and uses them, so it is deleted first.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

// Holds a build's worker at its first progress report that begins with a given text until the
// test releases it, so the test acts while the worker is known to be in the middle of the build.
// Released at the latest when the gate goes, so a failing test never leaves the worker waiting.
class WorkerGate {
public:
    // The future is taken from the promise once and shared, since the tap waits on it from the
    // worker's thread.
    explicit WorkerGate(std::string prefix) : m_state(std::make_shared<State>())
    {
        m_state->prefix = std::move(prefix);
        m_state->released = m_state->release.get_future().share();
    }
    ~WorkerGate() { release(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    // The returned function holds the state by shared pointer, so it stays valid if the build
    // keeps it longer than the gate lives. It runs on the worker's thread.
    std::function<void(int32_t, const std::string&)> tap() const
    {
        return [state = m_state](int32_t, const std::string& message) {
            // rfind from position 0 is a test for the beginning of the text. A report that doesn't
            // match leaves held alone; the first that matches sets it and waits, and later matches
            // return at once, so the worker is stopped one time.
            if (message.rfind(state->prefix, 0) != 0 || state->held.exchange(true))
                return;
            // Tells the test before blocking; in the other order waitUntilHeld would run into its
            // timeout. If the gate has already been released, the wait below returns at once.
            state->reached.set_value();
            state->released.wait();
        };
    }
    // Can be called once for each gate, because a promise gives out its future a single time. A
    // false result means that no matching report came within 60 seconds.
    bool waitUntilHeld()
    {
        return m_state->reached.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    }
    // The exchange lets one call through: a test releases by hand and the destructor releases
    // again, and setting a promise twice would throw.
    void release()
    {
        if (!m_state->done.exchange(true))
            m_state->release.set_value();
    }

private:
    // Shared by the test and the worker. The atomics guard the two one-time steps, and the
    // promises carry the signals: reached from worker to test, release from test to worker.
    struct State {
        std::string prefix;
        std::atomic<bool> held{false}, done{false};
        std::promise<void> reached, release;
        std::shared_future<void> released;
    };
    std::shared_ptr<State> m_state;
};

// "Keys" gets 15 blanks to make 19 characters. The name must not be longer than 19, because the
// subtraction is unsigned and would wrap to a huge length.
std::string padded(const std::string& name)
{
    return name + std::string(19 - name.size(), ' ');
}

// Opens a document window over real sample files, runs its Build command and presses the buttons,
// with alerts and the save dialog replaced by fakes. The usual path is openKeysAndKit, then
// buildCommand, then pressBuild; buildWith joins the last two. Tests that open several windows
// reset window between rounds.
class BuildWindowTest : public docwindowtest::DocWindowFixture {
protected:
    BuildWindowTest() : services(platform::Services{.alertPresenter = alerts})
    {
        // Has to happen before a document window is opened, so that the window's build handler
        // asks the fake chooser.
        BuildController::install({chooser, {}, {}});
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test has a folder under its own name, emptied here rather than at the end. Checks
        // for an empty folder therefore start clean, and the banks of the last run stay for
        // inspection.
        output = testsupport::artifactDir("built") / info->name();
        fs::remove_all(output);
        fs::create_directories(output);
    }
    ~BuildWindowTest() override
    {
        // The window goes first, while the services and the maker are still in place. Clearing the
        // maker then keeps a later test from getting a controller with this test's chooser.
        window.reset();
        DocWindowCollaborators::makers().build = nullptr;
    }

    // Keys (bank 0, preset 5): Low on 0-59 (root 48, looped) and High on 60-127 (root 72,
    // velocities 0-100). Kit (bank 128, preset 0): Kick on 36 alone.
    void openKeysAndKit(uint32_t lowFrames = 22050)
    {
        auto doc = std::make_unique<Document>();
        SampleSettings& low = testsupport::addTestSample(*doc, {"low", "Low.wav", 0, 48, 59, lowFrames, 220.0});
        low.loopEnabled = 1;
        // The loop lies at frames 1000 to 11000, so lowFrames has to be greater than that. A
        // larger value makes the build last longer without changing the loop.
        low.loopStart = 1000;
        low.loopEnd = 11000;
        SampleSettings& high = testsupport::addTestSample(*doc, {"high", "High.wav", 60, 72, 127, 22050, 880.0});
        // A limit below the full 127 makes the velocity range visible in the banks: it separates
        // the two DLS levels and silences a hard note in the SoundFont test.
        high.velocityRangeTop = 100;
        testsupport::addTestSample(*doc, {"kick", "Kick.wav", 36, 36, 36, 11025, 110.0});
        // The guids and the file names are parallel lists joined by colons, in the same order.
        doc->CreateNewPresetFull("Keys", 0, 5, "low:high", "Low.wav:High.wav", Document::Adding::Bulk);
        doc->CreateNewPresetFull("Kit", 128, 0, "kick", "Kick.wav", Document::Adding::Bulk);
        // Comes after all samples and instruments are in, so that the state reflects which samples
        // the finished instruments use.
        doc->updateBuildState();
        openWindow(std::move(doc));
    }

    void openWindow(std::unique_ptr<Document> doc)
    {
        window = makeWindow(std::move(doc));
        window->open();
    }

    // Casts to a reference, so a handler of another type throws std::bad_cast instead of handing
    // out a null pointer.
    BuildController& controller() { return dynamic_cast<BuildController&>(*window->handlers.build); }

    // The File menu's Build command; the Build window it opened, with its snapshot taken.
    BuildWindow* buildCommand()
    {
        window->runMenuHandler("FileBuildSoundBank");
        // Null when the command refused to open a window, as it does for unused samples; callers
        // check for it.
        BuildWindow* open = controller().buildWindow();
        // The Qt macro leaves its function with a bare return on failure, which doesn't compile in
        // a function that returns a pointer, hence the lambda. After a timeout the failure is
        // recorded and the window is still returned.
        if (open)
            [&] { QTRY_COMPARE_WITH_TIMEOUT(open->openingValue.size(), size_t(8), 5000); }();
        return open;
    }

    // The starting outcome of -1 stands for a build that reported nothing within the time allowed.
    struct Built {
        int outcome = -1;
        QString message;
        fs::path bank;
    };

    // Presses Build and waits until the writer has reported.
    Built pressBuild(BuildWindow& open, const std::string& file, bool answer = true)
    {
        // A test whose chooser answers by itself passes false, and then file is not used.
        if (answer)
            chooser->answers.push_back(output / file);
        // Listens before the click, because a build can end while the click is still being
        // handled.
        QSignalSpy ended(&open, &BuildWindow::buildEnded);
        QTest::mouseClick(open.BuildButton, Qt::LeftButton);
        Built built;
        // wait looks for a further signal, so a report that has already come must be checked for
        // first. Without that check an early end would cost the full two minutes and be lost.
        if (!ended.isEmpty() || ended.wait(120000)) {
            built.outcome = ended.first().at(0).toInt();
            built.message = ended.first().at(1).toString();
            built.bank = ended.first().at(2).toString().toStdString();
        }
        return built;
    }

    Built buildWith(bool soundFont, int levelIndex, const std::string& file)
    {
        BuildWindow* open = buildCommand();
        EXPECT_NE(open, nullptr);
        if (!open)
            return {};
        // Button 0 is SoundFont and button 1 is DLS. The level index runs against the level
        // number: index 0 is DLS Level 2, index 1 is Level 1. For a SoundFont the popup is
        // disabled and the index has no effect on the choice of format.
        open->OutputRadioButton[soundFont ? 0 : 1]->click();
        open->DLSPopupMenu->setCurrentIndex(levelIndex);
        return pressBuild(*open, file);
    }

    // Lists every entry, temporary files included, in no fixed order; the tests use it to see that
    // nothing was left.
    std::vector<std::string> outputFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(output))
            names.push_back(e.path().filename().string());
        return names;
    }

    // FluidSynth tries its SoundFont loader on a DLS bank first, and warns about the channels
    // whose bank and program the bank has no preset for: neither is about the bank.
    static void expectReadersAccept(const fs::path& bank)
    {
        // A bank has to pass two independent readers, and each message from libinstpatch counts as
        // a failure even when the parse succeeded.
        const auto parsed = testsupport::parseWithInstpatch(bank);
        EXPECT_TRUE(parsed.parsed) << bank;
        for (const auto& m : parsed.messages)
            ADD_FAILURE() << bank << ": libinstpatch: " << m;
        const auto fluid = testsupport::loadWithFluid(bank);
        EXPECT_TRUE(fluid.loaded) << bank;
        for (const auto& m : fluid.messages)
            if (m != "error: Not a SoundFont file" && m.find("No preset found on channel") == std::string::npos)
                ADD_FAILURE() << bank << ": fluidsynth: " << m;
    }

    // Renders a fifth of a second and adds the level of both channels, so a sound panned to one
    // side passes too. The threshold is well above zero to tell a note from a faint residue.
    static void expectSounds(const fs::path& bank, int bankNumber, int preset, int key)
    {
        const auto render =
            testsupport::renderWithFluid(bank, {.bank = bankNumber, .preset = preset, .key = key, .seconds = 0.2});
        ASSERT_TRUE(render.loaded);
        EXPECT_GT(testsupport::rms(render.left) + testsupport::rms(render.right), 0.005)
            << bank << " is silent on key " << key;
    }

    // Declared before services, which is built from it. The document window is the last member, so
    // it is destroyed before the fakes it talks to.
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    std::shared_ptr<platform::FakeFileChooser> chooser = std::make_shared<platform::FakeFileChooser>();
    fs::path output;
    std::unique_ptr<SFDocWindow> window;
};

TEST_F(BuildWindowTest, ANewDocumentOpensTheWindowWithItsDesignValues)
{
    auto doc = documentWithSamples("untitled", 1);
    doc->CreateNewPresetFull("One", 0, 0, "g0", "Sample 0.wav", Document::Adding::Bulk);
    doc->updateBuildState();
    openWindow(std::move(doc));
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->windowTitle(), "Build Sound Bank");
    EXPECT_EQ(open->size(), QSize(550, 460));
    EXPECT_EQ(open->FontBankField->text().toStdString(), window->document().buildSettings().docBuildFontBankName);
    EXPECT_EQ(open->EngineerField->text(), "");
    EXPECT_EQ(open->CommentsField->toPlainText(), "");
    EXPECT_TRUE(open->OutputRadioButton[0]->isChecked());
    // The level popup shows its default text even though it is disabled, since SoundFont is the
    // format chosen at first.
    EXPECT_FALSE(open->DLSPopupMenu->isEnabled());
    EXPECT_EQ(open->DLSPopupMenu->currentText(), "DLS Level 2");
    EXPECT_TRUE(open->fileextensioncheckbox->isChecked());
    EXPECT_TRUE(open->CheckBox2->isChecked());
    EXPECT_EQ(open->PopupMenu1->currentText(), "User Sound Banks");
    EXPECT_EQ(open->PopupMenu1->count(), 10);
    EXPECT_TRUE(open->DismissCheckBox->isChecked());
    EXPECT_FALSE(open->PB->isVisible());
    EXPECT_FALSE(open->CancelButton->isEnabled());
    EXPECT_EQ(open->FontBankField->selectedText(), open->FontBankField->text());
    // The same 19 characters to which names are padded in a finished bank.
    EXPECT_EQ(open->FontBankField->maxLength(), 19);
    EXPECT_EQ(open->EngineerField->maxLength(), 19);
    // 300 characters go in and 255 remain: text set by code is cut to the limit as well.
    open->CommentsField->setPlainText(QString(300, QLatin1Char('c')));
    EXPECT_EQ(open->CommentsField->toPlainText().size(), 255);

    // The DLS button enables the level popup; the SoundFont button disables it again.
    open->OutputRadioButton[1]->click();
    EXPECT_TRUE(open->DLSPopupMenu->isEnabled());
    open->OutputRadioButton[0]->click();
    EXPECT_FALSE(open->DLSPopupMenu->isEnabled());
}

TEST_F(BuildWindowTest, UnusedSamplesOrEmptyInstrumentsGetTheWarningAndNoWindow)
{
    // Each document: the guid lists of its instruments over samples g0 and g1.
    const std::vector<std::vector<std::string>> documents{{"g1"}, {"g0:g1", ""}};
    for (const auto& instruments : documents) {
        auto doc = documentWithSamples("Doc", 2);
        for (const std::string& guids : instruments)
            doc->CreateNewPresetFull("I", 0, 0, guids, guids, Document::Adding::Bulk);
        doc->updateBuildState();
        openWindow(std::move(doc));
        // Alerts pile up over both rounds, so the check is for exactly one more than before.
        const size_t before = alerts->alerts().size();
        EXPECT_EQ(buildCommand(), nullptr) << instruments.size();
        ASSERT_EQ(alerts->alerts().size(), before + 1);
        const platform::AlertRequest shown = alerts->alerts().back();
        EXPECT_EQ(shown.icon, platform::AlertIcon::Caution);
        EXPECT_EQ(shown.message, "Warning: Unused Samples");
        EXPECT_EQ(shown.explanation,
                  "Please remove any unused samples or instruments from the sound bank document before "
                  "building.  Unused samples and instruments are shown with a red icon.");
        EXPECT_EQ(shown.defaultCaption, "Close");
        EXPECT_EQ(shown.cancelCaption, "");
        EXPECT_EQ(shown.alternateCaption, "");
        // The old window is gone before the next document is opened, so the two rounds don't share
        // a controller.
        window.reset();
    }
}

TEST_F(BuildWindowTest, SoundFontBankHoldsThePresetsZonesAndSound)
{
    openKeysAndKit();
    const Built built = buildWith(true, 0, "Keys.sf2");
    ASSERT_EQ(built.outcome, int(Outcome::Completed)) << built.message.toStdString();
    const fs::path bank = output / "Keys.sf2";
    ASSERT_TRUE(fs::exists(bank));
    expectReadersAccept(bank);
    // Names as the bank carries them: padded with blanks to 19 bytes.
    EXPECT_EQ(fluidPresets(bank), (std::vector<Preset>{{0, 5, padded("Keys")}, {128, 0, padded("Kit")}}));

    struct Zone {
        int key, velocity;
        size_t voices;
        int rootKey, loopMode;
    } zones[] = {
        {40, 100, 1, 48, 1}, // Low: its own root key, looped
        {59, 127, 1, 48, 1},
        {60, 100, 1, 72, 0}, // High
        {60, 101, 0, 0, 0},  // above High's velocities
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(testing::Message() << "key " << z.key << " velocity " << z.velocity);
        // The count of generator sets is the count of voices the note starts, so it shows which
        // zones answer to this key and velocity.
        const auto v = testsupport::fluidVoiceGenerators(bank, 0, 5, z.key, z.velocity);
        ASSERT_EQ(v.generators.size(), z.voices);
        // A note outside every zone has no voice, so there is no first set to read.
        if (z.voices == 0)
            continue;
        // In a SoundFont, -1 for the overriding root key means that the sample's own root is used,
        // so both that and the explicit key are right.
        const int root = int(v.generators[0][GEN_OVERRIDEROOTKEY]);
        EXPECT_TRUE(root == z.rootKey || root == -1) << root;
        // Mode 1 loops the sample and mode 0 plays it through, so Low must give 1 and High 0.
        EXPECT_EQ(int(v.generators[0][GEN_SAMPLEMODE]), z.loopMode);
    }
    EXPECT_EQ(testsupport::fluidVoiceGenerators(bank, 128, 0, 36, 100).generators.size(), 1u);
    // Kick covers key 36 alone; the neighbouring key has to stay silent.
    EXPECT_EQ(testsupport::fluidVoiceGenerators(bank, 128, 0, 37, 100).generators.size(), 0u);
    expectSounds(bank, 0, 5, 48);
    expectSounds(bank, 0, 5, 72);
    expectSounds(bank, 128, 0, 36);

    // What the dialog was asked, and what the window did after the build.
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].title, "Build SoundFont");
    EXPECT_EQ(chooser->requests[0].suggestedName, window->document().buildSettings().docBuildFontBankName + ".sf2");
    EXPECT_TRUE(window->document().dirty()) << "the SoundFont road marks the document modified";
    QTRY_VERIFY(controller().buildWindow() == nullptr); // dismissed automatically
}

// Builds the same document twice, first at Level 2 and then at Level 1, so one build must leave
// the document and its samples fit for the next.
TEST_F(BuildWindowTest, DLSBanksOfBothLevelsHoldTheInstrumentsRegionsAndSound)
{
    openKeysAndKit();
    for (const int levelIndex : {0, 1}) {
        const int level = levelIndex == 1 ? 1 : 2;
        SCOPED_TRACE(level);
        const std::string file = "Keys L" + std::to_string(level) + ".dls";
        const Built built = buildWith(false, levelIndex, file);
        ASSERT_EQ(built.outcome, int(Outcome::Completed)) << built.message.toStdString();
        const fs::path bank = output / file;
        expectReadersAccept(bank);
        const auto read = testsupport::readDlsWithInstpatch(bank);
        ASSERT_TRUE(read.loaded) << read.error;
        ASSERT_EQ(read.instruments.size(), 2u);
        const auto& keys = read.instruments[0];
        EXPECT_EQ(keys.name, padded("Keys"));
        EXPECT_EQ(keys.bank, 0);
        EXPECT_EQ(keys.program, 5);
        EXPECT_FALSE(keys.percussion);
        ASSERT_EQ(keys.regions.size(), 2u);
        EXPECT_EQ(keys.regions[0].lowKey, 0);
        EXPECT_EQ(keys.regions[0].highKey, 59);
        EXPECT_EQ(keys.regions[1].lowKey, 60);
        EXPECT_EQ(keys.regions[1].highKey, 127);
        // High's limit of 100 survives at Level 2, while Level 1 reads back the full range up to
        // 127.
        EXPECT_EQ(keys.regions[1].highVelocity, level == 2 ? 100 : 127);
        EXPECT_EQ(keys.regions[0].info.rootNote, 48);
        EXPECT_EQ(keys.regions[1].info.rootNote, 72);
        ASSERT_EQ(read.waves.size(), 3u);
        const auto& lowWave = read.waves[size_t(keys.regions[0].wave)];
        EXPECT_NE(lowWave.name.find("Low.wav"), std::string::npos) << lowWave.name;
        // A region's own sample information takes precedence over that of its wave. The writer may
        // put the loop in either place, so the one in force is looked up.
        const auto& lowLoop = keys.regions[0].info.present ? keys.regions[0].info : lowWave.info;
        EXPECT_EQ(lowLoop.loopType, 1);
        EXPECT_EQ(lowLoop.loopStart, 1000u);
        EXPECT_EQ(lowLoop.loopEnd, 11000u);
        const auto& kit = read.instruments[1];
        EXPECT_EQ(kit.name, padded("Kit"));
        // Bank 128 in the document comes back as the percussion flag rather than as a bank number.
        EXPECT_TRUE(kit.percussion);
        EXPECT_EQ(kit.program, 0);
        ASSERT_EQ(kit.regions.size(), 1u);
        EXPECT_EQ(kit.regions[0].lowKey, 36);
        EXPECT_EQ(kit.regions[0].highKey, 36);
        expectSounds(bank, 0, 5, 48);
        expectSounds(bank, 0, 5, 72);
        ASSERT_EQ(chooser->requests.back().title, "Build DLS");
        // The window goes by itself shortly after the report. The next round waits for that, so
        // that its Build command opens a fresh window.
        QTRY_VERIFY(controller().buildWindow() == nullptr);
    }
}

TEST_F(BuildWindowTest, ALevelOneBreachShowsTheVerificationAndBuildsNothingUntilLevelTwo)
{
    openKeysAndKit();
    // Keys' two samples now overlap.
    window->document().setSampleCell(1, 1, "50");
    // The record is changed along with the cell. High now begins at 50 while Low still reaches 59,
    // so keys 50 to 59 belong to both.
    testsupport::writableRecord(window->document(), "high")->keyboardLow = 50;
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    open->OutputRadioButton[1]->click();
    open->DLSPopupMenu->setCurrentIndex(1);
    // An answer is ready although none should be needed: if the check let the build through, it
    // would go ahead and write, not stop at an unanswered dialog.
    chooser->answers.push_back(output / "Never.dls");
    QTest::mouseClick(open->BuildButton, Qt::LeftButton);
    EXPECT_TRUE(chooser->requests.empty()) << "no file is asked for";
    DLS1VerificationWindow* shown = nullptr;
    // The verification window isn't reachable through the controller, so it is searched for among
    // the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<DLS1VerificationWindow*>(w); v && v->isVisible())
            shown = v;
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->TextArea1->toPlainText().isEmpty());
    shown->close();
    EXPECT_TRUE(open->BuildButton->isEnabled());
    EXPECT_TRUE(open->DoneButton->isEnabled());

    open->DLSPopupMenu->setCurrentIndex(0);
    // Drops the answer that was never taken; otherwise the dialog would return Never.dls before
    // the name queued next.
    chooser->answers.clear();
    const Built built = pressBuild(*open, "Overlap L2.dls");
    EXPECT_EQ(built.outcome, int(Outcome::Completed)) << built.message.toStdString();
    EXPECT_TRUE(fs::exists(output / "Overlap L2.dls"));
}

TEST_F(BuildWindowTest, ALibraryFileGoneBeforeTheBuildStopsItNamingTheFile)
{
    for (const bool soundFont : {true, false}) {
        SCOPED_TRACE(soundFont);
        openKeysAndKit();
        BuildWindow* open = buildCommand();
        ASSERT_NE(open, nullptr);
        // The command has already passed, so this shows that pressing Build looks at the files
        // again, before it asks for a destination.
        fs::remove(*fiLibraryFolder() / "High.wav"); // after the Build command's check
        open->OutputRadioButton[soundFont ? 0 : 1]->click();
        const size_t before = alerts->alerts().size();
        QTest::mouseClick(open->BuildButton, Qt::LeftButton);
        ASSERT_EQ(alerts->alerts().size(), before + 1);
        EXPECT_EQ(alerts->alerts().back().icon, platform::AlertIcon::Stop);
        EXPECT_NE(alerts->alerts().back().message.find("High.wav"), std::string::npos)
            << alerts->alerts().back().message;
        EXPECT_TRUE(chooser->requests.empty());
        // Nothing was written, and not even the save dialog was shown, so the check comes ahead of
        // both.
        EXPECT_TRUE(outputFiles().empty());
        // The window is usable again: nothing runs.
        EXPECT_TRUE(open->BuildButton->isEnabled());
        EXPECT_TRUE(open->DoneButton->isEnabled());
        EXPECT_TRUE(open->FontBankField->isEnabled());
        EXPECT_FALSE(open->CancelButton->isEnabled());
        EXPECT_FALSE(open->isBuilding());
        window.reset();
    }
}

TEST_F(BuildWindowTest, CancelBuildStopsTheWorkerAndLeavesNoFile)
{
    openKeysAndKit();
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    // With automatic dismissal off, the window stays after the build and its buttons can be
    // checked.
    open->DismissCheckBox->setChecked(false);
    chooser->answers.push_back(output / "Cancelled.sf2");
    // The worker waits at its first sample until Escape has been pressed.
    WorkerGate gate("Writing Samples");
    // Set before the click, because the worker may send its first report as soon as it starts.
    open->workerProgressTap = gate.tap();
    QSignalSpy ended(open, &BuildWindow::buildEnded);
    QTest::mouseClick(open->BuildButton, Qt::LeftButton);
    ASSERT_TRUE(open->isBuilding());
    // From here the worker stands still, so the states checked below can't change because the
    // build ended in the meantime.
    ASSERT_TRUE(gate.waitUntilHeld());
    // During the build only the destination, the dismissal box and the hidden Cancel Build work.
    EXPECT_FALSE(open->BuildButton->isEnabled());
    EXPECT_FALSE(open->DoneButton->isEnabled());
    EXPECT_FALSE(open->FontBankField->isEnabled());
    EXPECT_TRUE(open->PopupMenu1->isEnabled());
    EXPECT_TRUE(open->DismissCheckBox->isEnabled());
    EXPECT_TRUE(open->CancelButton->isEnabled());
    EXPECT_TRUE(open->PB->isVisible());
    Menu bar;
    // Starts from a known state; the build window then sets the items it answers for.
    bar.resetEnabling();
    open->enableMenuItems(bar);
    EXPECT_FALSE(bar.isItemEnabled("FileClose"));
    // True means that the command was taken. The window takes it and stays open, so it isn't
    // passed on to the document behind.
    EXPECT_TRUE(open->runMenuHandler("FileClose")) << "the document window behind must not take it";
    EXPECT_TRUE(open->isVisible());
    QTest::keyClick(open, Qt::Key_Escape);
    EXPECT_FALSE(open->BuildButton->isEnabled()) << "re-enabled only once the worker has finished";
    // Escape has set the cancel while the worker was held; once released, the worker meets it and
    // stops.
    gate.release();
    // No report can have come while the worker was held, so waiting for the next signal is enough
    // here, without looking for an earlier one.
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(ended.first().at(0).toInt(), int(Outcome::Canceled));
    EXPECT_TRUE(outputFiles().empty()) << "partial or temporary files were left";
    EXPECT_TRUE(open->BuildButton->isEnabled());
    EXPECT_FALSE(open->CancelButton->isEnabled());
    EXPECT_FALSE(open->PB->isVisible());
    EXPECT_EQ(controller().buildWindow(), open) << "the window stays when it is not to be dismissed";
}

TEST_F(BuildWindowTest, ClosingTheDocumentWindowCancelsARunningBuildAndWaitsForIt)
{
    // Eight million frames keep the worker busy long enough for the window to be closed in the
    // middle of the build.
    openKeysAndKit(8'000'000);
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    open->OutputRadioButton[1]->click();
    chooser->answers.push_back(output / "Closed.dls");
    QTest::mouseClick(open->BuildButton, Qt::LeftButton);
    ASSERT_TRUE(open->isBuilding());
    // The build window is destroyed along with the document window; this pointer shows it without
    // touching freed memory.
    QPointer<BuildWindow> watched(open);
    // The folder is checked straight after this call, with no events handled in between, so close
    // itself has to wait until the worker has removed its file.
    window->close();
    EXPECT_TRUE(outputFiles().empty()) << "the worker had not removed its file when the window closed";
    window.reset();
    QTest::qWait(50); // a late report finds nobody
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(outputFiles().empty());
}

TEST_F(BuildWindowTest, AStoredDLSTargetOpensWithItsLevelPopupEnabled)
{
    openKeysAndKit();
    DocBuildSettings s = window->document().buildSettings();
    s.docBuildTargetFormat = "1";
    s.docBuildDLSPopupMenu = "1";
    s.docBuildPopupMenu1 = "7";
    // Stored before the command runs, since the build window fills its fields from the document
    // when it opens. The values are indexes kept as text: format "1" is DLS, level "1" is DLS
    // Level 1.
    window->document().setBuildSettings(s);
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->OutputRadioButton[1]->isChecked());
    EXPECT_TRUE(open->DLSPopupMenu->isEnabled());
    EXPECT_EQ(open->DLSPopupMenu->currentText(), "DLS Level 1");
    EXPECT_EQ(open->PopupMenu1->currentText(), "Logic for all users");
}

TEST_F(BuildWindowTest, CloseStoresTheSettingsAndMarksTheDocumentOnlyForARealChange)
{
    openKeysAndKit();
    // Setting up the document has changed it, so the mark is cleared to make the later checks mean
    // something.
    window->document().setDirty(false);
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    open->DismissCheckBox->setChecked(false); // not part of the change test
    QTest::mouseClick(open->DoneButton, Qt::LeftButton);
    // The choice is stored, but storing it doesn't count as a change to the document.
    EXPECT_EQ(window->document().buildSettings().docBuildDismissCheckBox, "0");
    EXPECT_FALSE(window->document().dirty());

    // A second opening reads the stored choice back, then makes changes that do count.
    open = buildCommand();
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->DismissCheckBox->isChecked());
    open->PopupMenu1->setCurrentIndex(3);
    open->FontBankField->setText(QString::fromUtf8("Señor Bank"));
    open->CommentsField->setPlainText(QString::fromUtf8("Grüße"));
    QTest::keyClick(open, Qt::Key_Escape); // Escape presses Close while nothing runs
    const DocBuildSettings& s = window->document().buildSettings();
    EXPECT_EQ(s.docBuildPopupMenu1, "3");
    // Accented letters are stored without the accent, and a letter with no plain counterpart
    // becomes one question mark: ñ gives n, ü gives u and ß gives ?, so "Grüße" turns into
    // "Gru?e".
    EXPECT_EQ(s.docBuildFontBankName, "Senor Bank");
    EXPECT_EQ(s.docBuildComments, "Gru?e");
    EXPECT_TRUE(window->document().dirty());
}

TEST_F(BuildWindowTest, EnterInTheCommentsBuildsAndReturnStartsANewLine)
{
    openKeysAndKit();
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    open->CommentsField->setFocus();
    QTest::keyClick(open->CommentsField, Qt::Key_A);
    QTest::keyClick(open->CommentsField, Qt::Key_Return);
    // The B lands on a second line, which shows that Return was typed into the field rather than
    // pressing a button.
    QTest::keyClick(open->CommentsField, Qt::Key_B);
    EXPECT_EQ(open->CommentsField->toPlainText(), "a\nb");
    EXPECT_TRUE(chooser->requests.empty());
    QSignalSpy ended(open, &BuildWindow::buildEnded);
    chooser->answers.push_back(output / "Entered.sf2");
    // The keypad's Enter is a different key from Return and starts the build even while the
    // comments have the focus.
    QTest::keyClick(open->CommentsField, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(chooser->requests.size(), 1u);
    ASSERT_TRUE(ended.wait(60000));
    // The settings are stored by building too, not just by Close, and the line break is kept.
    EXPECT_EQ(window->document().buildSettings().docBuildComments, "a\nb");
}

TEST_F(BuildWindowTest, FileCloseClosesTheWindowWithoutStoringAnything)
{
    openKeysAndKit();
    window->document().setDirty(false);
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    Menu bar;
    bar.resetEnabling();
    open->enableMenuItems(bar);
    EXPECT_TRUE(bar.isItemEnabled("FileClose"));
    // A change to lose: Close would store it, as another test shows, while the menu command drops
    // it.
    open->PopupMenu1->setCurrentIndex(2);
    EXPECT_TRUE(open->runMenuHandler("FileClose"));
    // A command the window doesn't handle gives false, so the caller can offer it elsewhere.
    EXPECT_FALSE(open->runMenuHandler("FileSaveDocument"));
    QTRY_VERIFY(controller().buildWindow() == nullptr);
    EXPECT_EQ(window->document().buildSettings().docBuildPopupMenu1, "0");
    EXPECT_FALSE(window->document().dirty());
}

// Answers the save dialog, having first cut a library file short: the bank was laid out from the
// whole file, so the writer meets a file that changed under it.
class ShorteningChooser final : public platform::FileChooser {
public:
    std::optional<fs::path> chooseSaveFile(const platform::SaveFileRequest&) override
    {
        // Runs at the moment the dialog is shown, after the check for missing files and before the
        // writer starts. The file still exists, so the failure has to come from the writer.
        fs::resize_file(victim, 100);
        return answer;
    }
    // Both paths must be set before Build is pressed.
    fs::path victim, answer;
};

TEST_F(BuildWindowTest, AWriterFailureTellsTheUserAndKeepsTheWindowOpen)
{
    for (const bool soundFont : {true, false}) {
        SCOPED_TRACE(soundFont);
        auto shortening = std::make_shared<ShorteningChooser>();
        // Replaces the chooser installed by the fixture, and does so before the document window is
        // opened.
        BuildController::install({shortening, {}, {}});
        openKeysAndKit();
        shortening->victim = *fiLibraryFolder() / "High.wav";
        shortening->answer = output / (soundFont ? "Failed.sf2" : "Failed.dls");
        BuildWindow* open = buildCommand();
        ASSERT_NE(open, nullptr);
        open->OutputRadioButton[soundFont ? 0 : 1]->click();
        const size_t before = alerts->alerts().size();
        // The chooser supplies the path itself, so nothing is queued and the file name stays
        // empty.
        const Built built = pressBuild(*open, "", false);
        EXPECT_EQ(built.outcome, int(Outcome::Failed));
        ASSERT_EQ(alerts->alerts().size(), before + 1);
        EXPECT_EQ(alerts->alerts().back().icon, platform::AlertIcon::Stop);
        EXPECT_NE(alerts->alerts().back().message.find("High.wav"), std::string::npos)
            << alerts->alerts().back().message;
        // The writer had begun its bank when it failed, and the unfinished file is removed.
        EXPECT_TRUE(outputFiles().empty());
        ASSERT_EQ(controller().buildWindow(), open) << "a failed build keeps its window";
        EXPECT_TRUE(open->BuildButton->isEnabled());
        EXPECT_FALSE(open->CancelButton->isEnabled());
        window.reset();
    }
}

TEST_F(BuildWindowTest, ADismissedSaveDialogReturnsTheWindowToUse)
{
    openKeysAndKit();
    BuildWindow* open = buildCommand();
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open->BuildButton, Qt::LeftButton); // the fake dialog answers nothing
    // The dialog was really asked, so the idle state below follows from its empty answer and not
    // from a build that never got that far.
    EXPECT_EQ(chooser->requests.size(), 1u);
    EXPECT_TRUE(open->BuildButton->isEnabled());
    EXPECT_TRUE(open->DoneButton->isEnabled());
    EXPECT_FALSE(open->CancelButton->isEnabled());
    EXPECT_FALSE(open->isBuilding());
    EXPECT_TRUE(outputFiles().empty());
}

}
