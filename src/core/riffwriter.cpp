#include "core/riffwriter.h"

#include <cstring>
#include <limits>

namespace {
constexpr size_t kBufferSize = 1 << 20;
}

RiffWriter::~RiffWriter()
{
    if (m_file)
        std::fclose(m_file);
}

bool RiffWriter::open(const std::filesystem::path& path)
{
    if (m_file)
        std::fclose(m_file);
    m_file = std::fopen(path.c_str(), "w+b");
    m_ok = m_file != nullptr;
    m_position = 0;
    m_open.clear();
    if (m_file) {
        m_buffer.resize(kBufferSize);
        std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
    }
    return m_ok;
}

bool RiffWriter::close()
{
    if (!m_file)
        return false;
    if (!m_open.empty())
        m_ok = false; // a chunk left open would leave a placeholder size in the file
    if (std::fflush(m_file) != 0)
        m_ok = false;
    if (std::fclose(m_file) != 0)
        m_ok = false;
    m_file = nullptr;
    return m_ok;
}

void RiffWriter::writeBytes(const void* data, size_t size)
{
    if (!m_ok || size == 0)
        return;
    if (std::fwrite(data, 1, size, m_file) != size) {
        m_ok = false;
        return;
    }
    m_position += size;
}

void RiffWriter::writeFourCC(std::string_view id)
{
    char code[4] = {' ', ' ', ' ', ' '};
    std::memcpy(code, id.data(), id.size() < 4 ? id.size() : 4);
    writeBytes(code, 4);
}

void RiffWriter::writeU16(uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    writeBytes(b, 2);
}

void RiffWriter::writeU32(uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    writeBytes(b, 4);
}

void RiffWriter::writeZeros(size_t count)
{
    static const char zeros[4096] = {};
    while (count > 0 && m_ok) {
        size_t n = count < sizeof zeros ? count : sizeof zeros;
        writeBytes(zeros, n);
        count -= n;
    }
}

void RiffWriter::beginChunk(std::string_view id)
{
    writeFourCC(id);
    m_open.push_back(m_position);
    writeU32(0);
}

void RiffWriter::beginList(std::string_view listId, std::string_view type)
{
    beginChunk(listId);
    writeFourCC(type);
}

uint64_t RiffWriter::chunkDataSize() const
{
    return m_open.empty() ? 0 : m_position - (m_open.back() + 4);
}

void RiffWriter::endChunk()
{
    if (m_open.empty()) {
        m_ok = false;
        return;
    }
    const uint64_t sizeAt = m_open.back();
    const uint64_t size = m_position - (sizeAt + 4);
    m_open.pop_back();
    if (size > std::numeric_limits<uint32_t>::max()) {
        m_ok = false;
        return;
    }
    if (!patchU32(sizeAt, uint32_t(size)))
        return;
    if (size & 1)
        writeU8(0);
}

void RiffWriter::writeChunk(std::string_view id, const void* data, uint32_t size)
{
    beginChunk(id);
    writeBytes(data, size);
    endChunk();
}

bool RiffWriter::patchU32(uint64_t at, uint32_t value)
{
    if (!m_ok)
        return false;
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    if (std::fseek(m_file, long(at), SEEK_SET) != 0 || std::fwrite(b, 1, 4, m_file) != 4 ||
        std::fseek(m_file, 0, SEEK_END) != 0) {
        m_ok = false;
        return false;
    }
    return true;
}
