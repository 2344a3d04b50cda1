#pragma once
// What the start-up checks before it goes on: that the program does not run from its
// distribution disk image, and that the Qt and FFmpeg versions it runs with are accepted.
// The checks only answer; the application object alerts and quits.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A version as major, minor, patch.
struct VersionTriple {
    int major = 0, minor = 0, patch = 0;
    friend auto operator<=>(const VersionTriple&, const VersionTriple&) = default;
};

// A mounted volume: its name and where it is mounted.
struct MountedVolume {
    std::string name;
    std::filesystem::path root;
};

class StartupChecks {
public:
    // Where the checks look. Members left empty take the running system's.
    struct Sources {
        std::function<std::vector<MountedVolume>()> mountedVolumes;
        std::optional<std::filesystem::path> executable;
        // The versions the audit tests; none: the platform can't tell.
        std::function<std::optional<VersionTriple>()> systemVersion;
        std::function<std::optional<VersionTriple>()> movieToolkitVersion;
    };

    explicit StartupChecks(Sources sources = {});

    static constexpr VersionTriple kMinimumSystem{6, 4, 0};
    static constexpr VersionTriple kMinimumMovieToolkit{59, 0, 0};
    // The audit's alert text for these versions; empty when both are accepted or either is
    // unknown.
    static std::string auditMessage(std::optional<VersionTriple> system, std::optional<VersionTriple> movie);
    // The audit's alert text for the running system (the movie toolkit is asked only when the
    // system's version is known).
    std::string systemAuditMessage() const;

    // The mounted volume that looks like the distribution disk image (the last whose name holds
    // the product name), or none.
    std::optional<MountedVolume> DiskImage() const;
    // True when the executable lies on that volume.
    bool runsFromDiskImage() const;

    // The running program's file.
    std::filesystem::path executable() const;

private:
    Sources m_sources;
};
