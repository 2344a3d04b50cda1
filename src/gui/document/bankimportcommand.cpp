/*
 * Takes a sound bank file from a dialog or a replacement chooser, recognises its kind and passes
 * it to the matching import handler of the environment. run obtains the file and runWith does the
 * rest, so a caller that already has a path can start there.
 */
#include "gui/document/bankimportcommand.h"

#include "engine/bankimport/vnimportglobals.h"
#include "engine/core/alerts.h"
#include "gui/document/docfilesenvironment.h"

#include <QApplication>
#include <QFileDialog>

namespace {

std::optional<std::filesystem::path> chooseBank()
{
    const QString file =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QObject::tr("Import Samples From Sound Bank"),
                                     QString(), QObject::tr("Sound banks (*.dls *.DLS *.sf2 *.SF2);;All files (*)"));
    // Cancelling the dialog gives an empty name, which becomes no file and later Taken::Nothing.
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

} // namespace

bankimportcommand::Taken bankimportcommand::run()
{
    // A chooser set in the environment replaces the dialog.
    const auto& choose = DocFilesEnvironment::current().chooseBankFile;
    return runWith(choose ? choose() : chooseBank());
}

bankimportcommand::Taken bankimportcommand::runWith(const std::optional<std::filesystem::path>& file)
{
    if (!file)
        return Taken::Nothing;
    const DocFilesEnvironment& env = DocFilesEnvironment::current();
    if (VNImportGlobals::BSFIGValidDLS(*file)) {
        // The answer names the recognised kind, even when no handler is set and no window opens.
        if (env.openDLSImport)
            env.openDLSImport(*file);
        return Taken::DLS;
    }
    if (VNImportGlobals::BSFIGValidSoundFont(*file)) {
        if (env.openSF2Import)
            env.openSF2Import(*file);
        return Taken::SoundFont;
    }
    VNAlert("Stop", "The selected file does not appear to be a valid sound bank document.", "", "", "OK", "", true,
            false);
    return Taken::Refused;
}
