#pragma once
// The two small controls of each colour row of the preferences window: the swatch, a square
// filled with the row's colour inside a grey one-pixel border, which picks a colour when a
// press on it is released; and the label's click area, an undrawn canvas laid over the row's
// label, which picks at once when pressed.
#include <QColor>
#include <QWidget>

class ColorSwatch final : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor& color);

    static constexpr QColor kBorder{127, 127, 127};

signals:
    void MouseDown();
    void MouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_fill{255, 255, 255};
    bool m_pressed = false;
};

class LabelClickArea final : public QWidget {
    Q_OBJECT
public:
    explicit LabelClickArea(QWidget* parent = nullptr);

signals:
    void MouseDown();

protected:
    // Raises MouseDown and leaves the press unclaimed, so no release follows.
    void mousePressEvent(QMouseEvent* event) override;
};
