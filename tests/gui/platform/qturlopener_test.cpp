// The report mail link must be a valid encoded URL for the desktop's handler.
#include "gui/platform/qturlopener.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "engine/core/vnglobals.h"

// The first text holds a bare space, the second a percent sign not followed by two hex digits.
// Both must come back as false.
TEST(QtUrlOpener, RefusesTextThatIsNotAnEncodedUrl)
{
    platformqt::QtUrlOpener opener;
    EXPECT_FALSE(opener.openUrl("mailto:a@b?Subject=a b"));
    EXPECT_FALSE(opener.openUrl("mailto:a@b?Body=%zz"));
}

TEST(QtUrlOpener, ReportMailLinkDecodesToItsParts)
{
    VNGlobals log;
    log.setSupportAddress("help@example.org");
    // The body mixes spaces, line feeds, non-ASCII letters and the URL's own signs. Left
    // unencoded, the & would end the Body item and the # would start a fragment.
    const std::string body = "Action: App Event: Open | 12/17/26, 9:05:03 AM\nError: a & b? #1 100% ünï\n\n";
    const std::string url = log.mailUrl("Bug Report generated at 9:05:03 AM, 12/17/26", body);
    // StrictMode rejects encoding mistakes that the tolerant mode would repair.
    QUrl u = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    ASSERT_TRUE(u.isValid()) << url;
    EXPECT_EQ(u.scheme(), "mailto");
    EXPECT_EQ(u.path(), "help@example.org");
    QUrlQuery q(u);
    EXPECT_EQ(q.queryItemValue("Subject", QUrl::FullyDecoded), "Bug Report generated at 9:05:03 AM, 12/17/26");
    EXPECT_EQ(q.queryItemValue("Body", QUrl::FullyDecoded).toStdString(), body);
}
