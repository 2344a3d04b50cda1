// The transfers from a document to the SoundFont 2 and DLS creators: the name field, the
// instruments and their zones, the sample order, the values each setter is given, and the
// documents the transfers refuse.
#include <gtest/gtest.h>

#include "engine/build/dlstransfer.h"
#include "engine/build/instrumentnamefield.h"
#include "engine/build/soundfonttransfer.h"
#include "engine/core/buildfailure.h"
#include "engine/dls/dlscreator.h"
#include "engine/document/document.h"
#include "engine/soundfont/sf2creator.h"
#include "support/banktestdocument.h"
#include "support/testpaths.h"
#include "support/writablerecord.h"

namespace {

using testsupport::addTestSample;

std::string field(const std::string& name)
{
    // The expected strings below put a NUL inside a std::string, so they are joined with + '\0' or
    // built with an explicit length; a NUL within a plain literal would end the text there.
    return instrumentNameField(name);
}

TEST(InstrumentNameField, IsTwentyBytesEndingInOneNul)
{
    // Short names are padded with spaces up to byte 19 and the NUL takes byte 20: "Strings" is 7
    // bytes, so 12 spaces follow. Long names are cut to 19 bytes, which leaves "A name much longer
    // " with its own trailing space. In the last case the cut falls back to 18 bytes and one space
    // fills the gap.
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"Strings", "Strings" + std::string(12, ' ') + '\0'},
        {"", std::string(19, ' ') + '\0'},
        {"Nineteen characters", std::string("Nineteen characters") + '\0'},
        {"A name much longer than twenty", std::string("A name much longer ") + '\0'},
        // Cut at a character boundary: "é" (2 bytes) would straddle byte 19.
        {"123456789012345678é", std::string("123456789012345678 ") + '\0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field(c.name), c.expected) << c.name;
        EXPECT_EQ(field(c.name).size(), 20u) << c.name;
    }
}

class TransferTest : public ::testing::Test {
protected:
    // Rows a, b, c (in that order) with library files.
    void threeSamples()
    {
        // The order matters to the tests: unsorted, a, b and c are rows 0, 1 and 2, and the
        // expected zone arrays are written in those row numbers.
        for (const char* g : {"a", "b", "c"})
            addTestSample(doc, {g, std::string(g) + ".wav"});
    }
    // Takes guids as one colon-separated list, such as "a:b:c", and passes it for both guid
    // arguments. A guid need not name a sample that exists, which the tests use to make unresolved
    // zones.
    void instrument(const std::string& name, const std::string& guids, int bank = 0, int preset = 0)
    {
        doc.CreateNewPresetFull(name, bank, preset, guids, guids, Document::Adding::Bulk);
    }
    // The level reaches the DLS transfer alone; the SoundFont transfer takes no such argument.
    void transferBoth(int32_t level = 2)
    {
        transferSoundFont(doc, *sf2);
        transferDLS(doc, *dls, level);
    }

    // Members are constructed in the order they are declared, so the temporary home is in place
    // before the document and the creators exist, and it is removed after they are destroyed.
    testsupport::ScopedXdgHome home;
    Document doc;
    std::shared_ptr<SF2Creator> sf2 = std::make_shared<SF2Creator>();
    std::shared_ptr<DLSCreator> dls = std::make_shared<DLSCreator>();
};

