#include "engine/library/librarymetadata.h"

#include "engine/core/libraryfolder.h"
#include "engine/core/wavheader.h"
#include "engine/library/blupmetadata.h"
#include "engine/platform/resourcestore.h"

#include <system_error>

namespace {

// Frames and rate from a WAV file's "fmt " and "data" chunks.
void readWaveHeader(const std::filesystem::path& file, std::string& frames, std::string& rate)
{
    WavHeader header;
    if (!readWavHeader(file, header) || header.blockAlign == 0)
        return;
    frames = std::to_string(header.frames());
    rate = std::to_string(header.sampleRate);
}

}

LibraryMetadata::LibraryMetadata()
{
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
    if (const auto fork = platform::ResourceStore::open(*file)) {
        info.frames = fork->text(blup::kType, blup::kFrames);
        if (!info.frames.empty()) {
            info.status = Status::Found;
            info.loopStart = fork->text(blup::kType, blup::kLoopStart);
            info.loopEnd = fork->text(blup::kType, blup::kLoopEnd);
            info.rate = fork->text(blup::kType, blup::kRate);
            return info;
        }
    }
    info.status = Status::NoMetadata;
    readWaveHeader(*file, info.frames, info.rate);
    return info;
}
