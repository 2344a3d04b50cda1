#pragma once
// libinstpatch as a strict, independent parser of the SF2 and DLS banks we write.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct InstpatchParse {
    bool parsed = false;
    std::string fileType;              // GType name libinstpatch identified, e.g. "IpatchSF2File"
    std::string objectType;            // the loaded patch object, e.g. "IpatchSF2"
    std::vector<std::string> messages; // errors and warnings raised while identifying and loading
};

InstpatchParse parseWithInstpatch(const std::filesystem::path& bank);

}
