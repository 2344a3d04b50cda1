#pragma once
// The library drag text: one record per dragged library file, joined by line ends. A record is
// the row's index, the marker "****VNSample,", the file name and the values a new sample takes
// (fixed keys and envelope, then loop start and end, frames and rate from the file's metadata).
// The document's lists recognise a library drag by the marker.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace librarydrag {

inline constexpr const char* kMarker = "****VNSample,";
inline constexpr const char* kLineEnd = "\n";

// One record for the file `name` of `libraryFolder` at list row `row`.
std::string record(int row, const std::string& name, const std::filesystem::path& libraryFolder);
// The records of (row, name) pairs, top to bottom.
std::string text(const std::vector<std::pair<int, std::string>>& rows, const std::filesystem::path& libraryFolder);

}
