#pragma once
// The tests that tell a SoundFont 2 bank from a DLS bank by the RIFF header of the file (its
// content decides, not its name): "RIFF", a size that is not checked, and the form type. The
// four-character codes compare without letter case.
#include <filesystem>

namespace VNImportGlobals {

// True for a RIFF file of form "sfbk". An empty path (no file) gives false without touching the
// disk; a file that can't be opened or is shorter than twelve bytes gives false.
bool BSFIGValidSoundFont(const std::filesystem::path& file);
// True for a RIFF file of form "DLS ".
bool BSFIGValidDLS(const std::filesystem::path& file);

}
