#pragma once
// Fitting the sheets' small texts: their forms set the designed size, which is lowered together
// where the platform's font would not fit the designed widths.
#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>

namespace sheetlayout {

// The small text of the sheets' popups and labels, at most; smallerToFit() lowers it where the
// platform's font would not fit the designed widths.
constexpr int kSmallText = 11;
constexpr int kSmallestText = 7;

// Lowers the point size of every control of `small` together until the text of each label,
// button and popup row among them fits its width (room kept for a check box's box and a popup's
// arrow).
template <class Range>
void smallerToFit(const Range& small)
{
    const auto fits = [&](int size) {
        for (QWidget* w : small) {
            QFont f = w->font();
            f.setPointSize(size);
            const QFontMetrics m(f);
            if (auto* l = qobject_cast<QLabel*>(w); l && m.horizontalAdvance(l->text()) > l->width())
                return false;
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && m.horizontalAdvance(b->text()) + 24 > b->width())
                return false;
            if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i)
                    if (m.horizontalAdvance(c->itemText(i)) + 32 > c->width())
                        return false;
        }
        return true;
    };
    int size = kSmallText;
    while (size > kSmallestText && !fits(size))
        --size;
    for (QWidget* w : small) {
        QFont f = w->font();
        f.setPointSize(size);
        w->setFont(f);
    }
}

}
