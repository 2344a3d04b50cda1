/*
 * Turns a document window into the two functions that draw a sidecar's waveform overview. All that
 * is needed from the window is read once, in forWindow(); the functions keep just a size and a
 * colour by value, so they can run later on another thread without touching the widget.
 */
#include "gui/bankimport/importoverview.h"

#include "gui/controls/overviewrenderer.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/docwindow/bankimporthost.h"

namespace {
const QSize kDesignedSize(264, 77);
}

std::function<QWidget*()>& importoverview::frontWindow()
{
    // Made empty on the first call and shared by all callers; assigning through the returned
    // reference installs the source.
    static std::function<QWidget*()> source;
    return source;
}

LibraryImportWrites::Overview importoverview::forWindow(const BankImportHost* window)
{
    if (!window)
        return {};
    const QSize shown = window->waveformDisplaySize();
    const QSize size = !shown.isEmpty() ? shown : kDesignedSize;
    const QColor colour = waveFormDrawingClass().theColor;
    LibraryImportWrites::Overview overview;
    // A failed drawing gives no overview rather than an error, so the wave itself is still
    // written.
    overview.ofPoints = [size, colour](std::span<const int16_t> points) -> std::optional<platform::Resource> {
        const OverviewRenderer::Result drawn = OverviewRenderer::render(points, size, colour);
        return drawn.ok ? waveFormDrawingClass::overviewResource(drawn.picture) : std::nullopt;
    };
    overview.ofFile = [size, colour](const std::filesystem::path& file) -> std::optional<platform::Resource> {
        const OverviewRenderer::Result drawn = OverviewRenderer::render(file, size, colour);
        return drawn.ok ? waveFormDrawingClass::overviewResource(drawn.picture) : std::nullopt;
    };
    return overview;
}
