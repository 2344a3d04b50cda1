/*
 * Tracks document windows in two lists: one in opening order, one of activated windows with the
 * latest first. frontToBack() merges them, and showing() searches that merged order for a file.
 * The stacking list may hold other windows and destroyed ones, so it is filtered on reading.
 */
#include "gui/app/windowstack.h"

#include "gui/app/documentwindow.h"

#include <QWidget>

#include <optional>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> canonicalFile(const fs::path& file)
{
    std::error_code ec;
    fs::path canon = fs::canonical(file, ec);
    if (ec)
        return std::nullopt;
    return canon;
}

}

DocumentWindow* WindowStack::at(int32_t index) const
{
    if (index < 0 || index >= m_documents.size())
        return nullptr;
    return m_documents[index];
}

void WindowStack::add(DocumentWindow* window)
{
    if (window)
        m_documents.append(window);
}

void WindowStack::remove(DocumentWindow* window)
{
    m_documents.removeAll(window);
}

void WindowStack::noteActivated(QWidget* window)
{
    // Dropping the old entry keeps each window listed once; destroyed windows are cleared out on
    // the same pass.
    m_stacking.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    m_stacking.prepend(window);
}

QList<QWidget*> WindowStack::frontToBack() const
{
    QList<QWidget*> ordered;
    for (const QPointer<QWidget>& w : m_stacking)
        if (!w.isNull())
            if (auto* doc = dynamic_cast<DocumentWindow*>(w.data()); doc && m_documents.contains(doc))
                ordered << w.data();
    // Windows never activated yet: the newest counts as the frontmost of them.
    for (qsizetype i = m_documents.size() - 1; i >= 0; --i) {
        // These go behind the activated ones: with A, B, C opened and only B activated, the result
        // is B, C, A.
        QWidget* w = m_documents[i]->widget();
        if (w && !ordered.contains(w))
            ordered << w;
    }
    return ordered;
}

DocumentWindow* WindowStack::showing(const fs::path& file) const
{
    const auto wanted = canonicalFile(file);
    std::error_code ec;
    if (!wanted || !fs::is_regular_file(*wanted, ec))
        return nullptr;
    const QList<QWidget*> windows = frontToBack();
    // Walking from the back makes the first match the backmost window.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto* doc = dynamic_cast<DocumentWindow*>(*it);
        if (!doc)
            continue;
        const fs::path saved = doc->alreadySavedFolderItem();
        // wanted holds a path here, so a saved path that cannot be resolved never matches.
        if (!saved.empty() && canonicalFile(saved) == wanted)
            return doc;
    }
    return nullptr;
}
