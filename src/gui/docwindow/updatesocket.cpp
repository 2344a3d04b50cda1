#include "gui/docwindow/updatesocket.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

UpdateSocket::UpdateSocket(QObject* parent) : QObject(parent) {}

void UpdateSocket::Get(const QUrl& url)
{
    const bool loopback =
        allowLoopbackHttp && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
    if (url.scheme() != QLatin1String("https") && !loopback) {
        emit Error(-1);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(15000);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            emit Error(reply->error() != QNetworkReply::NoError ? int(reply->error()) : status);
            return;
        }
        QString headers;
        for (const auto& pair : reply->rawHeaderPairs())
            headers += QString::fromLatin1(pair.first + ": " + pair.second + "\r\n");
        // The version text is a few bytes; anything large is not it.
        emit PageReceived(url.toString(), status, headers, reply->read(4096));
    });
}
