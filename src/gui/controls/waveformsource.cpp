/*
 * Opens a WAV file, works out how much sample data it has and hands out single 16-bit words from
 * the data chunk. A successful open must precede word, which finds no words otherwise.
 */
#include "gui/controls/waveformsource.h"

#include "engine/core/wavheader.h"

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
    WavHeader header;
    const WavHeaderStatus read = readWavHeader(m_reader, header).status;
    // Closing on failure resets the counts, so a failed open leaves no words to read.
    if (read != WavHeaderStatus::Ok) {
        close();
        switch (read) {
        case WavHeaderStatus::Unreadable:
            return Status::CannotOpen;
        case WavHeaderStatus::NotRiff:
        case WavHeaderStatus::NotWave:
            return Status::NotWave;
        case WavHeaderStatus::NoData:
            return Status::NoData;
        default:
            return Status::NoFormat;
        }
    }
    // Library files are 16-bit mono; without a usable alignment the data counts as such.
    const int blockAlign = int16_t(header.blockAlign) > 0 ? header.blockAlign : 2;
    // An alignment of 0 or above 32767 has become 2 here, so the division cannot be by zero.
    m_blockAlign = blockAlign;
    m_data = header.data;
    m_dataBytes = header.dataSize();
    m_frames = m_dataBytes / uint64_t(blockAlign);
    return Status::Ok;
}

bool WaveformSource::word(uint64_t index, int16_t& out) const
{
    // Five data bytes hold two whole words, so index 2 is refused. The bound also keeps index * 2
    // from overflowing.
    if (index >= wordCount())
        return false;
    uint8_t b[2];
    if (!m_reader.readInChunk(m_data, index * 2, b, 2))
        return false;
    out = int16_t(m_reader.u16(b));
    return true;
}
