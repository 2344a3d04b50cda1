/*
 * Runs the preferences dialog as one shared window, built on demand and deleted when closed. The
 * constructor builds the controls, connects the handlers, runs the open handlers and starts a
 * short timer; when that fires, the controls are filled from the preferences record, which is
 * reached through the host in the shared environment. From then on the controls hold the user's
 * choices, with the Appearance box, theme menu and swatches adjusting one another. The record is
 * written only when OK passes the form's values to prefsrules.
 */
#include "gui/prefs/prefswindow.h"

#include "engine/core/alerts.h"
#include "engine/core/exceptions.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/applifecycle.h"
#include "engine/platform/services.h"
#include "gui/app/app.h"
#include "gui/app/documentwindow.h"
#include "gui/controls/palettethemecolors.h"
#include "gui/controls/zlspecificglobals.h"
#include "gui/docwindow/prefshost.h"
#include "gui/docwindow/prefswindowhost.h"
#include "gui/platform/qtwindowhandle.h"
#include "gui/prefs/colorswatch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "ui_prefswindow.h"

#include <algorithm>
#include <utility>

using prefsrules::ColorRow;

namespace {

// The QPointer turns null when the window is destroyed, so a deleted window is not handed out
// again.
QPointer<PrefsWindow>& instance()
{
    static QPointer<PrefsWindow> window;
    return window;
}

// Tallest control, in pixels, that is treated as holding a single line of text.
constexpr int kOneLine = 20;

// The controls the form designs, in the order they are built: the window's own, each group box
// followed by its controls.
std::vector<QWidget*> designedControls(QWidget* window)
{
    std::vector<QWidget*> controls;
    // The search goes through all levels, so it also meets the inner widgets Qt creates inside
    // combo boxes and the like. The tests on parent and object name keep those out.
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->parentWidget() == window || qobject_cast<QGroupBox*>(w->parentWidget())) && !w->objectName().isEmpty())
            controls.push_back(w);
    return controls;
}

// How much of a control's width no control built after it covers. Canvases draw nothing and
// cover nothing.
int uncoveredWidth(const std::vector<QWidget*>& controls, size_t index, QWidget* window)
{
    // Positions are mapped to the window because the controls may sit in different group boxes,
    // whose own coordinates can't be compared.
    const QWidget* control = controls[index];
    const QRect rect(control->mapTo(window, QPoint(0, 0)), control->size());
    int width = rect.width();
    for (size_t i = index + 1; i < controls.size(); ++i) {
        const QWidget* other = controls[i];
        const QRect o(other->mapTo(window, QPoint(0, 0)), other->size());
        // A later control counts only if it starts further right, since one starting at or before
        // the left edge leaves no left part to measure. A label at x 20, 120 wide, overlapped by a
        // field at x 100 has 80 pixels uncovered.
        if (!other->isHidden() && o.left() > rect.left() && o.intersects(rect) &&
            !other->objectName().endsWith(QLatin1String("Canvas")))
            width = std::min(width, o.left() - rect.left());
    }
    return width;
}

PrefsHost* host()
{
    return PrefsWindow::environment().host.get();
}

VNPrefsClass& thePrefs()
{
    // Covers both a missing host and a host without a record, so callers can use the reference
    // without checking it.
    VNPrefsClass* prefs = host() ? host()->preferences() : nullptr;
    if (!prefs)
        throw NilObjectException("App.thePrefs");
    return *prefs;
}

void logControl(const char* control, const char* event)
{
    VNLogAction(std::string("PrefsWindow Control: ") + control + ": " + event);
}

// Lets typing lengthen the text only up to a limit; text the program sets is not checked.
class TypingLimit final : public QValidator {
public:
    TypingLimit(const int& limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    // Invalid makes the line edit undo the keystroke or paste that went over the limit.
    State validate(QString& input, int&) const override { return input.size() <= m_limit ? Acceptable : Invalid; }

private:
    // A reference to the window's limit, so a change there applies at the next check without a new
    // validator. The validator must not outlive the window; as a child of the name field it
    // doesn't.
    const int& m_limit;
};

} // namespace

