#pragma once
// Shows the waveform overview of the sample being edited with its loop as a tinted band over a
// lightened waveform; with editing enabled either edge of the band follows the mouse. Shows a
// caption screen and a progress screen while a drawing thread renders an overview.
#include "gui/controls/picture.h"
#include "gui/controls/waveformmarkermodel.h"

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

class waveFormDrawingClass;

class waveformDisplayClass : public QWidget, public WaveformMarkerModel {
    Q_OBJECT
public:
    explicit waveformDisplayClass(QWidget* parent = nullptr);

    // The display picture; runs by itself when first shown.
    void initDisplay();

    Picture thePic;
    std::string caption;
    // The owning window, when one is set: while a rendering starts its key label 0 is emptied
    // and moved to key label 1 (when the window implements KeyLabelOwner), and it is repainted
    // once the overview is saved and once it is shown.
    QPointer<QWidget> thisWidow;
    int loaded = 0;
    Picture waveformPic;
    bool savePicture = false;
    bool drawWaveOnFinish = false;
    bool drawLoadingProgress = false;
    bool mouseWithin = false;
    std::vector<int32_t> sampleAmplitudes;
    double myFactor = 0.0;

    void SetSelectionExternal(double totalFrames, double loopStart, double loopEnd);
    void SetSelectionRegion(int a, int b) { WaveformMarkerModel::SetSelectionRegion(a, b, width()); }
    void DrawMe();
    void BlitPic();
    void DrawCaption();
    void DrawLoading();
    void ResizePic();
    void CreateTheWaveform(const std::filesystem::path& file);
    void LoadWaveformData(const std::filesystem::path& file);
    // Waits until the rendering CreateTheWaveform began has ended (its Finished may still be
    // queued).
    void waitForDrawing();

    // The loop band last made (for inspection).
    const Picture& loopBand() const { return theSelPic; }

signals:
    void LoopStartChanged();
    void LoopEndChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void onLoopStartChanged() override { emit LoopStartChanged(); }
    void onLoopEndChanged() override { emit LoopEndChanged(); }

private:
    void drawScreen(bool withBar);
    // A drawing thread for file, rendering into a new waveformPic.
    void startDrawing(const std::filesystem::path& file);
    Picture theSelPic;
    QPointer<waveFormDrawingClass> m_drawing;
    bool m_pressed = false;
};
