#pragma once
// The one door between the update check and the network module (updatefetch/), which the
// program opens the first time a check is asked for: Qt Network and the dozen libraries it
// brings (Kerberos, proxy lookup, resolver) are loaded then, never at start-up.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

struct UpdateFetchReply {
    // 0 when the server answered (with any HTTP status); else the request's network error.
    int networkError = 0;
    int httpStatus = 0;
    QString headers;    // "Name: value\r\n" for each header, in order
    QByteArray content; // at most kMaxContentBytes of the body
    static constexpr int kMaxContentBytes = 4096;
};

class UpdateFetcher {
public:
    virtual ~UpdateFetcher() = default;
    // Starts a GET of `url` and returns at once; `done` is called once, later, on the calling
    // thread's event loop, unless the fetcher is deleted first (which abandons the request).
    virtual void get(const QUrl& url, int timeoutMs, std::function<void(const UpdateFetchReply&)> done) = 0;
};

// The module's one exported function, looked up by the name below: a new fetcher, owned by the
// caller. The number in the name changes whenever this header's types do, so a stale module is
// refused instead of being called with the wrong layout.
using MakeUpdateFetcher = UpdateFetcher* (*)();
inline constexpr const char* kMakeUpdateFetcherEntry = "zlMakeUpdateFetcher1";
// The module's file name, and the folder it is installed in beside the program's bin folder.
inline constexpr const char* kUpdateFetchModuleName = "libzlupdatefetch.so";
inline constexpr const char* kUpdateFetchModuleFolder = "../lib/zelvarachord";
