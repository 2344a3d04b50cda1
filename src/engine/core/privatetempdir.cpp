/*
 * Keeps temporary files in a folder of random name that is deleted with its contents when the
 * object is destroyed. process() shares one such object across the program, and createFile() makes
 * empty files in it.
 */
#include "engine/core/privatetempdir.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/libraryfolder.h"

namespace fs = std::filesystem;

PrivateTempDir::PrivateTempDir()
{
    fs::path base = "/tmp";
    // A relative or empty TMPDIR is ignored in favour of /tmp.
    if (const char* t = std::getenv("TMPDIR"); t && t[0] == '/')
        base = t;
    std::string pattern = (base / "zelvarachord-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the string itself ends up holding the folder's name.
    if (!::mkdtemp(pattern.data())) {
        // A TMPDIR we can't write to shouldn't stop the program.
        pattern = "/tmp/zelvarachord-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw RuntimeException(std::string("can't create a private temporary folder: ") + std::strerror(errno));
    }
    m_path = pattern; // mkdtemp makes it 0700
}

PrivateTempDir::~PrivateTempDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec); // never follows links inside
}

PrivateTempDir& PrivateTempDir::process()
{
    // Created at the first call and destroyed at normal program exit, so its files don't outlast
    // that.
    static PrivateTempDir dir;
    return dir;
}

fs::path PrivateTempDir::createFile(std::string_view suffix)
{
    static std::atomic<unsigned long long> counter{0};
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // The cleaned suffix holds no "/", so the file stays directly in the folder.
    std::string safeSuffix = LibraryFolder::safeFileName(suffix, 32);
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string name = "tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                           std::to_string(rng() % 1000000) + safeSuffix;
        fs::path p = m_path / name;
        // O_EXCL makes open fail with EEXIST on a name in use, which leads to another try; other
        // errors throw at once.
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            // The file stays behind, empty and closed, for the caller to reopen by its path.
            return p;
        }
        if (errno != EEXIST)
            throw RuntimeException("can't create a temporary file in " + m_path.string() + ": " + std::strerror(errno));
    }
    throw RuntimeException("can't create a temporary file in " + m_path.string());
}
