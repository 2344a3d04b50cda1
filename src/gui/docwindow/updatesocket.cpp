/*
 * Checks the address, opens the network module on the first permitted request, and passes its
 * answer on as a signal. The fetcher is made once and kept for later requests. A refused address
 * or a module that can't be used raises Error inside Get itself, while a fetched answer is queued,
 * so listeners must be connected before Get is called.
 */
#include "gui/docwindow/updatesocket.h"

#include "engine/core/vnglobals.h"
#include "gui/docwindow/updatefetcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>

#include <mutex>

namespace {

// The module is opened once and never closed: every fetcher's code lives in it.
MakeUpdateFetcher openModule(QString& problem)
{
    static std::once_flag opened;
    static MakeUpdateFetcher make = nullptr;
    static QString failure;
    // Runs once per process, so a failure is remembered too: later calls return null with the same
    // text and don't look for the module again.
    std::call_once(opened, [] {
        const QString path = UpdateSocket::modulePath();
        if (path.isEmpty()) {
            failure = QString("The update check's module %1 was not found.").arg(kUpdateFetchModuleName);
            return;
        }
        QLibrary module(path);
        make = reinterpret_cast<MakeUpdateFetcher>(module.resolve(kMakeUpdateFetcherEntry));
        if (!make)
            failure = "The update check's module can't be used: " + module.errorString();
    });
    problem = failure;
    return make;
}

} // namespace

UpdateSocket::UpdateSocket(QObject* parent) : QObject(parent) {}

// Defined here because deleting the fetcher needs its full type, which the header only declares.
UpdateSocket::~UpdateSocket() = default;

QString UpdateSocket::modulePath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QString(kUpdateFetchModuleFolder) + "/" + kUpdateFetchModuleName);
    return QFileInfo(beside).isFile() ? QDir::cleanPath(beside) : QString();
}

void UpdateSocket::Get(const QUrl& url)
{
    const bool loopback =
        allowLoopbackHttp && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
    if (url.scheme() != QLatin1String("https") && !loopback) {
        emit Error(kNotHttps);
        return;
    }
    if (!m_fetcher) {
        QString problem;
        const MakeUpdateFetcher make = openModule(problem);
        if (!make) {
            VNLogNote(problem.toStdString());
            emit Error(kNoNetworkModule);
            return;
        }
        m_fetcher.reset(make());
    }
    // The answer is told from the event loop, not from inside the module's own handler, so the
    // dialogs it leads to never run while the module's reply is being finished.
    QPointer<UpdateSocket> self(this);
    // The socket may be gone when the answer comes, hence the guarded pointer. The inner call has
    // the socket as its context, so Qt drops it if the socket dies while it is queued. The reply
    // is captured by value because the reference ends with this handler.
    m_fetcher->get(url, kTimeoutMs, [self, url](const UpdateFetchReply& reply) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self,
            [self, url, reply] {
                // A network error takes precedence over the status as the code. A 204 without a
                // network error is reported as Error(204).
                if (reply.networkError != 0 || reply.httpStatus != 200)
                    emit self->Error(reply.networkError != 0 ? reply.networkError : reply.httpStatus);
                else
                    emit self->PageReceived(url.toString(), reply.httpStatus, reply.headers, reply.content);
            },
            Qt::QueuedConnection);
    });
}