PrefsWindow::Environment& PrefsWindow::environment()
{
    static Environment env;
    return env;
}

PrefsWindow& PrefsWindow::shared()
{
    QPointer<PrefsWindow>& window = instance();
    // Empty before the first use and again after a close, so each opening after a close starts
    // with new controls and a new fill.
    if (!window)
        window = new PrefsWindow();
    return *window;
}

PrefsWindow* PrefsWindow::existing()
{
    return instance().data();
}

void PrefsWindow::showFor(PrefsHost& host)
{
    // Without a record no window is built, since the open handlers in the constructor read it and
    // would throw.
    if (!host.preferences())
        return;
    PrefsWindow& window = shared();
    // Done for a window that is already open too: calling the command again points it at the
    // document window now in front.
    window.setTarget(host.frontDocumentWindow());
    window.show();
    window.raise();
    window.activateWindow();
}

void PrefsWindow::install(App& app, Environment env)
{
    // A caller may supply its own host; otherwise one is made for the application.
    if (!env.host)
        env.host = std::make_shared<PrefsWindowHost>(app);
    environment() = std::move(env);
    // The host is looked up at each call, not captured, so a later change of the environment takes
    // effect.
    app.showPreferencesWindow = [] {
        if (PrefsHost* h = host())
            showFor(*h);
    };
}

PrefsWindow::PrefsWindow()
{
    // Closing deletes the window, so code that may run after a close must hold it through a
    // QPointer or not touch it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The order matters. The starting rows are set before the handlers are connected, so they
    // trigger none. The open handlers then add the theme rows, which the fill needs in order to
    // find the stored theme. The fill itself waits for the timer and so for the event loop, after
    // this constructor has returned.
    buildControls();
    connectHandlers();
    runOpenHandlers();
    Event_Open();
    SetupTimer->start();
}

PrefsWindow::~PrefsWindow()
{
    // A window destroyed without a close event still reports to the host that it is gone; the flag
    // keeps that from happening twice.
    if (!m_closeHandled)
        Event_Close();
}

