/*
 * Every access funnels through readAt, which serves bytes from memory, from the read-ahead window
 * or straight from the file. readExact turns a short count into a failure, chunkAt builds a chunk
 * header on top of it, and root, the walker and find are built on chunkAt. Opening by either route
 * first closes what was open, so one reader holds one source at a time. The read methods are const
 * yet refill the shared window, which is why even reading needs a single thread.
 */
#include "engine/core/riffreader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kWindowSize = size_t(64) * 1024;

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Lengths must agree as well as letters, so "fmt" without its trailing space does not equal the
// stored "fmt ".
bool equalCodes(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ignoreCase ? lowerAscii(a[i]) != lowerAscii(b[i]) : a[i] != b[i])
            return false;
    }
    return true;
}

bool matches(const RiffChunk& c, std::string_view id, std::string_view listType, bool ignoreCase)
{
    if (!equalCodes(c.idText(), id, ignoreCase))
        return false;
    // An empty list type accepts a chunk with this identifier whether or not it is a container; a
    // given one rules out plain chunks.
    if (listType.empty())
        return true;
    return c.container && equalCodes(c.typeText(), listType, ignoreCase);
}

// The comparison is exact: "riff" is no container here, and root() makes up for that when letter
// case is ignored.
bool isContainerId(std::string_view id)
{
    return id == "RIFF" || id == "LIST" || id == "FORM" || id == "CAT ";
}
}

bool RiffChunk::is(std::string_view fourcc, std::string_view listType) const
{
    return matches(*this, fourcc, listType, false);
}

bool RiffChunk::isIgnoringCase(std::string_view fourcc, std::string_view listType) const
{
    return matches(*this, fourcc, listType, true);
}

bool sameFourCC(std::string_view a, std::string_view b)
{
    return equalCodes(a, b, true);
}

RiffReader::~RiffReader()
{
    close();
}

RiffReader::RiffReader(RiffReader&& other) noexcept
{
    *this = std::move(other);
}

RiffReader& RiffReader::operator=(RiffReader&& other) noexcept
{
    if (this != &other) {
        close();
        m_order = other.m_order;
        m_fd = other.m_fd;
        m_memory = other.m_memory;
        m_size = other.m_size;
        m_buffer = std::move(other.m_buffer);
        m_bufferStart = other.m_bufferStart;
        m_bufferLength = other.m_bufferLength;
        // The source must give up the descriptor, or its destructor would close the file under the
        // new owner. Its window length goes to zero too, because its buffer has been moved away.
        other.m_fd = -1;
        other.m_memory = nullptr;
        other.m_size = 0;
        other.m_bufferLength = 0;
    }
    return *this;
}

bool RiffReader::openFile(const std::filesystem::path& path)
{
    // Closing comes first, so a failed open leaves the reader closed rather than still on the
    // previous file.
    close();
    // O_NONBLOCK: opening a FIFO (or a device) named like an audio file must not wait for a
    // writer; such an item is refused below. Reads of a regular file are unaffected.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // The size is taken once, here. Bytes appended later stay invisible, and a file that shrinks
    // shows up as short reads.
    m_size = uint64_t(st.st_size);
    return true;
}

void RiffReader::openMemory(const void* data, size_t size)
{
    close();
    m_memory = static_cast<const uint8_t*>(data);
    // Null data leaves the reader closed with size 0; a non-null pointer with size 0 counts as
    // open, but every read of it returns 0.
    m_size = data ? size : 0;
}

void RiffReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_memory = nullptr;
    m_size = 0;
    // A zero length makes the window match no request, so bytes of the old file can't be served
    // for the next one. The buffer's storage is kept for reuse, and caller-owned memory is only
    // forgotten, not freed.
    m_bufferLength = 0;
}

bool RiffReader::isOpen() const
{
    return m_fd >= 0 || m_memory != nullptr;
}

