/*
 * Stateless decisions that build on one another: the kind from kindOf steers plannedFiles,
 * conversionRate and documentAddition, and the text from baseName becomes the stem of the planned
 * names. baseName and plannedFiles must get the same stereo flag, or the room kept for the side
 * letter does not match the names made. Answers that may not exist come back as an empty optional
 * or an empty string.
 */
#include "gui/audioimport/importplan.h"

#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/core/importfilenaming.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace importplan {

namespace {

bool sameCode(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool endsWith(std::string_view name, std::string_view ending)
{
    return name.size() >= ending.size() && sameCode(name.substr(name.size() - ending.size()), ending);
}

// The first `characters` characters of a UTF-8 text.
std::string firstCharacters(std::string_view text, size_t characters)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls on
        // the first byte of the character past the limit: one character of "éa" gives the two
        // bytes of "é".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == characters)
                return std::string(text.substr(0, i));
            ++count;
        }
    }
    return std::string(text);
}

}

SourceKind kindOf(std::string_view finderType, std::string_view finderCreator, std::string_view fileName)
{
    // Tested ahead of the WAV case, which would otherwise claim these files by their type "WAVE".
    if (sameCode(finderType, "WAVE") && sameCode(finderCreator, "vUdi"))
        return SourceKind::OldLibraryFile;
    if (sameCode(finderType, "trak"))
        return SourceKind::CDTrack;
    // AIFF endings win over a WAVE type: a file of type "WAVE" named "x.aif" is treated as AIFF.
    if (sameCode(finderType, "AIFF") || sameCode(finderType, "AIFC") || endsWith(fileName, ".aif") ||
        endsWith(fileName, ".aiff") || endsWith(fileName, ".aifc"))
        return SourceKind::Aiff;
    if (sameCode(finderType, "WAVE") || endsWith(fileName, ".wav") || endsWith(fileName, ".wave"))
        return SourceKind::Wav;
    return SourceKind::Other;
}

std::string baseName(std::string_view fileName, bool stereo)
{
    return firstCharacters(StripFileSuffix(fileName), stereo ? 15 : 16);
}

std::vector<PlannedFile> plannedFiles(SourceKind kind, const std::string& base, bool stereo)
{
    // A stereo source of kind Other is not split, though its base name was cut to 15 characters.
    const bool split = stereo && (kind == SourceKind::Aiff || kind == SourceKind::Wav);
    if (!split)
        return {{base + ".wav", 0, 0}};
    return {{base + "L.wav", -128, -500}, {base + "R.wav", 128, 500}};
}

double conversionRate(SourceKind kind, double aiffHeaderRate, double movieRate)
{
    if (kind != SourceKind::Aiff)
        return VarnholtAudioConverter::kLibraryRate;
    return aiffHeaderRate > 0 ? aiffHeaderRate : movieRate;
}

std::optional<Loop> loopForConvertedFile(Loop source, double sourceRate, double newRate, int64_t newFrames)
{
    // Must precede the checks below, which would refuse 0 to 0 as a loop without length.
    if (source.start == 0 && source.end == 0)
        return source;
    // Written as !(x > 0) so that a NaN rate is refused too.
    if (!(sourceRate > 0) || !(newRate > 0) || newFrames <= 0 || source.start < 0 || source.end <= source.start)
        return std::nullopt;
    // From 22050 to 44100 Hz the scale is 2: a loop of 1000 to 5000 becomes 2000 to 10000, and its
    // end becomes 9000 if the new file has only 9000 frames.
    const double scale = newRate / sourceRate;
    Loop scaled;
    scaled.start = std::llround(double(source.start) * scale);
    scaled.end = std::min<int64_t>(std::llround(double(source.end) * scale), newFrames);
    if (scaled.start >= scaled.end)
        return std::nullopt;
    return scaled;
}

std::string missingSampleFileName(std::string_view fileName)
{
    // Without a full stop, find gives npos and the whole name is the stem. "kick.v2.aif" gives
    // "kick.wav"; ".aif" gives an empty stem.
    const std::string_view stem = fileName.substr(0, fileName.find('.'));
    if (stem.empty())
        return {};
    return std::string(stem) + ".wav";
}

std::optional<Addition> bundleAddition(const std::string& fileName, const SampleAutomationBundle* bundle)
{
    if (!bundle)
        return std::nullopt;
    Addition a;
    a.fileName = fileName;
    a.low = bundle->keyLow;
    a.base = bundle->keyBase;
    a.high = bundle->keyHigh;
    a.loop = bundle->loopVal;
    a.instrument = bundle->instrumentName;
    return a;
}

Addition documentAddition(SourceKind kind, const std::string& fileName)
{
    Addition a;
    a.fileName = fileName;
    a.keysFromName = kind == SourceKind::Aiff || kind == SourceKind::Wav;
    return a;
}

}
