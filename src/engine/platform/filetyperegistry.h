#pragma once
// The platform's registry of file kinds: display name, extensions (".a;.b"), and the four-character
// type and creator codes that files created under that name receive. The application's file-type
// table registers its entries here at start-up, in table order; lookups by a name nobody
// registered simply find nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileKind {
    std::string name;
    std::string extensions; // each with its dot, joined by ";" ; empty for none
    std::string macType;    // four characters, e.g. "TEXT"
    std::string macCreator; // four characters, e.g. "R*ch"
};

class FileTypeRegistry {
public:
    static FileTypeRegistry& instance();

    // Adds a kind after those already registered (a second entry of the same name is kept too;
    // lookups by name find the first).
    void registerKind(FileKind kind);
    std::optional<FileKind> byName(std::string_view name) const;
    // The first registered kind listing `extension` (with its dot; letter case ignored).
    std::optional<FileKind> byExtension(std::string_view extension) const;
    std::vector<FileKind> kinds() const;
    void clear();
};

}
