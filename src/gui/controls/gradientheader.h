#pragma once
// The title bar above a list: a vertical grey gradient, a thin frame and a centred engraved
// caption, black while the list below has the focus and grey otherwise.
#include "gui/controls/picture.h"

#include <QColor>
#include <QWidget>

class GradientHeader : public QWidget {
    Q_OBJECT
public:
    explicit GradientHeader(QWidget* parent = nullptr);

    Picture topGradient;
    QString label = QStringLiteral("Header");
    QColor stringColor{0, 0, 0};

    // Makes the gradient at the present size and raises Open; runs by itself when first shown.
    void open();
    static Picture CreateGradient(int width, int height, QColor top, QColor bottom);
    void SetFocused();
    void SetUnfocused();

signals:
    // After the header has drawn itself, so the owner may draw over it.
    void Paint(QPainter& g);
    void Open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_open = false;
};
