#pragma once
// SIGTERM, SIGINT and SIGHUP become the program's ordinary quit request instead of ending it on
// the spot: the handler only writes the signal's number into a socket pair, and a
// QSocketNotifier on the GUI thread turns it into quitRequested(), so the quit steps (save
// prompts, preview clean-up, the log's closing block) run as for the Quit item.
// One object per process; destroying it restores the default handling.
#include <QObject>

class QSocketNotifier;

namespace platformqt {

class QuitSignals final : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the socket pair or a handler could not be set up (the signals then keep
    // their default effect).
    bool installed() const { return m_installed; }

signals:
    void quitRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};

}
