/*
 * Renders a sound file into a picture with OverviewRenderer and wraps it as a resource, which the
 * caller stores.
 */
#include "gui/audioimport/libraryfileoverview.h"

#include "gui/controls/overviewrenderer.h"
#include "gui/controls/waveformdrawingclass.h"

namespace {
constexpr uint64_t kProgressEvery = 1000;
const QSize kDesignedSize(264, 77);
}

QSize libraryfileoverview::sizeFor(QSize shown)
{
    // isEmpty holds as soon as either side is 0 or less, so a collapsed display also gets the
    // designed size.
    return shown.isEmpty() ? kDesignedSize : shown;
}

std::optional<platform::Resource> libraryfileoverview::draw(const std::filesystem::path& file, QSize size,
                                                            QColor colour, const std::function<void(double)>& progress)
{
    const OverviewRenderer::Result drawn =
        OverviewRenderer::render(file, size, colour, [&progress](uint64_t i, uint64_t count) {
            // With 2500 values, i = 1000 reports 0.4; a count of 0 reports 0 instead of dividing
            // by it.
            if (progress && i % kProgressEvery == 0)
                progress(count > 0 ? double(i) / double(count) : 0.0);
        });
    if (!drawn.ok)
        return std::nullopt;
    return waveFormDrawingClass::overviewResource(drawn.picture);
}
