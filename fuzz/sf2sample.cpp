// One library WAV file of arbitrary bytes through a SoundFont bank's plan and writer, with the
// loop settings taken from the input too. Whatever the file holds, the plan either refuses it
// with a message or gives a sample whose loop lies inside it, and the writer then writes exactly
// as many bytes as the plan's sizes promise.
#include "engine/core/buildfailure.h"
#include "engine/core/riffwriter.h"
#include "engine/core/sampledatacopier.h"
#include "engine/core/samplesettings.h"
#include "engine/soundfont/sf2bankplan.h"
#include "engine/soundfont/sf2bankwriter.h"
#include "engine/soundfont/sf2writerevents.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class QuietEvents final : public SF2WriterEvents {
public:
    void report(int32_t, const std::string&) override {}
};

std::filesystem::path memoryFile(const char* name, int& fd)
{
    fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Loop mode, start and end (as 32-bit frame numbers, signed), then the file.
    constexpr size_t kHead = 9;
    if (size < kHead)
        return 0;
    SampleSettings settings;
    settings.loopEnabled = data[0] % 4;
    int32_t start = 0, end = 0;
    std::memcpy(&start, data + 1, 4);
    std::memcpy(&end, data + 5, 4);
    settings.loopStart = start;
    settings.loopEnd = end;
    data += kHead;
    size -= kHead;

    static int wavFd = -1, bankFd = -1;
    static const std::filesystem::path wav = memoryFile("sample", wavFd);
    static const std::filesystem::path bank = memoryFile("bank", bankFd);
    if (ftruncate(wavFd, 0) != 0 || (size && pwrite(wavFd, data, size, 0) != ssize_t(size)))
        std::abort();

    SF2BankPlan plan;
    plan.presets.push_back({SF2BankPlan::nameField("P", '\0'), 0, 0});
    SF2BankPlan::Instrument inst;
    inst.name = SF2BankPlan::nameField("I", ' ');
    inst.zones.push_back({1, SF2BankPlan::zoneGenerators(settings, 0, SF2BankPlan::ZoneLayout::Build)});
    plan.instruments.push_back(inst);
    try {
        plan.addSample(wav, SampleDataCopier::probe(wav), SF2BankPlan::nameField("s.wav", ' '), settings);
    } catch (const BuildFailure& failure) {
        if (std::string(failure.what()).empty())
            std::abort();
        return 0;
    }
    plan.unloopZonesOfUnloopedSamples();
    const auto& s = plan.samples.at(0);
    const uint64_t frames = s.data.dataBytes / 2;
    if (frames < 7 || s.loopEnd > frames || s.loopStart > s.loopEnd || (s.looped && s.loopStart == s.loopEnd))
        std::abort();

    RiffWriter out;
    if (!out.open(bank))
        std::abort();
    QuietEvents events;
    SF2BankWriter writer(out, plan, events);
    try {
        writer.writeSampleData();
        writer.writeArticulation();
    } catch (const BuildFailure&) {
        return 0; // the file is read twice; a failure here names it as well
    }
    const uint64_t sdta = plan.sampleDataBytes();
    if (!out.ok() || out.position() != 20 + sdta + (sdta & 1) + plan.articulationBytes())
        std::abort();
    out.close();
    return 0;
}
