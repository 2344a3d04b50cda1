#pragma once
// One running Zelvarachord per user. The first instance holds a lock file and listens on a local
// socket, both in the user's runtime folder; a later launch finds the lock taken, sends its
// document paths over the socket and exits. The message is strict: "ZLOPEN1\n", the count,
// then each path as a decimal byte length, "\n" and the UTF-8 bytes; anything else is dropped.
// The socket is a plain Unix-domain socket watched by the event loop, so the launch loads no
// network library.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLockFile;
class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPaths = 256;
    static constexpr int kMaxPathBytes = 4096;
    static constexpr int kMaxMessageBytes = 1 << 20;
    // A peer that has not finished its message by then is dropped.
    static constexpr int kPeerTimeoutMs = 10000;

    // folder: where the lock and the socket live (the runtime folder in real use). Empty: there
    // is no private folder, so claim() succeeds without listening and nothing is handed over.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first: it now listens for later launches.
    bool claim();
    // For a later launch: hands the paths to the running instance. False when none answered.
    bool handOver(const QStringList& paths, int timeoutMs = 5000);
    // Whether claim() got the socket to listen on (false without a folder, or when the path
    // is too long for a socket address or the socket can't be made).
    bool listening() const { return m_listener >= 0; }

    static QByteArray encode(const QStringList& paths);
    // The paths of a complete, well-formed message; nothing for anything else.
    static std::optional<QStringList> decode(const QByteArray& message);
    // The per-user runtime folder ($XDG_RUNTIME_DIR, else a 0700 folder of this user under the
    // temporary folder); empty when the folder found belongs to someone else or is open to others.
    static QString defaultFolder();
    // Where the socket of an instance using `folder` lies.
    static QString socketPath(const QString& folder);

signals:
    // A later launch asked to open these (absolute) paths; empty: just come to the front.
    void documentsReceived(const QStringList& paths);

private:
    void listen();
    void acceptConnections();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    int m_listener = -1;
    QSocketNotifier* m_accepting = nullptr;
};
