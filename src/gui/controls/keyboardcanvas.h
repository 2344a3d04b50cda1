#pragma once
// The 128-key piano keyboard: auditions keys in preview mode and chooses a key range and base
// key in selection mode. Its behaviour lives in PianoKeyboardModel; this widget paints it and
// turns the model's hooks into signals.
#include "gui/controls/pianokeyboardmodel.h"
#include "gui/controls/picture.h"

#include <QWidget>

class KeyboardCanvas : public QWidget, public PianoKeyboardModel {
    Q_OBJECT
public:
    explicit KeyboardCanvas(QWidget* parent = nullptr);

    // Builds the keys, draws the keyboard once and raises Open. Runs by itself the first time
    // the control is shown; later calls do nothing.
    void open();
    bool isOpen() const { return keysBuilt; }

    // The whole strip composed anew and shown; one key (and the black keys over it) repainted.
    void Draw();
    void Redraw(int key);
    // Velocity marks on a selected white key, into the strip picture only.
    void DrawVelocityMarkers(bool blackKey, int pitchClass, const KeyClass& key);

    const QImage& theKeyboard() const { return m_strip; }
    static Picture pictureFor(const KeyClass& key);

signals:
    void NoteDown(int key);
    void NoteUp(int key);
    void SelectionChanged(int lowKey, int highKey, int baseKey);
    void Open();
    void UserClicked(int key);
    void MouseMove(int x, int y);
    void MouseDrag(int x, int y);
    void ScrollChanged(int scrollPosition);
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void onNoteDown(int key) override { emit NoteDown(key); }
    void onNoteUp(int key) override { emit NoteUp(key); }
    void onSelectionChanged(int lo, int hi, int base) override { emit SelectionChanged(lo, hi, base); }
    void onUserClicked(int key) override { emit UserClicked(key); }
    void onMouseMove(int x, int y) override { emit MouseMove(x, y); }
    void onMouseDrag(int x, int y) override { emit MouseDrag(x, y); }
    void onScrollChanged(int pos) override { emit ScrollChanged(pos); }
    void onMouseUp(int x, int y) override { emit MouseUp(x, y); }
    void redrawKey(int key) override { Redraw(key); }
    void drawKeyboard() override { Draw(); }

private:
    void composeStrip();
    // Has the strip, as Draw, Redraw or the velocity marks left it, shown at the next paint.
    void showStrip();
    void drawKeyPicture(QPainter& p, int key);
    void drawOctaveLabel(QPainter& p, int key);
    int octaveLabelPreference() const;

    QImage m_strip;
    bool m_stripShown = false;
    bool m_pressActive = false;
};
