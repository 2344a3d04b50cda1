/*
 * Decides whether a file may be imported by trying the AIFF form, then the WAV form, then the file
 * name. The two content tests share formIs, which rewinds the stream it is given and compares
 * identifiers in the first twelve bytes. The name test comes last and reads nothing, so a file
 * named "*.mp3" is accepted even if it could not be opened for the earlier tests.
 */
#include "engine/core/audiofunctions.h"

#include "engine/core/riffreader.h"

#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The identifier at 0 and the form type at 8, the length between them ignored.
bool formIs(std::istream* stream, std::string_view id, std::initializer_list<std::string_view> forms)
{
    if (!stream)
        return false;
    // clear() must come before the seek: a stream left in a failed state by an earlier read would
    // refuse to move.
    stream->clear();
    stream->seekg(0);
    char h[12];
    // A stream with fewer than twelve bytes fails this read, so `h` is compared only when it is
    // completely filled.
    if (!stream->read(h, sizeof h))
        return false;
    if (!sameFourCC(std::string_view(h, 4), id))
        return false;
    for (std::string_view form : forms) {
        if (sameFourCC(std::string_view(h + 8, 4), form))
            return true;
    }
    return false;
}

} // namespace

namespace AudioFunctions {

bool IsAPermittedAudioFile(const std::filesystem::path& file)
{
    std::error_code ec;
    // A folder or a device is no audio file, whatever its name.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return false;
    {
        std::ifstream in(file, std::ios::binary);
        if (in && isAnAIFFile(file, &in))
            return true;
    }
    {
        std::ifstream in(file, std::ios::binary);
        if (in && isAWAVFile(file, &in))
            return true;
    }
    return isAnMP3File(file, nullptr);
}

bool isAnAIFFile(const std::filesystem::path&, std::istream* stream)
{
    return formIs(stream, "FORM", {"AIFF", "AIFC"});
}

bool isAWAVFile(const std::filesystem::path&, std::istream* stream)
{
    return formIs(stream, "RIFF", {"WAVE"});
}

bool isAnMP3File(const std::filesystem::path& file, std::istream*)
{
    const std::string name = file.filename().string();
    // The length test must come first, as subtracting 4 from a shorter size would wrap round and
    // make substr throw. A file named just ".mp3" passes.
    return name.size() >= 4 && sameFourCC(std::string_view(name).substr(name.size() - 4), ".mp3");
}

} // namespace AudioFunctions
