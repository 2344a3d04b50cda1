// The document window's share of every import: its progress sheet and the waveform overview of
// each new library file.
#include "engine/core/handlerguard.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"

void SFDocWindow::ProgressWindowDisplay()
{
    // The guard receives the method's name along with the body, so a failure can be tied to this
    // method.
    HandlerGuard::run("SFDocWindow Method: ProgressWindowDisplay", [&] {
        myImportProgressWindow = ImportProgressWindow::open(this, QStringLiteral("Preparing Audio..."));
    });
}

void SFDocWindow::ProgressWindowHide()
{
    HandlerGuard::run("SFDocWindow Method: ProgressWindowHide", [&] {
        // The test allows hiding when no sheet was opened.
        if (myImportProgressWindow)
            myImportProgressWindow->closeSheet();
    });
}

void SFDocWindow::CreateWaveform(const std::filesystem::path& file)
{
    HandlerGuard::run("SFDocWindow Method: CreateWaveform", [&] {
        std::error_code ec;
        // With an error code, exists() returns false on failure rather than throwing, so an
        // unreadable path ends here quietly.
        if (file.empty() || !std::filesystem::exists(file, ec))
            return;
        waveFormDrawingClass drawing;
        drawing.drawWaveOnFinish = false;
        drawing.savePicture = true;
        drawing.DrawLoadingprogess = false;
        drawing.theFile = file;
        const waveformDisplayClass* display = sampleEditorPage ? sampleEditorPage->waveDisplay : nullptr;
        // The picture matches the display's size so that it fits unscaled. Without a page, or
        // while the display has an empty size, 264 by 77 pixels is used.
        const QSize size = display && !display->size().isEmpty() ? display->size() : QSize(264, 77);
        waveformPic = std::make_shared<QImage>(size, QImage::Format_ARGB32_Premultiplied);
        waveformPic->fill(Qt::transparent);
        if (!waveformPic || waveformPic->isNull())
            return;
        // Window, display and drawing share one image, so the display refers to the same pixels
        // the drawing receives.
        if (sampleEditorPage && sampleEditorPage->waveDisplay)
            sampleEditorPage->waveDisplay->thePic = waveformPic;
        drawing.thePic = waveformPic;
        drawing.progressWindow = myImportProgressWindow.data();
        // The options, picture and sheet must be set before this call starts the work.
        drawing.PreCreate(file);
    });
}
