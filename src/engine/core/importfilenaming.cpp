/*
 * Decides what an imported file may be called in the library. The typed text is made safe, given
 * ".wav" and tested against the folder, and the same test serves the dialog while it is open and
 * the final answer after it. The last answer is kept under a mutex, so that it can be read back
 * later from any thread.
 */
#include "engine/core/importfilenaming.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWav = ".wav";

std::mutex g_answerMutex;
std::string g_importedFileName;

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool suffixIs(std::string_view name, std::initializer_list<std::string_view> suffixes, size_t length)
{
    // Without this test the subtraction below would wrap around and substr would throw.
    if (name.size() < length)
        return false;
    std::string tail = lower(name.substr(name.size() - length));
    return std::find(suffixes.begin(), suffixes.end(), tail) != suffixes.end();
}

bool occupied(const fs::path& p)
{
    // The link itself is looked at, so a dangling link counts as taken. A failed look-up also
    // counts as taken, since its type isn't not_found.
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// The library file name an answer stands for, or "" when it can't be used.
std::string fileNameFor(const LibraryFolder& library, std::string_view typed)
{
    if (typed.empty())
        return {}; // ".wav" alone would be a hidden, nameless sample
    // The stem gets 249 - 4 = 245 bytes, so the name still fits the limit once ".wav" is added.
    std::string name =
        LibraryFolder::safeFileName(typed, LibraryFolder::kMaxNameBytes - kWav.size()) + std::string(kWav);
    auto path = library.child(name);
    if (!path || occupied(*path) || occupied(platform::ResourceStore::sidecarPath(*path)))
        return {};
    return name;
}

LibraryFolder requireLibrary()
{
    auto library = LibraryFolder::library();
    if (!library)
        throw NilObjectException("no library folder");
    return *library;
}

}

std::string StripFileSuffix(std::string_view name)
{
    // At most one suffix goes: "a.wav.mp3" becomes "a.wav".
    if (suffixIs(name, {".au", ".dv"}, 3))
        return std::string(name.substr(0, name.size() - 3));
    if (suffixIs(name, {".aif", ".mov", ".mp3", ".mp4", ".wav", ".mpg"}, 4))
        return std::string(name.substr(0, name.size() - 4));
    if (suffixIs(name, {".aiff", ".wave", ".mpeg"}, 5))
        return std::string(name.substr(0, name.size() - 5));
    return std::string(name);
}

bool isImportNameTaken(std::string_view typed)
{
    return fileNameFor(requireLibrary(), typed).empty();
}

std::string VNGetImportFileName(std::string_view name)
{
    VNLogAction("ZLSpecificGlobals Method: VNGetImportFileName");
    const LibraryFolder library = requireLibrary();
    std::string proposed(name);
    // Cuts at the first ".wav" in any letter case, so "Take.WAV.old.wav" proposes "Take". The
    // position fits `proposed` because lower() keeps the length.
    if (size_t at = lower(name).find(kWav); at != std::string::npos)
        proposed.resize(at);

    std::string answer;
    if (auto prompt = platform::nameConflictPrompt()) {
        auto typed = prompt->ask(proposed, [&](const std::string& text) { return fileNameFor(library, text).empty(); });
        if (typed)
            answer = fileNameFor(library, *typed);
    }
    // Locked after the dialog has closed, so readers don't wait while the user types. A skip
    // stores "" over the earlier answer.
    std::lock_guard lock(g_answerMutex);
    g_importedFileName = answer;
    return answer;
}

std::string theImportedFileName()
{
    std::lock_guard lock(g_answerMutex);
    return g_importedFileName;
}
