#include "instpatchdlswriter.h"

#include <libinstpatch/libinstpatch.h>

#include <cstring>
#include <mutex>

namespace testsupport {

bool writeDlsWithInstpatch(const std::filesystem::path& bank, const std::vector<InstpatchWave>& waves,
                           std::string* error)
{
    static std::once_flag once;
    std::call_once(once, [] { ipatch_init(); });

    IpatchDLS2* dls = ipatch_dls2_new();
    for (const InstpatchWave& wave : waves) {
        const size_t bytes = wave.pcm.size() * sizeof(int16_t);
        void* copy = g_malloc(bytes ? bytes : 1);
        std::memcpy(copy, wave.pcm.data(), bytes);
        auto* store = IPATCH_SAMPLE_STORE(g_object_new(
            IPATCH_TYPE_SAMPLE_STORE_RAM, "location", copy, "free-data", TRUE, "sample-format",
            int(IPATCH_SAMPLE_16BIT) | int(IPATCH_SAMPLE_MONO) | int(IPATCH_SAMPLE_SIGNED) | int(IPATCH_SAMPLE_LENDIAN),
            "sample-size", guint(wave.pcm.size()), "sample-rate", 44100, nullptr));
        IpatchSampleData* data = ipatch_sample_data_new();
        ipatch_sample_data_add(data, store);
        IpatchDLS2Sample* sample = ipatch_dls2_sample_new();
        ipatch_dls2_sample_set_data(sample, data);
        g_object_set(sample, "name", wave.name.c_str(), nullptr);
        ipatch_container_append(IPATCH_CONTAINER(dls), IPATCH_ITEM(sample));
        g_object_unref(sample);
        g_object_unref(data);
        g_object_unref(store);
    }

    bool ok = false;
    GError* err = nullptr;
    IpatchDLSFile* file = ipatch_dls_file_new();
    IpatchFileHandle* handle = ipatch_file_open(IPATCH_FILE(file), bank.c_str(), "w", &err);
    if (handle) {
        IpatchDLSWriter* writer = ipatch_dls_writer_new(handle, dls);
        ok = ipatch_dls_writer_save(writer, &err);
        g_object_unref(writer); // closes the handle it was given
    }
    if (!ok && error)
        *error = err ? err->message : "libinstpatch could not write the bank";
    if (err)
        g_error_free(err);
    g_object_unref(file);
    g_object_unref(dls);
    return ok;
}

}
