// Pictures of the window's three pages, left under build/test-artifacts/screens/ for a person to
// look at; each must show more than a blank page.
#include "docwindowfixture.h"

#include "gui/docwindow/doclistbox.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <QCoreApplication>
#include <QImage>
#include <QStackedWidget>

#include <set>

namespace docwindowtest {
namespace {

using Screens = DocWindowFixture;

// Samples every third pixel in both directions, about a ninth of the image, to keep the set small.
// Detail between the samples is missed, so the result is a lower bound on the colours present.
int distinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST_F(Screens, EachPageIsPictured)
{
    for (const char* name : {"a.wav", "b.wav"})
        testsupport::writeFile(library / name, "x");
    auto doc = documentWithSamples("Screens", 3);
    // The presets have to exist before the document is moved into the window below; afterwards doc
    // is empty.
    doc->CreateNewPresetFull("Piano", 0, 0, "g0:g1", "Sample 0.wav:Sample 1.wav");
    doc->CreateNewPresetFull("Strings", 0, 1, "g2", "Sample 2.wav");
    auto w = makeWindow(std::move(doc));
    w->open();
    w->InstrumentsLBox->expandAll();
    const std::filesystem::path dir = testsupport::artifactDir("screens");
    const char* pages[] = {"lists", "sample-editor", "instrument-editor"};
    for (int page = 0; page < 3; ++page) {
        w->TabPanel1->setCurrentIndex(page);
        // Lets the events queued by the page switch run, so that the grab does not show a page
        // still waiting for its layout.
        QCoreApplication::processEvents();
        const QImage image = w->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // A page filled with one colour would count 1.
        EXPECT_GT(distinctColours(image), 20) << pages[page];
        EXPECT_TRUE(image.save(QString::fromStdString((dir / (std::string(pages[page]) + ".png")).string())));
    }
}

}
}
