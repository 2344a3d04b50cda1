#include "document/vnimportglobals.h"

#include "core/riffreader.h"

#include <fstream>
#include <string_view>

namespace VNImportGlobals {

namespace {
bool riffOfForm(const std::filesystem::path& file, std::string_view form)
{
    if (file.empty())
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    char header[12];
    in.read(header, sizeof header);
    if (in.gcount() != sizeof header)
        return false;
    return sameFourCC({header, 4}, "RIFF") && sameFourCC({header + 8, 4}, form);
}
}

bool BSFIGValidSoundFont(const std::filesystem::path& file) { return riffOfForm(file, "sfbk"); }

bool BSFIGValidDLS(const std::filesystem::path& file) { return riffOfForm(file, "DLS "); }

}
