// The About box, help, MIDI set-up and mailbox, the single-instance hand-over, the file-type
// table and the recognition of documents.
#include "appfixture.h"
#include "engine/document/documentwriter.h"
#include "engine/platform/resourcestore.h"
#include "gui/app/documentkind.h"
#include "gui/app/filetypes.h"
#include "gui/app/helpviewer.h"
#include "gui/app/rowpicture.h"
#include "gui/app/singleinstance.h"
#include "gui/app/splashscreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>

#include <tuple>

using namespace apptest;

namespace {

// Exercises the outer parts mostly on their own, each test building its input from a temporary
// folder, a fake launcher or a MIDI input. The box tests alone need the App from the fixture; they
// share the one SplashScreen instance, so their clean-up closes it before the next test. The
// hand-over tests run several SingleInstance objects over one folder in one process, so the
// claiming one reads its socket only while the event loop turns. The type table and document
// recognition meet in the process-wide registry that FileTypes::_Initialize fills.
class AboutBoxTest : public AppFixture {
protected:
    void TearDown() override
    {
        // Asking isOpen() first matters, because instance() makes a box when there is none and the
        // clean-up would open what it means to close.
        if (SplashScreen::isOpen())
            SplashScreen::instance()->close();
        // deleteLater() is normally served by a running event loop, and no loop turns here between
        // tests. Sending the DeferredDelete events by hand, to every receiver, frees the closed
        // box before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(AboutBoxTest, OneBoxWithItsTextsClosedByClick)
{
    auto app = makeApp();
    app->dispatchMenuItem("AppleAboutZelvarachord");
    // The pointer is kept before the menu item is sent again, so the comparison after it shows
    // that the second request reuses the open box rather than replacing it.
    SplashScreen* box = SplashScreen::instance();
    app->dispatchMenuItem("AppleAboutZelvarachord");
    EXPECT_EQ(SplashScreen::instance(), box);
    EXPECT_TRUE(app->isSplashScreenShowing);
    EXPECT_EQ(box->size(), QSize(600, 300));
    EXPECT_EQ(box->findChild<QLabel*>("StaticText1")->text(), "v1.8.7");
    EXPECT_EQ(box->findChild<QLabel*>("StaticText1")->geometry(), QRect(331, 130, 211, 20));
    EXPECT_EQ(box->findChild<QLabel*>("StaticText2")->text(), SplashScreen::legalNotice(ZL_WEB_SITE));

    // The click is delivered to the box widget itself, at a point well away from StaticText1,
    // whose rectangle begins at x 331.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(SplashScreen::isOpen());
    EXPECT_FALSE(app->isSplashScreenShowing);
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    // Closing the box must end with the menus being enabled anew, which is why that entry is the
    // last one and the mouse press is searched for in the whole list.
    EXPECT_EQ(actionTexts().back().rfind("App Event: EnableMenuItems", 0), 0u);
    const auto texts = actionTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SplashScreen Event: MouseDown"), texts.end());
}

TEST(AboutBoxNotice, ThreeLinesEndingInTheWebSite)
{
    // The shown address loses its scheme and one closing slash but keeps an inner path:
    // "example.test/sub/" has no scheme to remove and becomes "example.test/sub".
    const std::pair<const char*, const char*> cases[] = {
        {"https://zelvarachord.org", "zelvarachord.org"},
        {"http://example.test/", "example.test"},
        {"example.test/sub/", "example.test/sub"},
    };
    for (const auto& [site, shown] : cases) {
        const QStringList lines = SplashScreen::legalNotice(site).split('\n');
        ASSERT_EQ(lines.size(), 3) << site;
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("© "))) << site;
        EXPECT_EQ(lines[2], shown) << site;
    }
}

TEST_F(AboutBoxTest, KeysThatCloseIt)
{
    auto app = makeApp();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    // Among the listed presses of an ordinary key only Ctrl+Q leaves the box open; Ctrl+W closes
    // it with or without Shift, and so does a plain letter.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, true},
        {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_W, Qt::ControlModifier, true},
        {Qt::Key_Q, Qt::ControlModifier, false},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, true},
        // A modifier pressed on its own is no key press.
        {Qt::Key_Shift, Qt::ShiftModifier, false},
        {Qt::Key_Alt, Qt::AltModifier, false},
        {Qt::Key_Control, Qt::ControlModifier, false},
        {Qt::Key_Meta, Qt::MetaModifier, false},
        {Qt::Key_Z, Qt::AltModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // No menu item is sent here: instance() makes a new box for each case, as the previous one
        // was closed at the end of the loop body. The flag in the App has to follow the box all
        // the same.
        SplashScreen* box = SplashScreen::instance();
        QTest::keyClick(box, c.key, c.modifiers);
        EXPECT_EQ(SplashScreen::isOpen(), !c.closes);
        EXPECT_EQ(app->isSplashScreenShowing, !c.closes);
        const auto texts = actionTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "SplashScreen Event: KeyDown"), texts.end());
        // Cases that leave the box open would otherwise pass it on to the next key, which must
        // start with a box of its own.
        if (SplashScreen::isOpen())
            SplashScreen::instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Stands in for the desktop: `installed` decides which programs are found, while `started` and
