#pragma once
// The documents used most recently, oldest first, at most kMaxItems, no file twice. The
// application object and the preferences record share one list: the record refills it when it
// reads the preferences file and writes it back with them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

class RecentDocuments {
public:
    static constexpr std::size_t kMaxItems = 10;

    const std::vector<std::filesystem::path>& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    // The entry at index (0 is the oldest); none outside the list.
    std::optional<std::filesystem::path> at(int32_t index) const;

    // Records file as the newest entry: an equal entry moves to the end, the oldest falls off
    // past kMaxItems.
    void record(const std::filesystem::path& file);
    // Appends file as read from the preferences, unless it is already listed or the list is full.
    void append(const std::filesystem::path& file);
    void clear() { m_items.clear(); }

private:
    std::vector<std::filesystem::path> m_items;
};
