// The artwork reader: PNG only, from exactly the file named.
#include "gui/controls/pngfile.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QStringList>

namespace {

// Both tests write a small generated picture into a temporary folder with Qt's own writer and read
// it back through readPngFile, so the expected pixels are known without a stored sample. The first
// compares the pixels after the round trip. The second tries names and contents that must give a
// null image, with Qt's message handler swapped to show that each refusal is silent.
QImage smallPicture()
{
    QImage img(5, 3, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    img.setPixelColor(1, 2, QColor(10, 200, 30, 128));
    img.setPixelColor(4, 0, QColor(250, 5, 99));
    return img;
}

QStringList g_messages;

// Collects Qt's messages while it lives.
class MessageCatcher {
public:
    // Qt has one handler per process, so the previous one is kept here and put back by the
    // destructor.
    MessageCatcher() : m_previous(qInstallMessageHandler(&MessageCatcher::catchOne)) { g_messages.clear(); }
    ~MessageCatcher() { qInstallMessageHandler(m_previous); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

private:
    static void catchOne(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages << text; }
    QtMessageHandler m_previous;
};

QString at(const testsupport::TempDir& dir, const std::string& name)
{
    return QString::fromStdString((dir / name).string());
}

TEST(PngFile, ReadsThePictureWithItsTransparency)
{
    const testsupport::TempDir dir;
    ASSERT_TRUE(smallPicture().save(at(dir, "row.png"), "PNG"));
    const QImage read = readPngFile(at(dir, "row.png"));
    ASSERT_FALSE(read.isNull());
    // QImage equality also compares the pixel format, so the result is converted first.
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), smallPicture());
}

// Qt's general loading would take "pic.png" for a missing "pic", and any format by its content.
TEST(PngFile, ReadsNothingButAPngAtTheNameGiven)
{
    const testsupport::TempDir dir;
    ASSERT_TRUE(smallPicture().save(at(dir, "pic.png"), "PNG"));
    // BMP bytes under a .png name: the extension alone must not be enough.
    ASSERT_TRUE(smallPicture().save(at(dir, "bitmap.png"), "BMP"));
    const MessageCatcher catcher;
    EXPECT_TRUE(readPngFile(at(dir, "pic")).isNull());
    EXPECT_TRUE(readPngFile(at(dir, "bitmap.png")).isNull());
    EXPECT_TRUE(readPngFile(at(dir, "absent.png")).isNull());
    EXPECT_TRUE(readPngFile(QString::fromStdString(dir.path().string())).isNull()) << "a folder";
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
}

}