// `urls` record what would have been run or opened. Both actions report success, so these tests
// cover the order of attempts and not what follows a failed start.
class FakeLauncher : public HelpViewer::Launcher {
public:
    // An empty string is the answer for a program that is not installed.
    QString findProgram(const QString& name) override { return installed.contains(name) ? "/usr/bin/" + name : ""; }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started << program + " " + arguments.join(' ');
        return true;
    }
    bool openUrl(const QString& url) override
    {
        urls << url;
        return true;
    }
    QStringList installed, started, urls;
};

TEST(Help, OrderOfAttempts)
{
    testsupport::TempDir dir;
    // The space in the folder name is deliberate: it makes the page's address differ from its
    // plain path, so passing the path on unencoded would be noticed.
    const fs::path resources = dir / "share zl";
    FakeLauncher nothing;
    // The page has not been written yet. With no page to show, neither a help program nor the
    // browser may be started.
    HelpViewer::OpenHelp(resources, nothing);
    EXPECT_TRUE(nothing.started.isEmpty());
    EXPECT_TRUE(nothing.urls.isEmpty());

    writeFile(HelpViewer::helpPage(resources), "<html></html>");
    // The expected address is built from the same helpPage() result, with every space as %20, and
    // is the exact text that the help program or the browser must receive.
    const QString url = QUrl::fromLocalFile(QString::fromStdString(HelpViewer::helpPage(resources).string()))
                            .toString(QUrl::FullyEncoded);
    EXPECT_TRUE(url.contains("zl%20help%20files/index.html"));

    FakeLauncher both;
    // With both programs present only yelp may run: the first successful start ends the attempts.
    // khelpcenter is used when yelp is not found, and openUrl() only when neither is.
    both.installed = {"yelp", "khelpcenter"};
    HelpViewer::OpenHelp(resources, both);
    EXPECT_EQ(both.started, QStringList({"/usr/bin/yelp " + url}));

    FakeLauncher second;
    second.installed = {"khelpcenter"};
    HelpViewer::OpenHelp(resources, second);
    EXPECT_EQ(second.started, QStringList({"/usr/bin/khelpcenter " + url}));

    FakeLauncher none;
    HelpViewer::OpenHelp(resources, none);
    EXPECT_TRUE(none.started.isEmpty());
    EXPECT_EQ(none.urls, QStringList({url}));
}

TEST(Help, TheShippedGuideIsInTheBuildTree)
{
    // Beside the build's programs, as beside the installed one: <prefix>/share/zelvarachord.
    const fs::path shared =
        fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() / "share" / "zelvarachord";
    // Looking for the title in the text, and not just for the file, makes an empty or different
    // page fail as well.
    const std::string page = readFile(HelpViewer::helpPage(shared));
    EXPECT_TRUE(fs::exists(shared / "usedsample.png"));
    EXPECT_NE(page.find("<title>Zelvarachord User Guide</title>"), std::string::npos);
}

