#pragma once
// A plain canvas whose drawing belongs to its owner: every paint raises Paint with a painter
// on the canvas, and the owner draws.
#include <QWidget>

class QPainter;

class PaintCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaintCanvas(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void Paint(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;
};
