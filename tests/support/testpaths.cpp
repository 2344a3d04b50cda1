#include "testpaths.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

fs::path artifactDir(const std::string& sub)
{
    const char* root = std::getenv("ZL_TEST_ARTIFACTS");
    fs::path dir = root && *root ? fs::path(root) : fs::current_path() / "test-artifacts";
    dir /= sub;
    fs::create_directories(dir);
    return dir;
}

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "zltest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

static const char* const kXdgVars[5] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                        "XDG_RUNTIME_DIR"};

ScopedXdgHome::ScopedXdgHome()
{
    const fs::path values[5] = {m_dir / "home", m_dir / "home/.local/share", m_dir / "home/.config",
                                m_dir / "home/.cache", m_dir / "run"};
    for (int i = 0; i < 5; ++i) {
        if (const char* v = std::getenv(kXdgVars[i])) {
            m_had[i] = true;
            m_saved[i] = v;
        }
        fs::create_directories(values[i]);
        fs::permissions(values[i], fs::perms::owner_all);
        setenv(kXdgVars[i], values[i].c_str(), 1);
    }
}

ScopedXdgHome::~ScopedXdgHome()
{
    for (int i = 0; i < 5; ++i) {
        if (m_had[i])
            setenv(kXdgVars[i], m_saved[i].c_str(), 1);
        else
            unsetenv(kXdgVars[i]);
    }
}

}
