// A sample whose library file is missing, found elsewhere at a build: the file is converted into
// the library, the sample points at it, and the fix survives a save and a reopen.
#include "importfixture.h"

#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "engine/document/xmldocumentreader.h"
#include "engine/library/blupmetadata.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/openeddocumenthost.h"
#include "support/documentbuilder.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

class MissingSamples : public ImportFixture {
protected:
    MissingSamples()
    {
        DocFilesEnvironment& files = DocFilesEnvironment::current();
        files.importIntoLibrary = AudioImportController::importIntoLibrary;
        files.chooseSampleFile = [this](QWidget*) { return found; };
        // As the program installs it: the document layer finds or removes the missing files.
        importEnvironment.checkForExistingSampleFiles = [](QWidget& window, Document& document) {
            OpenedDocumentHost(dynamic_cast<SFDocWindow&>(window)).checkForExistingSampleFiles(document);
        };
        AudioImportController::install(importEnvironment);
    }
    ~MissingSamples() override { DocFilesEnvironment::current() = {}; }

    std::optional<fs::path> found;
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
    w->handlers.import->CheckForExistingSampleFiles(w->document());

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

}
