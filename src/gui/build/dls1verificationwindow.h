#pragma once
// "DLS Level 1 Verification": the sheet the Build window shows when a document fails the DLS
// Level 1 check. It explains the failure, shows the check's report on the tab "Existing Errors"
// and the Level 1 rules on the tab "Rules", and can copy both to the clipboard. It only
// displays: it neither checks nor changes the document.
#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class DLS1VerificationWindow : public QDialog {
    Q_OBJECT
public:
    // The four lines of the explanation, separated by carriage returns (13).
    static const QString kExplanation;
    // The eighteen lines of the rules, separated by carriage returns (13), no line end after
    // the last.
    static const QString kRules;

    // The one open window, or a new one: window-modal over `buildWindow` (a sheet) when given,
    // shown at once. The window deletes itself when closed.
    static DLS1VerificationWindow* instance(QWidget* buildWindow = nullptr);
    // What the Build window does after a failed check: takes the window and puts the report on
    // its "Existing Errors" tab.
    static DLS1VerificationWindow* showReport(QWidget* buildWindow, const QString& report);

    QPlainTextEdit* TextArea1 = nullptr;
    QPlainTextEdit* TextArea2 = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QWidget* Canvas1 = nullptr;
    QPushButton* PushButton1 = nullptr; // "Close"
    QPushButton* PushButton2 = nullptr; // "Copy Errors and Rules to Clipboard"

    // The text PushButton2 puts on the clipboard: the report, two line ends, the rules.
    QString clipboardText() const;

public slots:
    void PushButton1_Action();
    void PushButton2_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit DLS1VerificationWindow(QWidget* parent);
    static QPointer<DLS1VerificationWindow> s_window;
};
