// The RIFF reader over arbitrary bytes, in both byte orders: walks every container down to a
// fixed depth, reads every chunk, and checks that no chunk reaches past its parent or the data.
#include "engine/core/riffreader.h"
#include "memoryfile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void walk(const RiffReader& r, const RiffChunk& parent, uint64_t parentEnd, int depth)
{
    auto w = r.children(parent);
    RiffChunk c;
    uint64_t last = 0;
    uint64_t count = 0;
    while (w.next(c)) {
        check(c.offset >= last);
        last = c.offset + 8;
        check(c.dataOffset + c.dataSize <= parentEnd && c.dataOffset + c.dataSize <= r.size());
        check(++count <= r.size() / 8 + 1);
        if (auto bytes = r.readChunk(c, 1 << 20))
            check(bytes->size() == c.dataSize);
        uint8_t probe[4];
        if (r.readInChunk(c, c.dataSize / 2, probe, sizeof probe))
            check(c.dataSize / 2 + sizeof probe <= c.dataSize);
        if (c.container && depth < 8)
            walk(r, c, c.dataOffset + c.dataSize, depth + 1);
    }
    check(w.status() != RiffReader::WalkStatus::Walking);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (auto order : {RiffReader::ByteOrder::Little, RiffReader::ByteOrder::Big}) {
        RiffReader r(order);
        r.openMemory(data, size);
        if (auto root = r.chunkAt(0))
            walk(r, *root, root->dataOffset + root->dataSize, 0);
        if (auto root = r.root("riff", {}, true))
            r.find(*root, "data", {}, true);
        // A walk over the whole data as plain chunks, as the stereo test does.
        auto w = r.walk(12, r.size());
        RiffChunk c;
        while (w.next(c))
            check(c.dataOffset + c.dataSize <= size);
    }

    // The file reader must see exactly what the memory reader sees, window or not.
    static const MemoryFile memoryFile("riffreader");
    const std::string& path = memoryFile.hold(data, size);
    RiffReader file;
    RiffReader memory;
    check(file.openFile(path));
    memory.openMemory(data, size);
    check(file.size() == size);
    uint8_t a[96], b[96];
    for (size_t i = 0; i + 3 <= size && i < 48; i += 3) {
        const uint64_t at = (uint64_t(data[i]) << 8 | data[i + 1]) % (size + 8);
        const size_t n = data[i + 2] % sizeof a;
        const size_t got = file.readAt(at, a, n);
        check(got == memory.readAt(at, b, n) && std::memcmp(a, b, got) == 0);
    }
    return 0;
}
