/*
 * Compares version numbers and climbs directory paths to answer two start-up questions. The
 * constructor fills the empty function sources with ones that ask Qt and FFmpeg, so the later
 * methods call them without a test. systemAuditMessage() hands the versions to the static
 * auditMessage(), while runsFromDiskImage() joins the results of DiskImage() and executable().
 */
#include "gui/app/startupchecks.h"

#include "engine/platform/ffmpegversion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <QVersionNumber>

namespace fs = std::filesystem;

namespace {

fs::path weaklyCanonical(const fs::path& file)
{
    // The error_code overload returns an empty path on failure; the path as given is used instead,
    // so that callers still have something to compare.
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(file, ec);
    return ec ? file : canon;
}

std::optional<VersionTriple> qtRuntimeVersion()
{
    // qVersion() tells the Qt library loaded at run time, not the one compiled against. A missing
    // minor or micro part reads as 0.
    const QVersionNumber v = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    if (v.isNull())
        return std::nullopt;
    return VersionTriple{v.majorVersion(), v.minorVersion(), v.microVersion()};
}

std::optional<VersionTriple> ffmpegRuntimeVersion()
{
    // No FFmpeg at all fails the check the way a too old one does.
    const auto v = platform::installedFfmpegVersion();
    if (!v)
        return VersionTriple{0, 0, 0};
    return VersionTriple{int((*v)[0]), int((*v)[1]), int((*v)[2])};
}

std::vector<MountedVolume> systemVolumes()
{
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        QString name = info.name();
        // An unlabelled volume is named after the last folder of its mount point; for "/" that is
        // empty too.
        if (name.isEmpty())
            name = QFileInfo(info.rootPath()).fileName();
        volumes.push_back({name.toStdString(), fs::path(info.rootPath().toStdString())});
    }
    return volumes;
}

}

StartupChecks::StartupChecks(Sources sources) : m_sources(std::move(sources))
{
    if (!m_sources.mountedVolumes)
        m_sources.mountedVolumes = systemVolumes;
    if (!m_sources.systemVersion)
        m_sources.systemVersion = qtRuntimeVersion;
    if (!m_sources.movieToolkitVersion)
        m_sources.movieToolkitVersion = ffmpegRuntimeVersion;
}

std::string StartupChecks::auditMessage(std::optional<VersionTriple> system, std::optional<VersionTriple> movie)
{
    if (!system || !movie)
        return {};
    std::string systemMessage, movieMessage;
    // The comparison goes by major, then minor, then patch: 6.3.9 is refused, while 6.10.0 passes.
    if (*system < kMinimumSystem)
        systemMessage = "Zelvarachord requires Qt 6.4 or higher.";
    if (*movie < kMinimumMovieToolkit)
        movieMessage = "Zelvarachord requires FFmpeg 5.0 (libavformat 59) or higher.";
    if (!systemMessage.empty() && !movieMessage.empty()) {
        const std::string product = "Zelvarachord";
        movieMessage.replace(movieMessage.find(product), product.size(), "and");
        return systemMessage + " " + movieMessage;
    }
    return systemMessage.empty() ? movieMessage : systemMessage;
}

std::string StartupChecks::systemAuditMessage() const
{
    const auto system = m_sources.systemVersion();
    const auto movie = system ? m_sources.movieToolkitVersion() : std::nullopt;
    return auditMessage(system, movie);
}

std::optional<MountedVolume> StartupChecks::DiskImage() const
{
    std::optional<MountedVolume> candidate;
    for (const MountedVolume& v : m_sources.mountedVolumes())
        if (v.name.find("Zelvarachord") != std::string::npos)
            candidate = v;
    return candidate;
}

fs::path StartupChecks::executable() const
{
    // The default is looked up on each call rather than in the constructor, since
    // applicationFilePath() needs the application object.
    return m_sources.executable ? *m_sources.executable
                                : fs::path(QCoreApplication::applicationFilePath().toStdString());
}

bool StartupChecks::runsFromDiskImage() const
{
    const auto volume = DiskImage();
    std::error_code ec;
    if (!volume || !fs::exists(volume->root, ec))
        return false;
    const fs::path root = weaklyCanonical(volume->root);
    fs::path item = executable();
    bool onImage = false;
    // Climbs from the file towards the root: for /v/bin/app and a volume at /v it tries app, bin
    // and then /v, which matches. Links are resolved at each level, so a path through a link can
    // match too.
    while (!item.empty()) {
        if (fs::exists(item, ec) && weaklyCanonical(item) == root)
            onImage = true;
        // The root directory is its own parent, so without this test the loop would never end. A
        // relative path ends it by becoming empty.
        if (item == item.parent_path())
            break;
        item = item.parent_path();
    }
    return onImage;
}
