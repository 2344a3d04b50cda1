/*
 * Answers what the library folder holds for a sample name: the file is located, its "BLup" texts
 * are read, and a WAV header is the fallback for length and rate. lookup returns at the first
 * stage that settles the status, so the stages must keep their order. Without a folder, lookup
 * ends in Missing.
 */
#include "engine/document/librarymetadata.h"

#include "engine/core/libraryfolder.h"
#include "engine/core/riffreader.h"
#include "engine/platform/resourcestore.h"

#include <system_error>

namespace {

// Frames and rate from a PCM WAV file's "fmt " and "data" chunks.
bool readWaveHeader(const std::filesystem::path& file, std::string& frames, std::string& rate)
{
    RiffReader reader;
    if (!reader.openFile(file))
        return false;
    const auto root = reader.root("RIFF", "WAVE", true);
    if (!root)
        return false;
    const auto fmt = reader.find(*root, "fmt ", {}, true);
    const auto data = reader.find(*root, "data", {}, true);
    if (!fmt || !data)
        return false;
    // In the format chunk the rate stands at offset 4 and the bytes per frame at 12. With 4 bytes
    // per frame, 400000 data bytes make 100000 frames.
    uint8_t f[16];
    if (!reader.readInChunk(*fmt, 0, f, sizeof f))
        return false;
    const uint32_t sampleRate = reader.u32(f + 4);
    const uint16_t blockAlign = reader.u16(f + 12);
    if (blockAlign == 0)
        return false;
    frames = std::to_string(data->dataSize / blockAlign);
    rate = std::to_string(sampleRate);
    return true;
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
    // With an error code, a query that fails gives false and so Missing, instead of throwing.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        info.status = Status::Missing;
        return info;
    }
    if (const auto fork = platform::ResourceStore::open(*file)) {
        info.frames = fork->text("BLup", 132);
        if (!info.frames.empty()) {
            info.status = Status::Found;
            info.loopStart = fork->text("BLup", 128);
            info.loopEnd = fork->text("BLup", 129);
            info.rate = fork->text("BLup", 134);
            return info;
        }
    }
    // The status stays NoMetadata even when the header supplies frames and rate; when it can't,
    // both stay empty.
    info.status = Status::NoMetadata;
    readWaveHeader(*file, info.frames, info.rate);
    return info;
}
