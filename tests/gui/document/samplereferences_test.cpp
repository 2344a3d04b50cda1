// Pointing samples at other library files and taking them out, on a document alone.
#include "engine/document/document.h"
#include "gui/document/samplereferences.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each sample's file name is made from its guid, "g1" giving "g1.wav", so expected name lists can
// be read off the guid lists.
std::unique_ptr<Document> documentOf(const std::vector<std::string>& guids)
{
    auto doc = std::make_unique<Document>();
    for (const std::string& g : guids) {
        Document::NewSample s;
        s.guid = g;
        s.sampleName = g + ".wav";
        doc->AddSampleToDoc(s);
    }
    return doc;
}

// Because "g1" is the beginning of "g12", a replacement done on the text of the lists would damage
// the second sample. Whole entries have to be compared: the first and third names in A change, the
// middle one stays.
TEST(SampleReferences, RelinkRenamesRowRecordAndEveryPlaceInEveryInstrument)
{
    auto doc = documentOf({"g1", "g12"});
    doc->CreateNewPresetFull("A", 0, 0, "g1:g12:g1", "g1.wav:g12.wav:g1.wav");
    doc->CreateNewPresetFull("B", 0, 1, "g12", "g12.wav");
    EXPECT_TRUE(samplereferences::relink(*doc, "g1", "new.wav"));
    EXPECT_EQ(doc->sampleRow(0).name(), "new.wav");
    EXPECT_EQ(doc->recordForGuid("g1")->sampleName, "new.wav");
    EXPECT_EQ(doc->recordForGuid("g12")->sampleName, "g12.wav");
    EXPECT_EQ(doc->cell(0, 3), "new.wav:g12.wav:new.wav");
    EXPECT_EQ(doc->cell(1, 3), "g12.wav"); // a guid that merely contains "g1" is another sample
    EXPECT_TRUE(doc->dirty());
}

// Both places of g1 leave A, so "g1:g12:g1" becomes "g12" with no stray colon. B loses its one
// sample but keeps its row, with an empty list.
TEST(SampleReferences, RemoveTakesTheSampleOutOfRowsRecordsAndInstruments)
{
    auto doc = documentOf({"g1", "g12"});
    doc->CreateNewPresetFull("A", 0, 0, "g1:g12:g1", "g1.wav:g12.wav:g1.wav");
    doc->CreateNewPresetFull("B", 0, 1, "g1", "g1.wav");
    EXPECT_TRUE(samplereferences::remove(*doc, "g1"));
    ASSERT_EQ(doc->sampleRowCount(), 1);
    EXPECT_EQ(doc->recordForGuid("g1"), nullptr);
    EXPECT_EQ(doc->cell(0, 2), "g12");
    EXPECT_EQ(doc->cell(0, 3), "g12.wav");
    EXPECT_EQ(doc->cell(1, 2), "");
    EXPECT_TRUE(doc->dirty());
    // The guid is gone by now, and removing an unknown guid answers false.
    EXPECT_FALSE(samplereferences::remove(*doc, "g1"));
}

TEST(SampleReferences, RemovingTheLastSampleOfEveryInstrumentLeavesNothingToBuild)
{
    auto doc = documentOf({"g1", "g2"});
    doc->CreateNewPresetFull("A", 0, 0, "g1", "g1.wav");
    ASSERT_TRUE(doc->timetobuild());
    ASSERT_TRUE(samplereferences::remove(*doc, "g1"));
    // Sample g2 is still in the document, but no instrument holds it. What counts for building is
    // a sample inside an instrument, not the number of instruments, which is still 1.
    EXPECT_FALSE(doc->timetobuild());
    EXPECT_EQ(doc->numberOfInstrumentsInBank(), 1);
}

TEST(SampleReferences, MissingFilesInRowOrderAndUnsafeNamesWithoutAFile)
{
    testsupport::TempDir library;
    // One byte is enough, as the check asks whether the file exists and not whether it is a sound.
    std::ofstream(library.path() / "b.wav") << "x";
    Document doc;
    for (const char* name : {"a.wav", "b.wav", "../b.wav", "c.wav"}) {
        Document::NewSample s;
        s.sampleName = name;
        doc.AddSampleToDoc(s);
    }
    const auto missing = samplereferences::missingFiles(doc, library.path());
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[0].name, "a.wav");
    EXPECT_EQ(missing[1].name, "../b.wav");
    // The name would lead out of the library folder, so it is reported as missing with no path at
    // all, while c.wav gets the path where it was expected.
    EXPECT_FALSE(missing[1].file);
    EXPECT_EQ(missing[2].name, "c.wav");
    EXPECT_EQ(*missing[2].file, library.path() / "c.wav");
}

}
