#pragma once
// The program's slider: draws a themed track (palette colours), maps the mouse to values itself
// and reports changes live or at the release. Owners may write value directly; that raises
// nothing. mouseWithin tells the owner's handlers whether the pointer is over the slider, so
// they can tell a user's change from one made by code.
#include "gui/controls/slidermodel.h"

#include <QWidget>

class SuperSlider : public QWidget, public SliderModel {
    Q_OBJECT
public:
    explicit SuperSlider(QWidget* parent = nullptr);

    // Makes the drawing record, takes value as reported and raises Open. Runs by itself when
    // first shown; later calls do nothing.
    void open();

    bool mouseWithin = false;

signals:
    void ValueChanged();
    void Open();
    void MouseEnter();
    void MouseExit();
    void MouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    void onValueChanged() override { emit ValueChanged(); }
    void onMouseUp() override { emit MouseUp(); }
    void requestRepaint() override { update(); }

private:
    bool m_pressed = false;
};
