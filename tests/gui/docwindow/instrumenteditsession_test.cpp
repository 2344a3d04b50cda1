// The instrument editor's working copy: loading an instrument's samples, the cell rules, and
// that only applying it reaches the document.
#include "engine/document/document.h"
#include "gui/docwindow/bankpreset.h"
#include "gui/docwindow/instrumenteditsession.h"
#include "support/documentbuilder.h"

#include <gtest/gtest.h>

namespace {

// Three samples; the instrument lists C, A and a guid that has no sample row, in that order.
void fill(Document& doc)
{
    const auto sample = [](const char* guid, const char* name, testsupport::SampleKeys keys, int velLow, int velHigh) {
        auto v = testsupport::newSample(guid, name, keys, 100);
        v.velocityBottom = velLow;
        v.velocityTop = velHigh;
        return v;
    };
    testsupport::DocumentBuilder()
        .sample(sample("A", "a.wav", {10, 20, 30}, 5, 100))
        .sample(sample("B", "b.wav", {40, 50, 60}, 0, 127))
        .sample(sample("C", "c.wav", {0, 64, 127}, 1, 90))
        .instrument("Inst", 0, 0, "C:A:GONE", "c.wav:a.wav:gone.wav")
        .fill(doc);
    doc.setDirty(false);
}

}

TEST(InstrumentEditSession, LoadsTheInstrumentsSamplesInItsOrder)
{
    Document doc;
    fill(doc);
    InstrumentEditSession s(doc, 0);
    ASSERT_EQ(s.rowCount(), 2); // the guid without a sample row is left out
    const std::vector<std::vector<std::string>> cells = {
        {"c.wav", "0", "64", "127", "1", "90", "C"},
        {"a.wav", "10", "20", "30", "5", "100", "A"},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < InstrumentEditSession::kColumns; ++c)
            EXPECT_EQ(s.cellText(r, c), cells[size_t(r)][size_t(c)]) << r << "," << c;
    EXPECT_EQ(s.lowestKey(), 0);
    EXPECT_EQ(s.highestKey(), 127);
    EXPECT_FALSE(s.modified());
}

TEST(InstrumentEditSession, CellRules)
{
    // Row "a.wav": low 10, base 20, high 30, velocities 5..100.
    struct Case {
        int column;
        const char* typed;
        const char* shown;
    } cases[] = {
        {InstrumentEditSession::Low, "12", "12"},
        {InstrumentEditSession::Low, "-5", "0"},  // brought to 0, which the list shows as a number
        {InstrumentEditSession::Low, "50", "30"}, // no higher than High
        {InstrumentEditSession::High, "200", "127"},
        {InstrumentEditSession::High, "3", "10"}, // no lower than Low
        {InstrumentEditSession::VelLow, "101", "100"},
        {InstrumentEditSession::VelHigh, "2", "5"},
        {InstrumentEditSession::VelHigh, "999", "127"},
        {InstrumentEditSession::Base, "72", "72"},
        {InstrumentEditSession::Base, "128", "20"}, // out of range: the stored base stays
        {InstrumentEditSession::Base, "-1", "20"},
        {InstrumentEditSession::Base, "abc", "0"}, // no number reads as 0, which is in range
        {InstrumentEditSession::VelLow, "0", "0"},
        {InstrumentEditSession::Name, "x.wav", "a.wav"},
    };
    for (const Case& c : cases) {
        Document doc;
        fill(doc);
        InstrumentEditSession s(doc, 0);
        s.editCell(1, c.column, c.typed);
        EXPECT_EQ(s.cellText(1, c.column), c.shown) << c.column << " " << c.typed;
    }
}

