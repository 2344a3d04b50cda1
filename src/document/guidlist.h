#pragma once
// Guid lists and name lists of instrument rows: fields joined with ":". They are compared field
// by field, never by looking for one text inside another, so one guid that happens to be a part
// of another never matches it.
#include <string>
#include <string_view>
#include <vector>

namespace guidlist {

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
