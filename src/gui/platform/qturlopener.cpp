#include "gui/platform/qturlopener.h"

#include <QDesktopServices>
#include <QUrl>

#include "gui/platform/guithread.h"

namespace platformqt {

bool QtUrlOpener::openUrl(const std::string& url)
{
    // The text is already percent-encoded; StrictMode refuses anything that is not.
    QUrl u = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid())
        return false;
    bool opened = false;
    runOnGuiThread([&] { opened = QDesktopServices::openUrl(u); });
    return opened;
}

}
