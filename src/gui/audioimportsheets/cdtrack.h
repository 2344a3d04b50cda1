#pragma once
// An audio CD track as the desktop shows it, and the names its import gives the movie file and
// the library file. A desktop's audio CD mount lists each track as a file "Track <n>.wav" in a
// folder named "cdda:host=<device>" (for example /run/user/1000/gvfs/cdda:host=sr0/Track 3.wav);
// the track is read from that device by number, not through the file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct CDTrack {
    std::string device; // "/dev/sr0"
    int32_t number = 0; // 1..99
    bool operator==(const CDTrack&) const = default;
};

namespace cdtrack {

// The characters kept of a name before ".mov" or ".wav" is added.
constexpr size_t kNameCharacters = 27;

// The track a file of an audio CD mount names; none for any other file.
std::optional<CDTrack> trackOf(const std::filesystem::path& file);

// The movie file name proposed in the save dialog: the track's name without its audio suffix,
// cut to 27 characters, then ".mov".
std::string proposedMovieName(std::string_view trackName);
// The library file name made from the saved movie file's name: the name up to its first ".mov"
// (the whole name when it has none), cut to 27 characters, then ".wav".
std::string libraryNameForMovie(std::string_view movieName);

// The first `count` characters (UTF-8 code points) of a text.
std::string firstCharacters(std::string_view text, size_t count);

}
