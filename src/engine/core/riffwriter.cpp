/*
 * Output is appended to one buffer, and m_position counts every accepted byte, so the buffer
 * always covers the last m_fill bytes before it. Begun chunks sit on a stack that remembers where
 * each size field stands; endChunk pops the innermost and derives its size from the position.
 * Calls therefore nest: open or openReplacing, begin and end in matching pairs, then close or
 * commit. Only those last two flush the buffer and write the kept size patches.
 */
#include "engine/core/riffwriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {
constexpr size_t kBufferSize = RiffWriter::kBufferBytes;

// Writes all of it at `at` (or at the file position when `at` is negative).
bool writeAll(int fd, const char* data, size_t size, int64_t at = -1)
{
    while (size > 0) {
        const ssize_t n = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that accepts nothing counts as a failure, since retrying it could loop forever.
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        if (at >= 0)
            at += n;
    }
    return true;
}
}

// Buffered bytes and kept patches are dropped here, so a complete file needs close() or commit()
// first.
RiffWriter::~RiffWriter()
{
    closeFile();
}

// Closes the file; a replacing write not committed removes its temporary file.
void RiffWriter::closeFile()
{
    // The AtomicFile owns the descriptor that m_fd merely copies, so closing m_fd as well would
    // close it twice.
    if (m_replacing)
        m_replacing.reset();
    else if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void RiffWriter::attach(int fd)
{
    m_fd = fd;
    m_ok = fd >= 0;
    m_position = 0;
    m_fill = 0;
    m_open.clear();
    m_patches.clear();
    if (m_ok && !m_buffer)
        m_buffer.reset(new char[kBufferSize]);
}

bool RiffWriter::open(const std::filesystem::path& path)
{
    closeFile();
    // 0666: the umask decides, as for any new file.
    attach(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    return m_ok;
}

bool RiffWriter::openReplacing(const std::filesystem::path& target, platform::DurableBatch* batch)
{
    closeFile();
    // attach() is not reached when the temporary file fails, so ok() has to be false beforehand.
    m_ok = false;
    auto file = std::make_unique<platform::AtomicFile>(target, batch);
    if (!file->ok())
        return false;
    m_replacing = std::move(file);
    attach(m_replacing->descriptor());
    return true;
}

bool RiffWriter::flushBuffer()
{
    if (m_fill > 0 && m_ok && !writeAll(m_fd, m_buffer.get(), m_fill))
        m_ok = false;
    // The buffer is emptied even after a failure; the failed state then stops any later output.
    m_fill = 0;
    return m_ok;
}

bool RiffWriter::writeOut(const void* data, size_t size)
{
    // Buffered bytes come earlier in the file, so they must go out before this block.
    if (!flushBuffer() || !writeAll(m_fd, static_cast<const char*>(data), size))
        m_ok = false;
    return m_ok;
}

bool RiffWriter::finish()
{
    if (!m_open.empty())
        m_ok = false; // a chunk left open would leave a placeholder size in the file
    flushBuffer();
    // Patches follow the flush and use positioned writes, which leave the file position where it
    // is. Their bytes are little-endian, as in writeU32.
    for (const Patch& p : m_patches) {
        const char b[4] = {char(p.value), char(p.value >> 8), char(p.value >> 16), char(p.value >> 24)};
        if (m_ok && !writeAll(m_fd, b, 4, int64_t(p.at)))
            m_ok = false;
    }
    m_patches.clear();
    return m_ok;
}

bool RiffWriter::commit(bool durable)
{
    if (m_fd < 0 || !m_replacing) {
        m_ok = false;
        return false;
    }
    const bool written = finish();
    m_fd = -1; // the replacing file closes it
    // A failed finish() skips the commit entirely, so an incomplete file never replaces the
    // target.
    if (!written || !m_replacing->commit(durable))
        m_ok = false;
    m_replacing.reset(); // removes the temporary file unless it was committed
    return m_ok;
}

bool RiffWriter::close()
{
    if (m_fd < 0)
        return false;
    finish();
    // True from here means only that the writing went well: a replacing file is discarded all the
    // same.
    if (m_replacing) {
        closeFile();
    } else {
        if (::close(m_fd) != 0)
            m_ok = false;
        m_fd = -1;
    }
    return m_ok;
}

void RiffWriter::writeBytes(const void* data, size_t size)
{
    if (!m_ok || size == 0)
        return;
    if (size >= kBufferSize) {
        // A block as large as the buffer goes straight out, without a copy.
        if (writeOut(data, size))
            m_position += size;
        return;
    }
    // With 1048570 bytes buffered, 10 more would pass the 1048576 limit, so the buffer is flushed
    // and the 10 bytes start a fresh one. A small write is thus never split across a flush.
    if (m_fill + size > kBufferSize && !flushBuffer())
        return;
    std::memcpy(m_buffer.get() + m_fill, data, size);
    m_fill += size;
    m_position += size;
}

// Nothing is counted yet: the pointer holds only until the next write, and advance() must follow
// before any other output.
char* RiffWriter::reserve(size_t size)
{
    if (!m_ok || size > kBufferSize)
        return nullptr;
    if (m_fill + size > kBufferSize && !flushBuffer())
        return nullptr;
    return m_buffer.get() + m_fill;
}

void RiffWriter::advance(size_t size)
{
    // Advancing by less than was reserved is fine, as after a short read; going past the buffer's
    // end makes the writer fail.
    if (!m_ok || m_fill + size > kBufferSize) {
        m_ok = false;
        return;
    }
    m_fill += size;
    m_position += size;
}

void RiffWriter::writeFourCC(std::string_view id)
{
    // Short codes are padded with spaces, so "fmt" is written as "fmt "; longer ones are cut to 4
    // characters.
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
    // The position is noted between the identifier and the size, so it names the size field
    // itself.
    m_open.push_back({m_position, -1});
    writeU32(0);
}

void RiffWriter::beginList(std::string_view listId, std::string_view type)
{
    beginChunk(listId);
    // The type is written after the size field and so counts towards the list's size.
    writeFourCC(type);
}

void RiffWriter::beginChunk(std::string_view id, uint32_t size)
{
    writeFourCC(id);
    m_open.push_back({m_position, int64_t(size)});
    writeU32(size);
}

void RiffWriter::beginList(std::string_view listId, std::string_view type, uint32_t size)
{
    beginChunk(listId, size);
    writeFourCC(type);
}

uint64_t RiffWriter::chunkDataSize() const
{
    return m_open.empty() ? 0 : m_position - (m_open.back().sizeAt + 4);
}

void RiffWriter::endChunk()
{
    if (m_open.empty()) {
        m_ok = false;
        return;
    }
    const OpenChunk chunk = m_open.back();
    // With the size field at 40 and the position at 49, the data began at 44 and the size is 5.
    const uint64_t size = m_position - (chunk.sizeAt + 4);
    m_open.pop_back();
    if (size > std::numeric_limits<uint32_t>::max()) {
        m_ok = false;
        return;
    }
    if (chunk.declared >= 0) {
        if (uint64_t(chunk.declared) != size) {
            m_ok = false;
            return;
        }
    } else if (!patchU32(chunk.sizeAt, uint32_t(size))) {
        return;
    }
    // The pad byte comes after the size is settled and the chunk is popped, so it counts for the
    // enclosing chunks but not for this one.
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
    // At position 1100000 with 1000 bytes buffered, the buffer starts at 1099000: a size field at
    // 40 has gone out and is kept for finish().
    const uint64_t bufferStart = m_position - m_fill;
    if (at >= bufferStart) {
        // The field is still in the buffer (all four bytes: it was written before the data).
        char* p = m_buffer.get() + (at - bufferStart);
        p[0] = char(value);
        p[1] = char(value >> 8);
        p[2] = char(value >> 16);
        p[3] = char(value >> 24);
    } else {
        m_patches.push_back({at, value});
    }
    return true;
}
