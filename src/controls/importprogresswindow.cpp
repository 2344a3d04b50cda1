#include "controls/importprogresswindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace {

// Runs f on the bar's thread: conversions may report from a worker.
template <class F>
void onBarThread(QProgressBar* bar, F f)
{
    if (QThread::currentThread() == bar->thread())
        f();
    else
        QMetaObject::invokeMethod(bar, f, Qt::QueuedConnection);
}

class BarControl : public CallbackModule::ProgressBarControl {
public:
    explicit BarControl(QProgressBar* bar) : m_bar(bar) {}
    int32_t maximum() const override { return m_bar ? m_bar->maximum() : 0; }
    void setValue(int32_t value) override
    {
        if (QProgressBar* bar = m_bar.data())
            onBarThread(bar, [bar, value] { bar->setValue(value); });
    }
    void refresh() override
    {
        if (QProgressBar* bar = m_bar.data())
            onBarThread(bar, [bar] { bar->repaint(); });
    }

private:
    QPointer<QProgressBar> m_bar;
};

class SheetHandle : public CallbackModule::ProgressSheet {
public:
    explicit SheetHandle(ImportProgressWindow* sheet) : m_sheet(sheet), m_bar(sheet->ProgressBar1) {}
    CallbackModule::ProgressBarControl* findProgressBar(std::string_view name) override
    {
        if (name != "ProgressBar1" || !m_sheet || !m_sheet->isVisible())
            return nullptr;
        return &m_bar;
    }

private:
    QPointer<ImportProgressWindow> m_sheet;
    BarControl m_bar;
};

// An import runs on the GUI thread once its sheet is up, so the sheet must be on the screen
// before it begins: the bar's repaints reach the screen only once the window is exposed, which
// takes a round trip to the window system. Waits for that (at most a moment), letting no user
// input through; this runs before any import work, never inside one.
void waitUntilOnScreen(const QPointer<ImportProgressWindow>& sheet)
{
    QElapsedTimer waited;
    waited.start();
    while (sheet && sheet->isVisible() && sheet->windowHandle() && !sheet->windowHandle()->isExposed() &&
           waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (sheet && sheet->isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ImportProgressWindow::ImportProgressWindow(QWidget* parent) : QDialog(parent, Qt::Sheet | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);

    StaticText1 = new QLabel(tr("Preparing Audio…"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont f = StaticText1->font();
    f.setPointSize(12);
    f.setBold(true);
    StaticText1->setFont(f);
    StaticText1->setGeometry(20, 14, 311, 48);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setWordWrap(true);
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setTextInteractionFlags(Qt::NoTextInteraction);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 74, 311, 12);
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    const int buttonWidth = std::max(82, CancelButton->sizeHint().width());
    CancelButton->setGeometry(331 - buttonWidth, 98, buttonWidth, 24);
    connect(CancelButton, &QPushButton::clicked, this, &ImportProgressWindow::requestCancel);

    m_sheet = std::make_shared<SheetHandle>(this);
}

ImportProgressWindow::~ImportProgressWindow() = default;

QPointer<ImportProgressWindow> ImportProgressWindow::open(QWidget* parent, const QString& openingText,
                                                          bool waitUntilShown)
{
    QPointer<ImportProgressWindow> sheet = new ImportProgressWindow(parent);
    sheet->show();
    CallbackModule::setProgressSheet(sheet->progressSheet());
    sheet->setStatusText(openingText);
    sheet->ProgressBar1->setMaximum(100);
    sheet->ProgressBar1->setValue(0);
    sheet->ProgressBar1->repaint();
    if (waitUntilShown)
        waitUntilOnScreen(sheet);
    return sheet;
}

void ImportProgressWindow::setStatusText(const QString& text)
{
    StaticText1->setText(text);
    StaticText1->repaint();
}

void ImportProgressWindow::closeSheet()
{
    m_closing = true;
    close();
}

void ImportProgressWindow::requestCancel()
{
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    CancelButton->setEnabled(false);
    emit cancelRequested();
}

void ImportProgressWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape and Ctrl-period ask the import to stop; the sheet itself goes when the import ends.
    const bool period = event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier);
    if (event->key() == Qt::Key_Escape || period) {
        requestCancel();
        event->accept();
        return;
    }
    event->ignore();
}

void ImportProgressWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing || !parentWidget() || !parentWidget()->isVisible())
        QDialog::closeEvent(event);
    else
        event->ignore();
}
