#pragma once
// Writes RIFF files: chunks get a placeholder size that is patched when the chunk ends (or a
// size declared up front), and an odd-sized chunk is followed by a pad byte that its parent
// counts. Failures are sticky: once a write fails, ok() stays false and nothing more is written.
//
// The file is written strictly forward and never read: output collects in a large buffer, a
// block of that size or more goes straight to the file, a size patch whose field is still in the
// buffer is made there, and the few whose field has already gone out are kept and written by
// position when the file is closed or committed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/atomicfile.h"
#include "engine/platform/durablebatch.h"

class RiffWriter {
public:
    RiffWriter() = default;
    ~RiffWriter();
    RiffWriter(const RiffWriter&) = delete;
    RiffWriter& operator=(const RiffWriter&) = delete;

    // Creates (or truncates) the file. False when it can't be opened.
    bool open(const std::filesystem::path& path);
    // Writes into a new temporary file beside `target` instead; commit() puts it in place. Until
    // then the target is untouched, and a writer closed or destroyed without commit() removes its
    // temporary file. False when no file can be created in the target's folder. With a batch,
    // commit() stages the temporary file there instead of flushing and renaming it.
    bool openReplacing(const std::filesystem::path& target, platform::DurableBatch* batch = nullptr);
    // Closes, flushes to disk (unless `durable` is false: files that only live while the program
    // runs) and renames the temporary file over the target, or stages it in the batch given to
    // openReplacing(). False (temporary file removed, target untouched) when anything failed
    // before or during that.
    bool commit(bool durable = true);
    // Flushes and closes; false when any write, patch or the close itself failed. A writer opened
    // with openReplacing() and not committed removes its temporary file here.
    bool close();
    bool isOpen() const { return m_fd >= 0; }
    bool ok() const { return m_ok; }

    // "RIFF"/"LIST" chunks: the id, a placeholder size, then the four-character form/list type.
    void beginList(std::string_view listId, std::string_view type);
    void beginChunk(std::string_view id);
    // The same with the size known in advance (for a list it counts the type and the contents):
    // it is written at once and never patched, and endChunk() checks that exactly that many
    // bytes were written (a mismatch makes the writer fail).
    void beginList(std::string_view listId, std::string_view type, uint32_t size);
    void beginChunk(std::string_view id, uint32_t size);
    // Ends the innermost open chunk: patches its size (or checks the declared one) and pads it
    // to an even length.
    void endChunk();
    // A whole chunk at once.
    void writeChunk(std::string_view id, const void* data, uint32_t size);

    void writeBytes(const void* data, size_t size);
    void writeFourCC(std::string_view id);
    void writeU8(uint8_t v) { writeBytes(&v, 1); }
    void writeU16(uint16_t v);
    void writeS16(int16_t v) { writeU16(uint16_t(v)); }
    void writeU32(uint32_t v);
    void writeS32(int32_t v) { writeU32(uint32_t(v)); }
    void writeZeros(size_t count);
    // Room for `size` bytes (at most kBufferBytes) at the end of the output, for a caller that
    // reads straight into it and then counts what it put there with advance(). Null when the
    // writer has failed.
    static constexpr size_t kBufferBytes = size_t(1) << 20;
    char* reserve(size_t size);
    void advance(size_t size);

    // Bytes written so far (the current end of the file).
    uint64_t position() const { return m_position; }
    // Bytes written since the innermost open chunk's data began.
    uint64_t chunkDataSize() const;
    size_t depth() const { return m_open.size(); }

private:
    bool patchU32(uint64_t at, uint32_t value);
    void attach(int fd);
    // Writes the buffer out; false (and the writer failed) when the file refuses it.
    bool flushBuffer();
    bool writeOut(const void* data, size_t size);
    // Flushes the buffer and makes the kept patches; false when anything failed.
    bool finish();
    void closeFile();

    int m_fd = -1;                                     // m_replacing's descriptor while it is open
    std::unique_ptr<platform::AtomicFile> m_replacing; // set by openReplacing until commit or close
    std::unique_ptr<char[]> m_buffer;
    size_t m_fill = 0; // bytes in the buffer; they end at m_position
    struct Patch {
        uint64_t at;
        uint32_t value;
    };
    std::vector<Patch> m_patches; // size fields already written out, patched at the end
    bool m_ok = false;
    uint64_t m_position = 0;
    struct OpenChunk {
        uint64_t sizeAt;  // file offset of the size field
        int64_t declared; // the size written up front, or -1 when it is patched at the end
    };
    std::vector<OpenChunk> m_open;
};
