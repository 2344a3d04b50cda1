#pragma once
// The preview banks this program leaves in the preview folder, and their removal at quit.
#include <filesystem>

// True for the preview files this program writes: "<seconds>.sf2" and their sidecars.
bool isOwnPreviewFile(const std::filesystem::path& file);
// Deletes this program's preview files from folder, then the folder when it is left empty.
// A folder that is missing or a symbolic link is left alone; links inside it are never followed.
void removePreviewFolder(const std::filesystem::path& folder);