TEST_F(TransferTest, InstrumentsTakeTheSampleRowsTheirGuidsResolveTo)
{
    threeSamples();
    instrument("Keys", "a:gone:c", 0, 1); // the second guid names no sample row
    instrument("Empty", "");              // holds no guid: not an instrument of the bank
    instrument("Drums", "b:a", 128, 0);   // shares sample a with Keys
    instrument("Ghost", "gone");          // no guid resolves: handed over without zones
    doc.setInstrumentExpanded(0, true);   // child rows are not instruments
    transferBoth();

    // The creators' arrays count from 1, so slot 0 holds a blank name or a zero. Keys resolves to
    // rows 0 and 2, Drums to rows 1 and 0, and Ghost to none. The zone array is these lists joined
    // in instrument order behind slot 0: {0, then 0, 2, then 1, 0}. The counts 2, 2, 0 tell where
    // each instrument's part ends. Empty leaves no entry at all.
    const std::vector<std::string> names{"", field("Keys"), field("Drums"), field("Ghost")};
    const std::vector<int32_t> counts{0, 2, 2, 0}, zones{0, 0, 2, 1, 0}, banks{0, 0, 128, 0}, presets{0, 1, 0, 0};
    EXPECT_EQ(sf2->PresetNameArray, names);
    EXPECT_EQ(sf2->PresetInstcountArray, counts);
    EXPECT_EQ(sf2->PresetInstIndexArray, zones);
    EXPECT_EQ(sf2->instrumentBank, banks);
    EXPECT_EQ(sf2->instrumentPreset, presets);
    EXPECT_EQ(dls->PresetNameArray, names);
    EXPECT_EQ(dls->PresetSampleCountArray, counts);
    EXPECT_EQ(dls->PresetInstIndexArray, zones);
    EXPECT_EQ(dls->bank, banks);
    EXPECT_EQ(dls->preset, presets);
    // A shared sample is handed over once.
    EXPECT_EQ(SF2Creator::ubound(sf2->blibFileArray), 3);
    // ubound gives the last index and size() the length, so 3 and 4 describe the same thing: slot
    // 0 plus the three samples.
    EXPECT_EQ(dls->blibFileArray.size(), 4u);
}

TEST_F(TransferTest, BankTextsAndHeadValues)
{
    threeSamples();
    instrument("First", "a");
    DocBuildSettings s;
    s.docBuildFontBankName = "My Bank";
    s.docBankEngineer = "Jo";
    s.docBuildComments = "Made here";
    doc.setBuildSettings(s);
    transferBoth();
    EXPECT_EQ(sf2->wSoundFontBankName, "My Bank");
    EXPECT_EQ(sf2->wSoundEngineer, "Jo");
    EXPECT_EQ(sf2->wSoundComment, "Made here");
    EXPECT_EQ(sf2->wSoundcard, "EMU8000");
    EXPECT_EQ(sf2->wPitchNumberBase, 60);
    EXPECT_EQ(dls->wSoundFontBankName, "My Bank");
    EXPECT_EQ(dls->wSoundEngineer, "Jo");
    EXPECT_EQ(dls->wSoundComment, "Made here");
    EXPECT_EQ(dls->wSoundcard, "EMU8000");
    EXPECT_EQ(dls->wPitchNumberBase, 60);
    // Only the first five characters are compared, so this says nothing about any padding after
    // "First".
    EXPECT_EQ(dls->wPresetName.substr(0, 5), "First");
}