TEST(InstrumentEditSession, EditsReachTheDocumentOnlyWhenApplied)
{
    Document doc;
    fill(doc);
    InstrumentEditSession s(doc, 0);
    s.editCell(1, InstrumentEditSession::Low, "15");
    s.editCell(1, InstrumentEditSession::VelHigh, "110");
    s.editCell(0, InstrumentEditSession::Base, "300");
    EXPECT_TRUE(s.modified());

    // Before applying (what Cancel leaves): rows, records and the modified mark as they were.
    const int a = doc.GetInstIndex("A");
    EXPECT_EQ(doc.sampleRow(a).cell(SampleRow::Low), "10");
    EXPECT_EQ(doc.recordForGuid("A")->keyboardLow, 10);
    EXPECT_EQ(doc.recordForGuid("A")->velocityRangeTop, 100);
    EXPECT_FALSE(doc.dirty());

    s.applyTo(doc);
    EXPECT_EQ(doc.sampleRow(a).cell(SampleRow::Low), "15");
    EXPECT_EQ(doc.recordForGuid("A")->keyboardLow, 15);
    EXPECT_EQ(doc.recordForGuid("A")->velocityRangeTop, 110);
    EXPECT_EQ(doc.recordForGuid("C")->keyboardBase, 64); // the refused base was never stored
    EXPECT_EQ(doc.sampleRow(doc.GetInstIndex("C")).cell(SampleRow::Base), "64");
    EXPECT_EQ(doc.recordForGuid("B")->keyboardLow, 40); // not in the instrument
    EXPECT_TRUE(doc.dirty());
    EXPECT_FALSE(s.modified());
}

TEST(InstrumentEditSession, ASampleWithoutItsRecordIsLeftAsItIs)
{
    // The instrument's second sample row lost its record: applying leaves its row alone instead
    // of showing keys its record doesn't hold, and still writes the first sample.
    Document doc;
    fill(doc);
    SampleRow lost;
    lost.setCell(SampleRow::Name, "lost.wav");
    lost.setCell(SampleRow::Low, "7");
    lost.setCell(SampleRow::Guid, "LOST");
    auto unrelated = std::make_shared<SampleSettings>();
    unrelated->guid = "OTHER";
    doc.appendSample(unrelated, lost);
    doc.setInstrumentCell(0, InstrumentRow::Guids, "C:LOST");
    doc.setInstrumentCell(0, InstrumentRow::Files, "c.wav:lost.wav");
    doc.setDirty(false);

    InstrumentEditSession s(doc, 0);
    ASSERT_EQ(s.rowCount(), 2);
    s.editCell(0, InstrumentEditSession::Low, "3");
    s.editCell(1, InstrumentEditSession::Low, "9");
    s.applyTo(doc);
    EXPECT_EQ(doc.sampleRow(doc.GetInstIndex("LOST")).cell(SampleRow::Low), "7");
    EXPECT_EQ(doc.recordForGuid("C")->keyboardLow, 3);
    EXPECT_EQ(doc.sampleRow(doc.GetInstIndex("C")).cell(SampleRow::Low), "3");
    EXPECT_TRUE(doc.dirty());
}

TEST(InstrumentEditSession, AnInstrumentWithoutSamples)
{
    Document doc;
    doc.CreateNewPresetFull("Empty", 0, 1, "", "");
    InstrumentEditSession s(doc, 0);
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_EQ(s.lowestKey(), 127);
    EXPECT_EQ(s.highestKey(), 0);
    s.applyTo(doc);
    EXPECT_FALSE(doc.dirty());
}

TEST(BankPreset, ReadsWholeNumbersWithinBothBankFormats)
{
    struct Case {
        const char* bank;
        const char* preset;
        bool ok;
        int32_t b, p;
        const char* message;
    } cases[] = {
        {"0", "0", true, 0, 0, ""},
        {" 128 ", "127", true, 128, 127, ""},
        {"255", "5", true, 255, 5, ""},
        {"256", "5", false, 0, 0, "The bank must be a whole number from 0 to 255."},
        {"-1", "5", false, 0, 0, "The bank must be a whole number from 0 to 255."},
        {"1.5", "5", false, 0, 0, "The bank must be a whole number from 0 to 255."},
        {"12abc", "5", false, 0, 0, "The bank must be a whole number from 0 to 255."},
        {"", "5", false, 0, 0, "The bank must be a whole number from 0 to 255."},
        {"99999999999", "5", false, 0, 0, "The bank must be a whole number from 0 to 255."},
        {"0", "128", false, 0, 0, "The preset must be a whole number from 0 to 127."},
        {"0", "", false, 0, 0, "The preset must be a whole number from 0 to 127."},
        {"0", "+3", false, 0, 0, "The preset must be a whole number from 0 to 127."},
    };
    for (const Case& c : cases) {
        const BankPreset r = BankPreset::read(c.bank, c.preset);
        EXPECT_EQ(r.ok, c.ok) << c.bank << "/" << c.preset;
        EXPECT_EQ(r.message, c.message) << c.bank << "/" << c.preset;
        if (c.ok) {
            EXPECT_EQ(r.bank, c.b);
            EXPECT_EQ(r.preset, c.p);
        }
    }
}
