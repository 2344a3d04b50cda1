// The bank writers' library-file probe and copy over arbitrary bytes: what the probe accepts it
// describes truthfully, and the copy moves exactly the bytes it promised.
#include "engine/core/riffwriter.h"
#include "engine/core/sampledatacopier.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In-memory files keep the disk out of the loop; the probe opens them by their paths.
    static const int in = memfd_create("sampledata-in", MFD_CLOEXEC);
    static const int out = memfd_create("sampledata-out", MFD_CLOEXEC);
    static const std::filesystem::path inPath = "/proc/self/fd/" + std::to_string(in);
    static const std::filesystem::path outPath = "/proc/self/fd/" + std::to_string(out);
    if (in < 0 || out < 0 || ftruncate(in, 0) != 0 || (size && pwrite(in, data, size, 0) != ssize_t(size)))
        std::abort();

    const auto probe = SampleDataCopier::probe(inPath);
    if (!probe.ok())
        return 0;
    const uint64_t dataStart = uint64_t(probe.headerPosition) + 8;
    if (probe.headerPosition < 36 || dataStart > size || probe.dataBytes > probe.availableBytes ||
        probe.availableBytes != (size > dataStart ? size - dataStart : 0) ||
        (probe.dataBytes != probe.declaredSize && probe.dataBytes != probe.availableBytes))
        std::abort();

    RiffWriter writer;
    if (!writer.open(outPath))
        std::abort();
    SampleDataCopier copier;
    if (copier.open(inPath, probe) != SampleDataCopier::Status::Ok)
        std::abort();
    if (copier.copyTo(writer, UINT64_MAX) != probe.dataBytes || !writer.close())
        std::abort();
    std::string copied(probe.dataBytes, '\0');
    if (pread(out, copied.data(), copied.size(), 0) != ssize_t(copied.size()) ||
        std::memcmp(copied.data(), data + dataStart, copied.size()) != 0)
        std::abort();
    return 0;
}
