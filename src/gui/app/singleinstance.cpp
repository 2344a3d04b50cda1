#include "gui/app/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr const char* kMagic = "ZLOPEN1\n";

QString socketPath(const QString& folder)
{
    return QDir(folder).filePath("zelvarachord.socket");
}
QString lockPath(const QString& folder)
{
    return QDir(folder).filePath("zelvarachord.lock");
}

// Reads a decimal number ended by "\n" at `pos`; at most 9 digits, no sign, no blanks.
std::optional<qsizetype> readNumber(const QByteArray& bytes, qsizetype& pos)
{
    qsizetype value = 0;
    int digits = 0;
    while (pos < bytes.size() && bytes[pos] != '\n') {
        const char c = bytes[pos];
        if (c < '0' || c > '9' || ++digits > 9)
            return std::nullopt;
        value = value * 10 + (c - '0');
        ++pos;
    }
    if (digits == 0 || pos >= bytes.size())
        return std::nullopt;
    ++pos; // the "\n"
    return value;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultFolder()
{
    // Qt refuses a runtime folder that another user owns or that others may enter: a folder with
    // a fixed name under /tmp could otherwise be made beforehand by someone else.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QByteArray SingleInstance::encode(const QStringList& paths)
{
    QByteArray out(kMagic);
    out += QByteArray::number(paths.size()) + '\n';
    for (const QString& p : paths) {
        const QByteArray bytes = p.toUtf8();
        out += QByteArray::number(bytes.size()) + '\n' + bytes;
    }
    return out;
}

std::optional<QStringList> SingleInstance::decode(const QByteArray& message)
{
    if (message.size() > kMaxMessageBytes || !message.startsWith(kMagic))
        return std::nullopt;
    auto pos = static_cast<qsizetype>(qstrlen(kMagic));
    const auto count = readNumber(message, pos);
    if (!count || *count > kMaxPaths)
        return std::nullopt;
    QStringList paths;
    for (qsizetype i = 0; i < *count; ++i) {
        const auto length = readNumber(message, pos);
        if (!length || *length == 0 || *length > kMaxPathBytes || pos + *length > message.size())
            return std::nullopt;
        const QByteArray bytes = message.mid(pos, *length);
        pos += *length;
        if (bytes.contains('\0'))
            return std::nullopt;
        const QString path = QString::fromUtf8(bytes);
        if (path.toUtf8() != bytes || !QDir::isAbsolutePath(path))
            return std::nullopt;
        paths << path;
    }
    if (pos != message.size())
        return std::nullopt;
    return paths;
}

bool SingleInstance::claim()
{
    if (m_folder.isEmpty())
        return true; // no private folder to meet in: this process runs on its own
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(lockPath(m_folder));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    QLocalServer::removeServer(socketPath(m_folder));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    m_server->listen(socketPath(m_folder));
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessageBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const auto paths = decode(*buffer);
            delete buffer;
            socket->deleteLater();
            if (paths)
                emit documentsReceived(*paths);
        });
        // A peer that never finishes is dropped.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
    }
}

bool SingleInstance::handOver(const QStringList& paths, int timeoutMs)
{
    QStringList absolute;
    for (const QString& p : paths)
        absolute << QFileInfo(p).absoluteFilePath();
    // The first instance may still be starting: try for a while.
    const int step = 100;
    for (int waited = 0; waited <= timeoutMs; waited += step) {
        QLocalSocket socket;
        socket.connectToServer(socketPath(m_folder));
        if (socket.waitForConnected(step)) {
            const QByteArray message = encode(absolute);
            bool written = socket.write(message) == message.size();
            while (written && socket.bytesToWrite() > 0)
                written = socket.waitForBytesWritten(timeoutMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(timeoutMs);
            return written;
        }
        usleep(step * 1000);
    }
    return false;
}
