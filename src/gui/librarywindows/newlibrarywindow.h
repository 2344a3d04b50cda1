#pragma once
// "Updating Zelvarachord Library": the progress window of the one-time copy of an older library.
// A modal window without close box; its status text and bar are redrawn at once on every step
// (the copy runs on the GUI thread and doesn't spin the event loop).
#include <QDialog>

#include "engine/platform/librarycopyprogress.h"

class QLabel;
class QProgressBar;

class NewLibraryWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewLibraryWindow(QWidget* parent = nullptr);

    void SetDisplay(const QString& text, int value, int maximum);
    QString statusText() const;
    int progressValue() const;
    int progressMaximum() const;

    // A stop request; nothing in the program raises it yet.
    bool bailout = false;

private:
    QLabel* m_status;
    QProgressBar* m_bar;
};

namespace librarywindows {

// platform::LibraryCopyProgress shown in a NewLibraryWindow.
class NewLibraryWindowProgress final : public platform::LibraryCopyProgress {
public:
    NewLibraryWindowProgress();
    ~NewLibraryWindowProgress() override;
    void show() override;
    void setDisplay(const std::string& text, int value, int maximum) override;
    bool bailout() const override;
    void close() override;
    NewLibraryWindow* window() const { return m_window; }

private:
    NewLibraryWindow* m_window = nullptr;
};

}
