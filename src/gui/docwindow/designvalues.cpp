#include "gui/docwindow/designvalues.h"

#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVariant>
#include <algorithm>

namespace designvalues {

namespace {

template <typename T>
void take(const QWidget* w, const char* name, T& field)
{
    const QVariant v = w->property(name);
    if (v.isValid())
        field = v.value<T>();
}

void applyText(QWidget* w)
{
    const QVariant size = w->property("TextSize");
    if (!size.isValid())
        return;
    QFont f = w->font();
    // Sizes are points of the old 72-dpi screens: one point per pixel.
    f.setPixelSize(size.toInt());
    f.setBold(w->property("Bold").toBool());
    // Captions were laid out for a narrower system font: one that would be cut at the design
    // width is set condensed, at the same size.
    w->setFont(f);
    bool cut = false;
    if (auto* label = qobject_cast<QLabel*>(w))
        cut = QFontMetrics(f).horizontalAdvance(label->text()) > label->width();
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        cut = !box->text().isEmpty() && box->sizeHint().width() > box->width();
    if (cut) {
        f.setStretch(QFont::Condensed);
        w->setFont(f);
    }
}

void applySlider(SuperSlider* s)
{
    take(s, "Minimum", s->Minimum);
    take(s, "Maximum", s->Maximum);
    take(s, "value", s->value);
    take(s, "small", s->small);
    take(s, "LiveScroll", s->LiveScroll);
    take(s, "Round", s->Round);
    take(s, "TickMarks", s->TickMarks);
    take(s, "NumTickMarks", s->NumTickMarks);
    take(s, "reverseDirection", s->reverseDirection);
    take(s, "PointsDownRight", s->PointsDownRight);
    take(s, "AbortOnDragOut", s->AbortOnDragOut);
}

void applyKeyboard(KeyboardCanvas* k)
{
    take(k, "previewMode", k->previewMode);
    take(k, "displayCKeys", k->displayCKeys);
    take(k, "readonly", k->readonly);
    take(k, "velHigh", k->velHigh);
    take(k, "displayVelocity", k->displayVelocity);
}

void applyWaveform(waveformDisplayClass* d)
{
    take(d, "savePicture", d->savePicture);
    take(d, "drawWaveOnFinish", d->drawWaveOnFinish);
    take(d, "drawLoadingProgress", d->drawLoadingProgress);
    take(d, "editingEnabled", d->editingEnabled);
}

void applySegmented(SegmentedView* v)
{
    const QVariant count = v->property("SegmentCount");
    if (count.isValid()) {
        // The control sizes itself to its segments when it opens, not before.
        const QRect designed = v->geometry();
        v->setSegmentCount(count.toInt());
        v->setGeometry(designed);
    }
    const QVariant labels = v->property("InitialValue");
    if (labels.isValid())
        v->InitialValue = labels.toString().toStdString();
}

void applyMask(QLineEdit* field)
{
    const QVariant mask = field->property("Mask");
    if (!mask.isValid() || mask.toString().isEmpty())
        return;
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(maskPattern(mask.toString())), field));
}

}

QString maskPattern(const QString& mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? mask.size() : point;
    // The envelope fields' handlers write every field with up to three decimals ("#.00#"), the
    // sustain field's "100.00" too, so decimals stay allowed as far as that: a text the program
    // wrote can always be edited.
    const qsizetype decimals = std::max<qsizetype>(point < 0 ? 0 : mask.size() - point - 1, 3);
    return QStringLiteral("\\d{0,%1}(\\.\\d{0,%2})?").arg(whole).arg(decimals);
}

void apply(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        applyText(w);
        if (auto* s = qobject_cast<SuperSlider*>(w))
            applySlider(s);
        else if (auto* k = qobject_cast<KeyboardCanvas*>(w))
            applyKeyboard(k);
        else if (auto* t = qobject_cast<TriSwitch*>(w))
            take(t, "hundredsmultipler", t->hundredsmultipler);
        else if (auto* d = qobject_cast<waveformDisplayClass*>(w))
            applyWaveform(d);
        else if (auto* v = qobject_cast<SegmentedView*>(w))
            applySegmented(v);
        else if (auto* f = qobject_cast<VNSampleEditField*>(w))
            take(f, "FillRight", f->FillRight);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            applyMask(e);
    }
}

}
