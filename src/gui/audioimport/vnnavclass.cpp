/*
 * Lets the user pick audio files through the given chooser or a Qt file dialog, splits the answer
 * into files to import and refused ones, and reports the refused ones in one alert. GetFiles
 * replaces both lists on each run, so it has to run before GetFileByIndex can return anything.
 */
#include "gui/audioimport/vnnavclass.h"

#include "engine/core/vnglobals.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/audioimport/importablefiles.h"
#include "gui/platform/qtwindowhandle.h"

#include <QFileDialog>
#include <QStringList>

namespace {

std::vector<std::filesystem::path> chooseWithDialog(QWidget* parent, const std::vector<std::string>& filters)
{
    QStringList qtFilters;
    for (const std::string& f : filters)
        qtFilters << QString::fromStdString(f);
    // Qt takes the filters as one string parted by ";;". Cancelling gives an empty list and so an
    // empty result.
    const QStringList chosen = QFileDialog::getOpenFileNames(parent, QObject::tr("Import Audio Files"), QString(),
                                                             qtFilters.join(QStringLiteral(";;")));
    std::vector<std::filesystem::path> files;
    for (const QString& f : chosen)
        files.emplace_back(f.toStdString());
    return files;
}

}

VNNavClass::VNNavClass(QWidget* parent, Chooser chooser) : m_parent(parent), m_chooser(std::move(chooser)) {}

void VNNavClass::GetFiles()
{
    // Cleared before the dialog opens, so a cancelled run keeps nothing of the choice before it.
    selectionCount = 0;
    m_files.clear();
    m_refused.clear();
    const std::vector<std::filesystem::path> chosen = m_chooser
                                                          ? m_chooser(m_parent, importablefiles::nameFilters())
                                                          : chooseWithDialog(m_parent, importablefiles::nameFilters());
    for (const std::filesystem::path& file : chosen) {
        if (importablefiles::canImport(file))
            m_files.push_back(file);
        else
            m_refused.push_back(file);
    }
    // Set ahead of the early return, so the count holds with or without refused files.
    selectionCount = int32_t(m_files.size());
    if (m_refused.empty())
        return;
    VNLogAction("VNNavClass: files refused: " + std::to_string(m_refused.size()));
    platform::AlertRequest alert;
    alert.icon = platform::AlertIcon::Caution;
    alert.message = refusalMessage();
    alert.explanation = refusalExplanation(m_refused);
    alert.defaultCaption = "OK";
    alert.parent = platformqt::windowHandle(m_parent);
    platform::alertPresenter()->showAlert(alert);
}

std::optional<std::filesystem::path> VNNavClass::GetFileByIndex(int32_t index) const
{
    // Checked against the list itself, not the public selectionCount. With two files, 1 gives the
    // first, while 0 and 3 give none.
    if (index < 1 || index > int32_t(m_files.size()))
        return std::nullopt;
    return m_files[size_t(index - 1)];
}

std::string VNNavClass::refusalMessage()
{
    return "Some of the chosen files hold no audio that can be imported. They were left out.";
}

std::string VNNavClass::refusalExplanation(const std::vector<std::filesystem::path>& files)
{
    std::string text;
    for (const std::filesystem::path& f : files)
        text += (text.empty() ? "" : "\n") + f.filename().string();
    return text;
}
