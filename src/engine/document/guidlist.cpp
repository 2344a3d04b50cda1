/*
 * Splits and searches colon-separated lists through one walk: forEachField drives a Cursor over
 * the text, and split, contains, field and count each give it a small callback. The cursor's
 * fields are views into the caller's text; split and field copy them out.
 */
#include "engine/document/guidlist.h"

namespace guidlist {

std::optional<std::string_view> Cursor::next()
{
    if (m_done)
        return std::nullopt;
    const size_t colon = m_list.find(':', m_start);
    // Without a further colon the rest is the last field, even when empty: "a::b" gives a, empty,
    // b, and "a:" gives a, empty.
    if (colon == std::string_view::npos) {
        m_done = true;
        return m_list.substr(m_start);
    }
    const std::string_view field = m_list.substr(m_start, colon - m_start);
    m_start = colon + 1;
    return field;
}

namespace {
// The callback returns false to stop the walk early.
template <typename F>
void forEachField(std::string_view list, F&& f)
{
    Cursor fields(list);
    while (const auto field = fields.next())
        if (!f(*field))
            return;
}
}

std::vector<std::string> split(std::string_view list)
{
    std::vector<std::string> out;
    forEachField(list, [&](std::string_view f) {
        out.emplace_back(f);
        return true;
    });
    return out;
}

// Joining one empty field gives the empty text, which splits into no field.
std::string join(const std::vector<std::string>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ':';
        out += fields[i];
    }
    return out;
}

bool contains(std::string_view list, std::string_view guid)
{
    bool found = false;
    forEachField(list, [&](std::string_view f) {
        found = f == guid;
        return !found;
    });
    return found;
}

std::string field(std::string_view list, size_t index)
{
    std::string out;
    size_t i = 0;
    forEachField(list, [&](std::string_view f) {
        if (i++ == index) {
            out.assign(f);
            return false;
        }
        return true;
    });
    return out;
}

size_t count(std::string_view list)
{
    size_t n = 0;
    forEachField(list, [&](std::string_view) {
        ++n;
        return true;
    });
    return n;
}

}
