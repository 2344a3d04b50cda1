#include "controls/waveformsource.h"

#include "core/riffreader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

WaveformSource::~WaveformSource()
{
    close();
}

void WaveformSource::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_dataOffset = m_dataBytes = m_frames = 0;
    m_blockAlign = 0;
}

WaveformSource::Status WaveformSource::open(const std::filesystem::path& file)
{
    close();
    RiffReader reader;
    if (!reader.openFile(file))
        return Status::CannotOpen;
    auto root = reader.root("RIFF", "WAVE", true);
    if (!root)
        return Status::NotWave;
    std::optional<RiffChunk> fmt;
    std::optional<RiffChunk> data;
    auto walker = reader.children(*root);
    RiffChunk chunk;
    while (walker.next(chunk)) {
        if (chunk.isIgnoringCase("fmt "))
            fmt = chunk;
        else if (chunk.isIgnoringCase("data"))
            data = chunk;
    }
    if (!fmt)
        return Status::NoFormat;
    if (!data)
        return Status::NoData;
    uint8_t align[2] = {};
    int blockAlign = 0;
    if (reader.readInChunk(*fmt, 12, align, 2))
        blockAlign = int16_t(uint16_t(align[0] | (align[1] << 8)));
    // Library files are 16-bit mono; without a usable alignment the data counts as such.
    if (blockAlign <= 0)
        blockAlign = 2;

    m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return Status::CannotOpen;
    m_blockAlign = blockAlign;
    m_dataOffset = data->dataOffset;
    m_dataBytes = data->dataSize;
    m_frames = m_dataBytes / uint64_t(blockAlign);
    return Status::Ok;
}

bool WaveformSource::word(uint64_t index, int16_t& out) const
{
    if (m_fd < 0 || index >= wordCount())
        return false;
    uint8_t b[2];
    size_t done = 0;
    while (done < 2) {
        const ssize_t n = ::pread(m_fd, b + done, 2 - done, off_t(m_dataOffset + index * 2 + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    out = int16_t(uint16_t(b[0] | (b[1] << 8)));
    return true;
}