// Repeats pread until count bytes have arrived, since one call may deliver fewer. End of file and
// a read error both end it with a short count, which callers can't tell apart.
size_t RiffReader::fileRead(uint64_t offset, void* out, size_t count) const
{
    size_t done = 0;
    auto* dst = static_cast<uint8_t*>(out);
    while (done < count) {
        const ssize_t n = ::pread(m_fd, dst + done, count - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    return done;
}

size_t RiffReader::readAt(uint64_t offset, void* out, size_t count) const
{
    if (!isOpen() || offset >= m_size || count == 0)
        return 0;
    // The test above guarantees offset < m_size, so the subtraction can't wrap. With 100 bytes of
    // data, 8 bytes asked for at 96 become 4.
    count = size_t(std::min<uint64_t>(count, m_size - offset));
    if (m_memory) {
        std::memcpy(out, m_memory + offset, count);
        return count;
    }
    // Large reads go straight to the file; small ones are served from the window.
    if (count >= kWindowSize)
        return fileRead(offset, out, count);
    // The request must lie wholly inside the window, else the window is refilled starting at the
    // requested offset. With bytes 0 to 65535 held, 8 bytes at 65532 end at 65540, so the new
    // window starts at 65532.
    if (offset < m_bufferStart || offset + count > m_bufferStart + m_bufferLength) {
        // A small file needs no more window than it has bytes.
        const size_t window = size_t(std::min<uint64_t>(kWindowSize, m_size - offset));
        if (m_buffer.size() < window)
            m_buffer.resize(window);
        m_bufferStart = offset;
        m_bufferLength = fileRead(offset, m_buffer.data(), window);
    }
    // A refill may come back shorter than planned, so the copy is limited to what the window
    // really holds; after a failed refill that is 0.
    const size_t available =
        offset >= m_bufferStart ? size_t(std::min<uint64_t>(count, m_bufferStart + m_bufferLength - offset)) : 0;
    std::memcpy(out, m_buffer.data() + (offset - m_bufferStart), available);
    return available;
}

bool RiffReader::readExact(uint64_t offset, void* out, size_t count) const
{
    return readAt(offset, out, count) == count;
}

uint16_t RiffReader::u16(const uint8_t* p) const
{
    return m_order == ByteOrder::Little ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]);
}

