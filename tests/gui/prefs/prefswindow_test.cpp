// The preferences window on real widgets: its built state and the fill from the record, the
// system appearance colours and theme row, colour picking from canvases and swatches, OK
// (record, file, key pictures, the front window's page), Cancel and the keys, a file that can't
// be written, stored numbers outside the menus and the engineer's typing limit.
#include "gui/docwindow/docwindowfixture.h"

#include "engine/core/vnglobals.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/applifecycle.h"
#include "engine/platform/services.h"
#include "fixedtheme.h"
#include "gui/app/app.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/zlspecificglobals.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/prefs/colorswatch.h"
#include "gui/prefs/prefswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using docwindowtest::DocWindowFixture;
using prefsrules::ColorRow;

// processEvents alone doesn't carry out deleteLater outside a running event loop, so deferred
// deletions are sent explicitly. The last call handles what those deletions queued in turn.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Read in binary so line ends reach the comparison unchanged.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A control inside a group box has its geometry relative to that box; mapping it to the window
// lets places be compared in one coordinate system.
QRect inWindow(QWidget* control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// Records each rewrite of the key labels with the octave numbering the record then holds.
class RecordingAudition : public AuditionHandlers {
public:
    // Only a reference is kept, so the vector must outlive this object; the fixture owns it.
    explicit RecordingAudition(std::vector<int>& calls) : m_calls(calls) {}
    // The number is read at the moment of the call, so the list also shows whether the record was
    // stored before the labels were rewritten.
    void DisplayKeyLabels() override { m_calls.push_back(App::instance()->thePrefs->octaveLabel); }

private:
    std::vector<int>& m_calls;
};

// Counts paints of one widget.
class PaintCounter : public QObject {
public:
    // Returning false lets the event go on to the widget, so counting doesn't change how it
    // paints.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// Runs the window against a real App with fakes around it: alerts, life cycle, colour picker and
// audition. The tests steer the picker through `answer` and read back `picks`, `keyLabelRewrites`
// and the alerts.
class PrefsWindowTest : public DocWindowFixture {
protected:
    PrefsWindowTest()
    {
        App::Environment env;
        env.theme = theme;
        env.screen = ScreenMetrics{24, 1280, 776};
        env.resourcesFolder = resources.path();
        // No document is ever chosen and quitting does nothing, so no menu command can open a
        // dialog or end the test run.
        env.chooseDocument = [] { return std::optional<fs::path>(); };
        env.quitEventLoop = [] {};
        app = std::make_unique<App>(env);
        // The App must exist by now, since makePrefs puts the record into it.
        makePrefs(home.root() / "config" / "Zelvarachord 1.6 Preferences");
        PrefsWindow::Environment prefsEnv;
        // Stands in for the colour dialog: it notes the prompt and starting colour, then returns
        // `answer` at once. An empty `answer` acts as a cancelled dialog.
        prefsEnv.pickColor = [this](const QString& prompt, const QColor& start, QWidget*) {
            picks.emplace_back(prompt, start);
            return answer;
        };
        PrefsWindow::install(*app, prefsEnv);
        // The makers are shared by the whole process. The fixture copied them into `savedMakers`
        // before this body ran, and the destructor puts them back.
        DocWindowCollaborators::makers().audition = [this](std::unique_ptr<AuditionHost>) {
            return std::make_unique<RecordingAudition>(keyLabelRewrites);
        };
    }
    ~PrefsWindowTest() override
    {
        // The window has to be closed and deleted while the App and the record are still alive, so
        // this comes before the shared environment is cleared.
        if (PrefsWindow* w = PrefsWindow::existing())
            w->close();
        settle();
        PrefsWindow::environment() = {};
        DocWindowCollaborators::makers() = savedMakers;
    }

    void makePrefs(const fs::path& file)
    {
        // Replaces the App's record. A test that calls this again must do so before opening the
        // window, and a reference taken from prefs() earlier is then no longer valid.
        prefsFile = file;
        app->thePrefs = std::make_unique<VNPrefsClass>(file, nullptr, theme.get(), ScreenMetrics{24, 1280, 776});
    }
    VNPrefsClass& prefs() { return *app->thePrefs; }

    // The Preferences command, then the one-shot fill from the record.
    PrefsWindow& open()
    {
        app->dispatchMenuItem("EditPreferences");
        PrefsWindow* w = PrefsWindow::existing();
        EXPECT_TRUE(w);
        // The command returns with the window shown but unfilled; the fill comes later from a
        // timer, so events are run for up to about a second.
        for (int i = 0; i < 200 && w && !w->isFilled(); ++i)
            QTest::qWait(5);
        EXPECT_TRUE(w && w->isFilled());
        return *w;
    }

    static void makeThemes(const fs::path& resources, std::initializer_list<const char*> names)
    {
        // The files have dummy content; the tests look only at the rows their names give.
        fs::create_directories(resources / "Themes");
        for (const char* n : names)
            std::ofstream(resources / "Themes" / n) << "theme";
    }

    std::shared_ptr<prefstest::FixedTheme> theme = std::make_shared<prefstest::FixedTheme>();
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    // Uses `alerts`, so it has to be declared after it. Being declared before `app`, the fakes
    // stay in place until the App is gone.
    platform::ScopedServices services{[this] {
        platform::Services s;
        s.alertPresenter = alerts;
        s.appLifecycle = std::make_shared<platform::FakeAppLifecycle>();
        return s;
    }()};
    std::unique_ptr<App> app;
    fs::path prefsFile;
    std::vector<std::pair<QString, QColor>> picks;
    std::optional<QColor> answer;
    std::vector<int> keyLabelRewrites;
    DocWindowCollaborators::Makers savedMakers = DocWindowCollaborators::makers();
};

TEST_F(PrefsWindowTest, OpensAsDesignedThenShowsTheRecord)
{
    VNPrefsClass& p = prefs();
    // The octave row, the action, the warning and the colours are set apart from the designed
    // state, so the checks before and after the fill can't both pass by accident.
    p.defaultEngineer = "Bea";
    p.octaveLabel = 1;
    p.docStartupAction = 2;
    p.removalWarning = false;
    p.saveDocWinPosition = true;
    p.sampleUsedTextColor = {1, 2, 3};
    p.blackKeySelColor = {4, 5, 6};
    p.whiteKeySelColor = {7, 8, 9};
    p.baseKeyColor = {10, 11, 12};

    app->dispatchMenuItem("EditPreferences");
    PrefsWindow* w = PrefsWindow::existing();
    ASSERT_TRUE(w);
    // Built, shown, not yet filled.
    EXPECT_FALSE(w->isFilled());
    EXPECT_TRUE(app->isPrefsWindowOpen);
    EXPECT_EQ(w->windowTitle(), "Preferences");
    EXPECT_EQ(w->size(), QSize(642, 288));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModal());
    const std::pair<QWidget*, QRect> places[] = {
        {w->OKPBtn, {553, 248, 69, 20}},         {w->CancelPBtn, {472, 248, 69, 20}},
        {w->NameField, {136, 48, 134, 20}},      {w->OctaveInfoStaticText, {34, 208, 295, 49}},
        {w->AppearanceCBox, {366, 42, 236, 20}}, {w->BasecolorCanvas, {401, 146, 200, 16}},
        {w->SampleUsedRect, {383, 74, 16, 16}},  {w->ThemePMenu, {116, 601, 190, 20}},
    };
    for (const auto& [control, rect] : places)
        EXPECT_EQ(inWindow(control), rect) << control->objectName().toStdString();
    // The theme menu sits at y 601 in a window 288 high and is hidden, yet it is still filled, and
    // OK stores its row.
    for (QWidget* hidden : {static_cast<QWidget*>(w->ThemePMenu), static_cast<QWidget*>(w->ThemeSText),
                            static_cast<QWidget*>(w->DocWinPosCBox)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(w->AppearanceCBox->text(), " Use System Appearance Colors");
    // These are the designed values, not the record's: the record has the warning off and the
    // action at 2.
    EXPECT_TRUE(w->RemovalWarningCBox->isChecked());
    EXPECT_EQ(w->ActionPMenu->currentIndex(), 1);
    EXPECT_EQ(w->OctaveInfoStaticText->text(), "Commonly used by GarageBand, Logic, and Yamaha.");
    // The three key colours come from the record from the start, unlike the other controls.
    EXPECT_EQ(w->BlackKeyHiliteRect->fill(), QColor(4, 5, 6));
    EXPECT_EQ(w->WhiteKeyHiliteRect->fill(), QColor(7, 8, 9));
    EXPECT_EQ(w->BaseKeyColorRect->fill(), QColor(10, 11, 12));
    // The sample swatch still has the system colour here; the record's (1, 2, 3) arrives with the
    // fill.
    EXPECT_EQ(w->SampleUsedRect->fill(), QColor(0, 75, 255));
    EXPECT_TRUE(w->OKPBtn->isDefault());

    for (int i = 0; i < 200 && !w->isFilled(); ++i)
        QTest::qWait(5);
    ASSERT_TRUE(w->isFilled());
    EXPECT_EQ(w->NameField->text(), "Bea");
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ(w->NameField->selectedText(), "Bea");
    EXPECT_FALSE(w->RemovalWarningCBox->isChecked());
    EXPECT_TRUE(w->DocWinPosCBox->isChecked());
    EXPECT_EQ(w->OctavePopup->currentIndex(), 1);
    EXPECT_EQ(w->OctaveInfoStaticText->text(), "Commonly used by Roland.");
    EXPECT_EQ(w->ActionPMenu->currentIndex(), 2);
    EXPECT_EQ(w->SampleUsedRect->fill(), QColor(1, 2, 3));
    EXPECT_EQ(w->ThemePMenu->currentText(), "Default");
    EXPECT_FALSE(w->AppearanceCBox->isChecked());

    // The command again brings up the same window.
    app->dispatchMenuItem("ApplePreferences");
    // The same pointer shows that no second window was made.
    EXPECT_EQ(PrefsWindow::existing(), w);
}

TEST_F(PrefsWindowTest, TabWalksTheWindowWithEachGroupBoxInItsPlace)
{
    app->dispatchMenuItem("EditPreferences");
    PrefsWindow* w = PrefsWindow::existing();
    ASSERT_TRUE(w);
    QStringList walk;
    // The focus chain is a ring that also holds hidden and unfocusable widgets, so those are
    // filtered out. The limit of 200 ends the loop if the ring never leads back to OK.
    for (QWidget* c = w->OKPBtn->nextInFocusChain(); c != w->OKPBtn && walk.size() < 200; c = c->nextInFocusChain())
        if ((c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(w) && c->window() == w)
            walk << c->objectName();
    // OK is where the walk starts, so it is not in the list itself.
    EXPECT_EQ(walk.join(QLatin1Char(' ')).toStdString(),
              "NameField RemovalWarningCBox ActionPMenu OctavePopup CancelPBtn AppearanceCBox");
}

TEST_F(PrefsWindowTest, SystemAppearanceShowsTheSystemColoursAndTheLastMatchingThemeRow)
{
    // The rows are Default, Azul, Bondi and bondi; the text file is left out. The system theme
    // "Bondi" matches rows 2 and 3 without regard to case, and the last match, 3, is selected over
    // the stored "Azul".
    makeThemes(resources.path(), {"Azul.rsrc", "Bondi.rsrc", "bondi.rsrc", "Read Me.txt"});
    prefs().appearanceColors = true;
    prefs().themeName = "Azul";
    prefs().sampleUsedTextColor = {1, 2, 3};
    PrefsWindow& w = open();

    ASSERT_EQ(w.ThemePMenu->count(), 4);
    EXPECT_TRUE(w.AppearanceCBox->isChecked());
    EXPECT_EQ(w.BlackKeyHiliteRect->fill(), QColor(48, 143, 145));
    EXPECT_EQ(w.WhiteKeyHiliteRect->fill(), QColor(200, 210, 220));
    EXPECT_EQ(w.BaseKeyColorRect->fill(), QColor(10, 20, 30));
    // The record's own sample colour (1, 2, 3) gives way to the system colour while the box is
    // ticked.
    EXPECT_EQ(w.SampleUsedRect->fill(), QColor(0, 75, 255));
    EXPECT_EQ(w.ThemePMenu->currentIndex(), 3);
    EXPECT_EQ(w.initialThemeIndex(), 3);

    // Unticking leaves the swatches and the theme row.
    QTest::mouseClick(w.AppearanceCBox, Qt::LeftButton, {}, QPoint(8, 10));
    // Unticking doesn't bring back the record's colours, so OK stores the system colours as the
    // user's own.
    EXPECT_FALSE(w.AppearanceCBox->isChecked());
    EXPECT_EQ(w.BlackKeyHiliteRect->fill(), QColor(48, 143, 145));
    EXPECT_EQ(w.ThemePMenu->currentIndex(), 3);

    w.OKPBtn->click();
    EXPECT_FALSE(prefs().appearanceColors);
    // The stored name is the text of the selected row, so it has the file's lower case and not the
    // theme's spelling.
    EXPECT_EQ(prefs().themeName, "bondi");
    EXPECT_EQ(prefs().blackKeySelColor, (VNColor{48, 143, 145}));
    EXPECT_EQ(prefs().sampleUsedTextColor, (VNColor{0, 75, 255}));
}

TEST_F(PrefsWindowTest, AStoredThemeWithoutItsFileFallsBackToDefault)
{
    makeThemes(resources.path(), {"Azul.rsrc"});
    prefs().themeName = "Graphite";
    PrefsWindow& w = open();
    // No row matches "Graphite", so row 0 stays selected, and OK then overwrites the stored name
    // with "Default".
    EXPECT_EQ(w.ThemePMenu->currentIndex(), 0);
    w.OKPBtn->click();
    EXPECT_EQ(prefs().themeName, "Default");
}

TEST_F(PrefsWindowTest, PickingAColourFromTheCanvasOrTheSwatch)
{
    // Crosses the two ways to pick with a new colour, a cancel and an unchanged colour. For the
    // base key (10, 20, 30) is already the system colour, so choosing it keeps the box ticked.
    struct Case {
        ColorRow row;
        bool viaSwatch;
        std::optional<QColor> answer; // none: the picker is cancelled
        bool stillTicked;
    };
    const QColor green(0, 200, 0);
    const Case cases[] = {
        {ColorRow::BlackKey, false, green, false},
        {ColorRow::WhiteKey, true, green, false},
        {ColorRow::BaseKey, false, std::nullopt, true},
        {ColorRow::BaseKey, true, QColor(10, 20, 30), true}, // its own colour
        {ColorRow::SampleUsed, false, green, true},
        {ColorRow::SampleUsed, true, green, true},
    };
    prefs().appearanceColors = true;
    PrefsWindow& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(prefsrules::design(c.row).swatch + std::string(c.viaSwatch ? " swatch" : " canvas"));
        // setChecked does nothing when the state is already right, so the box is unticked first to
        // make sure that ticking it reloads the system colours after the previous case.
        w.AppearanceCBox->setChecked(false);
        w.AppearanceCBox->setChecked(true); // the system colours again
        ColorSwatch* swatch = w.swatch(c.row);
        const QColor before = swatch->fill();
        picks.clear();
        answer = c.answer;
        if (c.viaSwatch) {
            QTest::mousePress(swatch, Qt::LeftButton, {}, QPoint(8, 8));
            EXPECT_TRUE(picks.empty()) << "a swatch picks on release";
            QTest::mouseRelease(swatch, Qt::LeftButton, {}, QPoint(8, 8));
        } else {
            // A canvas picks on the press already, so no release is sent.
            QTest::mousePress(w.canvas(c.row), Qt::LeftButton, {}, QPoint(20, 8));
        }
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].first, prefsrules::design(c.row).prompt);
        // The picker must open on the colour the swatch shows at that moment.
        EXPECT_EQ(picks[0].second, before);
        // A cancelled picker leaves the swatch as it was.
        EXPECT_EQ(swatch->fill(), c.answer.value_or(before));
        EXPECT_EQ(w.AppearanceCBox->isChecked(), c.stillTicked);
    }
}

TEST_F(PrefsWindowTest, OkStoresTheControlsWritesTheFileAndCloses)
{
    VNPrefsClass& p = prefs();
    // The window has no controls for these three, so OK must turn them off, as the False lines in
    // the file show.
    p.displayHelpText = p.displayLibAtStartup = p.saveLibWinSize = true;
    // This one does have a check box, though a hidden one, so its value survives OK.
    p.saveDocWinPosition = true;
    PrefsWindow& w = open();
    // An empty name is stored as "Not Specified".
    w.NameField->clear();
    w.RemovalWarningCBox->setChecked(false);
    w.ActionPMenu->setCurrentIndex(0);
    w.OctavePopup->setCurrentIndex(0);
    EXPECT_EQ(w.OctaveInfoStaticText->text(), "Commonly used by GarageBand, Logic, and Yamaha.");
    answer = QColor(9, 9, 9);
    QTest::mousePress(w.BlackColorCanvas, Qt::LeftButton, {}, QPoint(20, 8));

    // Return reaches OK because it is the default button, so this also covers the keyboard path.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(p.defaultEngineer, "Not Specified");
    EXPECT_FALSE(p.removalWarning);
    EXPECT_EQ(p.docStartupAction, 0);
    EXPECT_EQ(p.octaveLabel, 0);
    EXPECT_EQ(p.blackKeySelColor, (VNColor{9, 9, 9}));
    EXPECT_TRUE(p.saveDocWinPosition);
    const std::string file = readAll(prefsFile);
    // Each text includes its line end, so the value has to match whole: "Red:9\n" would not be
    // found in a line ending in 99.
    for (const char* line :
         {"DefaultEngineer:Not Specified\n", "RemovalWarning:False\n", "DocumentStartupAction:0\n", "octaveLabel:0\n",
          "BlackKeySelectionColorRed:9\n", "DisplayHelpText:False\n", "DisplayLibraryAtStartup:False\n",
          "SaveLibraryWindowSize:False\n", "SaveDocumentWindowPosition:True\n", "ThemeName:Default\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    // The key pictures carry the new colour.
    ASSERT_TRUE(ZLSpecificGlobals::blackKeySelectedPicture);
    // The picture must be redrawn by OK itself; no events have been processed since the key press.
    EXPECT_EQ(ZLSpecificGlobals::blackKeySelectedPicture->pixelColor(3, 10), QColor(9, 9, 9));
    EXPECT_TRUE(alerts->events().empty());

    settle();
    EXPECT_FALSE(PrefsWindow::existing());
    EXPECT_FALSE(app->isPrefsWindowOpen);
    // The action log shows that the timer, the fill, the canvas and the button each reported
    // themselves.
    const std::string log = VNGlobals::instance().actionList();
    for (const char* line : {"PrefsWindow Control: SetupTimer: Action", "PrefsWindow Method: SetupControlsFromPrefs",
                             "PrefsWindow Control: BlackColorCanvas: MouseDown", "PrefsWindow Control: OKPBtn: Action"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // A new window filled from the record proves that the values were stored and not just left in
    // the old controls.
    PrefsWindow& again = open();
    EXPECT_EQ(again.NameField->text(), "Not Specified");
    EXPECT_EQ(again.BlackKeyHiliteRect->fill(), QColor(9, 9, 9));
}

TEST_F(PrefsWindowTest, CancelEscapeAndTheCloseBoxStoreNothing)
{
    // The record's whole text is the yardstick, so a change in any entry that is written to the
    // file would show.
    const std::string before = prefs().fileText();
    // Round 0 uses the Cancel button, round 1 the Escape key and round 2 the window's own close.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        PrefsWindow& w = open();
        w.NameField->setText("Zed");
        w.RemovalWarningCBox->setChecked(false);
        w.OctavePopup->setCurrentIndex(2);
        w.AppearanceCBox->setChecked(true);
        answer = QColor(1, 1, 1);
        QTest::mousePress(w.sampleUsedColorCanvas, Qt::LeftButton, {}, QPoint(20, 8));
        if (way == 0)
            w.CancelPBtn->click();
        else if (way == 1)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        // Closed is gone for the next command, before the window is deleted.
        EXPECT_FALSE(PrefsWindow::existing());
        // Checked before settle, so the flag must fall on closing and not wait for the deletion.
        EXPECT_FALSE(app->isPrefsWindowOpen);
        settle();
        EXPECT_EQ(prefs().fileText(), before);
        // The file never existed, so finding one here would mean that a cancelled window had
        // saved.
        EXPECT_FALSE(fs::exists(prefsFile));
    }
    PrefsWindow& w = open();
    EXPECT_EQ(w.NameField->text(), QString::fromStdString(prefs().defaultEngineer));
    EXPECT_TRUE(w.RemovalWarningCBox->isChecked());
}

TEST_F(PrefsWindowTest, OkRedrawsOnlyWhatTheFrontWindowsPageShows)
{
    // Page 1 must get its key labels rewritten and page 2 its keyboard repainted, once each; page
    // 0 gets neither.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        auto doc = makeWindow();
        doc->open();
        doc->TabPanel1->setCurrentIndex(page);
        // Lets the document window's first paints pass before the counter is installed.
        settle();
        app->FrontmostDocumentWindow = doc.get();
        PaintCounter counter;
        doc->instrumentEditorPage->TheInstKeyboard->installEventFilter(&counter);

        PrefsWindow& w = open();
        EXPECT_EQ(w.target(), static_cast<DocumentWindow*>(doc.get()));
        // Row and page are the same number, so on page 1 the rewrite must see octave numbering 1,
        // which shows that the record is stored before the labels are redone.
        w.OctavePopup->setCurrentIndex(page);
        // Both records are emptied after the window has opened, so only the work done by OK is
        // counted.
        keyLabelRewrites.clear();
        counter.paints = 0;
        w.OKPBtn->click();
        // Synchronous work only: nothing queued has run yet.
        EXPECT_EQ(keyLabelRewrites, page == 1 ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(counter.paints, page == 2 ? 1 : 0);
        // `doc` is destroyed at the end of the round, so the App must not go on pointing to it.
        app->FrontmostDocumentWindow = nullptr;
        settle();
    }
}

TEST_F(PrefsWindowTest, APreferencesFileThatCannotBeWrittenIsReportedAndTheWindowStillCloses)
{
    // A path below a regular file can't be created, whatever the user's rights, so saving fails
    // reliably.
    const fs::path blocker = home.root() / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    makePrefs(blocker / "Zelvarachord 1.6 Preferences");
    PrefsWindow& w = open();
    w.NameField->setText("Ann");
    w.OKPBtn->click();
    // The record takes the new value even though the file could not be written, so it holds for
    // the running program.
    EXPECT_EQ(prefs().defaultEngineer, "Ann");
    const auto events = alerts->events();
    // Exactly two events, in this order: the beep, then the alert with its stop icon.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "beep");
    EXPECT_EQ(events[1].request.message, "Zelvarachord could not save your preferences.");
    EXPECT_EQ(events[1].request.icon, platform::AlertIcon::Stop);
    EXPECT_EQ(events[1].request.defaultCaption, "OK");
    settle();
    EXPECT_FALSE(PrefsWindow::existing());
}

TEST_F(PrefsWindowTest, NumbersOutsideTheMenusShowNoRowAndAreKept)
{
    // Neither 9 nor -2 is a row, so both menus show -1, no selection, and the info text is empty.
    // OK then leaves the record's numbers alone.
    prefs().octaveLabel = 9;
    prefs().docStartupAction = -2;
    PrefsWindow& w = open();
    EXPECT_EQ(w.OctavePopup->currentIndex(), -1);
    EXPECT_EQ(w.OctaveInfoStaticText->text(), "");
    EXPECT_EQ(w.ActionPMenu->currentIndex(), -1);
    w.OKPBtn->click();
    EXPECT_EQ(prefs().octaveLabel, 9);
    EXPECT_EQ(prefs().docStartupAction, -2);
}

TEST_F(PrefsWindowTest, TypingStopsAtTwentyCharactersButALongerStoredNameIsKeptWhole)
{
    const std::string longName = "Engineer With A Long Name";
    prefs().defaultEngineer = longName;
    PrefsWindow& w = open();
    EXPECT_EQ(w.NameField->text().toStdString(), longName);
    w.NameField->setFocus();
    // Moves the cursor to the end and drops the selection made by the fill; otherwise the first
    // typed letter would replace the whole name.
    w.NameField->end(false);
    QTest::keyClicks(w.NameField, "xyz");
    // The name has 25 characters, past the limit of 20, so typing adds nothing, but nothing is cut
    // off either.
    EXPECT_EQ(w.NameField->text().toStdString(), longName);
    w.NameField->clear();
    QTest::keyClicks(w.NameField, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(w.NameField->text(), "abcdefghijklmnopqrst");

    // Text set by the program isn't shortened. QLineEdit's own maxLength would cut it here too, so
    // the limit has to apply to typing alone.
    w.NameField->setText(QString::fromStdString(longName));
    w.OKPBtn->click();
    EXPECT_EQ(prefs().defaultEngineer, longName);
}

TEST_F(PrefsWindowTest, NothingOpensBeforeTheRecordExists)
{
    // The command must then do nothing: no window, and the App's open flag stays false.
    app->thePrefs.reset();
    app->dispatchMenuItem("EditPreferences");
    EXPECT_FALSE(PrefsWindow::existing());
    EXPECT_FALSE(app->isPrefsWindowOpen);
}

}