// One artwork for the row pictures, at 1x and 2x: the high-density file shows at the same size.
TEST(RowPictures, OneArtworkAtOneAndTwoTimes)
{
    const fs::path shared =
        fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() / "share" / "zelvarachord";
    for (const char* name : {"unusedsample.png", "usedsample.png", "usedsampleselected.png"}) {
        SCOPED_TRACE(name);
        const QPixmap normal = loadRowPicture(shared, name, 1.0);
        const QPixmap sharp = loadRowPicture(shared, name, 2.0);
        EXPECT_EQ(normal.size(), QSize(16, 16));
        EXPECT_EQ(sharp.size(), QSize(32, 32));
        // The device-independent size is the pixel size divided by the picture's own ratio, 32 / 2
        // = 16. If the ratio were not set on the loaded picture, it would be drawn at twice the
        // intended size.
        EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(16, 16));
        // The same picture: the 2x one scaled down matches the 1x one closely.
        const QImage a = normal.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage b = sharp.toImage()
                             .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
        // Counts the pixels whose opacity differs by more than 128 out of 255. Smooth scaling
        // blurs the edges, so a few may differ: up to 15 of the 256 pixels pass, while a shifted
        // or different shape would give more.
        int far = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                far += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 128;
        EXPECT_LT(far, 16);
    }
    // Only the 1x file is present in this folder, so a request at ratio 2 falls back to it and
    // gets 16 by 16 real pixels. A name with no file at all gives a null picture, not an error.
    testsupport::TempDir onlyOne;
    fs::copy_file(shared / "usedsample.png", onlyOne / "usedsample.png");
    EXPECT_EQ(loadRowPicture(onlyOne.path(), "usedsample.png", 2.0).size(), QSize(16, 16));
    EXPECT_TRUE(loadRowPicture(onlyOne.path(), "missing.png", 1.0).isNull());
}

// The unused-samples alert sends the user looking for "a red icon"; the used one stays blue.
TEST(RowPictures, TheUnusedSamplePictureIsRed)
{
    const fs::path shared =
        fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() / "share" / "zelvarachord";
    // Counts only pixels that are at least half opaque and clearly coloured, so that greys, white
    // and soft edges do not dilute the result. Red lies at both ends of the hue circle, hence two
    // ranges joined by "or": hue 350 and hue 10 both count, hue 30 does not.
    const auto hueOfInk = [&](const char* name, qreal ratio) {
        const QImage image = loadRowPicture(shared, name, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
        int red = 0, blue = 0, ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                if (c.alpha() < 128 || c.hsvSaturation() < 100)
                    continue;
                ++ink;
                red += c.hsvHue() < 20 || c.hsvHue() > 340;
                blue += c.hsvHue() > 200 && c.hsvHue() < 260;
            }
        return std::tuple{ink, red, blue};
    };
    for (qreal ratio : {1.0, 2.0}) {
        const auto [ink, red, blue] = hueOfInk("unusedsample.png", ratio);
        // The least amount of ink grows with the area: more than 10 pixels at ratio 1 and more
        // than 40 at ratio 2, where the picture has four times as many pixels.
        EXPECT_GT(ink, 10 * ratio * ratio) << ratio;
        // More than nine tenths of the ink must be red. With 50 inked pixels the bound is 45, so
        // at least 46 have to be red.
        EXPECT_GT(red, ink * 9 / 10) << ratio;
        const auto [usedInk, usedRed, usedBlue] = hueOfInk("usedsample.png", ratio);
        EXPECT_GT(usedBlue, usedInk * 9 / 10) << ratio;
    }
}

TEST(MidiSetupLines, NoDevicesNoSources)
{
    platform::FakeMidiInput midi;
    std::vector<std::string> lines;
    // Having no device and no source is not a failure: the set-up still creates its client and
    // port, both with status 0, and returns true.
    EXPECT_TRUE(MidiSetup::InitMIDI(midi, [&](const std::string& l) { lines.push_back(l); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"Device Count: 0", "---------------------------------------",
                                               "CreateClient = 0", "CreateInputPort = 0"}));
    EXPECT_EQ(midi.calls,
              (std::vector<std::string>{"deviceCount", "createClient Midi Echo", "createInputPort Input Port"}));
}

