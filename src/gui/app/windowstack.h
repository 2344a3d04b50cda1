#pragma once
// The open document windows in opening order, and the stacking order of the top-level windows
// (most recently activated first), from which the Window menu and the quit take their order.
#include <QList>
#include <QPointer>

#include <cstdint>
#include <filesystem>

class DocumentWindow;
class QWidget;

class WindowStack {
public:
    // The open document windows, oldest first.
    const QList<DocumentWindow*>& documentWindows() const { return m_documents; }
    bool empty() const { return m_documents.isEmpty(); }
    int32_t count() const { return static_cast<int32_t>(m_documents.size()); }
    // The window at index, or null outside the list.
    DocumentWindow* at(int32_t index) const;

    void add(DocumentWindow* window);
    // Removes every entry of window.
    void remove(DocumentWindow* window);
    // A top-level window became active: it moves to the front of the stacking order.
    void noteActivated(QWidget* window);

    // The document windows, frontmost first; windows never activated count as in front of the
    // activated ones, the newest first.
    QList<QWidget*> frontToBack() const;
    // The document window showing the file (compared as canonical paths), the backmost when
    // more than one does; null when none does or the file is not an existing regular file.
    DocumentWindow* showing(const std::filesystem::path& file) const;

private:
    QList<DocumentWindow*> m_documents;
    QList<QPointer<QWidget>> m_stacking;
};
