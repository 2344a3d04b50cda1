/*
 * Finds the user's folders by trying one source after another until a path turns up or none is
 * left. The base folders come from an environment variable or else from a fixed place under home;
 * desktop and documents look first in user-dirs.dirs, which is itself found through the
 * configuration folder. No folder is created here or checked for existence, so a returned path may
 * lead to nothing.
 */
#include "engine/platform/specialfolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace platform {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::optional<fs::path> absoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    // An empty value is treated like an unset one, so the caller goes on to its fallback.
    if (!v || !*v)
        return std::nullopt;
    fs::path p(v);
    if (!p.is_absolute())
        return std::nullopt;
    return p;
}

// From user-dirs.dirs: NAME="$HOME/sub" or NAME="/absolute". None when absent or malformed.
std::optional<fs::path> userDir(const XdgSpecialFolders& folders, const std::string& key)
{
    auto config = folders.configuration();
    auto home = folders.home();
    if (!config || !home)
        return std::nullopt;
    // If the file can't be opened the loop doesn't run, and the caller uses its default folder.
    std::ifstream in(*config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        // The '=' is compared along with the key, so a longer name that begins with the key
        // doesn't match. The first matching line decides, even when its value is malformed.
        if (line.compare(start, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(start + key.size() + 1);
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return std::nullopt;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            // "$HOME" is five characters: "$HOME/Music" leaves "/Music", while "$HOMEX/a" leaves
            // "X/a" and is refused as another variable.
            std::string rest = value.substr(5);
            if (rest.empty())
                return *home;
            if (rest.front() != '/')
                return std::nullopt;
            // The slash is dropped because appending an absolute path with operator/ would discard
            // the home folder.
            return *home / rest.substr(1);
        }
        if (!value.empty() && value.front() == '/')
            return fs::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

}

std::optional<fs::path> XdgSpecialFolders::home() const
{
    if (auto h = absoluteEnv("HOME"))
        return h;
    // Without a usable $HOME the password database decides. The path is copied at once, as a later
    // getpwuid call may overwrite the record.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return fs::path(pw->pw_dir);
    return std::nullopt;
}

std::optional<fs::path> XdgSpecialFolders::applicationData() const
{
    if (auto d = absoluteEnv("XDG_DATA_HOME"))
        return d;
    if (auto h = home())
        return *h / ".local" / "share";
    return std::nullopt;
}

std::optional<fs::path> XdgSpecialFolders::configuration() const
{
    if (auto d = absoluteEnv("XDG_CONFIG_HOME"))
        return d;
    if (auto h = home())
        return *h / ".config";
    return std::nullopt;
}

std::optional<fs::path> XdgSpecialFolders::desktop() const
{
    if (auto d = userDir(*this, "XDG_DESKTOP_DIR"))
        return d;
    if (auto h = home())
        return *h / "Desktop";
    return std::nullopt;
}

std::optional<fs::path> XdgSpecialFolders::documents() const
{
    if (auto d = userDir(*this, "XDG_DOCUMENTS_DIR"))
        return d;
    if (auto h = home())
        return *h / "Documents";
    return std::nullopt;
}

std::optional<fs::path> XdgSpecialFolders::userSoundBanks() const
{
    if (auto d = applicationData())
        return *d / "sounds" / "sf2";
    return std::nullopt;
}

std::optional<fs::path> XdgSpecialFolders::systemSoundBanks() const
{
    return fs::path("/usr/share/sounds/sf2");
}

}
