#pragma once
// The platform's stop alert icon, 32 x 32, at the canvas's top-left corner.
#include <QWidget>

class StopIconCanvas : public QWidget {
    Q_OBJECT
public:
    explicit StopIconCanvas(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
