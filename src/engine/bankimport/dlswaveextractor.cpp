/*
 * Checks one wave of a bank completely before anything is written, then streams its samples into a
 * new WAV file. One header record, filled from the wave's chunks, feeds the checks and the copy
 * alike. The checks run in a fixed order, and the first that fails decides the status, so a wave
 * with several faults reports only one. The target is opened after the last check and replaced at
 * the commit; a return before that gives the new file up.
 */
#include "engine/bankimport/dlswaveextractor.h"

#include "engine/core/banksamplecheck.h"
#include "engine/core/riffreader.h"
#include "engine/core/riffwriter.h"
#include "engine/core/wavheader.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
// A plain PCM format chunk's fields; an 18-byte chunk adds only the extension size after them.
constexpr uint32_t kPcmFormatBytes = 16;

// 16-bit mono PCM, plainly or inside an extensible format chunk: what library files hold.
bool isMonoPcm16(const WavHeader& header)
{
    // Testing the block size as well turns away 16-bit samples stored in wider slots: one channel
    // of 16 bits must take exactly 2 bytes a frame.
    return header.isPcm() && header.channels == 1 && header.blockAlign == 2 && header.bitsPerSample == 16;
}

}

DLSWaveExtractor::Status DLSWaveExtractor::write(const std::filesystem::path& bank, uint64_t wavePosition,
                                                 const std::filesystem::path& target, platform::DurableBatch* batch)
{
    RiffReader in;
    if (!in.openFile(bank))
        return Status::BankUnreadable;
    const auto wave = in.chunkAt(wavePosition);
    if (!wave || !wave->is("LIST") || !wave->container)
        return Status::NotAWave;

    WavHeader header;
    switch (readWaveChunks(in, *wave, header).status) {
    case WavHeaderStatus::Ok:
        break;
    case WavHeaderStatus::Unreadable:
        return Status::BankUnreadable;
    case WavHeaderStatus::NoSound:
        // A mono header without usable sound is put down to its rate; with two channels, or none,
        // the format is blamed instead.
        return header.channels == 1 ? Status::UnusableRate : Status::NotMonoPcm16;
    case WavHeaderStatus::NoData:
        return Status::NoData;
    default:
        return Status::NoFormat;
    }
    const RiffChunk& format = header.format;
    const RiffChunk& data = header.data;
    if (format.truncated() || format.size < kPcmFormatBytes || format.size > kMaxFormatBytes)
        return Status::NoFormat;
    if (data.truncated())
        return Status::NoData;

    auto fields = in.readChunk(format, kMaxFormatBytes);
    if (!fields)
        return Status::BankUnreadable;
    // An 18-byte chunk shrinks to 16 here, before the sizes are added up; an extensible one of 40
    // bytes stays whole.
    if (fields->size() == kPcmFormatBytes + 2)
        fields->resize(kPcmFormatBytes);
    if (!isMonoPcm16(header))
        return Status::NotMonoPcm16;
    if (header.sampleRate < BankSampleCheck::kMinRate || header.sampleRate > BankSampleCheck::kMaxRate)
        return Status::UnusableRate;
    if (data.size / 2 < BankSampleCheck::kMinFrames)
        return Status::TooShort;

    // The RIFF size leaves out its own 8-byte header and counts a pad byte after an odd chunk: a
    // 16-byte format chunk and 1000 data bytes give 4 + 8 + 16 + 8 + 1000 = 1036.
    const uint64_t wavBytes = 4 + 8 + fields->size() + (fields->size() & 1u) + 8 + data.size + (data.size & 1u);
    if (wavBytes > std::numeric_limits<uint32_t>::max())
        return Status::TooLarge;

    RiffWriter out;
    if (!out.openReplacing(target, batch))
        return Status::TargetError;
    out.beginList("RIFF", "WAVE", uint32_t(wavBytes));
    out.writeChunk("fmt ", fields->data(), uint32_t(fields->size()));
    out.beginChunk("data", data.size);
    std::vector<uint8_t> block(size_t(std::min<uint64_t>(kBlockBytes, data.size)));
    uint64_t from = data.dataOffset;
    uint64_t left = data.size;
    while (left > 0 && out.ok()) {
        // With 2.5 MiB of samples the passes take 1, 1 and 0.5 MiB.
        const size_t n = size_t(std::min<uint64_t>(left, block.size()));
        if (!in.readExact(from, block.data(), n))
            return Status::BankUnreadable; // the writer removes its temporary file
        out.writeBytes(block.data(), n);
        from += n;
        left -= n;
    }
    // The data chunk closes first, then the RIFF list around it.
    out.endChunk();
    out.endChunk();
    return out.commit() ? Status::Ok : Status::TargetError;
}

std::string DLSWaveExtractor::statusMessage(Status status)
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::BankUnreadable:
        return "the sound bank could not be read";
    case Status::NotAWave:
        return "no wave stands where the bank's wave pool places it";
    case Status::NoFormat:
        return "the wave has no usable format chunk";
    case Status::NoData:
        return "the wave's sample data are missing or cut short";
    case Status::NotMonoPcm16:
        return "the wave does not hold 16-bit mono PCM sound, the only kind the library takes";
    case Status::UnusableRate:
        return "the wave's sample rate is not one a sound bank can hold (" + std::to_string(BankSampleCheck::kMinRate) +
               " to " + std::to_string(BankSampleCheck::kMaxRate) + " Hz)";
    case Status::TooShort:
        return "the wave is shorter than the " + std::to_string(BankSampleCheck::kMinFrames) +
               " frames a sound bank needs";
    case Status::TooLarge:
        return "the wave is too large for a WAV file";
    case Status::TargetError:
        return "the library file could not be written";
    }
    // Reached only by a value outside the enumeration.
    return {};
}
