#pragma once
// The window's update check: fetches one small text file over HTTPS and hands its content on, or
// an error code when the request fails or answers with anything but HTTP status 200.
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

class UpdateSocket : public QObject {
    Q_OBJECT
public:
    explicit UpdateSocket(QObject* parent = nullptr);

    QString Address;
    int Port = 0;
    // Lets plain HTTP through to 127.0.0.1 only, for a test's local server.
    bool allowLoopbackHttp = false;

    // Asks for the page without waiting; the answer arrives as PageReceived or Error.
    void Get(const QUrl& url);

signals:
    void Error(int code);
    void PageReceived(const QString& url, int httpStatus, const QString& headers, const QByteArray& content);

private:
    QNetworkAccessManager* m_network = nullptr;
};
