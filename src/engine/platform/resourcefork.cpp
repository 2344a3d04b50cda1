/*
 * Turns a fork into the XML text of a sidecar and back, with each resource's bytes written as
 * base64. Lookups and changes are linear scans over m_resources keyed by type and id; add() keeps
 * that pair unique, for loaded documents too. Loading fills a separate fork and moves it over the
 * present one only after the last resource has passed, so an early return changes nothing. There
 * is no locking here.
 */
#include "engine/platform/resourcefork.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace platform {

namespace {

// A character's index is its 6-bit value; base64Value() is the inverse and must change with it.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes make 24 bits, cut into four 6-bit indexes: 77, 97, 110 become 19, 22, 5, 46,
// which is "TWFu".
std::string toBase64(const std::vector<std::uint8_t>& in)
{
    std::string out;
    // The exact final length, padding included: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for an input shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte left fills two characters, the low bits of the second being zero: 77 gives "TQ==".
    if (i + 1 == in.size()) {
        std::uint32_t v = in[i] << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        // Two bytes left fill three characters: 77, 97 give "TWE=".
        std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Gives -1 for '=' as well, so padding has to be dealt with before this is called.
int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Strict: whitespace is skipped, anything else that is not base64 fails.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view in)
{
    std::vector<std::uint8_t> out;
    // acc is never cleared: old bits drop off the top of the unsigned value, and only the lowest
    // `bits` of it still count. For "TWFu" the pending bits run 6, 12 (a byte out, 4 left), 10 (2
    // left), 8 (0 left).
    std::uint32_t acc = 0;
    int bits = 0, pad = 0;
    for (char c : in) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            ++pad;
            continue;
        }
        int v = base64Value(c);
        // Once padding has begun only more padding or whitespace may follow, so two encoded texts
        // joined together, such as "TQ==TQ==", are refused.
        if (v < 0 || pad > 0)
            return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    if (pad > 2)
        return std::nullopt;
    return out;
}

}

// The pointer goes into m_resources, so the next add, remove or load may leave it dangling. Null
// when there is no such resource.
const Resource* ResourceFork::find(std::string_view type, std::int32_t id) const
{
    for (const auto& r : m_resources)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

// Returns a copy, which outlives later changes to the fork. Use find() to tell a missing resource
// from one without bytes.
std::vector<std::uint8_t> ResourceFork::data(std::string_view type, std::int32_t id) const
{
    const Resource* r = find(type, id);
    return r ? r->data : std::vector<std::uint8_t>{};
}

std::string ResourceFork::text(std::string_view type, std::int32_t id) const
{
    const Resource* r = find(type, id);
    return r ? std::string(r->data.begin(), r->data.end()) : std::string();
}

// Replacing happens in place, name included, so a changed resource keeps its position in the
// written document.
void ResourceFork::add(Resource resource)
{
    for (auto& r : m_resources)
        if (r.type == resource.type && r.id == resource.id) {
            r = std::move(resource);
            return;
        }
    m_resources.push_back(std::move(resource));
}

void ResourceFork::addText(std::string_view type, std::int32_t id, std::string_view name, std::string_view text)
{
    add(Resource{std::string(type), id, std::string(name), std::vector<std::uint8_t>(text.begin(), text.end())});
}

// Stopping at the first match is enough, since add() lets no second one in.
bool ResourceFork::remove(std::string_view type, std::int32_t id)
{
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it)
        if (it->type == type && it->id == id) {
            m_resources.erase(it);
            return true;
        }
    return false;
}

std::string ResourceFork::toXml() const
{
    pugi::xml_document doc;
    auto root = doc.append_child("resources");
    root.append_attribute("version") = 1;
    // An empty code is left out; load() reads a missing attribute as an empty string, so it comes
    // back the same.
    if (!finderType.empty())
        root.append_attribute("type") = finderType.c_str();
    if (!finderCreator.empty())
        root.append_attribute("creator") = finderCreator.c_str();
    for (const auto& r : m_resources) {
        auto e = root.append_child("resource");
        e.append_attribute("type") = r.type.c_str();
        e.append_attribute("id") = r.id;
        e.append_attribute("name") = r.name.c_str();
        e.text() = toBase64(r.data).c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

SidecarResult ResourceFork::load(std::string_view xml)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        // The parser may name the byte just past the end of a text cut short.
        return SidecarResult::failure(SidecarStatus::NotWellFormed, parsed.description(),
                                      std::min<int64_t>(parsed.offset, static_cast<int64_t>(xml.size())));
    auto root = doc.child("resources");
    if (!root)
        return SidecarResult::failure(SidecarStatus::WrongRoot, "The sidecar's root element is not \"resources\".");
    ResourceFork fork;
    fork.finderType = root.attribute("type").value();
    fork.finderCreator = root.attribute("creator").value();
    for (auto e : root.children("resource")) {
        Resource r;
        r.type = e.attribute("type").value();
        std::string_view idText = e.attribute("id").value();
        // The number must take up the whole text: "12x" stops short of the end, and "2147483648"
        // is out of range. A minus sign is accepted, a plus sign or a leading space is not.
        auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), r.id);
        if (ec != std::errc() || end != idText.data() + idText.size() || idText.empty())
            return SidecarResult::failure(SidecarStatus::BadResource, "A resource's id is not a 32-bit number.",
                                          e.offset_debug());
        r.name = e.attribute("name").value();
        auto bytes = fromBase64(e.text().get());
        if (!bytes)
            return SidecarResult::failure(SidecarStatus::BadResource, "A resource's data is not base64.",
                                          e.offset_debug());
        r.data = std::move(*bytes);
        // Going through add() means that of two entries with the same type and id the later one
        // wins, in the place of the first.
        fork.add(std::move(r));
    }
    *this = std::move(fork);
    return {};
}

// Drops the reason for a failure; call load() where the status or offset matters.
std::optional<ResourceFork> ResourceFork::fromXml(std::string_view xml)
{
    ResourceFork fork;
    if (!fork.load(xml))
        return std::nullopt;
    return fork;
}

}
