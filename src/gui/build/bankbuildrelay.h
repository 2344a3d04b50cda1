#pragma once
// Carries a bank build's reports (SoundFont 2 or DLS) from its writer thread to the GUI thread.
// Give observer() to the build's start routine; progress() and finished() are then emitted on the
// GUI thread. A failed build's Stop alert (its message says why) is shown here, on the GUI
// thread, before finished() is emitted; the writer itself never shows one.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/bankbuildobserver.h"

class BankBuildRelay : public QObject {
    Q_OBJECT
public:
    // `window` (the Build window) is the parent of the failure alert; may be null.
    explicit BankBuildRelay(QWidget* window = nullptr, QObject* parent = nullptr);

    // Told each progress report on the writer's worker, before it is relayed (a test's gate).
    using WorkerTap = std::function<void(int32_t value, const std::string& message)>;

    // Safe to outlive the relay: reports that arrive after it is gone are dropped. `tap`, when
    // given, is copied into the observer and runs on the worker.
    std::shared_ptr<BankBuildObserver> observer(WorkerTap tap = {});

    // On the GUI thread: shows the alert of a failed build, then emits finished().
    void deliverFinished(BankBuildObserver::Outcome outcome, const QString& message, const QString& bank);

signals:
    void progress(int value, const QString& message);
    // outcome is a BankBuildObserver::Outcome.
    void finished(int outcome, const QString& message, const QString& bank);

private:
    QPointer<QWidget> m_window;
};
