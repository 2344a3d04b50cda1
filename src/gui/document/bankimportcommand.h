#pragma once
// Library > Import Samples From Sound Bank: the chosen file's RIFF header decides which import
// window takes it (DLS first, then SoundFont 2); any other file gets a Stop alert.
#include <filesystem>
#include <optional>

namespace bankimportcommand {

// What the command did with the file.
enum class Taken { Nothing, DLS, SoundFont, Refused };

Taken run();
// The same with the file already chosen (none: the dialog was cancelled).
Taken runWith(const std::optional<std::filesystem::path>& file);

}
