/*
 * Opens the guide's first page by trying the known help viewers in order and handing the page to
 * the desktop when neither is installed. System calls go through the launcher passed in.
 */
#include "gui/app/helpviewer.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

QString HelpViewer::SystemLauncher::findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

bool HelpViewer::SystemLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool HelpViewer::SystemLauncher::openUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

std::filesystem::path HelpViewer::helpPage(const std::filesystem::path& resourcesFolder)
{
    return resourcesFolder / kHelpFolder / "index.html";
}

void HelpViewer::OpenHelp(const std::filesystem::path& resourcesFolder, Launcher& launcher)
{
    const std::filesystem::path page = helpPage(resourcesFolder);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page, ec))
        return;
    // Full encoding turns the spaces of the folder name into %20, so the viewer receives one
    // well-formed file URL as its only argument.
    const QString url = QUrl::fromLocalFile(QString::fromStdString(page.string())).toString(QUrl::FullyEncoded);
    for (const char* viewer : {kFirstViewer, kSecondViewer}) {
        const QString program = launcher.findProgram(QString::fromLatin1(viewer));
        if (!program.isEmpty()) {
            launcher.startDetached(program, {url});
            // The first viewer found ends the search, so the page is not opened a second time
            // below.
            return;
        }
    }
    launcher.openUrl(url);
}
