#pragma once
// A push button drawn from three pictures (normal, pressed, dimmed). It shows the pressed
// picture only while the pointer is over it and raises MouseUp only for a release over itself.
#include "gui/controls/picture.h"

#include <QWidget>

class DrawerButton : public QWidget {
    Q_OBJECT
public:
    explicit DrawerButton(QWidget* parent = nullptr);

    Picture normalpic;
    Picture downpic;
    Picture dimpic;

    int mode() const { return m_mode; }
    void setMode(int value);
    bool isPressed() const { return pressed; }
    bool isMousedOut() const { return mousedout; }

    // Resets the state and raises Open; runs by itself when first shown.
    void open();
    // The picture a paint shows now (nothing for none).
    Picture currentPicture() const;

signals:
    void Open();
    void MouseDown(int x, int y);
    void MouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    bool pressed = false;
    bool mousedout = true;

private:
    int m_mode = 0;
    bool m_open = false;
};
