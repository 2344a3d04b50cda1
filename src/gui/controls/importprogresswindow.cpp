#include "gui/controls/importprogresswindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include "ui_importprogresswindow.h"

#include <algorithm>
#include <atomic>
#include <mutex>

// What the sheet's handle shares with the sheet: the bar while the sheet is open. Conversions may
// report from a worker; the sheet clears the bar under the lock before it goes, so a report that
// holds the lock reaches a live bar (a call posted to it goes with it).
struct ImportProgressBarShare {
    std::mutex mutex;
    QProgressBar* bar = nullptr;
    std::atomic<int32_t> maximum{100};
};

namespace {

class BarControl : public CallbackModule::ProgressBarControl {
public:
    explicit BarControl(std::shared_ptr<ImportProgressBarShare> shared) : m_shared(std::move(shared)) {}
    int32_t maximum() const override
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->bar && QThread::currentThread() == m_shared->bar->thread())
            return m_shared->bar->maximum();
        return m_shared->bar ? m_shared->maximum.load() : 0;
    }
    void setValue(int32_t value) override
    {
        onBar([value](QProgressBar* bar) { bar->setValue(value); });
    }
    void refresh() override
    {
        onBar([](QProgressBar* bar) { bar->repaint(); });
    }

private:
    template <class F>
    void onBar(F f)
    {
        std::lock_guard lock(m_shared->mutex);
        QProgressBar* bar = m_shared->bar;
        if (!bar)
            return;
        if (QThread::currentThread() == bar->thread())
            f(bar);
        else
            QMetaObject::invokeMethod(
                bar, [bar, f] { f(bar); }, Qt::QueuedConnection);
    }
    std::shared_ptr<ImportProgressBarShare> m_shared;
};

class SheetHandle : public CallbackModule::ProgressSheet {
public:
    explicit SheetHandle(std::shared_ptr<ImportProgressBarShare> shared) : m_bar(std::move(shared)) {}
    CallbackModule::ProgressBarControl* findProgressBar(std::string_view name) override
    {
        if (name != "ProgressBar1" || m_bar.maximum() == 0)
            return nullptr;
        return &m_bar;
    }

private:
    BarControl m_bar;
};

} // namespace

ImportProgressWindow::ImportProgressWindow(QWidget* parent) : QDialog(parent, Qt::Sheet | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::ImportProgressWindow form;
    form.setupUi(this);
    StaticText1 = form.StaticText1;
    ProgressBar1 = form.ProgressBar1;
    CancelButton = form.CancelButton;
    // A longer caption widens the button to the left; its right edge stays.
    const QRect designed = CancelButton->geometry();
    const int buttonWidth = std::max(designed.width(), CancelButton->sizeHint().width());
    CancelButton->setGeometry(designed.right() + 1 - buttonWidth, designed.y(), buttonWidth, designed.height());
    connect(CancelButton, &QPushButton::clicked, this, &ImportProgressWindow::requestCancel);

    m_bar = std::make_shared<ImportProgressBarShare>();
    m_sheet = std::make_shared<SheetHandle>(m_bar);
}

ImportProgressWindow::~ImportProgressWindow()
{
    releaseBar();
}

void ImportProgressWindow::releaseBar()
{
    std::lock_guard lock(m_bar->mutex);
    m_bar->bar = nullptr;
}

QPointer<ImportProgressWindow> ImportProgressWindow::open(QWidget* parent, const QString& openingText)
{
    QPointer<ImportProgressWindow> sheet = new ImportProgressWindow(parent);
    sheet->show();
    sheet->ProgressBar1->setMaximum(100);
    sheet->ProgressBar1->setValue(0);
    {
        std::lock_guard lock(sheet->m_bar->mutex);
        sheet->m_bar->bar = sheet->ProgressBar1;
        sheet->m_bar->maximum = 100;
    }
    CallbackModule::setProgressSheet(sheet->progressSheet());
    sheet->setStatusText(openingText);
    return sheet;
}

void ImportProgressWindow::setStatusText(const QString& text)
{
    StaticText1->setText(text);
    // An import that still works on the GUI thread shows its line before its next step.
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
    if (m_closing || !parentWidget() || !parentWidget()->isVisible()) {
        releaseBar(); // a closed sheet answers no bar
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}
