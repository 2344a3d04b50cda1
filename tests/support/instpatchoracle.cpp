#include "instpatchoracle.h"

#include <libinstpatch/libinstpatch.h>

#include <algorithm>
#include <mutex>

namespace testsupport {

namespace {

std::mutex g_mutex;
std::vector<std::string>* g_sink = nullptr;

void captureGlibLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    if (g_sink && (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)))
        g_sink->push_back(std::string(domain ? domain : "") + ": " + (message ? message : ""));
}

void initOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ipatch_init();
        g_log_set_default_handler(captureGlibLog, nullptr);
    });
}

}

GObject* openSf2WithInstpatch(const std::filesystem::path& bank)
{
    initOnce();
    GError* err = nullptr;
    IpatchFile* file = ipatch_file_identify_new(bank.c_str(), &err);
    GObject* object = file ? ipatch_convert_object_to_type(G_OBJECT(file), IPATCH_TYPE_SF2, &err) : nullptr;
    if (file)
        g_object_unref(file);
    if (err)
        g_error_free(err);
    return object;
}

InstpatchParse parseWithInstpatch(const std::filesystem::path& bank)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    initOnce();
    InstpatchParse result;
    g_sink = &result.messages;

    GError* err = nullptr;
    IpatchFile* file = ipatch_file_identify_new(bank.c_str(), &err);
    if (!file) {
        result.messages.push_back(std::string("identify: ") + (err ? err->message : "unknown file type"));
        if (err)
            g_error_free(err);
        g_sink = nullptr;
        return result;
    }
    result.fileType = G_OBJECT_TYPE_NAME(file);
    GObject* object = ipatch_convert_object_to_type(G_OBJECT(file), IPATCH_TYPE_BASE, &err);
    if (object) {
        result.parsed = true;
        result.objectType = G_OBJECT_TYPE_NAME(object);
        g_object_unref(object);
    } else {
        result.messages.push_back(std::string("load: ") + (err ? err->message : "failed"));
    }
    if (err)
        g_error_free(err);
    g_object_unref(file);
    g_sink = nullptr;
    return result;
}

}

namespace testsupport {

namespace {

constexpr int kMono16 =
    int(IPATCH_SAMPLE_16BIT) | int(IPATCH_SAMPLE_MONO) | int(IPATCH_SAMPLE_SIGNED) | int(IPATCH_SAMPLE_LENDIAN);

std::string takeError(GError* err, const char* what)
{
    std::string message = std::string(what) + ": " + (err ? err->message : "failed");
    if (err)
        g_error_free(err);
    return message;
}

}

std::string writeSf2WithInstpatch(const std::filesystem::path& bank, const std::vector<InstpatchSample>& samples)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    initOnce();
    IpatchSF2* sf2 = ipatch_sf2_new();
    ipatch_sf2_set_info(sf2, IPATCH_SF2_NAME, "Instpatch Fixture");
    IpatchSF2Inst* inst = ipatch_sf2_inst_new();
    ipatch_sf2_inst_set_name(inst, "Fixture Instrument");
    ipatch_container_append(IPATCH_CONTAINER(sf2), IPATCH_ITEM(inst));
    for (const InstpatchSample& s : samples) {
        auto* pcm = static_cast<gint16*>(g_malloc(std::max<size_t>(1, s.points.size()) * sizeof(gint16)));
        std::copy(s.points.begin(), s.points.end(), pcm);
        IpatchSample* store = ipatch_sample_store_ram_new(pcm, TRUE);
        g_object_set(store, "sample-format", kMono16, "sample-size", guint(s.points.size()), "sample-rate", int(s.rate),
                     nullptr);
        IpatchSampleData* data = ipatch_sample_data_new();
        ipatch_sample_data_add(data, IPATCH_SAMPLE_STORE(store));
        IpatchSF2Sample* sample = ipatch_sf2_sample_new();
        g_object_set(sample, "name", s.name.c_str(), "sample-rate", int(s.rate), nullptr);
        ipatch_sf2_sample_set_data(sample, data);
        ipatch_container_append(IPATCH_CONTAINER(sf2), IPATCH_ITEM(sample));
        ipatch_sf2_inst_new_zone(inst, sample);
        g_object_unref(sample);
        g_object_unref(data);
        g_object_unref(store);
    }
    IpatchSF2Preset* preset = ipatch_sf2_preset_new();
    ipatch_sf2_preset_set_name(preset, "Preset 0");
    ipatch_container_append(IPATCH_CONTAINER(sf2), IPATCH_ITEM(preset));
    ipatch_sf2_preset_new_zone(preset, inst);

    std::string error;
    GError* err = nullptr;
    IpatchSF2File* file = ipatch_sf2_file_new();
    IpatchFileHandle* handle = ipatch_file_open(IPATCH_FILE(file), bank.c_str(), "w", &err);
    if (!handle) {
        error = takeError(err, "open");
    } else {
        IpatchSF2Writer* writer = ipatch_sf2_writer_new(handle, sf2);
        if (!ipatch_sf2_writer_save(writer, &err))
            error = takeError(err, "save");
        g_object_unref(writer);
        ipatch_file_close(handle);
    }
    g_object_unref(file);
    g_object_unref(preset);
    g_object_unref(inst);
    g_object_unref(sf2);
    return error;
}

std::vector<InstpatchSample> readSf2SamplesWithInstpatch(const std::filesystem::path& bank)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<InstpatchSample> out;
    GObject* object = openSf2WithInstpatch(bank);
    if (!object)
        return out;
    GError* err = nullptr;
    IpatchList* list = ipatch_container_get_children(IPATCH_CONTAINER(object), IPATCH_TYPE_SF2_SAMPLE);
    for (GList* item = list->items; item; item = item->next) {
        IpatchSample* sample = IPATCH_SAMPLE(item->data);
        InstpatchSample s;
        char* name = nullptr;
        int rate = 0;
        g_object_get(item->data, "name", &name, "sample-rate", &rate, nullptr);
        s.name = name ? name : "";
        g_free(name);
        s.rate = uint32_t(rate);
        const guint frames = ipatch_sample_get_size(sample, nullptr);
        s.points.resize(frames);
        if (frames && !ipatch_sample_read_transform(sample, 0, frames, s.points.data(), kMono16,
                                                    IPATCH_SAMPLE_UNITY_CHANNEL_MAP, &err)) {
            if (err)
                g_error_free(err);
            err = nullptr;
            s.points.clear();
        }
        out.push_back(std::move(s));
    }
    g_object_unref(list);
    g_object_unref(object);
    return out;
}

}
