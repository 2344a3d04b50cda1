#pragma once
// Which entries of the library folder the library list shows, by their type and creator codes
// (letter case ignored): kind 1 the audio files ("WAVE" made by this program, "zLGb", or by its
// earlier versions, "vUdi"), kind 2 the older library records ("bLiB"), kind 0 both.
#include <filesystem>
#include <string>
#include <vector>

namespace librarylisting {

bool listed(const std::string& type, const std::string& creator, int kind);
// The listed regular files of the folder, by name, sidecars left out. Links are not followed.
std::vector<std::string> list(const std::filesystem::path& folder, int kind);

}
