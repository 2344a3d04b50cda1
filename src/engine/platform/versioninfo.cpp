/*
 * Packs FFmpeg's three version numbers into one integer, or gives none when the installed version
 * isn't known.
 */
#include "engine/platform/versioninfo.h"

#include "engine/platform/ffmpegversion.h"

#include <string>

namespace platform {

std::uint64_t packVersionDigits(unsigned major, unsigned minor, unsigned patch)
{
    std::string digits = std::to_string(major) + std::to_string(minor) + std::to_string(patch);
    std::uint64_t v = 0;
    // At four bits a digit, fifteen digits fill 60 of the 64 bits; later digits are dropped
    // instead of pushing the first ones out.
    for (char c : digits.substr(0, 15))
        v = (v << 4) | static_cast<unsigned>(c - '0');
    return v;
}

std::optional<std::uint64_t> FfmpegVersionInfo::movieToolkitVersion() const
{
    const auto v = installedFfmpegVersion();
    if (!v)
        return std::nullopt;
    return packVersionDigits((*v)[0], (*v)[1], (*v)[2]);
}

}