void PrefsWindow::setTarget(DocumentWindow* window)
{
    m_target = window;
    m_targetAlive = window ? window->widget() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void PrefsWindow::buildControls()
{
    // The form object only carries pointers and may go out of scope: the widgets are children of
    // this window, which deletes them. The members are copies of those pointers.
    Ui::PrefsWindow ui;
    ui.setupUi(this);
    OKPBtn = ui.OKPBtn;
    GeneralGBox = ui.GeneralGBox;
    DefEngSText = ui.DefEngSText;
    NameField = ui.NameField;
    RemovalWarningCBox = ui.RemovalWarningCBox;
    WarningSText = ui.WarningSText;
    ActionPMenu = ui.ActionPMenu;
    StaticText1 = ui.StaticText1;
    OctavePopup = ui.OctavePopup;
    StaticText3 = ui.StaticText3;
    OctaveInfoStaticText = ui.OctaveInfoStaticText;
    ThemePMenu = ui.ThemePMenu;
    ThemeSText = ui.ThemeSText;
    DocWinPosCBox = ui.DocWinPosCBox;
    CancelPBtn = ui.CancelPBtn;
    AppearanceGBox = ui.AppearanceGBox;
    AppearanceCBox = ui.AppearanceCBox;
    BlackColSText = ui.BlackColSText;
    WhiteColSText = ui.WhiteColSText;
    BlackColorCanvas = ui.BlackColorCanvas;
    WhiteColorCanvas = ui.WhiteColorCanvas;
    BaseSText = ui.BaseSText;
    BasecolorCanvas = ui.BasecolorCanvas;
    SampleUsedSText = ui.SampleUsedSText;
    sampleUsedColorCanvas = ui.sampleUsedColorCanvas;
    BaseKeyColorRect = ui.BaseKeyColorRect;
    BlackKeyHiliteRect = ui.BlackKeyHiliteRect;
    WhiteKeyHiliteRect = ui.WhiteKeyHiliteRect;
    SampleUsedRect = ui.SampleUsedRect;
    SetupTimer = new QTimer(this);
    SetupTimer->setObjectName("SetupTimer");
    SetupTimer->setSingleShot(true);
    SetupTimer->setInterval(1);

    // Text sizes in the order the controls are built, so a group box's controls start from its
    // font. A caption laid out for a narrower system font that would be cut where it is covered
    // is set condensed, at the same size.
    const std::vector<QWidget*> controls = designedControls(this);
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        // A control without the property keeps the font it inherits.
        if (const QVariant size = control->property("TextSize"); size.isValid()) {
            QFont f = control->font();
            f.setPixelSize(size.toInt());
            f.setBold(control->property("Bold").toBool());
            control->setFont(f);
        }
        // Checked after the text size is set, because the width the control asks for depends on
        // its font. Taller controls are left alone.
        const bool oneLine = control->height() <= kOneLine;
        if ((qobject_cast<QCheckBox*>(control) || qobject_cast<QLabel*>(control)) && oneLine &&
            control->sizeHint().width() > uncoveredWidth(controls, i, this)) {
            QFont condensed = control->font();
            condensed.setStretch(QFont::Condensed);
            control->setFont(condensed);
        }
    }

    // Initial values.
    NameField->setAttribute(Qt::WA_MacShowFocusRect, false);
    NameField->setValidator(new TypingLimit(m_nameLimit, NameField));
    for (const char* row : prefsrules::kStartupRows)
        ActionPMenu->addItem(row);
    ActionPMenu->setCurrentIndex(1);
    for (const char* row : prefsrules::kOctaveRows)
        OctavePopup->addItem(row);
    OctavePopup->setCurrentIndex(0);
    ThemePMenu->addItem(prefsrules::kDefaultTheme);
    ThemePMenu->setCurrentIndex(0);
    BaseKeyColorRect->setFill(QColor(255, 255, 255));
    BlackKeyHiliteRect->setFill(QColor(0, 0, 0));
    WhiteKeyHiliteRect->setFill(QColor(255, 255, 255));
    SampleUsedRect->setFill(toQColor(prefsrules::kSampleUsedDesignColor));

    // One tab chain: the window's controls in their order, each group box's in its place.
    const auto inFocusOrder = [](QWidget* container) {
        // Takes only direct children that carry a TabIndex, so it is called once for the window
        // and once for each group box.
        std::vector<QWidget*> chain;
        for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->property("TabIndex").isValid())
                chain.push_back(w);
        // The sort is stable, so controls with equal indexes keep the order in which they were
        // built.
        std::stable_sort(chain.begin(), chain.end(), [](const QWidget* a, const QWidget* b) {
            return a->property("TabIndex").toInt() < b->property("TabIndex").toInt();
        });
        return chain;
    };
    std::vector<QWidget*> chain;
    for (QWidget* control : inFocusOrder(this)) {
        // A group box gives its place to its own controls: a field, a box holding two controls and
        // a button become a chain of four, without the box.
        if (control != GeneralGBox && control != AppearanceGBox) {
            chain.push_back(control);
            continue;
        }
        for (QWidget* inner : inFocusOrder(control))
            chain.push_back(inner);
    }
    // Removed before linking, so that a control that takes no focus isn't used as a link between
    // its neighbours.
    std::erase_if(chain, [](QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void PrefsWindow::connectHandlers()
{
    // Typing never lengthens the name past the limit; a longer name the fill brought is kept.
    connect(NameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A stored name of 26 characters sets the limit to 26. Deleting down to 23 lowers it to
        // 23, and so on until 20, where it stays; the name can be shortened but not grown back
        // past 20.
        m_nameLimit = std::max<int>(prefsrules::kEngineerTypingLimit, static_cast<int>(text.size()));
    });
    connect(OKPBtn, &QPushButton::clicked, this, [this] { OKPBtn_Action(); });
    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
    connect(OctavePopup, &QComboBox::currentIndexChanged, this, [this] { OctavePopup_Change(); });
    // This signal also comes when the program changes the row, so the fill, the Appearance box and
    // Cancel all pass through ThemePMenu_Change.
    connect(ThemePMenu, &QComboBox::currentIndexChanged, this, [this] { ThemePMenu_Change(); });
    // Toggled, unlike clicked, is also sent when the program sets the box. SetupControlsFromPrefs
    // relies on this to get the system colours by ticking it.
    connect(AppearanceCBox, &QCheckBox::toggled, this, [this] { AppearanceCBox_Action(); });
    connect(SetupTimer, &QTimer::timeout, this, [this] { SetupTimer_Action(); });
    for (ColorRow row : prefsrules::kColorRows) {
        connect(canvas(row), &LabelClickArea::MouseDown, this, [this, row] { ColorCanvas_MouseDown(row); });
        connect(swatch(row), &ColorSwatch::MouseUp, this, [this, row] { ColorSwatch_MouseUp(row); });
    }
}

void PrefsWindow::runOpenHandlers()
{
    // The sample highlight swatch has no open handler and shows its design colour until the
    // timer's fill.
    ThemePMenu_Open();
    OctavePopup_Open();
    KeySwatch_Open(ColorRow::BaseKey);
    KeySwatch_Open(ColorRow::BlackKey);
    KeySwatch_Open(ColorRow::WhiteKey);
}

ColorSwatch* PrefsWindow::swatch(ColorRow row) const
{
    switch (row) {
    case ColorRow::SampleUsed:
        return SampleUsedRect;
    case ColorRow::BlackKey:
        return BlackKeyHiliteRect;
    case ColorRow::WhiteKey:
        return WhiteKeyHiliteRect;
    case ColorRow::BaseKey:
        break;
    }
    return BaseKeyColorRect;
}

LabelClickArea* PrefsWindow::canvas(ColorRow row) const
{
    switch (row) {
    case ColorRow::SampleUsed:
        return sampleUsedColorCanvas;
    case ColorRow::BlackKey:
        return BlackColorCanvas;
    case ColorRow::WhiteKey:
        return WhiteColorCanvas;
    case ColorRow::BaseKey:
        break;
    }
    return BasecolorCanvas;
}

std::vector<std::string> PrefsWindow::themeMenuRows() const
{
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(ThemePMenu->count()));
    for (int i = 0; i < ThemePMenu->count(); ++i)
        rows.push_back(ThemePMenu->itemText(i).toStdString());
    return rows;
}

