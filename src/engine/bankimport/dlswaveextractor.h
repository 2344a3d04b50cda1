#pragma once
// Writes one wave of a DLS bank as a WAV file of its own, in the bank's own sample format: the
// wave's "fmt " and "data" chunks copied byte for byte (an 18-byte format chunk loses its
// two-byte extension size, as plain PCM WAV files carry none), nothing else of the wave (no
// "wsmp", no INFO). The format chunk always comes first, whatever order the wave keeps.
//
// Only the wave's own chunks are looked at: a wave without a format or data chunk, or with one
// that runs past the wave or the file, is refused. So is a wave the library can't use: one that
// isn't 16-bit mono PCM, has a rate no sound bank holds, or fewer frames than a bank needs. The sample data are streamed in blocks, and
// the file is written beside its target under a temporary name and renamed into place only when
// complete: a failure never leaves a partial file, and an existing target stays as it was.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class DurableBatch;
}

class DLSWaveExtractor {
public:
    enum class Status {
        Ok,
        BankUnreadable, // the bank can't be opened or read
        NotAWave,       // no list chunk stands at the wave's position
        NoFormat,       // the wave has no (whole) "fmt " chunk of at least 16 bytes
        NoData,         // the wave has no (whole) "data" chunk
        NotMonoPcm16,   // the wave's sound is not 16-bit mono PCM
        UnusableRate,   // the wave's rate is outside what sound banks hold
        TooShort,       // the wave has fewer frames than a sound bank needs
        TooLarge,       // the WAV file would not fit its 32-bit sizes
        TargetError,    // the file can't be created or written
    };

    static constexpr size_t kBlockBytes = size_t(1) << 20;
    // Longest format chunk taken over: far beyond any real one.
    static constexpr uint32_t kMaxFormatBytes = 4096;

    // Writes the wave whose chunk header stands at `wavePosition` in `bank` to `target`. With a
    // batch the file is staged there, unflushed, and is in place once the batch is committed.
    static Status write(const std::filesystem::path& bank, uint64_t wavePosition, const std::filesystem::path& target,
                        platform::DurableBatch* batch = nullptr);

    static std::string statusMessage(Status status);
};
