#pragma once
// Guid lists and name lists of instrument rows: fields joined with ":". They are compared field
// by field, never by looking for one text inside another, so one guid that happens to be a part
// of another never matches it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace guidlist {

// Hands out the fields of a list one after another, each found once.
class Cursor {
public:
    explicit Cursor(std::string_view list) : m_list(list), m_done(list.empty()) {}
    // The next field, or nothing once every field has been handed out.
    std::optional<std::string_view> next();

private:
    std::string_view m_list;
    size_t m_start = 0;
    bool m_done;
};

// The ":"-separated fields of a list; the empty text gives no field.
std::vector<std::string> split(std::string_view list);
// Fields joined with ":".
std::string join(const std::vector<std::string>& fields);
// True when one field of the list equals the guid exactly.
bool contains(std::string_view list, std::string_view guid);
// The field at a position counted from 0; the empty text when there is none.
std::string field(std::string_view list, size_t index);
// Number of fields; 0 for the empty text.
size_t count(std::string_view list);

}
