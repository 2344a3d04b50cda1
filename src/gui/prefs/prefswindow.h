#pragma once
// The preferences window "Preferences": the default engineer, the removal warning, the start-up
// action, the middle-C label, the system appearance colours and four colours, with the theme
// name and the saving of the document window's place carried by hidden controls. There is at
// most one, reached through shared(). Every edit lives in its control until OK copies the
// controls into the application's preferences record, rebuilds the key pictures, redraws what
// the front document window's page shows of them, saves the preferences file and closes the
// window. Cancel and the close box store nothing.
#include "gui/prefs/prefsrules.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class App;
class ColorSwatch;
class DocumentWindow;
class LabelClickArea;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class PrefsHost;

class PrefsWindow final : public QDialog {
    Q_OBJECT
public:
    struct Environment {
        // The colour picker, given its prompt and starting colour: the confirmed colour, none
        // when cancelled. None: the platform's colour dialog.
        std::function<std::optional<QColor>(const QString& prompt, const QColor& start, QWidget* parent)> pickColor;
        // The preferences record and the rest of the program; none: nothing opens.
        std::shared_ptr<PrefsHost> host;
    };
    // What every preferences window uses; main sets it once, tests swap in fakes.
    static Environment& environment();

    // The one preferences window, built when none exists (not yet shown).
    static PrefsWindow& shared();
    // The open preferences window, or null.
    static PrefsWindow* existing();
    // The two Preferences commands: the window aimed at the front document window and shown.
    // Nothing until the application has its preferences record.
    static void showFor(PrefsHost& host);
    // Binds the application's Preferences commands to showFor; without a host in the
    // environment, the window sees the application through PrefsWindowHost.
    static void install(App& app, Environment environment = {});

    ~PrefsWindow() override;

    // The document window that was in front when the window was opened (held, never used).
    DocumentWindow* target() const { return m_targetAlive ? m_target : nullptr; }
    void setTarget(DocumentWindow* window);
    // The theme row as the fill from the record left it; Cancel goes back to it.
    int initialThemeIndex() const { return m_initialThemeIndex; }
    // The one-shot fill from the record has run.
    bool isFilled() const { return m_filled; }

    // What OK would store.
    prefsrules::FormValues formValues() const;
    ColorSwatch* swatch(prefsrules::ColorRow row) const;
    LabelClickArea* canvas(prefsrules::ColorRow row) const;

    // ---- controls, named as designed
    QPushButton* OKPBtn = nullptr;
    QGroupBox* GeneralGBox = nullptr;
    QLabel* DefEngSText = nullptr;
    QLineEdit* NameField = nullptr;
    QCheckBox* RemovalWarningCBox = nullptr;
    QLabel* WarningSText = nullptr;
    QComboBox* ActionPMenu = nullptr;
    QLabel* StaticText1 = nullptr;
    QComboBox* OctavePopup = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* OctaveInfoStaticText = nullptr;
    QComboBox* ThemePMenu = nullptr;
    QLabel* ThemeSText = nullptr;
    QCheckBox* DocWinPosCBox = nullptr;
    QTimer* SetupTimer = nullptr;
    QPushButton* CancelPBtn = nullptr;
    QGroupBox* AppearanceGBox = nullptr;
    QCheckBox* AppearanceCBox = nullptr;
    QLabel* BlackColSText = nullptr;
    QLabel* WhiteColSText = nullptr;
    LabelClickArea* BlackColorCanvas = nullptr;
    LabelClickArea* WhiteColorCanvas = nullptr;
    QLabel* BaseSText = nullptr;
    LabelClickArea* BasecolorCanvas = nullptr;
    QLabel* SampleUsedSText = nullptr;
    LabelClickArea* sampleUsedColorCanvas = nullptr;
    ColorSwatch* BaseKeyColorRect = nullptr;
    ColorSwatch* BlackKeyHiliteRect = nullptr;
    ColorSwatch* WhiteKeyHiliteRect = nullptr;
    ColorSwatch* SampleUsedRect = nullptr;

    // ---- handlers
    void OKPBtn_Action();
    void OctavePopup_Open();
    void OctavePopup_Change();
    void ThemePMenu_Open();
    void ThemePMenu_Change();
    void SetupTimer_Action();
    void CancelPBtn_Action();
    void AppearanceCBox_Action();
    // The row's canvas (BlackColorCanvas_MouseDown and its kin): picks at once. False: the press
    // is left unclaimed.
    bool ColorCanvas_MouseDown(prefsrules::ColorRow row);
    // The three key swatches' Open (BaseKeyColorRect_Open and its kin): the record's colour.
    void KeySwatch_Open(prefsrules::ColorRow row);
    // A swatch's MouseDown claims the press; its MouseUp picks.
    void ColorSwatch_MouseUp(prefsrules::ColorRow row);

    // ---- methods
    // Fills the controls from the preferences record; always false.
    bool SetupControlsFromPrefs();

    // Any other way of dismissing the dialog closes it as the close box does.
    void reject() override { close(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PrefsWindow();
    void buildControls();
    void connectHandlers();
    void runOpenHandlers();
    void pickColor(prefsrules::ColorRow row);
    std::vector<std::string> themeMenuRows() const;
    void Event_Open();
    void Event_Close();

    DocumentWindow* m_target = nullptr;
    QPointer<QObject> m_targetAlive; // the target, while it lives
    int m_initialThemeIndex = 0;
    bool m_filled = false;
    bool m_closeHandled = false;
    // Typing in NameField stops at the longer of the typing limit and the text it holds.
    int m_nameLimit = prefsrules::kEngineerTypingLimit;
};
