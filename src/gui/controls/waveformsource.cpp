#include "gui/controls/waveformsource.h"

#include <optional>

void WaveformSource::close()
{
    m_reader.close();
    m_data = RiffChunk{};
    m_dataBytes = m_frames = 0;
    m_blockAlign = 0;
}

WaveformSource::Status WaveformSource::open(const std::filesystem::path& file)
{
    close();
    if (!m_reader.openFile(file))
        return Status::CannotOpen;
    auto root = m_reader.root("RIFF", "WAVE", true);
    if (!root) {
        close();
        return Status::NotWave;
    }
    std::optional<RiffChunk> fmt;
    std::optional<RiffChunk> data;
    auto walker = m_reader.children(*root);
    RiffChunk chunk;
    while (walker.next(chunk)) {
        if (chunk.isIgnoringCase("fmt "))
            fmt = chunk;
        else if (chunk.isIgnoringCase("data"))
            data = chunk;
    }
    if (!fmt || !data) {
        close();
        return fmt ? Status::NoData : Status::NoFormat;
    }
    uint8_t align[2] = {};
    int blockAlign = 0;
    if (m_reader.readInChunk(*fmt, 12, align, 2))
        blockAlign = int16_t(m_reader.u16(align));
    // Library files are 16-bit mono; without a usable alignment the data counts as such.
    if (blockAlign <= 0)
        blockAlign = 2;

    m_blockAlign = blockAlign;
    m_data = *data;
    m_dataBytes = data->dataSize;
    m_frames = m_dataBytes / uint64_t(blockAlign);
    return Status::Ok;
}

bool WaveformSource::word(uint64_t index, int16_t& out) const
{
    if (index >= wordCount())
        return false;
    uint8_t b[2];
    if (!m_reader.readInChunk(m_data, index * 2, b, 2))
        return false;
    out = int16_t(m_reader.u16(b));
    return true;
}
