#pragma once
// The name-clash window's picture: the platform's information icon at its top left.
#include <QWidget>

class ConflictIconCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ConflictIconCanvas(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
