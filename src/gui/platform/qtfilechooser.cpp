/*
 * Runs a modal save dialog set up from the request and returns the chosen path, or nothing when
 * the user cancels. Start folder, name filters and window modality are applied when the request
 * gives them.
 */
#include "gui/platform/qtfilechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QWidget>

#include "gui/platform/qtwindowhandle.h"

namespace platformqt {

std::optional<std::filesystem::path> QtFileChooser::chooseSaveFile(const platform::SaveFileRequest& request)
{
    const QString name = QString::fromStdString(request.suggestedName);
    // QFileDialog takes the folder and the suggested name as one path: "/home/a" and "b.mov" give
    // "/home/a/b.mov". A bare name leaves the folder to the dialog.
    const QString start = request.initialFolder.empty()
                              ? name
                              : QDir(QString::fromStdString(request.initialFolder.string())).filePath(name);
    QFileDialog dialog(widgetOf(request.parent), QString::fromStdString(request.title), start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.nameFilters.empty()) {
        QStringList filters;
        for (const std::string& f : request.nameFilters)
            filters << QString::fromStdString(f);
        dialog.setNameFilters(filters);
    }
    // The dialog adds it before it asks about replacing a file, so the question names the file
    // that is really written.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (request.parent)
        dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

}
