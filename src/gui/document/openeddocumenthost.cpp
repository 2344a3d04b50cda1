#include "gui/document/openeddocumenthost.h"

#include "engine/core/alerts.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/document/unusedsamples.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/samplereferences.h"
#include "gui/docwindow/docfileshost.h"
#include "gui/platform/qtwindowhandle.h"

#include <QFileDialog>
#include <QIcon>
#include <QWidget>

#include <system_error>
#include <unordered_set>

namespace {

std::optional<std::filesystem::path> chooseWaveFile(QWidget* parent)
{
    const QString file = QFileDialog::getOpenFileName(parent, QObject::tr("Find Sample"), QString(),
                                                      QObject::tr("WAVE files (*.wav *.WAV)"));
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ea, eb;
    const auto ca = std::filesystem::canonical(a, ea);
    const auto cb = std::filesystem::canonical(b, eb);
    return !ea && !eb && ca == cb;
}

} // namespace

void OpenedDocumentHost::alert(platform::AlertIcon icon, const std::string& message, bool beep)
{
    w.alert(icon, message, beep);
}

void OpenedDocumentHost::addToRecentItemsMenu(const std::filesystem::path& file)
{
    w.addToRecentItemsMenu(file);
}

void OpenedDocumentHost::handleRecentMenuItems(const std::filesystem::path& file)
{
    w.handleRecentMenuItems(file);
}

void OpenedDocumentHost::checkForExistingSampleFiles(Document& document)
{
    VNLogAction("SFDocWindow Method: CheckForExistingSampleFiles");
    for (const samplereferences::Missing& m : samplereferences::missingFiles(document, w.libraryFolder())) {
        if (!m.file) {
            // A name that can't be a library file's name: nothing to ask about.
            VNLogAction("SFDocWindow Method: HandleMissingSample NilObjectException");
            continue;
        }
        HandleMissingSample(*m.file, m.guid);
    }
}

void OpenedDocumentHost::HandleMissingSample(const std::filesystem::path& file, const std::string& guid)
{
    VNLogAction("SFDocWindow Method: HandleMissingSample");
    platform::AlertRequest question;
    question.icon = platform::AlertIcon::Caution;
    question.message = "This document contains a reference to the sample " + Quote() + file.filename().string() +
                       EndQuote() + ", which is missing from the Library.";
    question.explanation = "Would you like to remove the reference to the file or try to find it on your computer?";
    question.defaultCaption = "Find Sample";
    question.alternateCaption = "Remove Sample";
    question.parent = platformqt::windowHandle(w.fileWindow());
    Document& doc = w.filedDocument();
    for (;;) {
        const platform::AlertAnswer answer = platform::alertPresenter()->showAlert(question);
        if (answer == platform::AlertAnswer::Alternate) {
            samplereferences::remove(doc, guid);
            return;
        }
        if (answer != platform::AlertAnswer::Default)
            return;
        const auto& choose = DocFilesEnvironment::current().chooseSampleFile;
        const std::optional<std::filesystem::path> chosen =
            choose ? choose(w.fileWindow()) : chooseWaveFile(w.fileWindow());
        if (!chosen)
            continue;
        std::string newName;
        if (sameFolder(chosen->parent_path(), w.libraryFolder()))
            newName = chosen->filename().string();
        else
            newName = ManuallyImportFile(*chosen);
        if (newName.empty())
            continue;
        samplereferences::relink(doc, guid, newName);
        // Expanded instruments show the new name in their sample rows.
        for (int i = 0; i < doc.instrumentCount(); ++i)
            if (doc.instrument(i).expanded) {
                doc.setInstrumentExpanded(i, false);
                doc.setInstrumentExpanded(i, true);
            }
        return;
    }
}

std::string OpenedDocumentHost::ManuallyImportFile(const std::filesystem::path& file)
{
    VNLogAction("SFDocWindow Method: ManuallyImportFile");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};
    const auto& convert = DocFilesEnvironment::current().importIntoLibrary;
    if (!convert)
        return {};
    std::string name = convert(file);
    if (!name.empty())
        w.refreshLibraryList();
    return name;
}

void OpenedDocumentHost::checkForUnusedSamples(Document&)
{
    CheckForUnusedSamples();
}

bool OpenedDocumentHost::CheckForUnusedSamples()
{
    VNLogAction("SFDocWindow Method: CheckForUnusedSamples");
    const Document& doc = w.filedDocument();
    const UnusedSamples check = findUnusedSamples(doc);
    const auto& pictures = DocFilesEnvironment::current().usagePictures;
    const DocFilesEnvironment::UsagePictures shown = pictures ? pictures() : DocFilesEnvironment::UsagePictures{};
    w.showUsage(check.unusedGuids, doc.usedGuids(), shown.unused, shown.used);
    if (check.ok())
        w.fileWindow()->update();
    return check.ok();
}
