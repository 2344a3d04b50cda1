// Pictures of the document window as it opens, after a resize and after a drag of the splitter
// bar between the instrument and the sample list, left under build/test-artifacts/screens/. The
// test also runs under Xvfb with the X11 platform (see tests/CMakeLists.txt), where the window is
// a real window and the drag real mouse events.
#include "docwindowfixture.h"

#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/smartsplitter.h"
#include "support/testpaths.h"

#include <QGuiApplication>
#include <QImage>
#include <QStackedWidget>
#include <QTest>

namespace docwindowtest {
namespace {

using ShellScreens = DocWindowFixture;

void save(QWidget& w, const std::string& name)
{
    const std::filesystem::path dir = testsupport::artifactDir("screens");
    const QString platform = QGuiApplication::platformName();
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(
        image.save(QString::fromStdString((dir / ("shell-" + platform.toStdString() + "-" + name + ".png")).string())));
}

TEST_F(ShellScreens, OpenResizeAndDragASplitter)
{
    auto doc = documentWithSamples("Splitters", 4);
    doc->CreateNewPresetFull("Piano", 0, 0, "g0:g1", "Sample 0.wav:Sample 1.wav");
    auto w = makeWindow(std::move(doc));
    w->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    save(*w, "opened");

    w->resize(w->width() + 300, w->height() + 80);
    QTest::qWait(100);
    ASSERT_EQ(w->TabPanel1->width(), 1100);
    EXPECT_EQ(w->SmartSplitter1->MaxLimit, 1090);
    save(*w, "resized");

    SmartSplitter* bar = w->SmartSplitter2;
    const int before = bar->x();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 200));
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(bar, QPoint(5 - 20 * step + (before - bar->x()), 200));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5 - 100 + (before - bar->x()), 200));
    QTest::qWait(50);
    EXPECT_EQ(bar->x(), before - 100);
    EXPECT_EQ(w->InstrumentsLBox->width(), bar->x() + 1);
    EXPECT_EQ(w->SamplesLBox->x(), bar->x() + 11);
    save(*w, "dragged");
}

}
}
