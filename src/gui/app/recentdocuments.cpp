/*
 * Keeps the recent list in order by adding at the back and dropping from the front.
 */
#include "gui/app/recentdocuments.h"

#include <algorithm>

std::optional<std::filesystem::path> RecentDocuments::at(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return std::nullopt;
    return m_items[static_cast<std::size_t>(index)];
}

void RecentDocuments::record(const std::filesystem::path& file)
{
    // Removing the equal entry first means recording a listed file again never pushes another one
    // out; a new file in a full list makes 11, and the oldest goes.
    std::erase(m_items, file);
    m_items.push_back(file);
    while (m_items.size() > kMaxItems)
        m_items.erase(m_items.begin());
}

void RecentDocuments::append(const std::filesystem::path& file)
{
    if (m_items.size() < kMaxItems && std::find(m_items.begin(), m_items.end(), file) == m_items.end())
        m_items.push_back(file);
}
