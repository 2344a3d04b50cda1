#pragma once
// A small pair of stepping arrows: a press on the upper half raises Up, on the lower half Down.
#include <QWidget>

class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // 1 while the upper arrow is held, -1 the lower one, 0 none.
    int m_pressed = 0;
};
