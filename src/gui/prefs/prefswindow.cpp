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

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

using prefsrules::ColorRow;

namespace {

QPointer<PrefsWindow>& instance()
{
    static QPointer<PrefsWindow> window;
    return window;
}

enum class In { Window, General, Appearance };
constexpr int kNoFocus = -1;
constexpr int kDefaultSize = 0;
constexpr int kOneLine = 20;

// The design of one control: its container, caption, place in window coordinates (also inside
// a group box), text size in pixels (0: the toolkit's) and boldness, whether it is shown, and
// its place in its container's focus order.
struct Design {
    const char* name;
    In in;
    const char* caption;
    int left, top, width, height;
    int textSize;
    bool bold;
    bool visible;
    int focus;
};

// clang-format off
constexpr Design kDesign[] = {
    {"OKPBtn", In::Window, "OK", 553, 248, 69, 20, 12, false, true, 0},
    {"GeneralGBox", In::Window, "General", 18, 12, 324, 263, 11, true, true, 1},
    {"DefEngSText", In::General, "Default Engineer:", 30, 48, 112, 20, 11, true, true, 0},
    {"NameField", In::General, "", 136, 48, 134, 20, 11, true, true, 1},
    {"RemovalWarningCBox", In::General, "Warn When Removing Items", 30, 80, 236, 20, 11, true, true, 2},
    {"WarningSText", In::General, "You will always be warned when dependencies exist in the document.", 48, 106, 281, 32, 11, true, true, 3},
    {"ActionPMenu", In::General, "", 154, 148, 175, 20, 11, true, true, 4},
    {"StaticText1", In::General, "On Startup:", 34, 148, 70, 20, 11, true, true, 5},
    {"OctavePopup", In::General, "", 154, 178, 175, 20, 11, true, true, 6},
    {"StaticText3", In::General, "Middle-C Label:", 34, 178, 108, 20, 11, true, true, 7},
    {"OctaveInfoStaticText", In::General, "", 34, 208, 295, 49, 11, true, true, 8},
    {"ThemePMenu", In::Window, "", 116, 601, 190, 20, 12, false, false, 2},
    {"ThemeSText", In::Window, "Theme:", 48, 601, 58, 20, 12, false, false, 3},
    {"DocWinPosCBox", In::Window, "Save Document Window Position", 58, 560, 236, 20, 11, true, false, 4},
    {"CancelPBtn", In::Window, "Cancel", 472, 248, 69, 20, kDefaultSize, false, true, 6},
    {"AppearanceGBox", In::Window, "Appearance", 354, 12, 268, 224, 11, true, true, 11},
    {"AppearanceCBox", In::Appearance, " Use System Appearance Colors", 366, 42, 236, 20, 11, true, true, 0},
    {"BlackColSText", In::Appearance, "Black Key Selection Color", 407, 98, 180, 16, 11, true, true, 1},
    {"WhiteColSText", In::Appearance, "White Key Selection Color", 407, 122, 180, 16, 11, true, true, 2},
    {"BlackColorCanvas", In::Appearance, "", 401, 98, 200, 16, kDefaultSize, false, true, 3},
    {"WhiteColorCanvas", In::Appearance, "", 401, 122, 200, 16, kDefaultSize, false, true, 4},
    {"BaseSText", In::Appearance, "Base Key Color", 407, 146, 180, 16, 11, true, true, 5},
    {"BasecolorCanvas", In::Appearance, "", 401, 146, 200, 16, kDefaultSize, false, true, 6},
    {"SampleUsedSText", In::Appearance, "Sample Name Highlight Color", 407, 74, 180, 16, 11, true, true, 7},
    {"sampleUsedColorCanvas", In::Appearance, "", 401, 74, 200, 16, kDefaultSize, false, true, 8},
    {"BaseKeyColorRect", In::Appearance, "", 383, 146, 16, 16, kDefaultSize, false, true, kNoFocus},
    {"BlackKeyHiliteRect", In::Appearance, "", 383, 98, 16, 16, kDefaultSize, false, true, kNoFocus},
    {"WhiteKeyHiliteRect", In::Appearance, "", 383, 122, 16, 16, kDefaultSize, false, true, kNoFocus},
    {"SampleUsedRect", In::Appearance, "", 383, 74, 16, 16, kDefaultSize, false, true, kNoFocus},
};
// clang-format on

const Design& designOf(std::string_view name)
{
    for (const Design& d : kDesign)
        if (name == d.name)
            return d;
    throw NilObjectException(std::string(name));
}

// How much of a control's width no control built after it covers. Canvases draw nothing and
// cover nothing.
int uncoveredWidth(const Design& d)
{
    const QRect rect(d.left, d.top, d.width, d.height);
    int width = d.width;
    bool later = false;
    for (const Design& other : kDesign) {
        if (&other == &d) {
            later = true;
            continue;
        }
        const QRect o(other.left, other.top, other.width, other.height);
        if (later && other.visible && other.left > d.left && o.intersects(rect) &&
            !std::string_view(other.name).ends_with("Canvas"))
            width = std::min(width, other.left - d.left);
    }
    return width;
}

PrefsHost* host()
{
    return PrefsWindow::environment().host.get();
}

VNPrefsClass& thePrefs()
{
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
    State validate(QString& input, int&) const override { return input.size() <= m_limit ? Acceptable : Invalid; }

private:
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
    if (!host.preferences())
        return;
    PrefsWindow& window = shared();
    window.setTarget(host.frontDocumentWindow());
    window.show();
    window.raise();
    window.activateWindow();
}

void PrefsWindow::install(App& app, Environment env)
{
    if (!env.host)
        env.host = std::make_shared<PrefsWindowHost>(app);
    environment() = std::move(env);
    app.showPreferencesWindow = [] {
        if (PrefsHost* h = host())
            showFor(*h);
    };
}

PrefsWindow::PrefsWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("PrefsWindow");
    setWindowTitle("Preferences");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(642, 288);
    buildControls();
    connectHandlers();
    runOpenHandlers();
    Event_Open();
    SetupTimer->start();
}

