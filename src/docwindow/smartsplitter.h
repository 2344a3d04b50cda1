#pragma once
// The splitter bar between two lists: its limits and behaviour switches as designed. Dragging and
// moving the attached controls are the window shell's; here the bar draws its dimpled handle and
// raises its events.
#include <QWidget>

class SmartSplitter : public QWidget {
    Q_OBJECT
public:
    explicit SmartSplitter(QWidget* parent = nullptr);

    int MinLimit = 0, MaxLimit = 0, MinLimitOffset = 0, MaxLimitOffset = 0;
    bool StopAtMinOffset = false, StopAtMaxOffset = false, StayProportional = false;
    bool handleLarge = false, handleDimple = false;
    bool doNotAttachEmbeddedControls = false, showWarningsDialogs = false, DisableLiveDrag = false;
    int handleType() const { return m_handleType; }

    // Handle type 3: dimpled, not large.
    void setHandleType(int type);
    // Initialises once: the two warning switches go off, Open is raised.
    void open();

signals:
    void Open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_handleType = 0;
    bool m_open = false;
};
