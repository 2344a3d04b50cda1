#pragma once
// How many frames a library file holds. Its own WAV header decides: the frame count its metadata
// gives ("BLup" 132) stands only where it agrees with the header, or where there is no header to
// ask and the count is a whole number a file can have. Wherever the metadata is not taken as it
// stands, one session-log notice says what was used instead.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace libraryframes {

// The whole frames of the file's sound by its "fmt " and "data" chunks, and its rate; none when
// the file has no header that describes sound.
struct Header {
    int64_t frames = 0;
    int64_t rate = 0;
};
std::optional<Header> readHeader(const std::filesystem::path& file);

// The frame count of `file` whose metadata gives `text` and whose header is `header`.
int32_t fromMetadata(const std::filesystem::path& file, std::string_view text, const std::optional<Header>& header);

// "Library file <name>: its metadata gives a <field> of <was>, <why>; <now> is used." as a notice.
void noteMetadataValue(const std::filesystem::path& file, std::string_view field, std::string_view was,
                       std::string_view why, std::string_view now);

}
