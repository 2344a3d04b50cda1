#pragma once
// The document window's controls by name, and the members of a control array by name and index,
// in the order they were made. Lookups of an unknown name give null; require() throws the
// nil-object failure the handlers expect.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class ControlRegistry {
public:
    static constexpr int kNoIndex = -1;

    struct Entry {
        QString name;
        int index = kNoIndex;
        QPointer<QObject> control;
    };

    // Registers a control under its name (and index for an array member). A second control under
    // the same name and index is a programming error and throws.
    void add(const QString& name, QObject* control, int index = kNoIndex);
    QObject* find(const QString& name, int index = kNoIndex) const;
    QObject* require(const QString& name, int index = kNoIndex) const;
    template <class T>
    T* get(const QString& name, int index = kNoIndex) const
    {
        return qobject_cast<T*>(find(name, index));
    }
    const std::vector<Entry>& entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    // The indexes of an array's members in the order they were made.
    std::vector<int> indexesOf(const QString& name) const;

private:
    std::vector<Entry> m_entries;
    QHash<QPair<QString, int>, size_t> m_byName;
};
