#include "gui/bankimport/importoverview.h"

#include "gui/controls/overviewrenderer.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"

namespace {
const QSize kDesignedSize(264, 77);
}

LibraryImportWrites::Overview importoverview::forWindow(const SFDocWindow* window)
{
    if (!window)
        return {};
    const waveformDisplayClass* display = window->sampleEditorPage ? window->sampleEditorPage->waveDisplay : nullptr;
    const QSize size = display && !display->size().isEmpty() ? display->size() : kDesignedSize;
    const QColor colour = waveFormDrawingClass().theColor;
    LibraryImportWrites::Overview overview;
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
