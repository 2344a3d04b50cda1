#pragma once
// The small window with a status line and a progress bar shown while a document opens or
// saves. One at a time: current() gives the open one or makes a new one, shown at once.
#include <QDialog>
#include <memory>

namespace Ui {
class ProgressWindow;
}

class QLabel;
class QProgressBar;
class QTimer;

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    // The open progress window, or a new one when none is open.
    static ProgressWindow* current();

    QLabel* StaticText1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1_Action();

private:
    explicit ProgressWindow(QWidget* parent = nullptr);
    ~ProgressWindow() override;
    void Layout();
    void CreateControls();

    std::unique_ptr<Ui::ProgressWindow> m_form;
};
