#pragma once
// A timer of the document window: created off with its period; setting its mode to 1 makes it
// fire Action once, that period later, and it is off again. Setting mode 1 while it waits
// starts the period anew.
#include <QObject>
#include <QTimer>

class ModeTimer : public QObject {
    Q_OBJECT
public:
    ModeTimer(int period, QObject* parent = nullptr);

    int Period() const { return m_timer.interval(); }
    // 0 off, 1 fire once; any other mode is taken as off.
    int Mode() const { return m_timer.isActive() ? 1 : 0; }
    void setMode(int mode);

signals:
    void Action();

private:
    QTimer m_timer;
};
