#pragma once
// Helpers of the library tests: the committed SoX files, byte surgery on RIFF and FORM files,
// and the "BLup" texts of a file's sidecar.
#include "engine/library/blupmetadata.h"
#include "engine/platform/filetyperegistry.h"
#include "engine/platform/resourcestore.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace libtest {

inline std::filesystem::path fixture(const std::string& name)
{
    const char* source = std::getenv("ZL_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/engine/library/fixtures" / name;
}

inline std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Appends chunks to a RIFF (little-endian) or FORM (big-endian) file and fixes its size.
inline std::string appendChunks(std::string file, const std::string& chunks, bool bigEndian)
{
    file += chunks;
    const auto size = uint32_t(file.size() - 8);
    file.replace(4, 4, bigEndian ? testsupport::be32(size) : testsupport::le32(size));
    return file;
}

// A sampler chunk with `loops` loops, the first from start to end.
inline std::string smpl(uint32_t loops, uint32_t start, uint32_t end)
{
    std::string body;
    for (uint32_t v : {0u, 0u, 22675u, 60u, 0u, 0u, 0u, loops, 0u})
        body += testsupport::le32(v);
    if (loops > 0)
        for (uint32_t v : {0u, 0u, start, end, 0u, 0u})
            body += testsupport::le32(v);
    return testsupport::chunk("smpl", body);
}

// Every "BLup" text of a file's sidecar by id; empty when it has none.
inline std::map<int, std::string> blupTexts(const std::filesystem::path& file)
{
    std::map<int, std::string> texts;
    if (auto fork = platform::ResourceStore::open(file))
        for (const auto& r : fork->resources())
            if (r.type == "BLup")
                texts[r.id] = std::string(r.data.begin(), r.data.end());
    return texts;
}

// Registers the library file kind (and the plain WAV kind) while the object lives.
class LibraryKinds {
public:
    LibraryKinds()
    {
        auto& r = platform::FileTypeRegistry::instance();
        r.clear();
        r.registerKind({"Zelvarachord Library File", ".wav", "WAVE", "zLGb"});
        r.registerKind({"audio/x-aiff", ".aif;.aiff", "AIFF", "????"});
    }
    ~LibraryKinds() { platform::FileTypeRegistry::instance().clear(); }
};

}
