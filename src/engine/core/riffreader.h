#pragma once
// Bounds-checked reader of RIFF files (and of IFF files such as AIFF, whose sizes are
// big-endian), over a file or over memory. Sizes are unsigned; an odd-sized chunk is followed by
// a pad byte; every step moves forward; no chunk reaches past its parent or the end of the data;
// nothing is allocated beyond what the data holds. A damaged file ends a walk with a status that
// says why, never with a loop or a read out of bounds.
//
// Files are read through a small buffer with positioned reads: walking a large bank touches only
// the chunk headers. A reader (and its walkers) is used by one thread at a time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RiffChunk {
    std::array<char, 4> id{};
    // For a container ("RIFF", "LIST", "FORM", "CAT "): its form or list type; otherwise zeros.
    std::array<char, 4> type{};
    bool container = false;
    uint64_t offset = 0;     // where the identifier stands
    uint32_t size = 0;       // the size the header declares
    uint64_t dataOffset = 0; // offset + 8
    // The bytes of data that really lie inside the parent and the file: size, or less when the
    // chunk is cut short.
    uint64_t dataSize = 0;

    bool truncated() const { return dataSize < size; }
    std::string_view idText() const { return {id.data(), 4}; }
    std::string_view typeText() const { return {type.data(), 4}; }
    // Exact comparison of the identifier (and, when given, of the container type).
    bool is(std::string_view fourcc, std::string_view listType = {}) const;
    // The same, ignoring the letter case of ASCII letters.
    bool isIgnoringCase(std::string_view fourcc, std::string_view listType = {}) const;
    // The offset just past the chunk and its pad byte, as the header declares it.
    uint64_t declaredEnd() const { return dataOffset + size + (size & 1u); }
};

// Four-character codes compared as the file's own texts are: ASCII letters without case.
bool sameFourCC(std::string_view a, std::string_view b);

class RiffReader {
public:
    enum class ByteOrder { Little, Big };

    // How a walk over the children of a chunk ended.
    enum class WalkStatus {
        Walking,       // next() may still give chunks
        End,           // the children filled the parent exactly (a missing last pad byte included)
        Truncated,     // the last chunk given runs past its parent or the end of the data
        TrailingBytes, // fewer than 8 bytes were left: not room for another header
        ReadError,     // the file could not be read where it claims to have data
    };

    explicit RiffReader(ByteOrder order = ByteOrder::Little) : m_order(order) {}
    ~RiffReader();
    RiffReader(const RiffReader&) = delete;
    RiffReader& operator=(const RiffReader&) = delete;
    RiffReader(RiffReader&& other) noexcept;
    RiffReader& operator=(RiffReader&& other) noexcept;

    // Opens a file for reading. False when it can't be opened or is not a regular file.
    bool openFile(const std::filesystem::path& path);
    // Reads from memory the caller keeps alive while the reader is used.
    void openMemory(const void* data, size_t size);
    void close();
    bool isOpen() const;
    uint64_t size() const { return m_size; }
    ByteOrder byteOrder() const { return m_order; }
    // IFF files are told apart from RIFF files by their first bytes, read in either order.
    void setByteOrder(ByteOrder order) { m_order = order; }

    // The chunk header at an offset, limited to [offset, limit). None when its 8 bytes (plus 4 for
    // a container's type) don't fit or can't be read.
    std::optional<RiffChunk> chunkAt(uint64_t offset, uint64_t limit) const;
    std::optional<RiffChunk> chunkAt(uint64_t offset) const { return chunkAt(offset, m_size); }
    // The chunk at offset 0 when it is a container with that identifier (letter case ignored
    // when asked) and, if given, that form type.
    std::optional<RiffChunk> root(std::string_view id = "RIFF", std::string_view formType = {},
                                  bool ignoreCase = false) const;

    class Walker {
    public:
        // The next child; false when the walk has ended (see status()).
        bool next(RiffChunk& chunk);
        WalkStatus status() const { return m_status; }
        // Where the walk stands: the offset of the next header.
        uint64_t position() const { return m_pos; }

    private:
        friend class RiffReader;
        Walker(const RiffReader& reader, uint64_t begin, uint64_t end) : m_reader(&reader), m_pos(begin), m_end(end) {}
        const RiffReader* m_reader;
        uint64_t m_pos;
        uint64_t m_end;
        WalkStatus m_status = WalkStatus::Walking;
    };

    // Walks the children of a chunk: after the type of a container, else its whole data.
    Walker children(const RiffChunk& parent) const;
    // Walks the chunks that follow one another in [begin, end), end limited to the data's size.
    Walker walk(uint64_t begin, uint64_t end) const;

    // The first child with that identifier (and container type, when given); letter case of the
    // texts ignored when asked.
    std::optional<RiffChunk> find(const RiffChunk& parent, std::string_view id, std::string_view listType = {},
                                  bool ignoreCase = false) const;

    // The chunk's data bytes that exist (dataSize of them). None when that is more than
    // maxBytes or the read fails; the caller decides whether a truncated chunk will do.
    std::optional<std::vector<uint8_t>> readChunk(const RiffChunk& chunk, uint64_t maxBytes = UINT64_C(1) << 30) const;
    // Bytes inside a chunk's data, from a relative offset. False, with nothing promised in
    // out, when the range does not lie wholly inside the chunk's existing data.
    bool readInChunk(const RiffChunk& chunk, uint64_t relOffset, void* out, size_t count) const;
    // Up to count bytes at an absolute offset; returns how many were read (fewer at the end).
    size_t readAt(uint64_t offset, void* out, size_t count) const;
    // Exactly count bytes at an absolute offset, or false.
    bool readExact(uint64_t offset, void* out, size_t count) const;

    // Integers at an absolute offset in the reader's byte order.
    std::optional<uint16_t> u16At(uint64_t offset) const;
    std::optional<uint32_t> u32At(uint64_t offset) const;
    uint16_t u16(const uint8_t* p) const;
    uint32_t u32(const uint8_t* p) const;

private:
    size_t fileRead(uint64_t offset, void* out, size_t count) const;

    ByteOrder m_order;
    int m_fd = -1;
    const uint8_t* m_memory = nullptr;
    uint64_t m_size = 0;
    // Read-ahead window for files.
    mutable std::vector<uint8_t> m_buffer;
    mutable uint64_t m_bufferStart = 0;
    mutable size_t m_bufferLength = 0;
};
