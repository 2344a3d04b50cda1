/*
 * Copying a WAVE file's sample data takes two stages. probe() reads the headers and settles how
 * many bytes there are, keeping the data of a small file in memory; open() then takes that probe
 * and either reuses the held bytes or reopens the file and checks its data header again. copyTo()
 * moves the bytes into a RiffWriter and may be called repeatedly, each call continuing where the
 * last one stopped. Any problem while copying is left in m_status, which blocks further copying
 * until the next open().
 */
#include "engine/core/sampledatacopier.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/core/alerts.h"
#include "engine/core/riffreader.h"
#include "engine/core/riffwriter.h"
#include "engine/core/vnglobals.h"
#include "engine/core/wavheader.h"

namespace fs = std::filesystem;

namespace {

using Failure = AudioFileClass::Failure;

// reserve() returns null for more than its buffer holds, which copyTo() would report as a write
// error.
static_assert(SampleDataCopier::kBlockSize <= RiffWriter::kBufferBytes, "a block is read straight into the output");

// The data chunk header at `at`, when it is one ("data" in any letter case).
std::optional<RiffChunk> dataHeaderAt(const RiffReader& reader, uint64_t at)
{
    // A data chunk cut short by the end of the file is still accepted; only its identifier is
    // tested.
    auto chunk = reader.chunkAt(at);
    if (!chunk || !chunk->isIgnoringCase("data"))
        return std::nullopt;
    return chunk;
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
    // One read of the file's head holds the format chunk and the data chunk header, and all of a
    // small file, which the copy then never has to open again. Only regular files count: a FIFO
    // in the library never stalls the probe.
    RiffReader reader(RiffReader::ByteOrder::Little);
    if (!reader.openFile(file)) {
        // openFile() fails alike for an absent file, a folder and one without read permission.
        // Only an existing regular file counts as unreadable, the rest as missing, and the
        // error_code overload keeps the check from throwing.
        std::error_code ec;
        p.formatFailure = fs::is_regular_file(file, ec) ? Failure::Unreadable : Failure::Missing;
        p.status = p.formatFailure == Failure::Missing ? Status::Missing : Status::Unreadable;
        return p;
    }
    WavHeader header;
    const WavHeaderResult read = readWavHeader(reader, header, AudioFileClass::formatChunkOptions());
    p.formatFailure = AudioFileClass::failureFor(read, header, true);
    if (p.formatFailure != Failure::None) {
        // The status is the same for every format problem; formatFailure keeps the particular
        // reason.
        p.status = Status::BadFormat;
        return p;
    }
    // These are filled before the data chunk is looked for, so a NoDataChunk result still carries
    // the format.
    p.channels = header.channels;
    p.sampleRate = int32_t(header.sampleRate);
    p.bitsPerSample = header.bitsPerSample;
    // Plain PCM: the data chunk header must follow the 16 basic fields, whatever the format chunk
    // declares. Extensible: it follows the whole format chunk.
    p.headerPosition =
        int64_t(header.formatTag == WavHeader::kPcm ? header.formatFieldsEnd() : header.format.declaredEnd());
    const auto data = dataHeaderAt(reader, uint64_t(p.headerPosition));
    if (!data) {
        p.status = Status::NoDataChunk;
        return p;
    }
    p.declaredSize = data->size;
    // This counts to the end of the file, including any chunks after the data, while dataBytes
    // stops at the declared size. With 600 bytes left, a declared 400 gives 600 and 400, and a
    // declared 1000 gives 600 for both.
    p.availableBytes = reader.size() - data->dataOffset;
    p.dataBytes = data->dataSize;
    p.status = Status::Ok;
    // The limit applies to the end of the data measured from the start of the file, so the headers
    // count towards it too.
    if (data->dataOffset + p.dataBytes <= kHeldBytes) {
        std::string held(size_t(p.dataBytes), '\0');
        if (!reader.readExact(data->dataOffset, held.data(), held.size())) {
            // Everything gathered so far is discarded, so a failed read doesn't leave a
            // half-filled probe that looks usable.
            p = Probe{};
            p.status = Status::Unreadable;
            p.formatFailure = Failure::Unreadable;
            return p;
        }
        // Sharing the bytes lets copies of the probe, and a copier opened from it, use one block
        // without duplicating it.
        p.heldData = std::make_shared<const std::string>(std::move(held));
    }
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
    // Held bytes are used without touching the file, so its later removal or change has no effect
    // on the copy. The size test makes sure they are the whole of the data.
    if (probe.ok() && probe.heldData && probe.heldData->size() == probe.dataBytes) {
        m_held = probe.heldData;
        m_total = probe.dataBytes;
        return m_status = Status::Ok;
    }
    if (!m_file.openFile(file)) {
        std::error_code ec;
        return m_status = fs::is_regular_file(file, ec) ? Status::Unreadable : Status::Missing;
    }
    // The header is read again at the position the probe found; a probe that never got that far
    // has a negative position and ends as NoDataChunk.
    const auto data = probe.headerPosition < 0 ? std::nullopt : dataHeaderAt(m_file, uint64_t(probe.headerPosition));
    if (!data) {
        close();
        return m_status = Status::NoDataChunk;
    }
    // A different declared size means the file was rewritten since the probe, so the byte count
    // already announced no longer fits it.
    if (data->size != probe.declaredSize) {
        close();
        return m_status = Status::Changed;
    }
    m_offset = data->dataOffset;
    // The total comes from the probe, not from the file as it is now; if the file has since
    // shrunk, copyTo() runs into a short read.
    m_total = probe.dataBytes;
    return m_status = Status::Ok;
}

uint64_t SampleDataCopier::copyTo(RiffWriter& out, uint64_t count, const std::atomic<bool>* cancel)
{
    if (m_status != Status::Ok || (!m_file.isOpen() && !m_held))
        return 0;
    // Asking for more than is left copies just the rest, so a large count simply means everything.
    count = std::min(count, remaining());
    if (m_held) {
        if (count > 0 && cancel && cancel->load(std::memory_order_relaxed)) {
            m_status = Status::Canceled;
            return 0;
        }
        // Held data goes out in a single write, so this path reports either the full count or 0.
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
        // The flag is looked at before each block, so a cancel takes effect after at most one more
        // block. Relaxed order is enough because no other data depends on the flag.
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
        const size_t got = m_file.readAt(m_offset, into, want);
        // Bytes from a short read are still counted before the error is set, so the output,
        // m_copied and m_offset stay in step.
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
        // open() promised these bytes, so fewer than wanted is an error here and not a normal end
        // of file.
        if (got < want) {
            m_status = Status::ReadError;
            break;
        }
    }
    // A result below the requested count may mean failure, cancellation or simply the end of the
    // data; the status tells which.
    return done;
}

void SampleDataCopier::close()
{
    // Only this copier's reference is dropped; the bytes live on while a probe still holds them.
    // The status and m_copied are left as they are.
    m_held.reset();
    m_file.close();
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
    // Unreadable and ReadError have no case of their own and share this general sentence.
    default:
        return "The file " + name + " could not be read.";
    }
}
