/*
 * Turns a bank build start's questions and messages into dialogs, each handed the same parent
 * window.
 */
#include "gui/build/dialogbuildfrontend.h"

#include "engine/core/alerts.h"
#include "engine/platform/filechooser.h"

DialogBuildFrontEnd::DialogBuildFrontEnd(platform::FileChooser* chooser, platform::WindowHandle parent)
    : m_chooser(chooser), m_parent(parent)
{
}

void DialogBuildFrontEnd::refuse(const std::string& message)
{
    VNAlert("Stop", message, "", "", "OK", "", true, true, m_parent);
}

std::optional<std::filesystem::path> DialogBuildFrontEnd::chooseDestination(const BankDestinationQuestion& question)
{
    // Checked before the request is filled in; an empty result is the answer for no destination.
    if (!m_chooser)
        return std::nullopt;
    // The question's title, name and folder pass through unchanged; only the parent is added here.
    platform::SaveFileRequest dialog;
    dialog.title = question.title;
    dialog.suggestedName = question.suggestedName;
    dialog.initialFolder = question.initialFolder;
    dialog.parent = m_parent;
    return m_chooser->chooseSaveFile(dialog);
}

void DialogBuildFrontEnd::fileInUse(const std::string& message)
{
    WarningBox(message, m_parent);
}
