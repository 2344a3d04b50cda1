/*
 * Moves a writer's reports to the GUI thread. The observer handed to the build copies each report
 * into a call queued on the application object; when the event loop runs that call, the relay
 * emits its signal, or nothing happens if the relay is gone. A finished report passes through
 * deliverFinished(), which puts the failure alert ahead of the signal.
 */
#include "gui/build/bankbuildrelay.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "engine/core/alerts.h"
#include "gui/platform/qtwindowhandle.h"

namespace {

class RelayObserver final : public BankBuildObserver {
public:
    RelayObserver(BankBuildRelay* relay, BankBuildRelay::WorkerTap tap) : m_relay(relay), m_tap(std::move(tap)) {}

    void buildProgress(int32_t value, const std::string& message) override
    {
        if (m_tap)
            m_tap(value, message);
        // The text is converted before posting, because the message reference may be dead by the
        // time the queued call runs.
        post([relay = m_relay, value, text = QString::fromStdString(message)] {
            if (relay)
                emit relay->progress(value, text);
        });
    }

    void buildFinished(Outcome outcome, const std::string& message, const std::filesystem::path& bank) override
    {
        post([relay = m_relay, outcome, text = QString::fromStdString(message),
              file = QString::fromStdString(bank.string())] {
            if (relay)
                relay->deliverFinished(outcome, text, file);
        });
    }

private:
    // The relay is only looked at on the GUI thread, inside the posted call.
    template <class Call>
    static void post(Call call)
    {
        // Queued on the application, not on the relay, so that posting needs no living relay.
        // Without an application object the report is dropped.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
    }

    QPointer<BankBuildRelay> m_relay;
    const BankBuildRelay::WorkerTap m_tap;
};

}

BankBuildRelay::BankBuildRelay(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

std::shared_ptr<BankBuildObserver> BankBuildRelay::observer(WorkerTap tap)
{
    return std::make_shared<RelayObserver>(this, std::move(tap));
}

void BankBuildRelay::deliverFinished(BankBuildObserver::Outcome outcome, const QString& message, const QString& bank)
{
    if (outcome == BankBuildObserver::Outcome::Failed)
        VNAlert("Stop", message.toStdString(), "", "", "OK", "", true, false,
                platformqt::windowHandle(m_window.data()));
    emit finished(int(outcome), message, bank);
}
