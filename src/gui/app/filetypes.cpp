/*
 * Holds the fixed table of file kinds and turns kind names into what file dialogs need. Filters
 * are resolved through the platform registry, which is filled from the table on first use, while
 * the default suffix is read straight from the table. Name lists and extension lists share one
 * format, entries separated by semicolons, so one splitter serves both.
 */
#include "gui/app/filetypes.h"

#include <algorithm>
#include <atomic>

namespace {

// Empty parts are dropped, so "a;;b" gives two entries and an empty text gives none. For ".dls"
// the end is taken as 4 and the next position becomes 5, past the size, which ends the loop.
std::vector<std::string> splitSemicolons(std::string_view text)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > pos)
            parts.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

} // namespace

const std::vector<platform::FileKind>& FileTypes::table()
{
    static const std::vector<platform::FileKind> entries{
        {"SoundFont", ".sf2", "SF2 ", "vUdi"},
        {"audio/x-wav", ".wav", "WAVE", "????"},
        {"audio/aiff", ".aiff;.aif;.aifc", "AIFF", "????"},
        {"Zelvarachord Document", "", "BINA", "vUdi"},
        {"audio/wav", ".wav", ".WAV", "TVOD"},
        {"audio/x-aiff", ".aiff;.aif;.aifc", "AIFF", "????"},
        {"audio/mpeg", ".mpeg;.mpg;.m1s;.m1a;.mp2;.mpm;.mpa;.mp3", "MPEG", "????"},
        {"audio/x-sd2", ".sd2", "Sd2f", "????"},
        {"audio/sys7", "", "sfil", "movr"},
        {"Downloadable Sound", ".dls", "DLS ", "vUdi"},
        {"audio/x-mp3", "", "MPG3", "????"},
        {"Zelvarachord Preferences", "", "PREF", "vUdi"},
        {"LogFile", ".txt", "TEXT", "R*ch"},
        {"Zelvarachord Library File", ".wav", "WAVE", "zLGb"},
        {"video/quicktime", ".mov;.qt;.moov;.movie", "MooV", "TVOD"},
        {"anySF2", ".sf2", "????", "????"},
        {"anyDLS", ".dls", "????", "????"},
        {"Icon", "", "Icon", "????"},
        {"special/any", "", "????", "????"},
        {"image/x-pict", ".mac;.pct;.pic;.pict", "PICT", "????"},
        {"Zelvarachord XML Document", "", "zLGd", "vUdi"},
        {"text/plain", ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt", "TEXT",
         "????"},
        {"text/html", ".htm;.html;.html", "TEXT", "????"},
    };
    return entries;
}

void FileTypes::_Initialize()
{
    // The exchange sets the flag and reads its old value in one step, so a single caller goes on
    // to register the kinds.
    static std::atomic<bool> done{false};
    if (done.exchange(true))
        return;
    auto& registry = platform::FileTypeRegistry::instance();
    for (const platform::FileKind& kind : table())
        registry.registerKind(kind);
}

std::string FileTypes::dialogFilter(std::string_view label, std::string_view filter)
{
    std::string patterns;
    for (const std::string& p : filterPatterns(filter))
        patterns += (patterns.empty() ? "" : " ") + p;
    return std::string(label) + " (" + patterns + ")";
}

std::string FileTypes::defaultSuffix(std::string_view kind)
{
    // Names must match exactly. "audio/aiff" lists ".aiff;.aif;.aifc" and gives "aiff"; a kind
    // without extensions and an unknown name both give an empty string.
    for (const platform::FileKind& k : table())
        if (k.name == kind) {
            const auto exts = splitSemicolons(k.extensions);
            return exts.empty() ? std::string() : exts.front().substr(exts.front().starts_with('.') ? 1 : 0);
        }
    return {};
}

std::vector<std::string> FileTypes::filterPatterns(std::string_view filter)
{
    // The names are looked up in the registry, so the table has to be registered before the first
    // lookup.
    _Initialize();
    std::vector<std::string> patterns;
    // Keeps the first occurrence and its place: "audio/x-wav;audio/wav" names two kinds with the
    // same extension but gives a single "*.wav".
    auto add = [&](std::string p) {
        if (std::find(patterns.begin(), patterns.end(), p) == patterns.end())
            patterns.push_back(std::move(p));
    };
    const auto& registry = platform::FileTypeRegistry::instance();
    for (const std::string& name : splitSemicolons(filter)) {
        const auto kind = registry.byName(name);
        if (!kind)
            continue;
        const auto exts = splitSemicolons(kind->extensions);
        if (exts.empty())
            add("*");
        for (const std::string& ext : exts)
            add("*" + ext);
    }
    return patterns;
}
