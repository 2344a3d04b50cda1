#pragma once
// Runtime versions written into the session log. The Qt runtime stands in for the system
// version and FFmpeg (libavformat) for the movie toolkit's. Versions are packed one hexadecimal
// digit per decimal digit of major, minor and patch (Qt 6.4.2 -> 0x642), so the log's dotted
// form reads "6.4.2.".
#include <cstdint>
#include <optional>

namespace platform {

struct ApplicationVersion {
    int major = 1, minor = 6, bugFix = 0;
    int stage = 3; // 0 development, 1 alpha, 2 beta, 3 final
    int nonRelease = 0;
};

class VersionInfo {
public:
    virtual ~VersionInfo() = default;
    virtual std::optional<std::uint64_t> systemVersion() const = 0;
    virtual std::optional<std::uint64_t> movieToolkitVersion() const = 0;
    virtual ApplicationVersion applicationVersion() const { return {}; }
};

// Digits of each number in turn as hex nibbles: packVersionDigits(59, 27, 100) == 0x5927100.
std::uint64_t packVersionDigits(unsigned major, unsigned minor, unsigned patch);

// Without Qt no system version is known; the movie toolkit version is FFmpeg's.
class FfmpegVersionInfo : public VersionInfo {
public:
    std::optional<std::uint64_t> systemVersion() const override { return std::nullopt; }
    std::optional<std::uint64_t> movieToolkitVersion() const override;
};

class FakeVersionInfo final : public VersionInfo {
public:
    std::optional<std::uint64_t> system = 0x1039, movie = 0x05028000;
    ApplicationVersion app;
    std::optional<std::uint64_t> systemVersion() const override { return system; }
    std::optional<std::uint64_t> movieToolkitVersion() const override { return movie; }
    ApplicationVersion applicationVersion() const override { return app; }
};

}
