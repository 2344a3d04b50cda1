// A sample whose library file is missing, found elsewhere: the file is converted into the library
// on a worker while the window stays live, the sample points at it, and the fix survives a save
// and a reopen; a Cancel during the conversion leaves nothing behind and asks again.
#include "importfixture.h"

#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "engine/document/xmldocumentreader.h"
#include "engine/library/blupmetadata.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/openeddocumenthost.h"
#include "gui/docwindow/docfileswindowhost.h"
#include "support/documentbuilder.h"
#include "support/eventcounter.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace importtest;

using testsupport::EventCounter;

namespace {

class MissingSamples : public ImportFixture {
protected:
    MissingSamples()
    {
        DocFilesEnvironment& files = DocFilesEnvironment::current();
        // The real conversion, held at its first progress report (its temporary file is open
        // then) until `release` is set; meanwhile it keeps reporting, so a Cancel ends it there.
        files.importIntoLibrary = [this](const fs::path& file) {
            DocFilesEnvironment::LibraryConversion c = AudioImportController::importIntoLibrary(file);
            if (!c.convert || !slow)
                return c;
            c.convert = [this, real = c.convert](const std::function<void(double)>& progress) {
                return real([this, &progress](double fraction) {
                    converting = true;
                    while (!release) {
                        progress(fraction);
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                    progress(fraction);
                });
            };
            return c;
        };
        files.chooseSampleFile = [this](QWidget*) { return found; };
        // As the program installs it: the document layer finds or removes the missing files.
        importEnvironment.checkForExistingSampleFiles = [](QWidget& window, Document& document,
                                                           const std::function<void()>& then) {
            OpenedDocumentHost(std::make_shared<DocFilesWindowHost>(dynamic_cast<SFDocWindow&>(window)))
                .checkForExistingSampleFilesThen(document, then);
        };
        AudioImportController::install(importEnvironment);
    }
    ~MissingSamples() override { DocFilesEnvironment::current() = {}; }

    // Runs the check and waits (live) until `then` ran or `until` holds.
    void waitUntil(const std::function<bool()>& until)
    {
        QElapsedTimer waited;
        waited.start();
        while (!until() && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::optional<fs::path> found;
    bool slow = false;
    std::atomic<bool> converting{false};
    std::atomic<bool> release{false};
};

TEST_F(MissingSamples, AFileFoundElsewhereIsConvertedAndTheFixIsSaved)
{
    testsupport::DocumentBuilder builder("Gaps");
    builder.sample("g0", "Lost.wav").instrument("Piano", 0, 0, "g0", "Lost.wav");
    auto w = openWindow(builder.build());
    // "Find Sample"; the chosen file's name up to its first full stop names the library file,
    // and that name is taken: the user renames it.
    found = source("Lost Take.2.aif", 0.2, 22050, 440);
    libtest::writeBytes(libraryFolder / "Lost Take.wav", "another sample");
    names->answers = {std::string("Lost Take 2")};
    alerts->script({platform::AlertAnswer::Default});
    bool done = false;
    w->handlers.import->CheckForExistingSampleFiles(w->document(), [&] { done = true; });
    waitUntil([&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_TRUE(sheetGone(*w));

    Document& doc = w->document();
    ASSERT_EQ(doc.sampleRowCount(), 1);
    EXPECT_EQ(doc.sampleRow(0).name(), "Lost Take 2.wav");
    EXPECT_EQ(doc.recordForGuid("g0")->sampleName, "Lost Take 2.wav");
    EXPECT_EQ(doc.cell(0, 3), "Lost Take 2.wav");
    EXPECT_EQ(libtest::readBytes(libraryFolder / "Lost Take.wav"), "another sample");
    const fs::path made = libraryFolder / "Lost Take 2.wav";
    EXPECT_EQ(testsupport::probeAudio(made).rate, 44100);
    EXPECT_EQ(libtest::blupTexts(made)[blup::kRate], "44100");

    const fs::path file = outside / "Gaps";
    DocumentHost host;
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
    const DocumentRead reopened = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, "Gaps");
    ASSERT_TRUE(reopened.document);
    EXPECT_EQ(reopened.document->sampleRow(0).name(), "Lost Take 2.wav");
    EXPECT_EQ(reopened.document->recordForGuid("g0")->sampleName, "Lost Take 2.wav");
}

TEST_F(MissingSamples, TheWindowLivesDuringTheConversionAndTheNextQuestionWaitsForIt)
{
    testsupport::DocumentBuilder builder("Gaps");
    builder.sample("g0", "One.wav").sample("g1", "Two.wav").instrument("Piano", 0, 0, "g0:g1", "One.wav:Two.wav");
    auto w = openWindow(builder.build());
    found = source("One found.wav", 0.2, 22050, 440);
    slow = true;
    // Find Sample for the first; Remove Sample for the second.
    alerts->script({platform::AlertAnswer::Default, platform::AlertAnswer::Alternate});
    EventCounter counter;
    w->installEventFilter(&counter);
    bool done = false;
    w->handlers.import->CheckForExistingSampleFiles(w->document(), [&] { done = true; });

    waitUntil([&] { return converting.load(); });
    ASSERT_TRUE(converting);
    ASSERT_TRUE(w->myImportProgressWindow && w->myImportProgressWindow->isVisible());
    EXPECT_EQ(alertMessages().size(), 1u); // the second question waits for the conversion
    const QSize before = w->size();
    w->resize(before + QSize(40, 30));
    w->update();
    waitUntil([&] { return counter.paints > 0 && counter.resizes > 0; });
    EXPECT_GT(counter.paints, 0);
    EXPECT_GT(counter.resizes, 0);
    EXPECT_FALSE(done);

    release = true;
    waitUntil([&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_EQ(alertMessages().size(), 2u);
    EXPECT_EQ(sampleNames(*w), std::vector<std::string>{"One found.wav"});
    EXPECT_EQ(w->document().cell(0, 3), "One found.wav");
    EXPECT_TRUE(fs::is_regular_file(libraryFolder / "One found.wav"));
    w->removeEventFilter(&counter);
}

TEST_F(MissingSamples, CancelDuringTheConversionLeavesNothingAndAsksAgain)
{
    testsupport::DocumentBuilder builder("Gaps");
    builder.sample("g0", "Lost.wav").instrument("Piano", 0, 0, "g0", "Lost.wav");
    auto w = openWindow(builder.build());
    found = source("Lost again.wav", 0.2, 22050, 440);
    slow = true;
    const std::vector<std::string> libraryBefore = everythingInLibrary();
    // Find Sample (cancelled while converting), then Remove Sample.
    alerts->script({platform::AlertAnswer::Default, platform::AlertAnswer::Alternate});
    bool done = false;
    w->handlers.import->CheckForExistingSampleFiles(w->document(), [&] { done = true; });
    waitUntil([&] { return converting.load(); });
    ASSERT_TRUE(converting);
    ASSERT_TRUE(w->myImportProgressWindow);
    w->myImportProgressWindow->CancelButton->click();
    waitUntil([&] { return done; });
    ASSERT_TRUE(done);

    EXPECT_EQ(alertMessages().size(), 2u);
    EXPECT_EQ(w->document().sampleRowCount(), 0);
    EXPECT_TRUE(sheetGone(*w));
    // Neither the library file, nor its sidecar, nor a temporary was left.
    EXPECT_EQ(everythingInLibrary(), libraryBefore);
}

}
