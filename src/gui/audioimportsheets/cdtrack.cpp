/*
 * Recognises a CD track from its folder and file name alone, without opening the file, and derives
 * the movie and library names used for it. Both names go through firstCharacters, which cuts by
 * character rather than by byte.
 */
#include "gui/audioimportsheets/cdtrack.h"

#include "engine/core/importfilenaming.h"

#include <charconv>

namespace cdtrack {

namespace {

constexpr std::string_view kMountPrefix = "cdda:host=";
constexpr std::string_view kTrackPrefix = "Track ";

// Dots and slashes are refused, so the name joined to "/dev/" stays a single entry of that folder.
bool isDeviceName(std::string_view name)
{
    if (name.empty() || name.size() > 32)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

}

std::optional<CDTrack> trackOf(const std::filesystem::path& file)
{
    const std::string folder = file.parent_path().filename().string();
    const std::string name = file.filename().string();
    if (!folder.starts_with(kMountPrefix) || !name.starts_with(kTrackPrefix))
        return std::nullopt;
    const std::string_view host = std::string_view(folder).substr(kMountPrefix.size());
    if (!isDeviceName(host))
        return std::nullopt;
    std::string_view rest = std::string_view(name).substr(kTrackPrefix.size());
    int32_t number = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    // Parsing stops at the first non-digit, and what is left must be nothing or ".wav": "Track
    // 3.wav" gives 3, "Track 3b.wav" no track.
    const std::string_view suffix(end, size_t(rest.data() + rest.size() - end));
    if (ec != std::errc() || number < 1 || number > 99 || end == rest.data() || (!suffix.empty() && suffix != ".wav"))
        return std::nullopt;
    return CDTrack{"/dev/" + std::string(host), number};
}

std::string firstCharacters(std::string_view text, size_t count)
{
    size_t i = 0;
    for (size_t n = 0; i < text.size() && n < count; ++n) {
        ++i;
        // UTF-8 continuation bytes (10xxxxxx) go with their lead byte, so a cut never splits a
        // character.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return std::string(text.substr(0, i));
}

std::string proposedMovieName(std::string_view trackName)
{
    return firstCharacters(StripFileSuffix(trackName), kNameCharacters) + ".mov";
}

std::string libraryNameForMovie(std::string_view movieName)
{
    // Without ".mov" the position is npos and substr keeps the whole name.
    const size_t mov = movieName.find(".mov");
    return firstCharacters(movieName.substr(0, mov), kNameCharacters) + ".wav";
}

}
