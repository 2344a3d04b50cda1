#include "gui/librarywindows/qtnameconflictprompt.h"

#include <QApplication>
#include <QPointer>

#include "gui/librarywindows/libnameconflictdialog.h"
#include "gui/platform/guithread.h"

namespace librarywindows {

std::optional<std::string> QtNameConflictPrompt::ask(const std::string& proposed,
                                                     const std::function<bool(const std::string&)>& isTaken)
{
    std::optional<std::string> result;
    platformqt::runOnGuiThread([&] {
        QPointer<LibNameConflictDialog> dialog = LibNameConflictDialog::instance(QApplication::activeWindow());
        dialog->setIsTaken(isTaken);
        dialog->propose(QString::fromStdString(proposed));
        dialog->exec();
        if (!dialog)
            return; // destroyed while open (by a nested request): counts as Skip
        if (dialog->answer())
            result = dialog->answer()->toStdString();
        // Closing destroys the dialog; the next clash gets a fresh one.
        delete dialog.data();
    });
    return result;
}

}