TEST_F(TransferTest, SamplesFollowTheOrderTheListShowsWithTheirOwnRecords)
{
    threeSamples();
    instrument("All", "a:b:c");
    doc.setSortState(0, Document::kSortDescending); // rows now c, b, a; records still a, b, c
    doc.sortSampleRows();
    // The rest of the test depends on the rows really being reversed, so it stops here if the sort
    // had no effect.
    ASSERT_EQ(doc.sampleRow(0).guid(), "c");
    // The loop is given to c, the first row shown but the last record. A transfer that paired rows
    // with records by position would put these values in the wrong slot.
    SampleSettings* looped = testsupport::writableRecord(doc, "c");
    looped->loopEnabled = 1;
    looped->loopStart = 100;
    looped->loopEnd = 400;
    transferBoth();

    ASSERT_EQ(SF2Creator::ubound(sf2->currentSamplesSettings), 3);
    ASSERT_EQ(dls->currentSamplesSettings.size(), 4u);
    // Row n of the list lands in slot n + 1 of both creators, for the file names as well as for
    // the records.
    for (int row = 0; row < 3; ++row) {
        const std::string guid(doc.sampleRow(row).guid());
        SCOPED_TRACE(guid);
        EXPECT_EQ(sf2->blibFileArray[size_t(row + 1)].filename(), guid + ".wav");
        // Each creator holds a copy of the row's record, which the document may go on changing.
        for (const SampleSettingsPtr& taken :
             {sf2->currentSamplesSettings[size_t(row + 1)], dls->currentSamplesSettings[size_t(row + 1)]}) {
            ASSERT_TRUE(taken);
            EXPECT_EQ(taken->guid, guid);
            EXPECT_EQ(taken->loopStart, doc.recordForGuid(guid)->loopStart);
            // The values must match while the pointers differ: a creator that kept the document's
            // own record would see later edits to it.
            EXPECT_NE(taken.get(), doc.recordForGuid(guid).get());
        }
        EXPECT_EQ(dls->blibFileArray[size_t(row + 1)].filename(), guid + ".wav");
    }
    // The zones name rows of the list as shown: All plays a, b, c = rows 2, 1, 0.
    EXPECT_EQ(sf2->PresetInstIndexArray, (std::vector<int32_t>{0, 2, 1, 0}));
    // The loop values sit in slot 1 because c is row 0 after the sort.
    EXPECT_EQ(dls->sampleLoop, (std::vector<int32_t>{0, 1, 0, 0}));
    EXPECT_EQ(dls->sampleLoopStart[1], 100);
    EXPECT_EQ(dls->sampleLoopEnd[1], 400);
}

TEST_F(TransferTest, SoundFontSampleSettersTakeTheRowsCells)
{
    // The three numbers are the lowest key, the base key and the highest key, in that order, as
    // the checks on 36, 48 and 59 show.
    addTestSample(doc, {"a", "a.wav", 36, 48, 59});
    instrument("One", "a");
    // Cells hold text, and the transfer takes a number from it: "50%" gives 50, "2000.5" keeps its
    // fraction as a loop end, and "-3" keeps its sign. Text without a number gives 0, so "Enabled"
    // does not switch the loop on here.
    doc.setSampleCell(0, 4, "Enabled");
    doc.setSampleCell(0, 6, "50%");
    doc.setSampleCell(0, 26, "120");
    doc.setSampleCell(0, 27, "2000.5");
    doc.setSampleCell(0, 40, "-3");
    transferSoundFont(doc, *sf2);
    EXPECT_EQ(sf2->sampleKbdStart[1], 36);
    EXPECT_EQ(sf2->sampleKbdEnd[1], 59);
    EXPECT_EQ(sf2->sampleKbdBase[1], 48);
    EXPECT_EQ(sf2->sampleLoop[1], 0) << "\"Enabled\" holds no number";
    EXPECT_EQ(sf2->sampleReverb[1], 50);
    EXPECT_EQ(sf2->sampleLoopStart[1], 120.0);
    EXPECT_EQ(sf2->sampleLoopEnd[1], 2000.5);
    EXPECT_EQ(sf2->sampleCoarseTune[1], -3);
    // Columns the sample list leaves empty, and the one past its 42, give 0.
    EXPECT_EQ(sf2->sampleFineTune[1], 0);
    EXPECT_EQ(sf2->sampleModLFOType[1], 0);
    EXPECT_EQ(sf2->exclusive[1], 0);
    EXPECT_EQ(sf2->sampleVelocityTop[1], 0);
}

