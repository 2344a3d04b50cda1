#pragma once
// The contents of one file's sidecar (".<file name>.rsrc"), the stand-in for a resource fork and
// the Finder's type and creator codes: typed resources (four-character type, id, name, bytes).
#include "engine/platform/readresult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Why a sidecar could not be read.
enum class SidecarStatus {
    Ok,
    Absent,         // the file has no sidecar
    NotRegularFile, // the sidecar is a link, folder or other special file: never read
    Unreadable,     // it could not be opened or read
    NotWellFormed,  // not well-formed XML
    WrongRoot,      // well-formed, but its root element is not "resources"
    BadResource,    // a resource whose id is not a 32-bit number or whose data is not base64
};
using SidecarResult = ReadResult<SidecarStatus>;

struct Resource {
    std::string type; // four characters, e.g. "BLup"
    std::int32_t id = 0;
    std::string name;
    std::vector<std::uint8_t> data;
};

class ResourceFork {
public:
    std::string finderType;    // empty: none recorded
    std::string finderCreator; // empty: none recorded

    const std::vector<Resource>& resources() const { return m_resources; }
    const Resource* find(std::string_view type, std::int32_t id) const;
    // A missing resource reads as empty.
    std::vector<std::uint8_t> data(std::string_view type, std::int32_t id) const;
    std::string text(std::string_view type, std::int32_t id) const;
    // Replaces a resource of the same type and id, else appends.
    void add(Resource resource);
    void addText(std::string_view type, std::int32_t id, std::string_view name, std::string_view text);
    bool remove(std::string_view type, std::int32_t id);

    std::string toXml() const;
    // Replaces this fork with the sidecar document in xml. On failure the fork is left as it
    // was, and the result tells why and at which byte of the text.
    SidecarResult load(std::string_view xml);
    // None when the text is not a well-formed sidecar document.
    static std::optional<ResourceFork> fromXml(std::string_view xml);

private:
    std::vector<Resource> m_resources;
};

}
