#include "gui/audioimport/importablefiles.h"

#include "engine/audioimport/audiomovie.h"
#include "engine/platform/resourcestore.h"

#include <algorithm>
#include <cctype>

namespace importablefiles {

namespace {

// AIFF and AIFF-C, WAVE, MPEG audio, Sound Designer II, QuickTime movies, mu-law, and the
// other formats FFmpeg reads.
constexpr const char* kExtensions[] = {"wav", "wave", "aif",  "aiff", "aifc", "mp3", "mpg", "mpeg", "mp2",
                                       "sd2", "mov",  "qt",   "mp4",  "m4a",  "au",  "snd", "caf",  "flac",
                                       "ogg", "oga",  "opus", "wma",  "w64",  "ac3", "aac", "cdda"};

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

}

std::vector<std::string> nameFilters()
{
    // Patterns match letter case exactly here: each extension in both cases.
    std::string audio = "Audio files (";
    bool first = true;
    for (const char* e : kExtensions) {
        audio += (first ? "*." : " *.") + std::string(e) + " *." + upper(e);
        first = false;
    }
    audio += ")";
    return {audio, "All files (*)"};
}

bool canImport(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    if (platform::ResourceStore::finderInfo(file).type == "trak")
        return true;
    return AudioMovie::open(file) != nullptr;
}

}