PrefsWindow::~PrefsWindow()
{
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
    std::vector<std::pair<int, QWidget*>> focusOrder[3];

    const auto make = [&]<class T>(T*& member, const char* name) {
        const Design& d = designOf(name);
        QWidget* parent = d.in == In::General      ? static_cast<QWidget*>(GeneralGBox)
                          : d.in == In::Appearance ? static_cast<QWidget*>(AppearanceGBox)
                                                   : static_cast<QWidget*>(this);
        auto* control = new T(parent);
        member = control;
        control->setObjectName(name);
        if constexpr (std::is_same_v<T, QGroupBox>)
            control->setTitle(d.caption);
        else if constexpr (std::is_same_v<T, QPushButton> || std::is_same_v<T, QCheckBox> || std::is_same_v<T, QLabel>)
            control->setText(d.caption);
        if (d.textSize != kDefaultSize) {
            QFont f = control->font();
            f.setPixelSize(d.textSize);
            f.setBold(d.bold);
            control->setFont(f);
        }
        // Labels taller than one line wrap their text.
        if constexpr (std::is_same_v<T, QLabel>)
            control->setWordWrap(d.height > kOneLine);
        // A caption laid out for a narrower system font that would be cut where it is covered
        // is set condensed, at the same size.
        if constexpr (std::is_same_v<T, QCheckBox> || std::is_same_v<T, QLabel>) {
            if (d.height <= kOneLine && control->sizeHint().width() > uncoveredWidth(d)) {
                QFont condensed = control->font();
                condensed.setStretch(QFont::Condensed);
                control->setFont(condensed);
            }
        }
        const QPoint origin = parent == this ? QPoint(0, 0) : parent->pos();
        control->setGeometry(QRect(d.left, d.top, d.width, d.height).translated(-origin));
        control->setVisible(d.visible);
        if (d.focus != kNoFocus)
            focusOrder[static_cast<int>(d.in)].emplace_back(d.focus, control);
    };

    make(OKPBtn, "OKPBtn");
    make(GeneralGBox, "GeneralGBox");
    make(DefEngSText, "DefEngSText");
    make(NameField, "NameField");
    make(RemovalWarningCBox, "RemovalWarningCBox");
    make(WarningSText, "WarningSText");
    make(ActionPMenu, "ActionPMenu");
    make(StaticText1, "StaticText1");
    make(OctavePopup, "OctavePopup");
    make(StaticText3, "StaticText3");
    make(OctaveInfoStaticText, "OctaveInfoStaticText");
    make(ThemePMenu, "ThemePMenu");
    make(ThemeSText, "ThemeSText");
    make(DocWinPosCBox, "DocWinPosCBox");
    SetupTimer = new QTimer(this);
    SetupTimer->setObjectName("SetupTimer");
    SetupTimer->setSingleShot(true);
    SetupTimer->setInterval(1);
    make(CancelPBtn, "CancelPBtn");
    make(AppearanceGBox, "AppearanceGBox");
    make(AppearanceCBox, "AppearanceCBox");
    make(BlackColSText, "BlackColSText");
    make(WhiteColSText, "WhiteColSText");
    make(BlackColorCanvas, "BlackColorCanvas");
    make(WhiteColorCanvas, "WhiteColorCanvas");
    make(BaseSText, "BaseSText");
    make(BasecolorCanvas, "BasecolorCanvas");
    make(SampleUsedSText, "SampleUsedSText");
    make(sampleUsedColorCanvas, "sampleUsedColorCanvas");
    make(BaseKeyColorRect, "BaseKeyColorRect");
    make(BlackKeyHiliteRect, "BlackKeyHiliteRect");
    make(WhiteKeyHiliteRect, "WhiteKeyHiliteRect");
    make(SampleUsedRect, "SampleUsedRect");

    // Initial values.
    OKPBtn->setDefault(true);
    OKPBtn->setAutoDefault(false);
    CancelPBtn->setAutoDefault(false);
    NameField->setFrame(true);
    NameField->setAttribute(Qt::WA_MacShowFocusRect, false);
    NameField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette white = NameField->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    NameField->setPalette(white);
    NameField->setValidator(new TypingLimit(m_nameLimit, NameField));
    RemovalWarningCBox->setChecked(true);
    OctaveInfoStaticText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WarningSText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const char* row : prefsrules::kStartupRows)
        ActionPMenu->addItem(row);
    ActionPMenu->setCurrentIndex(1);
    for (const char* row : prefsrules::kOctaveRows)
        OctavePopup->addItem(row);
    OctavePopup->setCurrentIndex(0);
    ThemePMenu->addItem(prefsrules::kDefaultTheme);
    ThemePMenu->setCurrentIndex(0);
    ThemeSText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DocWinPosCBox->setChecked(false);
    AppearanceCBox->setChecked(false);
    BaseKeyColorRect->setFill(QColor(255, 255, 255));
    BlackKeyHiliteRect->setFill(QColor(0, 0, 0));
    WhiteKeyHiliteRect->setFill(QColor(255, 255, 255));
    SampleUsedRect->setFill(toQColor(prefsrules::kSampleUsedDesignColor));

    // One tab chain: the window's controls in their order, each group box's in its place.
    for (auto& chain : focusOrder)
        std::stable_sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> chain;
    for (const auto& [focus, control] : focusOrder[static_cast<int>(In::Window)]) {
        const std::vector<std::pair<int, QWidget*>>* inner = control == GeneralGBox ? &focusOrder[int(In::General)]
                                                             : control == AppearanceGBox
                                                                 ? &focusOrder[int(In::Appearance)]
                                                                 : nullptr;
        if (!inner) {
            chain.push_back(control);
            continue;
        }
        for (const auto& [innerFocus, innerControl] : *inner)
            chain.push_back(innerControl);
    }
    std::erase_if(chain, [](QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void PrefsWindow::connectHandlers()
{
    // Typing never lengthens the name past the limit; a longer name the fill brought is kept.
    connect(NameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_nameLimit = std::max<int>(prefsrules::kEngineerTypingLimit, static_cast<int>(text.size()));
    });
    connect(OKPBtn, &QPushButton::clicked, this, [this] { OKPBtn_Action(); });
    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
    connect(OctavePopup, &QComboBox::currentIndexChanged, this, [this] { OctavePopup_Change(); });
    connect(ThemePMenu, &QComboBox::currentIndexChanged, this, [this] { ThemePMenu_Change(); });
    connect(AppearanceCBox, &QCheckBox::toggled, this, [this] { AppearanceCBox_Action(); });
    connect(SetupTimer, &QTimer::timeout, this, [this] { SetupTimer_Action(); });
    for (ColorRow row : prefsrules::kColorRows) {
        connect(canvas(row), &LabelClickArea::MouseDown, this, [this, row] { ColorCanvas_MouseDown(row); });
        connect(swatch(row), &ColorSwatch::MouseUp, this, [this, row] { ColorSwatch_MouseUp(row); });
    }
}

void PrefsWindow::runOpenHandlers()
{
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
    OctavePopup_Change();
}

void PrefsWindow::OctavePopup_Change()
{
    OctaveInfoStaticText->setText(QString::fromStdString(prefsrules::octaveInfoText(OctavePopup->currentIndex())));
}

void PrefsWindow::ThemePMenu_Open()
{
    logControl("ThemePMenu", "Open");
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
    if (prefs.appearanceColors) {
        AppearanceCBox->setChecked(true);
    } else {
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
    NameField->setSelection(0, static_cast<int>(name.size()));
    RemovalWarningCBox->setChecked(prefs.removalWarning);
    DocWinPosCBox->setChecked(prefs.saveDocWinPosition);
    OctavePopup->setCurrentIndex(prefsrules::menuRowFor(prefs.octaveLabel, OctavePopup->count()).value_or(-1));
    ActionPMenu->setCurrentIndex(prefsrules::menuRowFor(prefs.docStartupAction, ActionPMenu->count()).value_or(-1));
    m_initialThemeIndex = ThemePMenu->currentIndex();
    m_filled = true;
    return false;
}

void PrefsWindow::AppearanceCBox_Action()
{
    logControl("AppearanceCBox", "Action");
    if (!AppearanceCBox->isChecked())
        return;
    const VNPrefsClass& prefs = thePrefs();
    const prefsrules::SwatchColors colors = prefsrules::systemColors(prefs);
    for (ColorRow row : {ColorRow::BlackKey, ColorRow::WhiteKey, ColorRow::BaseKey, ColorRow::SampleUsed})
        swatch(row)->setFill(toQColor(colors[row]));
    const std::string theme = prefsrules::systemThemeName(prefs);
    if (ThemePMenu->count() == 0) {
        VNAlert("Stop", "A component of this application has been corrupted.  Please reinstall.", "", "", "OK", "",
                true, false, platformqt::windowHandle(this));
        // The quit goes through every document window's save prompt.
        platform::appLifecycle()->requestQuit();
        return;
    }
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
    QPointer<PrefsWindow> self(this);
    std::optional<QColor> chosen;
    if (const auto& pick = environment().pickColor) {
        chosen = pick(prompt, start, this);
    } else {
        const QColor c = QColorDialog::getColor(start, this, prompt);
        if (c.isValid())
            chosen = c;
    }
    if (!self || !chosen || !chosen->isValid())
        return;
    const QColor picked(chosen->red(), chosen->green(), chosen->blue());
    if (prefsrules::pickUnticksAppearance(row, toVNColor(start), toVNColor(picked)))
        AppearanceCBox->setChecked(false);
    target->setFill(picked);
}

void PrefsWindow::OKPBtn_Action()
{
    logControl("OKPBtn", "Action");
    VNPrefsClass& prefs = thePrefs();
    prefsrules::store(formValues(), prefs);
    ZLSpecificGlobals::InitKeyPictures(BlackKeyHiliteRect->fill(), WhiteKeyHiliteRect->fill(),
                                       BaseKeyColorRect->fill());
    host()->keyPicturesChanged();
    if (!prefs.SavePrefs())
        VNAlert("Stop", "Zelvarachord could not save your preferences.", "", "", "OK", "", true, false,
                platformqt::windowHandle(this));
    close();
    if (PrefsHost* h = host())
        h->updateMenus();
}

void PrefsWindow::CancelPBtn_Action()
{
    ThemePMenu->setCurrentIndex(m_initialThemeIndex);
    close();
}
