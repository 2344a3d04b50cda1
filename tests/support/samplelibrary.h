#pragma once
// A private home whose sample library holds the WAV files a test adds: a sine as 16-bit PCM in a
// canonical WAV file, or any bytes a test needs there.
#include <filesystem>
#include <string>

#include "engine/core/folders.h"
#include "support/riffbytes.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

namespace testsupport {

class SampleLibrary {
public:
    SampleLibrary() : m_folder(*fiLibraryFolder()) {}

    const std::filesystem::path& path() const { return m_folder; }
    const std::filesystem::path& home() const { return m_home.root(); }

    // A canonical library WAV file of `frames` sine frames; returns its path.
    std::filesystem::path addWav(const std::string& name, size_t frames, double hz = 440.0, uint32_t rate = 44100) const
    {
        return addWav(name, SineWav{.rate = rate, .dataBytes = uint32_t(frames * 2), .hz = hz});
    }
    // A library WAV file as `spec` bends it.
    std::filesystem::path addWav(const std::string& name, const SineWav& spec) const
    {
        return addRawWav(name, sineWavFile(spec));
    }
    std::filesystem::path addRawWav(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path file = m_folder / name;
        writeFile(file, bytes);
        return file;
    }

private:
    ScopedXdgHome m_home; // first: the library folder is made inside it
    std::filesystem::path m_folder;
};

}
