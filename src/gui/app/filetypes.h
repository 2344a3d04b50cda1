#pragma once
// The file-type table: every kind of file the application creates, opens or offers, by display
// name, with its extensions and the four-character type and creator codes that files created
// under the name receive. _Initialize registers the entries with the platform's registry
// (platform::FileTypeRegistry) in table order; the rest of the application names a kind.
#include "engine/platform/filetyperegistry.h"

#include <string>
#include <string_view>
#include <vector>

class FileTypes {
public:
    static constexpr int kEntryCount = 23;

    // The entries in table order.
    static const std::vector<platform::FileKind>& table();
    // Builds and registers the 23 entries once; later calls register nothing.
    static void _Initialize(); // NOLINT(bugprone-reserved-identifier): the name callers know it by
    // The glob patterns a dialog filter ("anySF2;anyDLS") admits: "*.sf2" for each extension of
    // each named kind, "*" for a kind without extensions (documents are recognised by their
    // content, not their name). Names nobody registered add nothing.
    static std::vector<std::string> filterPatterns(std::string_view filter);
    // A dialog's name filter for the kinds of `filter`: "label (*.sf2 *.dls)".
    static std::string dialogFilter(std::string_view label, std::string_view filter);
    // The first extension of a kind, without its dot ("sf2"); empty for a kind without one.
    static std::string defaultSuffix(std::string_view kind);
};
