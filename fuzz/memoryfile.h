#pragma once
// The fuzzer's bytes as a file the readers open by its path: an in-memory file keeps the disk out
// of the loop. One file per name for the life of the process, rewritten for each input; a write
// that fails ends the run, since every later verdict would be about other bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile {
public:
    explicit MemoryFile(const char* name)
        : m_fd(memfd_create(name, MFD_CLOEXEC)), m_path("/proc/self/fd/" + std::to_string(m_fd))
    {
        if (m_fd < 0)
            std::abort();
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the file's contents with the bytes; returns its path.
    const std::string& hold(const uint8_t* data, size_t size) const
    {
        if (ftruncate(m_fd, 0) != 0 || (size != 0 && pwrite(m_fd, data, size, 0) != ssize_t(size)))
            std::abort();
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};
