#pragma once
// The progress sheet every import shows: one status line over one bar, window-modal over the
// window that runs the import. It has no buttons and the user cannot dismiss it; its user opens
// it, writes its line and closes it. The bar is moved by the conversions (through the
// CallbackModule cell, where open() registers the sheet) and by the waveform preparation (which
// finds "ProgressBar1" by name). A closed sheet answers no bar, so late reports change nothing.
#include "core/callbackmodule.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QProgressBar;

class ImportProgressWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 352, kHeight = 106;

    explicit ImportProgressWindow(QWidget* parent);
    ~ImportProgressWindow() override;

    // Creates a sheet over parent, shows it, registers it as the sheet conversions report to,
    // sets the line to openingText and the bar to 0 of 100. The sheet deletes itself when closed.
    static QPointer<ImportProgressWindow> open(QWidget* parent, const QString& openingText);

    // Writes the status line and draws it at once.
    void setStatusText(const QString& text);
    // Closes the sheet: the only way it goes, besides its parent closing.
    void closeSheet();

    // The handle CallbackModule's cell holds for this sheet.
    std::shared_ptr<CallbackModule::ProgressSheet> progressSheet() const { return m_sheet; }

    QLabel* StaticText1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<CallbackModule::ProgressSheet> m_sheet;
    bool m_closing = false;
};
