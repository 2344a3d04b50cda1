/*
 * Shows a modal QMessageBox on the GUI thread, waits for it to close and turns the button pressed
 * into an answer. The alert, the warning and the beep go through runOnGuiThread, so a caller on
 * another thread blocks until the work is done. Texts are set first and then switched to plain
 * text, and captions are escaped before they become buttons, so neither markup nor a stray "&" in
 * them takes effect.
 */
#include "gui/platform/qtalertpresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "gui/platform/guithread.h"
#include "gui/platform/qtwindowhandle.h"

namespace platformqt {

namespace {

// Texts of alerts hold file names and typed names: shown as plain text, never as rich text
// (Qt would otherwise guess, and "<a href=…>" in a name would become a live link). The box's
// texts sit in its labels; the informative one ignores the box's own text format.
void showPlainText(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
        // Clearing just the link flags keeps the label's other interactions, such as selecting
        // text.
        label->setTextInteractionFlags(label->textInteractionFlags() & ~Qt::LinksAccessibleByMouse &
                                       ~Qt::LinksAccessibleByKeyboard);
    }
}

// Captions are shown as given: a "&" of their own is not a mnemonic mark.
QString caption(const std::string& text)
{
    // "Save & Quit" becomes "Save && Quit", which Qt draws with a single "&".
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

platform::AlertAnswer show(const platform::AlertRequest& r)
{
    QWidget* parent = widgetOf(r.parent);
    QMessageBox box(parent);
    box.setIcon(r.icon == platform::AlertIcon::Stop   ? QMessageBox::Critical
                : r.icon == platform::AlertIcon::Note ? QMessageBox::Information
                                                      : QMessageBox::Warning);
    box.setText(QString::fromStdString(r.message));
    if (!r.explanation.empty())
        box.setInformativeText(QString::fromStdString(r.explanation));
    QPushButton* defaultButton = box.addButton(caption(r.defaultCaption), QMessageBox::AcceptRole);
    QPushButton* cancelButton = nullptr;
    QPushButton* alternateButton = nullptr;
    if (!r.cancelCaption.empty())
        cancelButton = box.addButton(caption(r.cancelCaption), QMessageBox::RejectRole);
    // The mnemonic mark is added after the escaping, so it stays a mark: "Discard" becomes
    // "&Discard".
    if (!r.alternateCaption.empty())
        alternateButton =
            box.addButton((r.alternateMnemonic ? QStringLiteral("&") : QString()) + caption(r.alternateCaption),
                          QMessageBox::DestructiveRole);
    // Has to follow setInformativeText(), which creates its label on demand; an earlier call would
    // not find that label.
    showPlainText(box);
    box.setDefaultButton(defaultButton);
    // Escape and the box's close button then count as this button.
    if (cancelButton)
        box.setEscapeButton(cancelButton);
    if (parent)
        box.setWindowModality(Qt::WindowModal);
    box.exec();
    // The clicked button can be null, and so can the two optional ones. Without the test on
    // `clicked`, a box closed with no button would match an absent cancel button and be taken for
    // Cancel.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == defaultButton)
        return platform::AlertAnswer::Default;
    if (clicked && clicked == cancelButton)
        return platform::AlertAnswer::Cancel;
    if (clicked && clicked == alternateButton)
        return platform::AlertAnswer::Alternate;
    return platform::AlertAnswer::None;
}

}

platform::AlertAnswer QtAlertPresenter::showAlert(const platform::AlertRequest& request)
{
    // Stays None when there is no application object and the work isn't run.
    platform::AlertAnswer answer = platform::AlertAnswer::None;
    runOnGuiThread([&] { answer = show(request); });
    return answer;
}

void QtAlertPresenter::showWarning(const std::string& text, platform::WindowHandle parent)
{
    runOnGuiThread([&] {
        QMessageBox box(widgetOf(parent));
        box.setIcon(QMessageBox::Warning);
        box.setText(QString::fromStdString(text));
        box.setStandardButtons(QMessageBox::Ok);
        showPlainText(box);
        if (parent)
            box.setWindowModality(Qt::WindowModal);
        box.exec();
    });
}

void QtAlertPresenter::beep()
{
    runOnGuiThread([] { QApplication::beep(); });
}

}
