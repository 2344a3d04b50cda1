#pragma once
// The splitter bar widget: a thin canvas between two groups of controls that the user drags. Its
// behaviour is SplitterCore's, over the window's widgets in window coordinates (the content
// below the toolbar); the widget paints the handle and turns mouse events into the core's.
#include "gui/docwindow/splittercore.h"

#include <QWidget>

#include <memory>

class QtSplitterControls;

struct SplitterControlsHolder {
    SplitterControlsHolder();
    ~SplitterControlsHolder();
    std::unique_ptr<QtSplitterControls> m_model;
};

class SmartSplitter : public QWidget, private SplitterControlsHolder, public splitter::SplitterCore {
    Q_OBJECT
public:
    explicit SmartSplitter(QWidget* parent = nullptr);
    ~SmartSplitter() override;

    // The framework's Open: initialises the bar once (raising Open from inside).
    void open() { initialize(); }
    // The id the core knows a widget by.
    static splitter::ControlId idOf(const QWidget* widget) { return widget; }

signals:
    void Open();
    void Moved(int distance);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseDrag(int x, int y);
    void Close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void assignCursor();
    bool m_pressed = false;
};
