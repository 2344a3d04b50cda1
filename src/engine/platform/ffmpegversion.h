#pragma once
// The version of the FFmpeg the program will load, found without loading it: FFmpeg names its
// library file libavformat.so.<major>.<minor>.<micro>, behind the link the loader searches for
// (libavformat.so.<major>), and loading it would bring every codec library at start-up. Looked for
// where the loader looks first (LD_LIBRARY_PATH) and where the program was built against; when
// found under no such name, or already loaded, the library itself is asked.
#include <array>
#include <optional>

namespace platform {

// Major, minor and micro of libavformat; none when the library can't be found or opened.
std::optional<std::array<unsigned, 3>> installedFfmpegVersion();

}
