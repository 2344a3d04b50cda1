#pragma once
// The Qt runtime version stands in for the system version; FFmpeg's for the movie toolkit's.
#include "engine/platform/versioninfo.h"

namespace platformqt {

class QtVersionInfo final : public platform::FfmpegVersionInfo {
public:
    std::optional<std::uint64_t> systemVersion() const override;
};

}
