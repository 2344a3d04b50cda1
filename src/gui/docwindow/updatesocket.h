#pragma once
// The window's update check: fetches one small text file over HTTPS and hands its content on, or
// an error code when the request fails or answers with anything but HTTP status 200. The
// network work is done by a module opened on the first request (updatefetcher.h), so the
// program starts without Qt Network.
#include <QObject>
#include <QUrl>

#include <memory>

class UpdateFetcher;

class UpdateSocket : public QObject {
    Q_OBJECT
public:
    explicit UpdateSocket(QObject* parent = nullptr);
    ~UpdateSocket() override;

    // Error codes of failures before any request is made.
    static constexpr int kNotHttps = -1;
    static constexpr int kNoNetworkModule = -2;
    static constexpr int kTimeoutMs = 15000;

    QString Address;
    int Port = 0;
    // Lets plain HTTP through to 127.0.0.1 only, for a test's local server.
    bool allowLoopbackHttp = false;

    // Asks for the page without waiting; the answer arrives as PageReceived or Error.
    void Get(const QUrl& url);

    // The network module's path, in the lib folder beside the program's bin folder; empty when
    // it is not there.
    static QString modulePath();

signals:
    void Error(int code);
    void PageReceived(const QString& url, int httpStatus, const QString& headers, const QByteArray& content);

private:
    std::unique_ptr<UpdateFetcher> m_fetcher;
};