prefsrules::FormValues PrefsWindow::formValues() const
{
    // Reads the controls only and changes nothing. An index of -1 from a menu without a selection
    // is passed on, and prefsrules::store knows it as "leave the record's number".
    prefsrules::FormValues f;
    f.engineerText = NameField->text().toStdString();
    f.removalWarning = RemovalWarningCBox->isChecked();
    f.startupRow = ActionPMenu->currentIndex();
    f.octaveRow = OctavePopup->currentIndex();
    f.appearanceColors = AppearanceCBox->isChecked();
    for (ColorRow row : prefsrules::kColorRows)
        f.colors[row] = toVNColor(swatch(row)->fill());
    f.themeRowText = ThemePMenu->currentText().toStdString();
    f.saveDocWinPosition = DocWinPosCBox->isChecked();
    return f;
}

// ---------------------------------------------------------------------------------------------
// Window events

void PrefsWindow::Event_Open()
{
    if (PrefsHost* h = host())
        h->setPreferencesWindowOpen(true);
}

void PrefsWindow::Event_Close()
{
    // Set first, so the destructor that follows a normal close doesn't run this again.
    m_closeHandled = true;
    // A closed window is on its way out: the next command builds a new one.
    if (instance() == this)
        instance() = nullptr;
    if (PrefsHost* h = host())
        h->setPreferencesWindowOpen(false);
}

void PrefsWindow::closeEvent(QCloseEvent* event)
{
    // Nobody waits on this dialog's result: closing is hiding it and letting it go.
    if (!m_closeHandled)
        Event_Close();
    event->accept();
}

void PrefsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through the Cancel button, so both run the same handler. Other keys, and Escape
    // with a modifier, get the dialog's usual treatment.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelPBtn->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void PrefsWindow::OctavePopup_Open()
{
    // Row 0 was selected before the handler was connected, so the text under the menu has to be
    // filled once by hand.
    OctavePopup_Change();
}

