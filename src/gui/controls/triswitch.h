#pragma once
// A small three-state picture switch: each click advances the state 1, 2, 3, 1 and then tells
// the owner, who reads the new state.
#include <QColor>
#include <QWidget>

class ThemeColorSource;

class TriSwitch : public QWidget {
    Q_OBJECT
public:
    explicit TriSwitch(QWidget* parent = nullptr);

    int selected = 1;
    bool hundredsmultipler = false;

    // Resets to state 1 and raises Open; runs by itself when first shown.
    void open();
    // The state brought into 1 to 3; shows its picture.
    void Draw(QPainter& p);
    void Redraw();
    // The focus highlight colour of the theme (black when the theme has none).
    QColor GetVariationColor(const ThemeColorSource* theme = nullptr) const;

signals:
    void Open();
    void MouseDown(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_open = false;
};
