/*
 * Keeps one progress window for the program and repaints its bar from a repeating timer.
 */
#include "gui/controls/progresswindow.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "ui_progresswindow.h"

namespace {
// QPointer turns null by itself when the window is destroyed, which closing causes through
// WA_DeleteOnClose, so current() never sees a dangling pointer.
QPointer<ProgressWindow>& openWindow()
{
    static QPointer<ProgressWindow> w;
    return w;
}
}

ProgressWindow* ProgressWindow::current()
{
    QPointer<ProgressWindow>& w = openWindow();
    if (w && w->isVisible())
        return w;
    // A window that exists but is hidden is replaced, and deleteLater leaves its destruction to
    // the event loop.
    if (w)
        w->deleteLater();
    w = new ProgressWindow;
    w->show();
    return w;
}

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout must come first: CreateControls copies pointers that setupUi fills in.
    Layout();
    CreateControls();
}

ProgressWindow::~ProgressWindow() = default;

// The window and its controls as designed.
void ProgressWindow::Layout()
{
    m_form = std::make_unique<Ui::ProgressWindow>();
    m_form->setupUi(this);
}

void ProgressWindow::CreateControls()
{
    StaticText1 = m_form->StaticText1;
    ProgressBar1 = m_form->ProgressBar1;

    // The bar is redrawn on a timer while the work runs on this thread.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &ProgressWindow::Timer1_Action);
    Timer1->start();
}

void ProgressWindow::Timer1_Action()
{
    // update() only queues a paint event; the drawing follows when events are processed.
    ProgressBar1->update();
}
