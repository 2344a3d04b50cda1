/*
 * Keeps controls in a list in the order they were added, with a hash from name and index to the
 * position in that list. Entries are never removed, so the positions stay valid. Controls are not
 * owned.
 */
#include "gui/docwindow/controlregistry.h"

#include "engine/core/exceptions.h"

#include <stdexcept>

void ControlRegistry::add(const QString& name, QObject* control, int index)
{
    if (!control || find(name, index))
        throw std::logic_error("control registered twice or null: " + name.toStdString());
    // The size before the push is the new entry's position: 0 for the first control.
    m_byName.insert({name, index}, m_entries.size());
    m_entries.push_back({name, index, control});
}

QObject* ControlRegistry::find(const QString& name, int index) const
{
    const auto at = m_byName.constFind({name, index});
    // A control destroyed since it was added also gives null.
    return at == m_byName.constEnd() ? nullptr : m_entries[*at].control.data();
}

QObject* ControlRegistry::require(const QString& name, int index) const
{
    if (QObject* control = find(name, index))
        return control;
    throw NilObjectException();
}

std::vector<int> ControlRegistry::indexesOf(const QString& name) const
{
    std::vector<int> indexes;
    for (const Entry& entry : m_entries)
        if (entry.name == name && entry.index != kNoIndex)
            indexes.push_back(entry.index);
    return indexes;
}
