// From the release of an articulation slider to the new sample preview sounding: the one-sample
// bank written into the preview folder, loaded into a fresh player, its first instrument selected,
// a key struck and rendered until the first block that is not silent. For a 1 MB and a 10 MB
// library file. Target: under 30 ms for 1 MB.
#include "engine/core/folders.h"
#include "engine/core/samplesettings.h"
#include "engine/platform/previewsynth.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/sf2previewtarget.h"
#include "gui/audition/canoteplayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Stands in for the program's preview target: the benchmark sets it as the creator's caller, and
// since nothing else here loads the player, the loaded() check after the build depends on
// LoadThePlayer having run by then.
class LoadIntoPlayer final : public SF2PreviewTarget {
public:
    explicit LoadIntoPlayer(CANotePlayer& p) : player(p) {}
    void UnloadTheInstPlayer() override {}
    void LoadThePlayer(const std::string&, const std::string&, const fs::path& file) override
    {
        // An instrument is selected only after a load that returned 0; a failed load is left for
        // the loaded() check in the timing loop.
        if (player.LoadInstrument(file) == 0)
            player.SetInstrument(0, 0);
    }
    void LoadTheInstPlayer(const std::string&, const std::string&, const fs::path&) override {}
    CANotePlayer& player;
};

// Appends the low byte first, as RIFF requires: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

// A mono 16-bit sine of about `bytes` bytes of data in the library.
std::string makeLibraryFile(size_t bytes)
{
    // The byte count in the name keeps the two sizes apart and lets a repeated call reuse the file
    // already written.
    const std::string name = "bench" + std::to_string(bytes) + ".wav";
    const fs::path file = *fiLibraryFolder() / name;
    if (fs::exists(file))
        return name;
    const size_t frames = bytes / 2;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. For 1 MB that gives 36 + 1048576 = 1048612.
    put32(wav, uint32_t(36 + frames * 2));
    wav += "WAVEfmt ";
    put32(wav, 16);
    wav += char(1);
    wav += char(0);
    wav += char(1);
    wav += char(0);
    put32(wav, 44100);
    put32(wav, 88200);
    wav += char(2);
    wav += char(0);
    wav += char(16);
    wav += char(0);
    wav += "data";
    put32(wav, uint32_t(frames * 2));
    for (size_t i = 0; i < frames; ++i) {
        // 441 Hz at 44100 frames a second repeats every 100 frames, and the 12000 peak stays
        // inside 16 bits.
        const auto v = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * 441.0 * double(i) / 44100.0)));
        wav += char(uint16_t(v) & 0xFF);
        wav += char(uint16_t(v) >> 8);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // name is returned.
    std::ofstream(file, std::ios::binary) << wav;
    return name;
}

void BM_SliderReleaseToSound(benchmark::State& state)
{
    // Runs once per process, however often the benchmark is entered, and has to come before the
    // first folder lookup so that library and preview files land in the temporary home.
    static const bool home = [] {
        char dir[] = "/tmp/zl-bench-XXXXXX";
        if (!mkdtemp(dir))
            return false;
        setenv("XDG_DATA_HOME", dir, 1);
        setenv("XDG_CONFIG_HOME", dir, 1);
        return true;
    }();
    if (!home) {
        state.SkipWithError("no private home");
        return;
    }
    const std::string name = makeLibraryFile(size_t(state.range(0)) << 20);
    platform::PreviewSynth synth(platform::PreviewSynth::Options{.audioOutput = false});
    std::vector<float> left(64), right(64);
    // Gives each pass its own bank name and file name.
    int n = 0;
    for (auto _ : state) {
        auto player = std::make_unique<CANotePlayer>(synth);
        LoadIntoPlayer target(*player);
        auto creator = std::make_shared<SF2Creator>();
        auto record = std::make_shared<SampleSettings>();
        creator->currentSampleSettings = record;
        creator->SetSoundFontBankName("MySynth" + std::to_string(n));
        creator->SetSoundcard("EMU8000");
        creator->SetInstrumentName("MyInst");
        creator->SetBlibFileArray(name);
        creator->caller = &target;
        const fs::path bank = *fiPreviewFolder() / (std::to_string(n++) + ".sf2");
        creator->CreateASoundFontPreview(bank);
        if (!player->loaded()) {
            state.SkipWithError("the preview did not load");
            return;
        }
        player->PlayNote(1, 60, 127);
        // Caps the wait at 64000 frames, so a preview that stays silent can't loop forever.
        for (int blocks = 0; blocks < 1000; ++blocks) {
            synth.render(left.data(), right.data(), 64);
            float peak = 0;
            for (float v : left)
                peak = std::max(peak, std::abs(v));
            if (peak > 1e-4f)
                break;
        }
        // Teardown is not part of the latency; the player goes before the bank file it loaded is
        // deleted.
        state.PauseTiming();
        player.reset();
        fs::remove(bank);
        state.ResumeTiming();
    }
}
// The arguments are megabytes, shifted left by 20 above: 10 means 10485760 bytes.
BENCHMARK(BM_SliderReleaseToSound)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}
