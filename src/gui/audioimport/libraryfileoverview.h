#pragma once
// The waveform overview a new library file keeps in its sidecar (resource 15128 "Waveform
// Overview"), drawn from the file's sound at the size of the window's waveform display, off the
// GUI thread. The progress goes 0 to 1 at every 1000th value drawn, the first included.
#include "engine/platform/resourcefork.h"

#include <QColor>
#include <QSize>

#include <filesystem>
#include <functional>
#include <optional>

namespace libraryfileoverview {

// The size an overview is drawn at for a display of `shown`: its own, or the display's designed
// size when it has none.
QSize sizeFor(QSize shown);

// None when the file holds no sound to draw.
std::optional<platform::Resource> draw(const std::filesystem::path& file, QSize size, QColor colour,
                                       const std::function<void(double)>& progress = {});

}
