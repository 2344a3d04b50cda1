#include "sf2readback.h"

#include <fluidsynth.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "fluidoracle.h"

namespace testsupport {

uint16_t u16At(const std::string& b, size_t at)
{
    return uint16_t(uint8_t(b.at(at)) | uint8_t(b.at(at + 1)) << 8);
}

int16_t s16At(const std::string& b, size_t at)
{
    return int16_t(u16At(b, at));
}

uint32_t u32At(const std::string& b, size_t at)
{
    return uint32_t(u16At(b, at)) | uint32_t(u16At(b, at + 2)) << 16;
}

std::string hexBytes(const std::string& spaced)
{
    std::istringstream in(spaced);
    std::string out, token;
    while (in >> token)
        out += char(std::stoi(token, nullptr, 16));
    return out;
}

const Sf2Chunk* Sf2File::find(const std::string& id) const
{
    for (const auto& c : chunks)
        if (c.id == id)
            return &c;
    return nullptr;
}

std::string Sf2File::data(const std::string& id) const
{
    const Sf2Chunk* c = find(id);
    return c ? c->data : std::string();
}

Sf2File readSf2(const std::filesystem::path& bank)
{
    Sf2File f;
    std::ifstream in(bank, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    const std::string& b = f.bytes;
    auto fail = [&](std::string why) {
        f.problem = std::move(why);
        return f;
    };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "sfbk") != 0)
        return fail("no RIFF sfbk header");
    f.riffSize = u32At(b, 4);
    if (uint64_t(f.riffSize) + 8 != b.size())
        return fail("RIFF size " + std::to_string(f.riffSize) + " for a file of " + std::to_string(b.size()));
    size_t at = 12;
    while (at < b.size()) {
        if (at + 12 > b.size() || b.compare(at, 4, "LIST") != 0)
            return fail("expected LIST at " + std::to_string(at));
        const uint32_t size = u32At(b, at + 4);
        const std::string type = b.substr(at + 8, 4);
        const size_t end = at + 8 + size;
        if (end > b.size())
            return fail("LIST " + type + " runs past the file");
        f.listSizes[type] = size;
        f.listOffsets[type] = at;
        size_t c = at + 12;
        while (c < end) {
            if (type == "INFO" && b.compare(c, 4, "LIST") == 0)
                return fail("nested list");
            if (c + 8 > end)
                return fail("chunk header runs past LIST " + type);
            const uint32_t csize = u32At(b, c + 4);
            if (c + 8 + csize > end)
                return fail("chunk " + b.substr(c, 4) + " runs past LIST " + type);
            f.chunks.push_back({b.substr(c, 4), type, c, b.substr(c + 8, csize)});
            c += 8 + csize + (csize & 1);
        }
        if (c != end)
            return fail("LIST " + type + " size does not match its chunks");
        at = end + (size & 1);
    }
    f.wellFormed = true;
    return f;
}

FluidVoices fluidVoiceGenerators(const std::filesystem::path& bank, int bankNumber, int preset, int key, int velocity)
{
    FluidVoices result;
    // Load once through the oracle to collect the log; then look at the voices of one note.
    FluidLoad load = loadWithFluid(bank);
    result.loaded = load.loaded;
    result.messages = load.messages;
    if (!load.loaded)
        return result;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    const int id = fluid_synth_sfload(synth, bank.c_str(), 1);
    if (id != FLUID_FAILED) {
        fluid_synth_program_select(synth, 0, id, bankNumber, preset);
        fluid_synth_noteon(synth, 0, key, velocity);
        fluid_voice_t* voices[16] = {};
        fluid_synth_get_voicelist(synth, voices, 16, -1);
        for (fluid_voice_t* v : voices) {
            if (!v)
                break;
            std::vector<float> gens(GEN_LAST);
            for (int g = 0; g < GEN_LAST; ++g)
                gens[size_t(g)] = fluid_voice_gen_get(v, g);
            result.generators.push_back(std::move(gens));
        }
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return result;
}

}
