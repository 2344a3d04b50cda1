#include "gui/controls/progresswindow.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace {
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
    Layout();
    CreateControls();
}

void ProgressWindow::Layout()
{
    setWindowTitle(QString());
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(405, 126);
    setFixedSize(405, 126);
}

void ProgressWindow::CreateControls()
{
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont f = StaticText1->font();
    f.setPointSize(11);
    f.setBold(true);
    StaticText1->setFont(f);
    StaticText1->setGeometry(20, 14, 365, 20);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText1->setTextFormat(Qt::PlainText);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 46, 365, 12);
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &ProgressWindow::Timer1_Action);
    Timer1->start();
}

void ProgressWindow::Timer1_Action()
{
    ProgressBar1->update();
}
