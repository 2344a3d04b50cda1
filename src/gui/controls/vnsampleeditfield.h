#pragma once
// The nine-digit loop point field: overwrite-mode digit editing and stepping by the selected
// digit, within MinValue and MaxValue. Behaviour in LoopFieldModel; this is its line edit.
#include "gui/controls/loopfieldmodel.h"

#include <QLineEdit>

class VNSampleEditField : public QLineEdit, public LoopFieldModel {
    Q_OBJECT
public:
    explicit VNSampleEditField(QWidget* parent = nullptr);

    // Opening: runs by itself when first shown; later calls do nothing.
    void open();

signals:
    void ValueChanged();
    void LostFocus();
    void GotFocus();
    void Open();
    void MouseEnter();
    void MouseExit();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    void onValueChanged() override { emit ValueChanged(); }
    void onLostFocus() override { emit LostFocus(); }
    void onGotFocus() override { emit GotFocus(); }
    void showText() override;
    void setArrowCursor() override { setCursor(Qt::ArrowCursor); }
    void requestRepaint() override { update(); }

private:
    bool m_open = false;
    bool m_syncing = false;
};
