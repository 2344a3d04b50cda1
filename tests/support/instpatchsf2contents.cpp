#include "instpatchsf2contents.h"

#include "instpatchoracle.h"

#include <libinstpatch/libinstpatch.h>

#include <map>
#include <mutex>

namespace testsupport {

namespace {

std::mutex g_mutex;

template <class F>
void forChildren(gpointer container, GType type, F f)
{
    IpatchList* list = ipatch_container_get_children(IPATCH_CONTAINER(container), type);
    if (!list)
        return;
    for (GList* p = list->items; p; p = p->next)
        f(p->data);
    g_object_unref(list);
}

bool amount(gpointer item, guint gen, IpatchSF2GenAmount& out)
{
    return ipatch_sf2_gen_item_get_amount(IPATCH_SF2_GEN_ITEM(item), gen, &out);
}

// The key range, root override and sample modes of one zone over its instrument's global values.
void applyGenerators(gpointer item, InstpatchSf2Zone& zone)
{
    IpatchSF2GenAmount a;
    if (amount(item, IPATCH_SF2_GEN_NOTE_RANGE, a)) {
        zone.low = a.range.low;
        zone.high = a.range.high;
    }
    if (amount(item, IPATCH_SF2_GEN_ROOT_NOTE_OVERRIDE, a))
        zone.rootOverride = a.sword;
    if (amount(item, IPATCH_SF2_GEN_SAMPLE_MODES, a))
        zone.sampleModes = a.uword;
    if (amount(item, IPATCH_SF2_GEN_COARSE_TUNE, a))
        zone.coarseTune = a.sword;
    if (amount(item, IPATCH_SF2_GEN_FINE_TUNE_OVERRIDE, a))
        zone.fineTune = a.sword;
}

}

InstpatchSf2Contents readSf2WithInstpatch(const std::filesystem::path& bank)
{
    // The parse helper initialises the library and collects its messages.
    InstpatchSf2Contents out;
    const InstpatchParse parse = parseWithInstpatch(bank);
    out.messages = parse.messages;
    if (!parse.parsed)
        return out;

    std::lock_guard<std::mutex> lock(g_mutex);
    GObject* object = openSf2WithInstpatch(bank);
    if (!object)
        return out;

    std::map<gpointer, int> sampleIndex;
    forChildren(object, IPATCH_TYPE_SF2_SAMPLE, [&](gpointer s) {
        IpatchSF2Sample* sample = IPATCH_SF2_SAMPLE(s);
        InstpatchSf2Sample info;
        info.name = sample->name ? sample->name : "";
        info.rate = sample->rate;
        info.rootNote = sample->root_note;
        info.fineTune = sample->fine_tune;
        info.loopStart = sample->loop_start;
        info.loopEnd = sample->loop_end;
        info.frames = ipatch_sample_get_size(IPATCH_SAMPLE(sample), nullptr);
        sampleIndex[s] = int(out.samples.size());
        out.samples.push_back(info);
    });

    forChildren(object, IPATCH_TYPE_SF2_PRESET, [&](gpointer p) {
        IpatchSF2Preset* preset = IPATCH_SF2_PRESET(p);
        InstpatchSf2Preset info;
        info.name = preset->name ? preset->name : "";
        info.bank = preset->bank;
        info.program = preset->program;
        forChildren(p, IPATCH_TYPE_SF2_PZONE, [&](gpointer pz) {
            IpatchItem* inst = ipatch_sf2_zone_peek_link_item(IPATCH_SF2_ZONE(pz));
            if (!inst)
                return;
            InstpatchSf2Zone global;
            applyGenerators(inst, global);
            forChildren(inst, IPATCH_TYPE_SF2_IZONE, [&](gpointer iz) {
                IpatchItem* sample = ipatch_sf2_zone_peek_link_item(IPATCH_SF2_ZONE(iz));
                if (!sample)
                    return;
                InstpatchSf2Zone zone = global;
                applyGenerators(iz, zone);
                zone.sample = sampleIndex.count(sample) ? sampleIndex[sample] : -1;
                info.zones.push_back(zone);
            });
        });
        out.presets.push_back(info);
    });
    g_object_unref(object);
    out.loaded = true;
    return out;
}

bool rewriteSf2WithInstpatch(const std::filesystem::path& from, const std::filesystem::path& to, std::string& message)
{
    const InstpatchParse parse = parseWithInstpatch(from); // initialises the library
    if (!parse.parsed) {
        message = "libinstpatch can't read " + from.string();
        return false;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    GObject* object = openSf2WithInstpatch(from);
    GError* err = nullptr;
    bool saved = false;
    if (object) {
        saved = ipatch_base_save_a_copy(IPATCH_BASE(object), to.c_str(), &err);
        g_object_unref(object);
    }
    if (!saved)
        message = err ? err->message : "libinstpatch could not save the bank";
    if (err)
        g_error_free(err);
    return saved;
}

}
