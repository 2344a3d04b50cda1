#include "dlsreadback.h"

#include <libinstpatch/libinstpatch.h>

#include <mutex>

namespace testsupport {

namespace {

// The sample format flags come from several enumerations; they combine as plain ints.
int sampleFormat16BitMonoSignedLE()
{
    return int(IPATCH_SAMPLE_16BIT) | int(IPATCH_SAMPLE_MONO) | int(IPATCH_SAMPLE_SIGNED) | int(IPATCH_SAMPLE_LENDIAN);
}

std::string infoText(IpatchDLS2Info* info, guint32 fourcc)
{
    const char* text = ipatch_dls2_info_peek(info, fourcc);
    return text ? text : "";
}

std::vector<DlsConnection> connections(GSList* list)
{
    std::vector<DlsConnection> out;
    for (GSList* p = list; p; p = p->next) {
        auto* c = static_cast<IpatchDLS2Conn*>(p->data);
        out.push_back({c->src, c->ctrlsrc, c->dest, c->trans, c->scale});
    }
    return out;
}

DlsWaveInfo waveInfo(const IpatchDLS2SampleInfo* info)
{
    DlsWaveInfo out;
    if (!info)
        return out;
    out.present = true;
    out.rootNote = info->root_note;
    out.loopType = info->options & IPATCH_DLS2_SAMPLE_LOOP_MASK;
    out.loopStart = info->loop_start;
    out.loopEnd = info->loop_end;
    return out;
}

}

DlsBank readDlsWithInstpatch(const std::filesystem::path& path)
{
    static std::once_flag once;
    std::call_once(once, [] { ipatch_init(); });
    DlsBank bank;
    GError* err = nullptr;
    IpatchFile* file = ipatch_file_identify_new(path.c_str(), &err);
    if (!file) {
        bank.error = err ? err->message : "not identified";
        g_clear_error(&err);
        return bank;
    }
    IpatchFileHandle* handle = ipatch_file_open(file, nullptr, "r", &err);
    if (!handle) {
        bank.error = err ? err->message : "cannot open";
        g_clear_error(&err);
        g_object_unref(file);
        return bank;
    }
    IpatchDLSReader* reader = ipatch_dls_reader_new(handle);
    IpatchDLS2* dls = ipatch_dls_reader_load(reader, &err);
    if (!dls) {
        bank.error = err ? err->message : "cannot load";
        g_clear_error(&err);
        g_object_unref(reader);
        g_object_unref(file);
        return bank;
    }
    bank.loaded = true;
    bank.name = infoText(dls->info, IPATCH_DLS2_NAME);
    bank.software = infoText(dls->info, IPATCH_DLS2_SOFTWARE);

    std::vector<IpatchDLS2Sample*> samples;
    for (GSList* p = dls->samples; p; p = p->next) {
        auto* s = static_cast<IpatchDLS2Sample*>(p->data);
        samples.push_back(s);
        DlsWave wave;
        wave.name = infoText(s->info, IPATCH_DLS2_NAME);
        wave.rate = s->rate;
        wave.frames = ipatch_sample_get_size(IPATCH_SAMPLE(s), nullptr);
        wave.info = waveInfo(s->sample_info);
        if (wave.frames > 0) {
            wave.pcm.resize(wave.frames);
            if (!ipatch_sample_read_transform(IPATCH_SAMPLE(s), 0, wave.frames, wave.pcm.data(),
                                              sampleFormat16BitMonoSignedLE(), IPATCH_SAMPLE_UNITY_CHANNEL_MAP, &err)) {
                g_clear_error(&err);
                wave.pcm.clear();
            }
        }
        bank.waves.push_back(std::move(wave));
    }
    for (GSList* p = dls->insts; p; p = p->next) {
        auto* inst = static_cast<IpatchDLS2Inst*>(p->data);
        DlsInstrument out;
        out.name = infoText(inst->info, IPATCH_DLS2_NAME);
        out.bank = inst->bank;
        out.program = inst->program;
        out.percussion = (ipatch_item_get_flags(inst) & IPATCH_DLS2_INST_PERCUSSION) != 0;
        out.connections = connections(inst->conns);
        for (GSList* r = inst->regions; r; r = r->next) {
            auto* region = static_cast<IpatchDLS2Region*>(r->data);
            DlsRegion reg;
            reg.lowKey = region->note_range_low;
            reg.highKey = region->note_range_high;
            reg.lowVelocity = region->velocity_range_low;
            reg.highVelocity = region->velocity_range_high;
            reg.keyGroup = region->key_group;
            for (size_t i = 0; i < samples.size(); ++i)
                if (samples[i] == region->sample)
                    reg.wave = int(i);
            reg.info = waveInfo(region->sample_info);
            reg.connections = connections(region->conns);
            out.regions.push_back(std::move(reg));
        }
        bank.instruments.push_back(std::move(out));
    }
    g_object_unref(dls);
    g_object_unref(reader);
    g_object_unref(file);
    return bank;
}

}
