/*
 * Creates the verification sheet from its designer form, fills in the texts and lays the controls
 * out by hand. A report arrives through showReport, which gets the window from instance and then
 * replaces the report text. The shared guarded pointer turns null when the window is destroyed,
 * and the next request then builds a new one. The explanation and rules are stored with carriage
 * returns, which are converted for display only.
 */
#include "gui/build/dls1verificationwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ui_dls1verificationwindow.h"

namespace {

// Being a compile-time constant, it is ready before the static texts below are put together from
// it.
constexpr QChar kCR(13);
// The window's design size; controls anchored right or bottom keep their distance to it.
constexpr int kDesignWidth = 651;
constexpr int kDesignHeight = 535;

// The text areas' type is the system font's, a size smaller and bold.
void setAreaFont(QPlainTextEdit* area)
{
    QFont font = QApplication::font();
    font.setBold(true);
    // A 13 point font becomes 12. A size of 1 or less, which includes the -1 Qt reports for a font
    // sized in pixels, is not reduced.
    font.setPointSizeF(font.pointSizeF() > 1 ? font.pointSizeF() - 1 : font.pointSizeF());
    area->setFont(font);
    area->setAttribute(Qt::WA_MacShowFocusRect, false);
}

// Carriage-return-separated design texts, shown one line per line.
QString displayed(const QString& designText)
{
    QString text = designText;
    text.replace(kCR, QChar('\n'));
    return text;
}

}

const QString DLS1VerificationWindow::kExplanation =
    QStringLiteral("DLS Level 1 banks have limitations that DLS Level 2 and SoundFont banks do not. ") + kCR +
    QStringLiteral("The current document exceeds at least one of these limitations and therefore cannot be built "
                   "as a DLS Level 1 sound bank. ") +
    kCR + kCR +
    QStringLiteral("Use the descriptions below to make the current document adhere to the limitations of DLS "
                   "Level 1 sound banks.");

const QString DLS1VerificationWindow::kRules =
    QStringLiteral("(1) Melodic instruments (i.e. Bank<128) can have a maximum of 16 samples. ") + kCR + kCR +
    QStringLiteral("      Drum instruments (i.e. Bank=128) can have a maximum of 128 samples. ") + kCR + kCR + kCR +
    QStringLiteral("(2) Velocity data is ignored.") + kCR + kCR + kCR +
    QStringLiteral("(3) Samples in an instrument are not permitted to have overlapping keyboard ranges. ") + kCR +
    QStringLiteral("DLS Level 1 permits \"splits\", but not \"layers\".") + kCR + kCR + kCR +
    QStringLiteral("(4) Melodic instruments can use sample settings from the first sample in the instrument only. ") +
    kCR + kCR +
    QStringLiteral("      Drum instruments can use sample editor settings for all samples in the instrument. ") + kCR +
    kCR + kCR + QStringLiteral("(5) Pan settings are ignored.");

QPointer<DLS1VerificationWindow> DLS1VerificationWindow::s_window;

DLS1VerificationWindow::DLS1VerificationWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The form is only a local holder of pointers: setupUi makes the controls descendants of this
    // window, so they outlive it.
    Ui::DLS1VerificationWindow form;
    form.setupUi(this);
    Canvas1 = form.Canvas1;
    StaticText1 = form.StaticText1;
    TabPanel1 = form.TabPanel1;
    TextArea1 = form.TextArea1;
    TextArea2 = form.TextArea2;
    PushButton1 = form.PushButton1;
    PushButton2 = form.PushButton2;
    setAreaFont(TextArea1);
    setAreaFont(TextArea2);
    StaticText1->setText(displayed(kExplanation));
    TextArea2->setPlainText(displayed(kRules));

    connect(PushButton1, &QPushButton::clicked, this, &DLS1VerificationWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &DLS1VerificationWindow::PushButton2_Action);
}

DLS1VerificationWindow* DLS1VerificationWindow::instance(QWidget* buildWindow)
{
    // A window that still exists is returned as it is; another buildWindow then changes neither
    // its parent nor its modality.
    if (!s_window) {
        s_window = new DLS1VerificationWindow(buildWindow);
        // Set before show, because Qt doesn't apply a change of modality to a window that is
        // already visible.
        if (buildWindow)
            s_window->setWindowModality(Qt::WindowModal);
        s_window->show();
    }
    return s_window;
}

DLS1VerificationWindow* DLS1VerificationWindow::showReport(QWidget* buildWindow, const QString& report)
{
    DLS1VerificationWindow* window = instance(buildWindow);
    // Replaces the earlier text, so a window left open from a previous check shows the latest
    // report only.
    window->TextArea1->setPlainText(report);
    return window;
}

QString DLS1VerificationWindow::clipboardText() const
{
    // The rules keep their carriage returns; the report keeps its own line ends.
    return TextArea1->toPlainText() + QChar('\n') + QChar('\n') + kRules;
}

void DLS1VerificationWindow::PushButton1_Action()
{
    // With delete-on-close set, Qt defers the deletion, so the clicked button still exists while
    // its signal is being handled.
    close();
}

void DLS1VerificationWindow::PushButton2_Action()
{
    QApplication::clipboard()->setText(clipboardText());
}

// Qt holds back a hidden widget's resize event until it is shown, so the control pointers are set
// by the time this first runs.
void DLS1VerificationWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At 751 x 585 the differences are 100 and 50: the tab panel becomes 705 x 401 and PushButton1
    // moves to 651, 545. Below the design size they turn negative, and qMax stops widths and
    // heights at zero.
    const int dw = width() - kDesignWidth;
    const int dh = height() - kDesignHeight;
    // Anchored on all four sides: they grow with the window (the explanation grows under the
    // tab panel, which stands above it).
    StaticText1->setGeometry(64, 14, qMax(0, 567 + dw), qMax(0, 106 + dh));
    TabPanel1->setGeometry(26, 132, qMax(0, 605 + dw), qMax(0, 351 + dh));
    for (QPlainTextEdit* area : {TextArea1, TextArea2})
        area->setGeometry(12, 25, qMax(0, 579 + dw), qMax(0, 281 + dh));
    // Anchored right and bottom.
    PushButton1->move(551 + dw, 495 + dh);
}

void DLS1VerificationWindow::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Escape presses nothing.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Escape. Accepting the event also keeps
        // it from travelling on to the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
