#include "engine/core/sampledatacopier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/alerts.h"
#include "engine/core/riffreader.h"
#include "engine/core/riffwriter.h"
#include "engine/core/vnglobals.h"

namespace fs = std::filesystem;

namespace {

using Failure = AudioFileClass::Failure;

uint16_t le16(const unsigned char* b)
{
    return uint16_t(b[0] | b[1] << 8);
}
uint32_t le32(const unsigned char* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool isId(const unsigned char* b, std::string_view id)
{
    return sameFourCC(std::string_view(reinterpret_cast<const char*>(b), 4), id);
}

// Reads up to `size` bytes at `at`; the bytes read.
size_t readAt(int fd, uint64_t at, void* into, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(into) + done, size - done, off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

// The first `size` bytes of the file, in one read: a regular file gives fewer only at its end.
size_t readHead(int fd, unsigned char* into, size_t size)
{
    for (;;) {
        const ssize_t n = ::pread(fd, into, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? 0 : size_t(n);
    }
}

static_assert(SampleDataCopier::kBlockSize <= RiffWriter::kBufferBytes, "a block is read straight into the output");

constexpr uint16_t kFormatPCM = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The extensible format chunk: the 16 basic fields, cbSize, valid bits, channel mask and the
// 16-byte sub-format GUID, whose first two bytes are the plain format code.
constexpr uint32_t kExtensibleFormatBytes = 40;
constexpr unsigned char kPCMSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// "RIFF", size, "WAVE", "fmt ", size: the format fields begin here.
constexpr uint64_t kFormatFields = 20;

// Parses the head of a WAV file (RIFF header, format chunk first) from `head`.
Failure parseFormat(const unsigned char* head, size_t have, SampleDataCopier::Probe& p)
{
    if (have < 4 || !isId(head, "RIFF"))
        return Failure::NotRiff;
    if (have < 12 || !isId(head + 8, "WAVE"))
        return Failure::NotWave;
    if (have < 16 || !isId(head + 12, "fmt "))
        return Failure::FormatNotFirst;
    if (have < 22)
        return Failure::Truncated;
    const uint32_t formatBytes = le32(head + 16);
    const uint16_t code = le16(head + 20);
    if (code == kFormatExtensible) {
        // Only the PCM sub-format is PCM.
        if (formatBytes < kExtensibleFormatBytes || have < kFormatFields + kExtensibleFormatBytes ||
            le16(head + 36) < 22 || le16(head + 44) != kFormatPCM ||
            std::memcmp(head + 46, kPCMSubFormatTail, sizeof kPCMSubFormatTail) != 0)
            return Failure::NotPCM;
        // The data chunk follows the format chunk, whatever its length.
        p.headerPosition = int64_t(kFormatFields + formatBytes + (formatBytes & 1));
    } else if (code == kFormatPCM) {
        if (have < 36 || formatBytes < 16)
            return Failure::Truncated;
        // The data chunk header must follow the 16 basic fields, whatever the chunk declares.
        p.headerPosition = 36;
    } else {
        return Failure::NotPCM;
    }
    p.channels = le16(head + 22);
    p.sampleRate = int32_t(le32(head + 24));
    p.bitsPerSample = le16(head + 34);
    return Failure::None;
}

void logSizeTakenFromFile(const fs::path& file, const SampleDataCopier::Probe& p)
{
    const std::string declared =
        p.declaredSize == 0xFFFFFFFFu ? "an unknown length" : std::to_string(p.declaredSize) + " bytes";
    VNLogError("SampleDataCopier.probe",
               "The data chunk of " + file.filename().string() + " declares " + declared + " but the file holds " +
                   std::to_string(p.availableBytes) + "; the sample runs to the end of the file.",
               false);
}

}

SampleDataCopier::Probe SampleDataCopier::probe(const fs::path& file)
{
    Probe p;
    if (file.empty())
        return p;
    // Non-blocking, so a FIFO in the library never stalls the probe; only regular files count.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        p.formatFailure = (errno == ENOENT || errno == ENOTDIR) ? Failure::Missing : Failure::Unreadable;
        p.status = p.formatFailure == Failure::Missing ? Status::Missing : Status::Unreadable;
        return p;
    }
    // One read holds the head of any library file (the format chunk and the data chunk header)
    // and all of a small one, which the copy then never has to open again. A read that comes
    // back short has met the end of a regular file and so gives its size: a bank of many small
    // samples costs one open, one read and one close each. A file that fills the buffer, or that
    // is no WAV file, is asked for its kind (and size) as well.
    unsigned char head[kHeldBytes];
    const size_t have = readHead(fd, head, sizeof head);
    p.formatFailure = parseFormat(head, have, p);
    uint64_t fileBytes = have;
    if (have == sizeof head || p.formatFailure != Failure::None) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            p = Probe{};
            p.formatFailure = Failure::Missing;
            return p;
        }
        fileBytes = uint64_t(st.st_size);
    }
    if (p.formatFailure != Failure::None) {
        ::close(fd);
        p.headerPosition = -1;
        p.status = Status::BadFormat;
        return p;
    }
    unsigned char header[8];
    const uint64_t at = uint64_t(p.headerPosition);
    size_t got = 0;
    if (at + 8 <= have) {
        std::memcpy(header, head + at, 8);
        got = 8;
    } else {
        got = readAt(fd, at, header, 8);
    }
    ::close(fd);
    if (got != 8 || !isId(header, "data")) {
        p.status = Status::NoDataChunk;
        return p;
    }
    p.declaredSize = le32(header + 4);
    const uint64_t dataStart = at + 8;
    const uint64_t end = fileBytes;
    p.availableBytes = end > dataStart ? end - dataStart : 0;
    p.dataBytes = std::min<uint64_t>(p.declaredSize, p.availableBytes);
    p.status = Status::Ok;
    if (dataStart + p.dataBytes <= have)
        p.heldData =
            std::make_shared<const std::string>(reinterpret_cast<const char*>(head) + dataStart, size_t(p.dataBytes));
    if (p.sizeTakenFromFile())
        logSizeTakenFromFile(file, p);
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
    if (file.empty())
        return m_status = Status::Missing;
    if (probe.ok() && probe.heldData && probe.heldData->size() == probe.dataBytes) {
        m_held = probe.heldData;
        m_total = probe.dataBytes;
        return m_status = Status::Ok;
    }
    m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return m_status = (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Unreadable;
    unsigned char header[8];
    if (probe.headerPosition < 0 || readAt(m_fd, uint64_t(probe.headerPosition), header, 8) != 8 ||
        !isId(header, "data")) {
        close();
        return m_status = Status::NoDataChunk;
    }
    if (le32(header + 4) != probe.declaredSize) {
        close();
        return m_status = Status::Changed;
    }
    m_offset = uint64_t(probe.headerPosition) + 8;
    m_total = probe.dataBytes;
    return m_status = Status::Ok;
}

uint64_t SampleDataCopier::copyTo(RiffWriter& out, uint64_t count, const std::atomic<bool>* cancel)
{
    if (m_status != Status::Ok || (m_fd < 0 && !m_held))
        return 0;
    count = std::min(count, remaining());
    if (m_held) {
        if (count > 0 && cancel && cancel->load(std::memory_order_relaxed)) {
            m_status = Status::Canceled;
            return 0;
        }
        out.writeBytes(m_held->data() + m_copied, size_t(count));
        if (!out.ok()) {
            m_status = Status::WriteError;
            return 0;
        }
        m_copied += count;
        return count;
    }
    uint64_t done = 0;
    while (done < count) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            m_status = Status::Canceled;
            break;
        }
        const size_t want = size_t(std::min<uint64_t>(kBlockSize, count - done));
        // Read straight into the output's buffer: the data are copied once, not twice.
        char* into = out.reserve(want);
        if (!into) {
            m_status = Status::WriteError;
            break;
        }
        const size_t got = readAt(m_fd, m_offset, into, want);
        if (got > 0) {
            out.advance(got);
            if (!out.ok()) {
                m_status = Status::WriteError;
                break;
            }
            done += got;
            m_copied += got;
            m_offset += got;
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
    m_held.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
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
