#pragma once
// Placing a sheet's controls at their designed positions: object name, geometry and text size.
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

namespace sheetlayout {

// The small text of the sheets' popups and labels.
constexpr int kSmallText = 11;

template <class T>
T* place(T* control, const char* name, QRect rect, int pointSize = 0)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    if (pointSize > 0) {
        QFont f = control->font();
        f.setPointSize(pointSize);
        control->setFont(f);
    }
    return control;
}

inline QLabel* label(QWidget* parent, const char* name, const char* text, QRect rect, bool right, int pointSize = 0)
{
    auto* l = place(new QLabel(QString::fromUtf8(text), parent), name, rect, pointSize);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
}

}
