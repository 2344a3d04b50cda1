#include "fluidoracle.h"

#include <fluidsynth.h>

#include <cmath>
#include <mutex>

namespace testsupport {

namespace {

std::mutex g_logMutex;
std::vector<std::string>* g_sink = nullptr;

void captureLog(int level, const char* message, void*)
{
    static const char* const names[] = {"panic", "error", "warning", "info", "debug"};
    if (g_sink && level <= FLUID_WARN)
        g_sink->push_back(std::string(names[level]) + ": " + (message ? message : ""));
}

// Routes FluidSynth's log into `sink` while alive; FluidSynth's logger is process-wide.
class LogCapture {
public:
    explicit LogCapture(std::vector<std::string>& sink) : m_lock(g_logMutex)
    {
        g_sink = &sink;
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, captureLog, nullptr);
    }
    ~LogCapture() { g_sink = nullptr; }

private:
    std::lock_guard<std::mutex> m_lock;
};

struct Synth {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    Synth()
    {
        fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        synth = new_fluid_synth(settings);
    }
    ~Synth()
    {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
};

void render(fluid_synth_t* synth, double seconds, FluidRender& out)
{
    const int frames = int(seconds * 44100.0);
    size_t at = out.left.size();
    out.left.resize(at + frames);
    out.right.resize(at + frames);
    fluid_synth_write_float(synth, frames, out.left.data() + at, 0, 1, out.right.data() + at, 0, 1);
}

}

FluidLoad loadWithFluid(const std::filesystem::path& bank)
{
    FluidLoad result;
    LogCapture capture(result.messages);
    Synth s;
    result.loaded = fluid_synth_sfload(s.synth, bank.c_str(), 1) != FLUID_FAILED;
    return result;
}

FluidRender renderWithFluid(const std::filesystem::path& bank, const FluidNote& note)
{
    FluidRender result;
    LogCapture capture(result.messages);
    Synth s;
    int id = fluid_synth_sfload(s.synth, bank.c_str(), 1);
    result.loaded = id != FLUID_FAILED;
    if (!result.loaded)
        return result;
    fluid_synth_program_select(s.synth, 0, id, note.bank, note.preset);
    fluid_synth_noteon(s.synth, 0, note.key, note.velocity);
    render(s.synth, note.seconds, result);
    fluid_synth_noteoff(s.synth, 0, note.key);
    if (note.tailSeconds > 0)
        render(s.synth, note.tailSeconds, result);
    return result;
}

double rms(const std::vector<float>& samples, size_t from, size_t to)
{
    if (to > samples.size())
        to = samples.size();
    if (from >= to)
        return 0.0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

}
