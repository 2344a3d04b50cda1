/*
 * Finds a sample's frames, loop points and rate by its name in one library folder, which the
 * constructors set. lookup() takes them from the sidecar, with the file's header settling the
 * frame count, and falls back to the header alone; fileFrames() asks only the header.
 */
#include "engine/library/librarymetadata.h"

#include "engine/core/libraryfolder.h"
#include "engine/library/blupmetadata.h"
#include "engine/library/libraryfileframes.h"
#include "engine/platform/resourcestore.h"

#include <system_error>

LibraryMetadata::LibraryMetadata()
{
    // Without a library folder m_folder stays unset, and each lookup then answers Missing.
    if (auto lib = LibraryFolder::library())
        m_folder = lib->path();
}

LibraryMetadata::LibraryMetadata(std::filesystem::path folder) : m_folder(std::move(folder)) {}

LibraryMetadataSource::Info LibraryMetadata::lookup(const std::string& sampleName)
{
    Info info;
    if (!m_folder) {
        info.status = Status::Missing;
        return info;
    }
    const auto file = LibraryFolder(*m_folder).child(sampleName);
    if (!file) {
        info.status = Status::InvalidName;
        return info;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        info.status = Status::Missing;
        return info;
    }
    // Read ahead of the sidecar because both outcomes use it: to check the recorded frame count,
    // or to stand in for it.
    const std::optional<libraryframes::Header> header = libraryframes::readHeader(*file);
    if (const auto fork = platform::ResourceStore::open(*file)) {
        info.frames = fork->text(blup::kType, blup::kFrames);
        // The frame count decides whether metadata counts as found. A sidecar with loop points but
        // no frame count ends as NoMetadata, and its loop points are not returned.
        if (!info.frames.empty()) {
            info.status = Status::Found;
            info.frames = std::to_string(libraryframes::fromMetadata(*file, info.frames, header));
            info.loopStart = fork->text(blup::kType, blup::kLoopStart);
            info.loopEnd = fork->text(blup::kType, blup::kLoopEnd);
            // Loop points and rate are passed on as recorded; only the frame count is compared
            // with the header.
            info.rate = fork->text(blup::kType, blup::kRate);
            return info;
        }
    }
    info.status = Status::NoMetadata;
    if (header) {
        info.frames = std::to_string(header->frames);
        info.rate = std::to_string(header->rate);
    }
    return info;
}

std::optional<int64_t> LibraryMetadata::fileFrames(const std::string& sampleName)
{
    if (!m_folder)
        return std::nullopt;
    const auto file = LibraryFolder(*m_folder).child(sampleName);
    // No folder, a refused name, a missing file and an unreadable header all give the same empty
    // result; lookup() tells the first three apart from a file without metadata.
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec))
        return std::nullopt;
    if (const auto header = libraryframes::readHeader(*file))
        return header->frames;
    return std::nullopt;
}