TEST(MidiSetupLines, DevicesSourcesAndFailures)
{
    platform::FakeMidiInput midi;
    // The second device has neither maker nor model, which shows that the two lines are still
    // written, with nothing after the colon, so each device keeps the same number of lines.
    midi.devices = {{"Keys", "Maker", "K-61"}, {"Pads", "", ""}};
    midi.sources = 2;
    midi.connectStatus = -19;
    midi.portStatus = -2;
    std::vector<std::string> lines;
    // The result is false, yet the set-up does not stop at the failed port: both sources are still
    // tried and each status is written as it came.
    EXPECT_FALSE(MidiSetup::InitMIDI(midi, [&](const std::string& l) { lines.push_back(l); }));
    const std::string sep(39, '-');
    // A separator follows the count, each device and each source, but none stands between the
    // client and port lines.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Device Count: 2", sep, "Device1: Keys", "Manufacturer: Maker", "Device Model: K-61", sep,
                         "Device2: Pads", "Manufacturer: ", "Device Model: ", sep, "CreateClient = 0",
                         "CreateInputPort = -2", "ConnectSource(0) = -19", sep, "ConnectSource(1) = -19", sep}));
    // Each source is fetched before it is connected.
    EXPECT_EQ(std::vector<std::string>(midi.calls.end() - 4, midi.calls.end()),
              (std::vector<std::string>{"getSource 0", "connectSource 0", "getSource 1", "connectSource 1"}));
}

TEST(MidiMailbox, IgnoresUntilArmedAndConsumesOnce)
{
    platform::MidiMailbox box;
    // Nothing is kept before arm(), so take() finds the box empty, which a status of -1 tells.
    box.post(0x90, 60, 100);
    EXPECT_EQ(box.take().status, -1);
    box.arm();
    box.post(0x90, 60, 100);
    // The box holds one message and a newer one replaces it: after these two posts the 0x90 for 60
    // is gone and 0x80 for 61 remains. peek() leaves it in place, take() removes it, and both then
    // report -1.
    box.post(0x80, 61, 0);
    const platform::MidiMessage m = box.peek();
    EXPECT_EQ(m.status, 0x80);
    EXPECT_EQ(m.data1, 61);
    EXPECT_EQ(box.take().status, 0x80);
    EXPECT_EQ(box.take().status, -1);
    EXPECT_EQ(box.peek().status, -1);
}

