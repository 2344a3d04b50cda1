#include "core/riffwriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <random>

namespace {
// Collects the many small records of a bank into few writes. Blocks at least this large (sample
// data) go to the file directly, so a larger buffer only costs fresh pages on every bank.
constexpr size_t kBufferSize = 1 << 18;
}

RiffWriter::~RiffWriter()
{
    if (m_file)
        std::fclose(m_file);
    discardTemporary();
}

void RiffWriter::discardTemporary()
{
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
    m_target.clear();
}

bool RiffWriter::open(const std::filesystem::path& path)
{
    if (m_file)
        std::fclose(m_file);
    discardTemporary();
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

bool RiffWriter::openReplacing(const std::filesystem::path& target)
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    discardTemporary();
    m_ok = false;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string base = target.filename().string();
    if (base.empty())
        return false;
    if (base.size() > 200)
        base.resize(200);
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    int fd = -1;
    std::filesystem::path temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char tag[17];
        std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(rng()));
        temp = folder / ("." + base + "." + tag + ".part");
        // 0666: the umask decides, as for any new file.
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    m_file = ::fdopen(fd, "w+b");
    if (!m_file) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    struct stat st{};
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);
    m_temp = temp;
    m_target = target;
    m_ok = true;
    m_position = 0;
    m_open.clear();
    m_buffer.resize(kBufferSize);
    std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
    return true;
}

bool RiffWriter::commit(bool durable)
{
    if (!m_file || m_temp.empty()) {
        m_ok = false;
        return false;
    }
    if (!m_open.empty() || std::fflush(m_file) != 0 || (durable && ::fsync(::fileno(m_file)) != 0))
        m_ok = false;
    if (std::fclose(m_file) != 0)
        m_ok = false;
    m_file = nullptr;
    if (m_ok && ::rename(m_temp.c_str(), m_target.c_str()) != 0)
        m_ok = false;
    if (!m_ok) {
        discardTemporary();
        return false;
    }
    std::filesystem::path folder = m_target.parent_path();
    if (folder.empty())
        folder = ".";
    int dir = durable ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    m_temp.clear();
    m_target.clear();
    return true;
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
    discardTemporary();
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
    m_open.push_back({m_position, -1});
    writeU32(0);
}

void RiffWriter::beginList(std::string_view listId, std::string_view type)
{
    beginChunk(listId);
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
