#pragma once
// The progress sheet every import shows: one status line over one bar and a Cancel button,
// window-modal over the window that runs the import. The user cannot dismiss it: Cancel (or
// Escape, or Ctrl-period) only asks the import to stop, through cancelRequested(), and the
// import closes the sheet when it has stopped. Its user opens it, writes its line and closes it.
// The bar is moved by the conversions (through the CallbackModule cell, where open() registers
// the sheet; a report from a worker thread is carried to the bar's thread) and by the waveform
// preparation (which finds "ProgressBar1" by name). A closed sheet answers no bar, so late
// reports change nothing. The imports run their file work on a worker, so the sheet is drawn by
// the event loop like any window: nothing here waits for it.
#include "engine/core/callbackmodule.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
struct ImportProgressBarShare;
class QProgressBar;
class QPushButton;

class ImportProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportProgressWindow(QWidget* parent);
    ~ImportProgressWindow() override;

    // Creates a sheet over parent, shows it, registers it as the sheet conversions report to,
    // sets the line to openingText and the bar to 0 of 100. The sheet deletes itself when closed.
    static QPointer<ImportProgressWindow> open(QWidget* parent, const QString& openingText);

    // Writes the status line and draws it at once.
    void setStatusText(const QString& text);
    // Closes the sheet: the only way it goes, besides its parent closing.
    void closeSheet();
    // True once the user asked to cancel; the button then stays disabled.
    bool cancelWasRequested() const { return m_cancelRequested; }

    // The handle CallbackModule's cell holds for this sheet.
    std::shared_ptr<CallbackModule::ProgressSheet> progressSheet() const { return m_sheet; }

    QLabel* StaticText1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* CancelButton = nullptr;

signals:
    // Emitted once, on the first Cancel click, Escape or Ctrl-period.
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void releaseBar();

    std::shared_ptr<ImportProgressBarShare> m_bar;
    std::shared_ptr<CallbackModule::ProgressSheet> m_sheet;
    void requestCancel();

    bool m_closing = false;
    bool m_cancelRequested = false;
};
