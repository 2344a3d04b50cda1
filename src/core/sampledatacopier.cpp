#include "core/sampledatacopier.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/alerts.h"
#include "core/riffreader.h"
#include "core/riffwriter.h"

namespace fs = std::filesystem;

namespace {

bool isDataId(const char id[4])
{
    return sameFourCC(std::string_view(id, 4), "data");
}

int32_t readS32(const unsigned char b[4])
{
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

// Reads the 8-byte data chunk header at `at`. False when the file is shorter.
bool readHeader(std::FILE* f, int64_t at, char id[4], int32_t& size)
{
    unsigned char raw[8];
    if (at < 0 || fseeko(f, off_t(at), SEEK_SET) != 0 || std::fread(raw, 1, 8, f) != 8)
        return false;
    std::memcpy(id, raw, 4);
    size = readS32(raw + 4);
    return true;
}

}

SampleDataCopier::Probe SampleDataCopier::probe(const fs::path& file)
{
    Probe p;
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        p.status = Status::Missing;
        return p;
    }
    AudioFileClass reader;
    if (!reader.WAVParseFormatChunk(file, AudioFileClass::Alert::Silent)) {
        p.formatFailure = reader.failure();
        p.status = reader.failure() == AudioFileClass::Failure::Missing      ? Status::Missing
                   : reader.failure() == AudioFileClass::Failure::Unreadable ? Status::Unreadable
                                                                             : Status::BadFormat;
        return p;
    }
    p.sampleRate = reader.wavSamplesPerSecond;
    p.channels = reader.wavNumOfChannels;
    p.bitsPerSample = reader.wavBitsPerSample;
    p.headerPosition = reader.wavLastPosition;

    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        p.status = Status::Unreadable;
        return p;
    }
    char id[4];
    int32_t size = 0;
    const bool haveHeader = readHeader(f, p.headerPosition, id, size);
    off_t end = -1;
    if (haveHeader && fseeko(f, 0, SEEK_END) == 0)
        end = ftello(f);
    std::fclose(f);
    if (!haveHeader || !isDataId(id)) {
        p.status = Status::NoDataChunk;
        return p;
    }
    if (end < 0) {
        p.status = Status::Unreadable;
        return p;
    }
    p.declaredSize = size;
    const uint64_t dataStart = uint64_t(p.headerPosition) + 8;
    p.availableBytes = uint64_t(end) > dataStart ? uint64_t(end) - dataStart : 0;
    p.dataBytes = size > 0 ? std::min<uint64_t>(uint64_t(size), p.availableBytes) : 0;
    p.status = Status::Ok;
    return p;
}

SampleDataCopier::~SampleDataCopier()
{
    close();
}

SampleDataCopier::Status SampleDataCopier::open(const fs::path& file, const Probe& probe)
{
    close();
    m_copied = 0;
    m_total = 0;
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec))
        return m_status = Status::Missing;
    m_file = std::fopen(file.c_str(), "rb");
    if (!m_file)
        return m_status = Status::Unreadable;
    char id[4];
    int32_t size = 0;
    if (!readHeader(m_file, probe.headerPosition, id, size) || !isDataId(id)) {
        close();
        return m_status = Status::NoDataChunk;
    }
    if (size != probe.declaredSize) {
        close();
        return m_status = Status::Changed;
    }
    if (!m_buffer)
        m_buffer.reset(new char[kBlockSize]);
    m_total = probe.dataBytes;
    return m_status = Status::Ok;
}

uint64_t SampleDataCopier::copyTo(RiffWriter& out, uint64_t count, const std::atomic<bool>* cancel)
{
    if (m_status != Status::Ok || !m_file)
        return 0;
    count = std::min(count, remaining());
    uint64_t done = 0;
    while (done < count) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            m_status = Status::Canceled;
            break;
        }
        const size_t want = size_t(std::min<uint64_t>(kBlockSize, count - done));
        const size_t got = std::fread(m_buffer.get(), 1, want, m_file);
        if (got > 0) {
            out.writeBytes(m_buffer.get(), got);
            if (!out.ok()) {
                m_status = Status::WriteError;
                break;
            }
            done += got;
            m_copied += got;
        }
        if (got < want) {
            m_status = Status::ReadError;
            break;
        }
    }
    return done;
}

void SampleDataCopier::close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::string SampleDataCopier::problemSentence(const std::filesystem::path& file, Status status)
{
    const std::string name = Quote() + file.filename().string() + EndQuote();
    switch (status) {
    case Status::Missing:
        return "The file " + name + " could not be found.";
    case Status::BadFormat:
        return "The file " + name + " is not a PCM WAVE file and cannot be used.";
    case Status::NoDataChunk:
        return "The file " + name + " is not formatted as expected and may be corrupt.";
    case Status::NoSound:
        return "The file " + name + " holds no sound.";
    case Status::Changed:
        return "The file " + name + " changed while the bank was being written.";
    case Status::WriteError:
        return "The bank could not be written while copying the file " + name + ". The disk may be full.";
    default:
        return "The file " + name + " could not be read.";
    }
}
