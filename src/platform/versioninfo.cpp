#include "platform/versioninfo.h"

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform {

std::uint64_t packVersionDigits(unsigned major, unsigned minor, unsigned patch)
{
    std::string digits = std::to_string(major) + std::to_string(minor) + std::to_string(patch);
    std::uint64_t v = 0;
    for (char c : digits.substr(0, 15))
        v = (v << 4) | static_cast<unsigned>(c - '0');
    return v;
}

std::optional<std::uint64_t> FfmpegVersionInfo::movieToolkitVersion() const
{
    unsigned v = avformat_version();
    return packVersionDigits(AV_VERSION_MAJOR(v), AV_VERSION_MINOR(v), AV_VERSION_MICRO(v));
}

}
