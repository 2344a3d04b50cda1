#pragma once
// Carries a bank build's reports (SoundFont 2 or DLS) from its writer thread to the GUI thread.
// Give observer() to the build's start routine; progress() and finished() are then emitted on the
// GUI thread. A failed build's Stop alert (its message says why) is shown here, on the GUI
// thread, before finished() is emitted; the writer itself never shows one.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "core/bankbuildobserver.h"

class BankBuildRelay : public QObject {
    Q_OBJECT
public:
    // `window` (the Build window) is the parent of the failure alert; may be null.
    explicit BankBuildRelay(QWidget* window = nullptr, QObject* parent = nullptr);

    // Safe to outlive the relay: reports that arrive after it is gone are dropped.
    std::shared_ptr<BankBuildObserver> observer();

    // On the GUI thread: shows the alert of a failed build, then emits finished().
    void deliverFinished(BankBuildObserver::Outcome outcome, const QString& message, const QString& bank);

signals:
    void progress(int value, const QString& message);
    // outcome is a BankBuildObserver::Outcome.
    void finished(int outcome, const QString& message, const QString& bank);

private:
    QPointer<QWidget> m_window;
};
