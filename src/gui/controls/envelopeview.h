#pragma once
// The envelope editor: six handles over a time axis. Dragging a handle rewrites the six values
// and the owner's six envelope fields; the owner writes each handle's value and calls
// SetPosition 0 to 5 to place them. Behaviour in EnvelopeModel; painting here.
#include "gui/controls/envelopemodel.h"
#include "gui/controls/picture.h"

#include <QWidget>
#include <array>

class QLineEdit;
class SuperSlider;

class EnvelopeView : public QWidget, public EnvelopeModel {
    Q_OBJECT
public:
    explicit EnvelopeView(QWidget* parent = nullptr);

    // Init, the handle pictures, then Open. Runs by itself when first shown.
    void open();
    bool isOpen() const { return m_open; }

    void Init() { EnvelopeModel::Init(width(), height()); }
    void SetPosition(int which) { EnvelopeModel::SetPosition(which, width(), height()); }
    void SetValues() { EnvelopeModel::SetValues(width(), height()); }

    // The owner's controls: its time-span slider and its six envelope fields (delay, attack,
    // hold, decay, sustain, release).
    SuperSlider* myResolutionSlider = nullptr;
    std::array<QLineEdit*, 6> ADSRField{};

    std::array<Picture, 6> handlePic{};
    Picture wavePicture;

signals:
    void MouseDown(int x, int y);
    void Open();
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    double timeSpan() const override;
    std::string fieldText(int i) const override;
    void writeField(int i, const std::string& text) override;
    void onMouseDown(int x, int y) override { emit MouseDown(x, y); }
    void onMouseUp(int x, int y) override { emit MouseUp(x, y); }
    void requestRepaint() override { update(); }

private:
    bool m_open = false;
    bool m_dragging = false;
};