TEST_F(TransferTest, DLSSampleSettersTakeTheRecordsValues)
{
    // A record as made new, with the values the transfer reads set.
    auto r = std::make_shared<SampleSettings>();
    // The record and the row are joined by this guid. The row gets no cells but name and guid, so
    // the numbers checked below can't come from cell text, unlike those of the SoundFont transfer.
    r->guid = "a";
    r->sampleName = "a.wav";
    SampleRow row;
    row.setCell(SampleRow::Name, "a.wav");
    row.setCell(SampleRow::Guid, "a");
    doc.appendSample(r, row);
    instrument("One", "a");
    // The record is changed after it was appended, and the transfer still sees the new values, so
    // the document shares this object instead of copying it.
    r->keyboardLow = 36;
    r->keyboardBase = 48;
    r->keyboardHigh = 59;
    r->loopEnabled = 0;
    r->loopStart = 10.75;
    r->loopEnd = 300;
    r->envVolumeHold = -2400.6;
    r->envVolumeSustain = 250;
    r->exclusive = 3;
    r->velocityRangeBottom = 20;
    r->velocityRangeTop = 90;
    r->outputPan = -40;
    transferDLS(doc, *dls, 2);
    EXPECT_EQ(dls->sampleKbdStart[1], 36);
    EXPECT_EQ(dls->sampleKbdEnd[1], 59);
    EXPECT_EQ(dls->sampleKbdBase[1], 48);
    EXPECT_EQ(dls->sampleLoop[1], 0);
    EXPECT_EQ(dls->sampleLoopStart[1], 10.75);
    EXPECT_EQ(dls->sampleLoopEnd[1], 300);
    // A new record's envelope times pass as -12000 exactly.
    EXPECT_EQ(dls->sampleDelay[1], -12000);
    EXPECT_EQ(dls->sampleAttackVolume[1], -12000);
    EXPECT_EQ(dls->sampleDecayVolEnv[1], -12000);
    EXPECT_EQ(dls->sampleReleaseVolEnv[1], -12000);
    // The fraction is dropped toward zero: -2400.6 gives -2400, where rounding or flooring would
    // give -2401. The loop start above keeps its fraction, 10.75.
    EXPECT_EQ(dls->sampleHold[1], -2400);
    EXPECT_EQ(dls->sampleSustainVolEnv[1], 250);
    EXPECT_EQ(dls->sampleExclusiveClass[1], 3);
    EXPECT_EQ(dls->sampleVelocityMin[1], 20);
    EXPECT_EQ(dls->sampleVelocityMax[1], 90);
    EXPECT_EQ(dls->samplePan[1], -40);
}

TEST_F(TransferTest, TheDLSLevelIsSetEvenWithoutSamples)
{
    // No sample exists yet, so neither guid resolves and the file array keeps its slot 0 alone,
    // hence the size of 1.
    instrument("Names only", "a:b");
    transferDLS(doc, *dls, 1);
    EXPECT_EQ(dls->level, 1);
    EXPECT_EQ(dls->blibFileArray.size(), 1u);

    // The same instrument now finds a and b. A fresh creator is used so that the level can't be
    // left over from the first transfer.
    threeSamples();
    auto again = std::make_shared<DLSCreator>();
    transferDLS(doc, *again, 1);
    EXPECT_EQ(again->level, 1);
}

TEST_F(TransferTest, ASampleRowWithoutItsRecordStopsBothTransfersNamingIt)
{
    threeSamples();
    // The record's guid differs from the row's, so looking up "lost" finds the row but no record
    // behind it.
    auto stray = std::make_shared<SampleSettings>();
    stray->guid = "not-the-rows";
    SampleRow row;
    row.setCell(SampleRow::Name, "Lost Piano.wav");
    row.setCell(SampleRow::Guid, "lost");
    doc.appendSample(stray, row);
    instrument("All", "a:lost");
    // Road 0 is the SoundFont transfer and road 1 the DLS one; both must refuse the same document
    // in the same way.
    for (int road = 0; road < 2; ++road) {
        try {
            if (road == 0)
                transferSoundFont(doc, *sf2);
            else
                transferDLS(doc, *dls, 2);
            // Reached only when the transfer returns without throwing.
            ADD_FAILURE() << "road " << road << " handed over a row without its record";
        } catch (const BuildFailure& failure) {
            EXPECT_EQ(failure.kind(), BuildFailure::Kind::Plan);
            // The message must name the sample by its Name cell, the text a user can find in the
            // list, and not by its guid.
            EXPECT_NE(std::string(failure.what()).find("Lost Piano.wav"), std::string::npos) << failure.what();
        }
    }
}

}
