#pragma once
// Streams the sample data of a library WAV file into a bank being written.
//
// The bank writers expect a library file to hold a PCM "fmt " chunk as its first chunk and the
// "data" chunk directly after the 16 basic format fields (the data chunk header at offset 36, as
// AudioFileClass::wavLastPosition gives it); the data is copied unchanged. PCM in the extensible
// format ("fmt " code 0xFFFE with the PCM sub-format) is the same sound in a longer format chunk:
// its data chunk follows that chunk.
//
// A data chunk that declares more bytes than the file holds (or 0xFFFFFFFF, which streaming
// writers leave when they never learn the length) is taken to the end of the file, and the
// session log says so.
//
// Use in two steps:
//  1. probe() on the thread that plans the bank: parses the format chunk and reads the data
//     chunk's header. It learns the rate and the number of bytes that will be copied, so the whole
//     bank can be laid out (and refused) before anything is written.
//  2. open() + copyTo() on the thread that writes: re-reads the data chunk header where the probe
//     found it (a file changed in between is reported, never copied blindly) and copies in large
//     blocks, counting the bytes actually copied. Memory use does not depend on the file's size.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/audiofileclass.h"
#include "engine/core/riffreader.h"

class RiffWriter;

class SampleDataCopier {
public:
    static constexpr size_t kBlockSize = size_t(1) << 20;
    // A file no longer than this is read whole by the probe, which keeps its data.
    static constexpr size_t kHeldBytes = 16384;

    enum class Status {
        Ok,
        Missing,     // the file is not there
        Unreadable,  // it cannot be opened or read
        BadFormat,   // no PCM "fmt " chunk as the first chunk (AudioFileClass said why)
        NoDataChunk, // the four bytes after the format fields are not "data" in any letter case
        Changed,     // the data chunk header is no longer what the probe found
        ReadError,   // reading stopped before the bytes the probe promised
        WriteError,  // the bank could not be written
        Canceled,    // the keep-going test said stop
        // Not a verdict of probe(), which takes an empty data chunk as Ok: the writers' own, for
        // data of less than one sample point, which no reader takes as a sample.
        NoSound,
    };

    struct Probe {
        Status status = Status::Missing;
        AudioFileClass::Failure formatFailure = AudioFileClass::Failure::None;
        int32_t sampleRate = 0;
        int32_t channels = 0;
        int32_t bitsPerSample = 0;
        // Where the data chunk's identifier stands (36 for plain PCM); -1 when the format chunk
        // could not be read.
        int64_t headerPosition = -1;
        // The data size as the header declares it.
        uint32_t declaredSize = 0;
        // What the file really holds after the header (0 when nothing).
        uint64_t availableBytes = 0;
        // The bytes copy will move: the declared size, or what the file holds when it declares
        // more (or 0xFFFFFFFF, "length unknown").
        uint64_t dataBytes = 0;
        // The data themselves when the probe's one read of the file's head held them all (a
        // small file): the copy then writes these and never opens the file again.
        std::shared_ptr<const std::string> heldData;
        // The file holds other than its data chunk declares (the data run to the file's end).
        bool sizeTakenFromFile() const { return ok() && dataBytes != declaredSize; }

        bool ok() const { return status == Status::Ok; }
        // The format chunk was read: the rate, channels and sample size are known.
        bool formatRead() const { return headerPosition >= 0; }
    };

    // The sentence that tells the user why the library file `file` stopped a bank (any status but
    // Ok and Canceled), naming the file.
    static std::string problemSentence(const std::filesystem::path& file, Status status);

    // Parses the format chunk and reads the data chunk header that must follow it. Shows nothing
    // and never throws for a bad file: the status (and formatFailure) say what is wrong with it.
    static Probe probe(const std::filesystem::path& file);

    SampleDataCopier() = default;
    ~SampleDataCopier();
    SampleDataCopier(const SampleDataCopier&) = delete;
    SampleDataCopier& operator=(const SampleDataCopier&) = delete;

    // Opens the file for copying the data the probe described. Ok, or Missing / Unreadable /
    // NoDataChunk / Changed. Data the probe already holds are copied from memory.
    Status open(const std::filesystem::path& file, const Probe& probe);
    // Copies up to `count` further data bytes (never past probe.dataBytes) to `out` in blocks of
    // kBlockSize. Stops early when `cancel` becomes true between blocks (status Canceled), when
    // the file ends or fails (ReadError) or the bank cannot be written (WriteError). Returns the
    // bytes this call copied.
    uint64_t copyTo(RiffWriter& out, uint64_t count, const std::atomic<bool>* cancel = nullptr);
    void close();

    Status status() const { return m_status; }
    uint64_t copied() const { return m_copied; }
    uint64_t remaining() const { return m_total - m_copied; }

private:
    RiffReader m_file;
    std::shared_ptr<const std::string> m_held;
    uint64_t m_offset = 0; // where the next data byte is read
    Status m_status = Status::Missing;
    uint64_t m_total = 0;
    uint64_t m_copied = 0;
};