void PrefsWindow::OctavePopup_Change()
{
    OctaveInfoStaticText->setText(QString::fromStdString(prefsrules::octaveInfoText(OctavePopup->currentIndex())));
}

void PrefsWindow::ThemePMenu_Open()
{
    logControl("ThemePMenu", "Open");
    // Without a host the path is empty, and themeRows then returns just "Default".
    const std::filesystem::path folder =
        host() ? host()->resourcesFolder() / prefsrules::kThemesFolderName : std::filesystem::path();
    const std::vector<std::string> rows = prefsrules::themeRows(folder);
    // Row 0 "Default" is built with the menu.
    for (size_t i = 1; i < rows.size(); ++i)
        ThemePMenu->addItem(QString::fromStdString(rows[i]));
}

void PrefsWindow::ThemePMenu_Change()
{
    logControl("ThemePMenu", "Change");
    // Names are compared, not rows. When the Appearance box itself moves the menu to the system
    // theme, the names match and the box stays ticked; another theme unticks it.
    if (!prefsrules::equalNoCase(ThemePMenu->currentText().toStdString(), prefsrules::systemThemeName(thePrefs())))
        AppearanceCBox->setChecked(false);
}

void PrefsWindow::KeySwatch_Open(ColorRow row)
{
    logControl(prefsrules::design(row).swatch, "Open");
    swatch(row)->setFill(toQColor(prefsrules::recordColors(thePrefs())[row]));
}

void PrefsWindow::SetupTimer_Action()
{
    logControl("SetupTimer", "Action");
    SetupControlsFromPrefs();
}

bool PrefsWindow::SetupControlsFromPrefs()
{
    VNLogAction("PrefsWindow Method: SetupControlsFromPrefs");
    const VNPrefsClass& prefs = thePrefs();
    // Ticking the box is enough here: its handler sets the four swatches and the theme row. The
    // record's own colours and theme name are not used in this case.
    if (prefs.appearanceColors) {
        AppearanceCBox->setChecked(true);
    } else {
        // A stored theme that is no longer in the folder has no row, and the menu stays where it
        // is, on "Default" in a new window.
        if (const auto row = prefsrules::firstRowNamed(themeMenuRows(), prefs.themeName))
            ThemePMenu->setCurrentIndex(*row);
        const prefsrules::SwatchColors colors = prefsrules::recordColors(prefs);
        for (ColorRow row : prefsrules::kColorRows)
            swatch(row)->setFill(toQColor(colors[row]));
    }
    const QString name = QString::fromStdString(prefs.defaultEngineer);
    // Raised first: the line edit checks the new text against it.
    m_nameLimit = std::max<int>(prefsrules::kEngineerTypingLimit, static_cast<int>(name.size()));
    NameField->setText(name);
    // The whole name is selected, so typing replaces it.
    NameField->setSelection(0, static_cast<int>(name.size()));
    RemovalWarningCBox->setChecked(prefs.removalWarning);
    DocWinPosCBox->setChecked(prefs.saveDocWinPosition);
    // A stored number outside the menu, such as 7 with three rows, clears the selection; OK then
    // leaves that 7 in the record. The next line treats the start-up menu alike.
    OctavePopup->setCurrentIndex(prefsrules::menuRowFor(prefs.octaveLabel, OctavePopup->count()).value_or(-1));
    ActionPMenu->setCurrentIndex(prefsrules::menuRowFor(prefs.docStartupAction, ActionPMenu->count()).value_or(-1));
    // Taken after the theme row has been set by either branch, since Cancel returns to this row.
    m_initialThemeIndex = ThemePMenu->currentIndex();
    m_filled = true;
    return false;
}

