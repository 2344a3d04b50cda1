#pragma once
// Renders the waveform overview of one library WAV file and keeps it with the file as resource
// 15128 "Waveform Overview" (PNG bytes) in the file's sidecar. Used two ways: started on a worker
// (WorkerRunner) by the waveform display (the picture reaches the display by a queued signal),
// or run at once after an import through PreCreate, with a progress sheet's bar. One object
// serves one rendering. Deleting it, or quitting, stops a rendering still running and waits for it.
#include "engine/core/workerrunner.h"
#include "engine/platform/resourcefork.h"
#include "gui/controls/overviewrenderer.h"
#include "gui/controls/picture.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <vector>

class waveformDisplayClass;

class waveFormDrawingClass : public QObject {
    Q_OBJECT
public:
    static constexpr int kResourceId = 15128;
    static constexpr const char* kResourceType = "PICT";
    static constexpr const char* kResourceName = "Waveform Overview";

    explicit waveFormDrawingClass(QObject* parent = nullptr);
    ~waveFormDrawingClass() override;

    Picture thePic;
    QPointer<waveformDisplayClass> waveDisplay;
    bool savePicture = false;
    bool drawWaveOnFinish = false;
    bool DrawLoadingprogess = false;
    std::filesystem::path theFile;
    QColor theColor = Qt::black;
    QPointer<QWidget> progressWindow;
    // The owning window; the display that starts the rendering repaints it when it is done.
    QPointer<QWidget> thisWidow;

    // Starts the rendering on a worker thread; the object deletes itself when done. Results
    // arrive as Finished on the thread that called start.
    void start();
    // Renders, then saves when asked, then reports Finished: the body of the worker thread.
    void Event_Run(const WorkerContext& context);
    // Waits until a started rendering has ended.
    void wait() { m_runner.wait(); }

    // Renders theFile into thePic at once, on the caller's thread, with progress to the display.
    bool GenerateWaveformOverview();
    // Fills the display's amplitude list and read step without drawing.
    void GenerateWaveformData();
    // For an import: renders file at once with the progress sheet's bar and saves it.
    void PreCreate(const std::filesystem::path& file);
    bool PreGenerateWaveformOverview();
    // Stores thePic as the file's cached overview; false when nothing was stored.
    bool SaveWaveform();

    // The cached overview of a library file, or nothing when it has none.
    static Picture cachedOverview(const std::filesystem::path& file);
    // Stores a picture as a file's cached overview.
    static bool storeOverview(const std::filesystem::path& file, const QImage& picture);
    // The picture as that resource (PNG bytes), for a caller that writes the sidecar itself.
    static std::optional<platform::Resource> overviewResource(const QImage& picture);

signals:
    // The worker's progress, one report per whole percent reached.
    void Progress(int percent);
    // The rendering ended: ok with the picture and the values read, or nothing drawn.
    void Finished(bool ok, const QImage& picture, const std::vector<int32_t>& amplitudes, double factor);

private:
    OverviewRenderer::Result m_result;
    // Last, so the worker is gone before anything it uses.
    WorkerRunner m_runner;
};