TEST(MidiInputAlsa, RunsWithOrWithoutASequencer)
{
    platform::AlsaMidiInput midi;
    std::vector<std::string> lines;
    // This uses the machine's real ALSA, so the outcome differs from one machine to another. What
    // holds everywhere is that the count, separator, client and port lines are written, even when
    // the client cannot be made.
    const bool available = MidiSetup::InitMIDI(midi, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Device Count: ", 0), 0u);
    // This is the sequencer's device node. Without it the set-up must report failure, no devices
    // and a client status other than 0; with it, the result is left open because it depends on the
    // machine.
    if (!fs::exists("/dev/snd/seq")) {
        EXPECT_FALSE(available);
        EXPECT_EQ(lines[0], "Device Count: 0");
        EXPECT_NE(lines[2], "CreateClient = 0");
    }
}

TEST(SingleInstanceMessages, StrictDecoding)
{
    // The space and the non-ASCII letters must survive the round trip unchanged.
    const QStringList paths{"/home/u/Strings", "/tmp/ünïcode doc"};
    EXPECT_EQ(SingleInstance::decode(SingleInstance::encode(paths)), paths);
    // An empty list is a valid message and decodes to an empty list, which is different from the
    // missing value returned for malformed bytes.
    EXPECT_EQ(SingleInstance::decode(SingleInstance::encode({})), QStringList());
    // A message is a header line, a count line and, for each path, a length line followed by that
    // many bytes. Every departure refuses the whole message: a length of 5 with only the four
    // bytes "/a/b", a length of 4 with an X left over, a path that is not absolute, a sign or
    // space before the count, a zero length, a count with too few paths behind it, or bytes that
    // are not UTF-8.
    const QByteArray bad[] = {
        "",
        "ZLOPEN1\n",
        "ZLOPEN2\n0\n",
        "ZLOPEN1\n1\n",
        "ZLOPEN1\n1\n5\n/a/b",
        "ZLOPEN1\n1\n4\n/a/bX",
        "ZLOPEN1\n1\n3\nabc",
        "ZLOPEN1\n-1\n",
        "ZLOPEN1\n 1\n3\n/ab",
        "ZLOPEN1\n1\n0\n",
        QByteArray("ZLOPEN1\n1\n3\n/a\0", 16),
        "ZLOPEN1\n9999999999\n",
        "ZLOPEN1\n1\n2\n/\xff",
    };
    for (const QByteArray& b : bad)
        EXPECT_FALSE(SingleInstance::decode(b).has_value()) << b.toStdString();
}

TEST(SingleInstanceHandOver, SecondLaunchHandsItsDocumentsToTheFirst)
{
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    SingleInstance first(folder);
    ASSERT_TRUE(first.claim());
    // The spy is attached before anything is sent, so that the signal cannot be missed.
    QSignalSpy received(&first, &SingleInstance::documentsReceived);

    SingleInstance second(folder);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(second.handOver({"/data/a doc", "relative"}, 2000));
    // Both objects live in this thread. handOver() has returned already, but the first instance
    // reads and emits its signal only now, while wait() runs the event loop.
    ASSERT_TRUE(received.wait(3000));
    const QStringList paths = received.at(0).at(0).toStringList();
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(paths[0], "/data/a doc");
    // The relative name was made absolute on the sending side. It has to be, since decoding
    // refuses other paths and the receiving process may have a different working directory.
    EXPECT_TRUE(QDir::isAbsolutePath(paths[1]));
}

// Sends `bytes` to the socket at `path` as a later launch would, then closes.
bool sendRaw(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Zeroing the whole address leaves a terminating NUL behind the copied name.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // One send may take only part of the bytes, so the loop goes on from `done` until all are out.
    // MSG_NOSIGNAL makes a peer that has closed show up as a failed send instead of a SIGPIPE that
    // would end the test program. With no bytes the loop is skipped and the result is that of
    // connect alone.
    for (qsizetype done = 0; sent && done < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        sent = n > 0;
        done += n;
    }
    ::close(fd);
    return sent;
}

TEST(SingleInstanceHandOver, StaleSocketIsReplacedAndBadPeersAreDropped)
{
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const QString socket = SingleInstance::socketPath(folder);
    // What an instance that ended without tidying up leaves behind.
    QFile stale(socket);
    // An ordinary empty file is enough to occupy the socket's name. claim() must clear it away, or
    // binding there would fail and the instance would not listen.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance first(folder);
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listening());
    // Masking with the group and other bits must leave nothing: only the owner may read or write
    // the socket.
    EXPECT_EQ(QFileInfo(socket).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QSignalSpy received(&first, &SingleInstance::documentsReceived);

    // Returns true although nobody has read yet: the system completes the connection for a
    // listening socket and buffers these few bytes. The message announces 5 bytes and brings 4, so
    // it is dropped once it is read.
    EXPECT_TRUE(sendRaw(socket, "ZLOPEN1\n1\n5\n/a/b")); // cut short
    // More than a message may hold: read only up to the limit, then dropped (the sender sees its
    // end closed). It is sent from a thread while the event loop here reads.
    std::atomic<bool> bigSent{false};
    std::thread big([&] {
        // A valid message followed by a full limit's worth of padding is over the limit whatever
        // the length of its beginning.
        sendRaw(socket, SingleInstance::encode({"/x"}) + QByteArray(SingleInstance::kMaxMessageBytes, 'x'));
        bigSent = true;
    });
    // Waits in steps of 10 ms, up to about 5 s, while keeping the event loop turning. Joining the
    // thread straight away could block for good, as the sender may be waiting for this very loop
    // to read or close.
    for (int waited = 0; waited < 5000 && !bigSent; waited += 10)
        QTest::qWait(10);
    big.join();
    EXPECT_TRUE(bigSent);
    EXPECT_TRUE(sendRaw(socket, {})); // connects and says nothing
    SingleInstance second(folder);
    // This instance never called claim(); handing over needs only the folder. Its success shows
    // that the bad peers before it did not stop the first instance from accepting.
    EXPECT_TRUE(second.handOver({"/data/good"}, 2000));
    ASSERT_TRUE(received.wait(3000));
    // Leaves time for a late signal from one of the bad peers, so that the count of exactly one
    // below means something.
    QTest::qWait(100);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/data/good"});
}

TEST(SingleInstanceHandOver, APathTooLongForASocketRunsAlone)
{
    testsupport::TempDir dir;
    // A socket address on Linux has room for 108 bytes of path, and the 120 letters alone exceed
    // that.
    const QString folder = QString::fromStdString(dir.path().string()) + "/" + QString(120, 'f');
    SingleInstance first(folder);
    // Claiming does not depend on the socket: the first instance gets the folder without
    // listening, and the second still finds it taken. With nothing to connect to, the hand-over
    // then fails.
    EXPECT_TRUE(first.claim());
    EXPECT_FALSE(first.listening());
    SingleInstance second(folder);
    EXPECT_FALSE(second.claim());
    EXPECT_FALSE(second.handOver({"/data/a"}, 300));
}

TEST(SingleInstanceFolder, AFolderOthersMayEnterIsNotUsed)
{
    testsupport::TempDir tmp;
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The clean-up relies on that difference to restore each one as it was.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // With this variable gone, the folder has to come from TMPDIR, which points into the test's
    // own directory.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path().string()));

    // First use: a private folder of this user is made under the temporary folder.
    const QString made = SingleInstance::defaultFolder();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(made.startsWith(QString::fromStdString(tmp.path().string())));
    EXPECT_EQ(QFileInfo(made).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                   QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    // The same name opened to everyone (as someone else could have prepared it): not used, and
    // the launch runs on its own instead of meeting others there.
    QFile::setPermissions(made, QFileDevice::Permissions(0x7777));
    // The folder now exists with open permissions. It is refused and an empty name returned,
    // rather than tightened and used.
    EXPECT_TRUE(SingleInstance::defaultFolder().isEmpty());
    SingleInstance alone(SingleInstance::defaultFolder());
    EXPECT_TRUE(alone.claim());
    // QDir::System is needed in the filter because a listing leaves sockets out without it.
    EXPECT_TRUE(QDir(made).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());

    // The environment belongs to the whole process, so later tests would otherwise look in the
    // temporary folder of this one.
    for (const auto& [name, value] : {std::pair{"XDG_RUNTIME_DIR", savedRuntime}, std::pair{"TMPDIR", savedTmp}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

TEST(FileTypeTable, TwentyThreeKindsInOrder)
{
    // The second call is deliberate: initialising again must not add the kinds a second time, and
    // the size stays 23.
    FileTypes::_Initialize();
    FileTypes::_Initialize();
    const auto& table = FileTypes::table();
    // Stops the test when the size is wrong, as entries up to index 22 are read below. The type
    // codes are four characters long, so shorter ones such as "SF2 " end in a space that belongs
    // to the value.
    ASSERT_EQ(table.size(), 23u);
    EXPECT_EQ(table[0].name, "SoundFont");
    EXPECT_EQ(table[0].macType, "SF2 ");
    EXPECT_EQ(table[9].macType, "DLS ");
    EXPECT_EQ(table[12].macCreator, "R*ch");
    EXPECT_EQ(table[22].name, "text/html");
    const auto& registry = platform::FileTypeRegistry::instance();
    for (const auto& [name, type, creator] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"Zelvarachord XML Document", "zLGd", "vUdi"},
                                                                        {"audio/wav", ".WAV", "TVOD"},
                                                                        {"Zelvarachord Library File", "WAVE", "zLGb"},
                                                                        {"LogFile", "TEXT", "R*ch"}}) {
        const auto kind = registry.byName(name);
        ASSERT_TRUE(kind) << name;
        EXPECT_EQ(kind->macType, type);
        EXPECT_EQ(kind->macCreator, creator);
    }
    // Kinds are separated by semicolons, and their patterns are listed in the order in which the
    // kinds are named.
    EXPECT_EQ(FileTypes::filterPatterns("anySF2;anyDLS"), (std::vector<std::string>{"*.sf2", "*.dls"}));
    // Two kinds are named here, yet the result is a single "*" and not one for each.
    EXPECT_EQ(FileTypes::filterPatterns("Zelvarachord Document;VNsf2File"), (std::vector<std::string>{"*"}));
    EXPECT_EQ(FileTypes::filterPatterns("audio/aiff"), (std::vector<std::string>{"*.aiff", "*.aif", "*.aifc"}));

    testsupport::TempDir dir;
    writeFile(dir / "x", "");
    // The kind is given by its registered name, while what is read back from the file is the type
    // and creator that the registry holds for that name.
    ASSERT_TRUE(platform::ResourceStore::setKind(dir / "x", "Zelvarachord XML Document"));
    EXPECT_EQ(platform::ResourceStore::finderInfo(dir / "x").type, "zLGd");
    EXPECT_EQ(platform::ResourceStore::finderInfo(dir / "x").creator, "vUdi");
}

TEST(FileTypeTable, DialogFiltersAndSuffixes)
{
    EXPECT_EQ(FileTypes::dialogFilter("Banks", "anySF2;anyDLS"), "Banks (*.sf2 *.dls)");
    EXPECT_EQ(FileTypes::dialogFilter("Zelvarachord Documents", "Zelvarachord XML Document"),
              "Zelvarachord Documents (*)");
    // A kind may have several patterns, but its default suffix is the first one without "*.", so
    // audio/aiff gives "aiff". A known kind without a suffix and an unknown kind both give an
    // empty text.
    const struct {
        const char *kind, *suffix;
    } cases[] = {{"SoundFont", "sf2"}, {"audio/aiff", "aiff"}, {"Zelvarachord XML Document", ""}, {"no such kind", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FileTypes::defaultSuffix(c.kind), c.suffix) << c.kind;
}

// Save As adds the suffix of the document kind; it must be the one the desktop's MIME
// registration claims for documents (none: they are known by their content), or saved documents
// would be named one way and recognised another.
TEST(FileTypeTable, TheDocumentSuffixIsTheOneTheMimeRegistrationClaims)
{
    // The registration is read from the source tree, so ZL_SOURCE_DIR must be set when the tests
    // run.
    QFile file(QString::fromLocal8Bit(qgetenv("ZL_SOURCE_DIR")) + "/resources/zelvarachord-mime.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    QString type;
    std::map<QString, QStringList> globs;
    // `type` keeps the latest mime-type seen, so each glob inside that element is filed under it.
    // The loop also ends on malformed XML, which is why the error is checked after it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            type = xml.attributes().value("type").toString();
        else if (xml.name() == QLatin1String("glob"))
            globs[type] << xml.attributes().value("pattern").toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Without this check, a file whose globs were not found would leave the document's list empty,
    // and that would pass as "no suffix claimed".
    ASSERT_EQ(globs["audio/x-soundfont"], QStringList{"*.sf2"}) << "the registration was read";
    const QStringList claimed = globs["application/x-zelvarachord-soundbank"];
    ASSERT_LE(claimed.size(), 1);
    // mid(2) takes off the "*.", turning "*.sf2" into "sf2". No glob at all gives an empty text,
    // which must equal the default suffix.
    EXPECT_EQ(claimed.isEmpty() ? std::string() : claimed.front().mid(2).toStdString(),
              FileTypes::defaultSuffix("Zelvarachord XML Document"));
}

TEST(DocumentRecognition, ByTypeOrContent)
{
    FileTypes::_Initialize();
    testsupport::TempDir dir;
    // The declaration is what counts: the same root element without it, in the next file, is not
    // taken for a document.
    writeFile(dir / "xml", std::string(DocumentWriter::kDeclaration) + "<soundbank/>");
    writeFile(dir / "xml-no-decl", "<soundbank/>");
    // The marker stands after "junk ", which shows that it need not be at the start of the file.
    writeFile(dir / "chunked", "junk bdocccnt rest");
    writeFile(dir / "typed", "anything");
    // The content says nothing here, so recognition has to come from the kind stored with the
    // file.
    platform::ResourceStore::setKind(dir / "typed", "Zelvarachord Document");
    writeFile(dir / "bank.sf2", "RIFF");
    EXPECT_EQ(DocumentKind::macType(dir / "xml"), "zLGd");
    EXPECT_FALSE(DocumentKind::isSoundBankDocument(dir / "xml-no-decl"));
    EXPECT_EQ(DocumentKind::macType(dir / "chunked"), "BINA");
    EXPECT_EQ(DocumentKind::macType(dir / "typed"), "BINA");
    // Another sound format and a path that does not exist both get a plain false.
    EXPECT_FALSE(DocumentKind::isSoundBankDocument(dir / "bank.sf2"));
    EXPECT_FALSE(DocumentKind::isSoundBankDocument(dir / "missing"));
}

}
