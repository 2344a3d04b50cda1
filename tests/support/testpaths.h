#pragma once
// Folders for tests: a private temporary folder per fixture, and the artifact folder where
// tests leave the banks and documents they build for a person to inspect.
#include <filesystem>
#include <string>

namespace testsupport {

// build/test-artifacts/<sub>, created when missing.
std::filesystem::path artifactDir(const std::string& sub);

// A fresh private folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Points HOME and the XDG folders into a TempDir for the object's lifetime, so tests never
// touch the real user's library, preferences or logs.
class ScopedXdgHome {
public:
    ScopedXdgHome();
    ~ScopedXdgHome();
    const std::filesystem::path& root() const { return m_dir.path(); }

private:
    TempDir m_dir;
    std::string m_saved[5];
    bool m_had[5] = {};
};

}
