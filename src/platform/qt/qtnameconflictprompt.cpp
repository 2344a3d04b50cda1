#include "platform/qt/qtnameconflictprompt.h"

#include <QApplication>

#include "platform/qt/guithread.h"
#include "platform/qt/libnameconflictdialog.h"

namespace platformqt {

std::optional<std::string> QtNameConflictPrompt::ask(const std::string& proposed,
                                                     const std::function<bool(const std::string&)>& isTaken)
{
    std::optional<std::string> result;
    runOnGuiThread([&] {
        LibNameConflictDialog* dialog = LibNameConflictDialog::instance(QApplication::activeWindow());
        dialog->setIsTaken(isTaken);
        dialog->propose(QString::fromStdString(proposed));
        dialog->exec();
        if (dialog->answer())
            result = dialog->answer()->toStdString();
        // Closing destroys the dialog; the next clash gets a fresh one.
        delete dialog;
    });
    return result;
}

}