void PrefsWindow::AppearanceCBox_Action()
{
    logControl("AppearanceCBox", "Action");
    // Unticking leaves the swatches and the theme as they are, so the system colours become the
    // starting point for the user's own.
    if (!AppearanceCBox->isChecked())
        return;
    const VNPrefsClass& prefs = thePrefs();
    const prefsrules::SwatchColors colors = prefsrules::systemColors(prefs);
    // The fills are set directly and not through pickColor, which could untick the box that was
    // just ticked.
    for (ColorRow row : {ColorRow::BlackKey, ColorRow::WhiteKey, ColorRow::BaseKey, ColorRow::SampleUsed})
        swatch(row)->setFill(toQColor(colors[row]));
    const std::string theme = prefsrules::systemThemeName(prefs);
    // The steps below need at least one row, so the handler ends here once it has asked for the
    // quit.
    if (ThemePMenu->count() == 0) {
        VNAlert("Stop", "A component of this application has been corrupted.  Please reinstall.", "", "", "OK", "",
                true, false, platformqt::windowHandle(this));
        // The quit goes through every document window's save prompt.
        platform::appLifecycle()->requestQuit();
        return;
    }
    // The last match stays selected: with rows "Default", "Blue" and "blue", the theme "Blue" ends
    // on row 2, where the fill from a stored name would choose row 1.
    for (int row : prefsrules::rowsNamed(themeMenuRows(), theme))
        ThemePMenu->setCurrentIndex(row);
    if (ThemePMenu->currentIndex() < 0)
        ThemePMenu->setCurrentIndex(0);
}

bool PrefsWindow::ColorCanvas_MouseDown(ColorRow row)
{
    logControl(prefsrules::design(row).canvas, "MouseDown");
    pickColor(row);
    return false;
}

void PrefsWindow::ColorSwatch_MouseUp(ColorRow row)
{
    logControl(prefsrules::design(row).swatch, "MouseUp");
    pickColor(row);
}

void PrefsWindow::pickColor(ColorRow row)
{
    ColorSwatch* target = swatch(row);
    const QColor start = target->fill();
    const QString prompt = prefsrules::design(row).prompt;
    // The picker runs its own event loop, during which this window may be closed and deleted.
    // After it returns, the pointer is tested before any member or the swatch is touched.
    QPointer<PrefsWindow> self(this);
    std::optional<QColor> chosen;
    // A picker set in the environment replaces Qt's dialog. No value means the user cancelled,
    // which Qt's dialog reports as an invalid colour.
    if (const auto& pick = environment().pickColor) {
        chosen = pick(prompt, start, this);
    } else {
        const QColor c = QColorDialog::getColor(start, this, prompt);
        if (c.isValid())
            chosen = c;
    }
    if (!self || !chosen || !chosen->isValid())
        return;
    // Rebuilt from red, green and blue alone, so the swatch gets an opaque RGB colour whatever
    // form the picker returned.
    const QColor picked(chosen->red(), chosen->green(), chosen->blue());
    // Compared with the colour from before the picker opened. Unticking doesn't recolour any
    // swatch, so the new fill can follow it.
    if (prefsrules::pickUnticksAppearance(row, toVNColor(start), toVNColor(picked)))
        AppearanceCBox->setChecked(false);
    target->setFill(picked);
}

void PrefsWindow::OKPBtn_Action()
{
    logControl("OKPBtn", "Action");
    VNPrefsClass& prefs = thePrefs();
    // The record is changed before anything else, so the host finds the new values in it when told
    // about the key pictures.
    prefsrules::store(formValues(), prefs);
    ZLSpecificGlobals::InitKeyPictures(BlackKeyHiliteRect->fill(), WhiteKeyHiliteRect->fill(),
                                       BaseKeyColorRect->fill());
    // Needs no null check: thePrefs() above would have thrown without a host.
    host()->keyPicturesChanged();
    // A failed save is only reported. The record in memory keeps the new values and the window
    // closes as usual.
    if (!prefs.SavePrefs())
        VNAlert("Stop", "Zelvarachord could not save your preferences.", "", "", "OK", "", true, false,
                platformqt::windowHandle(this));
    // Closing runs Event_Close at once, so the host knows the window is gone before it updates the
    // menus. The deletion itself is deferred until control is back in the event loop, so this
    // handler can finish.
    close();
    if (PrefsHost* h = host())
        h->updateMenus();
}

void PrefsWindow::CancelPBtn_Action()
{
    // The record needs no undoing, because nothing was written to it; the edited controls go away
    // with the window. If the row differs, the theme handler runs once more.
    ThemePMenu->setCurrentIndex(m_initialThemeIndex);
    close();
}
