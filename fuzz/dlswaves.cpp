// The DLS wave reader and the wave extractor over arbitrary bytes: the lists stay in step, every
// wave listed stands on a list header inside the file under a UTF-8 name, and every wave that is
// written comes out as a whole WAV file (a format chunk first, sizes that add up) or not at all.
#include "engine/bankimport/dlswaveextractor.h"
#include "engine/bankimport/vndlsimportclass.h"
#include "memoryfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

uint32_t le32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// A private folder for the written waves, removed when the run ends.
struct OutputFolder {
    std::filesystem::path path;
    OutputFolder()
    {
        char pattern[] = "/tmp/zl-fuzz-dlswaves-XXXXXX";
        if (!::mkdtemp(pattern))
            std::abort();
        path = pattern;
    }
    ~OutputFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& outputFolder()
{
    static const OutputFolder folder;
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MemoryFile memoryFile("dlswaves");
    const std::string& path = memoryFile.hold(data, size);

    VNDLSImportClass reader;
    reader.ImportFile(path);
    check(reader.smplBininPosition.size() == reader.smplNames.size());
    check(int64_t(reader.smplNames.size()) <= std::max<int64_t>(reader.smplCount, 0));
    for (size_t k = 0; k < reader.smplNames.size(); ++k) {
        const uint64_t at = reader.smplBininPosition[k];
        check(at + 12 <= size && std::memcmp(data + at, "LIST", 4) == 0);
        const std::string& name = reader.smplNames[k];
        check(!name.empty() && VNDLSImportClass::decodeName(name) == name);
    }

    const auto target = outputFolder() / "wave.wav";
    for (size_t k = 0; k < reader.smplBininPosition.size() && k < 4; ++k) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
        const auto status = DLSWaveExtractor::write(path, reader.smplBininPosition[k], target);
        if (status != DLSWaveExtractor::Status::Ok) {
            check(!std::filesystem::exists(target, ec));
            continue;
        }
        std::ifstream in(target, std::ios::binary);
        const std::string wav{std::istreambuf_iterator<char>(in), {}};
        check(wav.size() >= 44 && wav.compare(0, 4, "RIFF") == 0 && wav.compare(8, 8, "WAVEfmt ") == 0);
        check(le32(wav, 4) == wav.size() - 8);
        const uint32_t formatBytes = le32(wav, 16);
        check(formatBytes >= 16 && 20 + formatBytes + (formatBytes & 1u) + 8 <= wav.size());
        const size_t dataAt = 20 + formatBytes + (formatBytes & 1u);
        check(wav.compare(dataAt, 4, "data") == 0);
        const uint32_t dataBytes = le32(wav, dataAt + 4);
        check(dataAt + 8 + dataBytes + (dataBytes & 1u) == wav.size());
        // Only what the library can use: 16-bit mono with the frames a bank needs.
        check(uint8_t(wav[22]) == 1 && wav[23] == 0 && uint8_t(wav[34]) == 16 && wav[35] == 0 && dataBytes / 2 >= 7);
    }
    return 0;
}
