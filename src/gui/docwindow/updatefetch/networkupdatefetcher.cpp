// The network module of the update check: a GET through Qt Network, so that HTTPS and the
// system's proxy settings work as in any Qt program. Built as a module of its own and opened by
// UpdateSocket on first use; nothing else of the program is linked into it.
#include "gui/docwindow/updatefetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

class NetworkUpdateFetcher final : public UpdateFetcher {
public:
    void get(const QUrl& url, int timeoutMs, std::function<void(const UpdateFetchReply&)> done) override
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = m_network.get(request);
        // The reply belongs to the manager, so deleting the fetcher abandons it unanswered.
        QObject::connect(reply, &QNetworkReply::finished, &m_network, [reply, done = std::move(done)] {
            reply->deleteLater();
            UpdateFetchReply answer;
            answer.networkError = static_cast<int>(reply->error());
            answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            for (const auto& pair : reply->rawHeaderPairs())
                answer.headers += QString::fromLatin1(pair.first + ": " + pair.second + "\r\n");
            answer.content = reply->read(UpdateFetchReply::kMaxContentBytes);
            done(answer);
        });
    }

private:
    QNetworkAccessManager m_network;
};

} // namespace

extern "C" Q_DECL_EXPORT UpdateFetcher* zlMakeUpdateFetcher1()
{
    return new NetworkUpdateFetcher;
}
