#include "gui/app/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* kMagic = "ZLOPEN1\n";

QString lockPath(const QString& folder)
{
    return QDir(folder).filePath("zelvarachord.lock");
}

// The socket address of `path`; nothing when the path does not fit one.
std::optional<sockaddr_un> addressOf(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || static_cast<size_t>(bytes.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    return address;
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

// One later launch connected to us: its message is gathered until it closes its end, then read
// once. A peer that sends too much or takes too long is dropped unread.
class Peer : public QObject {
public:
    Peer(int fd, SingleInstance* instance) : QObject(instance), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this, instance] { readAvailable(instance); });
        QTimer::singleShot(SingleInstance::kPeerTimeoutMs, this, [this] { drop(); });
    }
    ~Peer() override { ::close(m_fd); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

private:
    void readAvailable(SingleInstance* instance)
    {
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                m_buffer.append(chunk, n);
                if (m_buffer.size() > SingleInstance::kMaxMessageBytes)
                    return drop();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return; // more to come
            break;      // the peer's end is closed (or broken): the message is complete
        }
        m_notifier.setEnabled(false);
        const auto paths = SingleInstance::decode(m_buffer);
        deleteLater();
        if (paths)
            emit instance->documentsReceived(*paths);
    }

    void drop()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_buffer;
};

// Writes all of `bytes` to the socket, waiting at most until `deadline` for room.
bool sendAll(int fd, const QByteArray& bytes, std::chrono::steady_clock::time_point deadline)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLOUT, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder) {}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0)
        ::close(m_listener);
}

QString SingleInstance::defaultFolder()
{
    // Qt refuses a runtime folder that another user owns or that others may enter: a folder with
    // a fixed name under /tmp could otherwise be made beforehand by someone else.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::socketPath(const QString& folder)
{
    return QDir(folder).filePath("zelvarachord.socket");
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
    listen();
    return true;
}

void SingleInstance::listen()
{
    const QString path = socketPath(m_folder);
    const auto address = addressOf(path);
    if (!address)
        return; // no hand-over: later launches run on their own
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    // We hold the lock, so a socket file left there is an ended instance's.
    ::unlink(address->sun_path);
    // Only this user may connect; nothing connects before listen(), so the mode is set in time.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    m_listener = fd;
    m_accepting = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: none waiting; anything else is tried again on the next activation
        }
        new Peer(fd, this);
    }
}

bool SingleInstance::handOver(const QStringList& paths, int timeoutMs)
{
    QStringList absolute;
    for (const QString& p : paths)
        absolute << QFileInfo(p).absoluteFilePath();
    const auto address = addressOf(socketPath(m_folder));
    if (!address)
        return false;
    const QByteArray message = encode(absolute);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The first instance may still be starting: try for a while.
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
            // Closing our end after the last byte tells the first instance the message is whole.
            const bool sent = sendAll(fd, message, deadline);
            ::close(fd);
            return sent;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
