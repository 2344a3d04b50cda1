// The SoundFont sample reader over arbitrary bytes: every row it lists lies inside the sample data
// the file really holds and has a usable rate, and the tables never hold more records than the
// file has bytes for.
#include "engine/bankimport/vnsf2importclass.h"
#include "memoryfile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kTracedInputBytes = 64 * 1024;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

class Checker final : public SF2ImportCaller {
public:
    explicit Checker(uint64_t fileSize) : m_fileSize(fileSize) {}
    void setBankFile(const std::filesystem::path&) override {}
    void setSampleData(uint64_t offset, uint64_t points) override
    {
        check(offset + 2 * points <= m_fileSize);
        m_offset = offset;
        m_points = points;
        m_dataSet = true;
    }
    void clearSampleRows() override {}
    void addSampleRow(const SF2SampleRow& row) override
    {
        check(m_dataSet && row.start < row.end && row.end <= m_points);
        check(m_offset + 2 * uint64_t(row.end) <= m_fileSize);
        check(row.sampleRate >= VNSF2ImportClass::kMinSampleRate && row.sampleRate <= VNSF2ImportClass::kMaxSampleRate);
        check(row.name.size() <= 40 && row.name.find(':') == std::string::npos);
        row.cells();
    }
    void addPresetRow(const std::string& name) override { check(name.size() <= 40); }

private:
    uint64_t m_fileSize;
    uint64_t m_offset = 0;
    uint64_t m_points = 0;
    bool m_dataSet = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MemoryFile memoryFile("sf2bank");
    const std::string& path = memoryFile.hold(data, size);
    Checker checker(size);
    VNSF2ImportClass reader;
    reader.caller = &checker;
    // The trace is checked on inputs of up to 64 KB; a larger one (a bank of 65,535 presets is
    // among the seeds) is read as the import window reads it while nobody listens to the trace.
    size_t traced = 0;
    if (size <= kTracedInputBytes)
        reader.traceSink = [&](std::string_view line) {
            ++traced;
            for (unsigned char c : line)
                check(c >= 0x20 && c < 0x7F);
        };
    reader.ImportFile(path);
    check(reader.pPresetName.size() <= size / 38 + 1);
    check(reader.instIndx.size() <= size / 22 + 1);
    check(reader.igenIndx.size() <= size / 4 + 1);
    check(reader.skippedSamples.size() <= size / 46 + 1);
    check(reader.paramComments.size() <= 2 * VNSF2ImportClass::kMaxInfoBytes);
    return 0;
}