uint32_t RiffReader::u32(const uint8_t* p) const
{
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never
    // reaches a sign bit. The bytes 24 08 00 00 (hex) give 0x824 in little-endian order and
    // 0x24080000 in big-endian order.
    if (m_order == ByteOrder::Little)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

std::optional<uint16_t> RiffReader::u16At(uint64_t offset) const
{
    uint8_t b[2];
    if (!readExact(offset, b, 2))
        return std::nullopt;
    return u16(b);
}

std::optional<uint32_t> RiffReader::u32At(uint64_t offset) const
{
    uint8_t b[4];
    if (!readExact(offset, b, 4))
        return std::nullopt;
    return u32(b);
}

std::optional<RiffChunk> RiffReader::chunkAt(uint64_t offset, uint64_t limit) const
{
    limit = std::min(limit, m_size);
    // Comparing the room left, rather than offset + 8, can't overflow for a huge offset.
    if (offset > limit || limit - offset < 8)
        return std::nullopt;
    uint8_t header[8];
    if (!readExact(offset, header, 8))
        return std::nullopt;
    RiffChunk c;
    std::memcpy(c.id.data(), header, 4);
    c.offset = offset;
    c.size = u32(header + 4);
    c.dataOffset = offset + 8;
    // A chunk at 100 declaring 50 bytes under a limit of 140 has its data at 108 and only 32 bytes
    // of it, so truncated() becomes true while size still says 50.
    c.dataSize = std::min<uint64_t>(c.size, limit - c.dataOffset);
    // A container identifier declaring fewer than 4 bytes has no room for a type and is returned
    // as a plain chunk; one that declares enough but is cut off before its type is rejected.
    if (isContainerId(c.idText()) && c.size >= 4) {
        if (c.dataSize < 4 || !readExact(c.dataOffset, c.type.data(), 4))
            return std::nullopt;
        c.container = true;
    }
    return c;
}

std::optional<RiffChunk> RiffReader::root(std::string_view id, std::string_view formType, bool ignoreCase) const
{
    auto c = chunkAt(0);
    if (!c || !equalCodes(c->idText(), id, ignoreCase))
        return std::nullopt;
    // A root named by its identifier in another case is still read as the container it is.
    if (!c->container && c->size >= 4 && c->dataSize >= 4 && readExact(c->dataOffset, c->type.data(), 4))
        c->container = true;
    if (!c->container)
        return std::nullopt;
    if (!formType.empty() && !equalCodes(c->typeText(), formType, ignoreCase))
        return std::nullopt;
    return c;
}

RiffReader::Walker RiffReader::children(const RiffChunk& parent) const
{
    // For a RIFF chunk at offset 0 with 100 data bytes, children are looked for from 12 to 108.
    const uint64_t begin = parent.dataOffset + (parent.container ? 4 : 0);
    return walk(begin, parent.dataOffset + parent.dataSize);
}

RiffReader::Walker RiffReader::walk(uint64_t begin, uint64_t end) const
{
    end = std::min(end, m_size);
    // Keeping begin at or below end lets next() subtract the position from the end without
    // wrapping.
    return Walker(*this, std::min(begin, end), end);
}

bool RiffReader::Walker::next(RiffChunk& chunk)
{
    if (m_status != WalkStatus::Walking)
        return false;
    if (m_pos >= m_end) {
        m_status = WalkStatus::End;
        return false;
    }
    if (m_end - m_pos < 8) {
        m_status = WalkStatus::TrailingBytes;
        return false;
    }
    auto c = m_reader->chunkAt(m_pos, m_end);
    if (!c) {
        // The header fits, so only a failed read (or a container too short for its type) is left.
        uint8_t probe[8];
        m_status = m_reader->readExact(m_pos, probe, 8) ? WalkStatus::Truncated : WalkStatus::ReadError;
        return false;
    }
    chunk = *c;
    // A chunk at 12 declaring 5 bytes ends at 26 with its pad byte. If the parent ends at 25, the
    // walk still counts as complete.
    const uint64_t declaredEnd = c->declaredEnd(); // at least m_pos + 8: the walk always advances
    if (c->truncated()) {
        m_status = WalkStatus::Truncated;
        m_pos = m_end;
    } else if (declaredEnd >= m_end) {
        // Ends exactly at the parent's end, or only its pad byte is missing.
        m_status = WalkStatus::End;
        m_pos = m_end;
    } else {
        m_pos = declaredEnd;
    }
    // The final chunk is handed out with true even though the status already says how the walk
    // ended; the following call returns false. Read status() only after that.
    return true;
}

// Looks at direct children only, without descending into nested lists. A match may be truncated,
// and an empty result covers a damaged walk as well as an absent chunk.
std::optional<RiffChunk> RiffReader::find(const RiffChunk& parent, std::string_view id, std::string_view listType,
                                          bool ignoreCase) const
{
    Walker w = children(parent);
    RiffChunk c;
    while (w.next(c)) {
        if (matches(c, id, listType, ignoreCase))
            return c;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> RiffReader::readChunk(const RiffChunk& chunk, uint64_t maxBytes) const
{
    // The range is checked against the open data again before allocating, as a chunk is a plain
    // value that may come from elsewhere.
    if (chunk.dataSize > maxBytes || chunk.dataOffset > m_size || chunk.dataSize > m_size - chunk.dataOffset)
        return std::nullopt;
    std::vector<uint8_t> bytes(size_t(chunk.dataSize));
    if (!readExact(chunk.dataOffset, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

bool RiffReader::readInChunk(const RiffChunk& chunk, uint64_t relOffset, void* out, size_t count) const
{
    // With 16 data bytes and relative offset 12, a count of 4 passes and 5 fails; subtracting
    // after the first test avoids overflow.
    if (relOffset > chunk.dataSize || count > chunk.dataSize - relOffset)
        return false;
    return readExact(chunk.dataOffset + relOffset, out, count);
}
