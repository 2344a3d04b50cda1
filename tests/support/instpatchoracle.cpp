#include "instpatchoracle.h"

#include <libinstpatch/libinstpatch.h>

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
