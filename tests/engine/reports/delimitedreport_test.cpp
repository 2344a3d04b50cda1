// The tab- and comma-delimited reports: the worked examples, the option tables, the line and
// separator rules, and fields that hold the separator or a line end.
#include "reportdocument.h"

#include "engine/reports/delimitedreport.h"

#include <gtest/gtest.h>

namespace reporttest {
namespace {

// Checks the exact text of the delimited report: each test fills a ReportDocument, picks
// ReportOptions and compares the whole returned string, so one stray separator or line end fails
// it. Element 0 of an option group switches its section on, and the later elements choose fields.
// The only() helper clears the sample group and ticks the given boxes, but leaves the bank and
// instrument groups at their defaults, which are on. A test that wants one section alone must
// therefore switch the others off itself.
ReportOptions only(std::initializer_list<int> sampleBoxes)
{
    ReportOptions o;
    o.samples.fill(false);
    for (int b : sampleBoxes)
        o.samples[size_t(b)] = true;
    return o;
}

TEST(DelimitedReport, WorkedExamples)
{
    ReportDocument d;
    d.bank("Orchestra", "Ann", "Strings and winds");
    SampleSettings& flute = d.sample("F", "Flute");
    flute.keyboardLow = 48;
    flute.loopEnabled = 1;
    d.instrument("Strings", 0, 48, "F", "Flute");
    // Box 0 turns the sample records on; boxes 1, 3 and 8 add three values, here 44100, 48 and ON.
    ReportOptions o = only({0, 1, 3, 8});
    EXPECT_EQ(delimitedreport::text(d.document(), o, '\t'), "Soundbank\tOrchestra\tAnn\t1.6.0.Z\tStrings and winds\r"
                                                            "Instrument\tStrings\t0\t48\t\tFlute\r"
                                                            "Sample\tFlute\t44100\t48\tON");
    // The comma-delimited report differs in its separators alone.
    EXPECT_EQ(delimitedreport::text(d.document(), o, ','), "Soundbank,Orchestra,Ann,1.6.0.Z,Strings and winds\r"
                                                           "Instrument,Strings,0,48,,Flute\r"
                                                           "Sample,Flute,44100,48,ON");
}

TEST(DelimitedReport, EverySampleFieldInOrder)
{
    ReportDocument d;
    SampleSettings& s = d.sample("G", "s.wav");
    // Halves round up: 1000.5 must read 1001, where rounding to the even neighbour would give
    // 1000. 10.4 becomes 10, while the envelope times keep their fractions.
    s.numSampleFrames = 1000.5;
    s.loopStart = 10.4;
    s.loopEnd = 999.5;
    s.outputPan = -25;
    s.envVolumeHoldLast = 0.5;
    s.envVolumeDecayLast = 1.5;
    ReportOptions o;
    o.soundbank[0] = o.instrument[0] = false;
    EXPECT_EQ(delimitedreport::text(d.document(), o, ','),
              "\rSample,s.wav,44100,1001,G,60,60,72,OFF,10,1000,-25,0,1,1,0,0,127,0.001,0.001,0.5,1.5,100,0.001");
}

TEST(DelimitedReport, SoundbankRecord)
{
    struct Case {
        std::array<bool, 4> boxes;
        std::string bank, comments, expected;
    };
    // An empty value keeps its place: ticked empty comments give "Soundbank,B," and an empty name
    // gives "Soundbank,,E". With box 0 off, the other ticked boxes write nothing, not even a line
    // end.
    const Case cases[] = {
        {{true, false, false, false}, "B", "C", "Soundbank,B\r"},
        {{true, false, false, true}, "B", "", "Soundbank,B,\r"},
        {{true, true, false, false}, "", "C", "Soundbank,,E\r"},
        {{false, true, true, true}, "B", "C", ""},
    };
    for (const Case& c : cases) {
        ReportDocument d;
        d.bank(c.bank, "E", c.comments);
        ReportOptions o;
        o.soundbank = c.boxes;
        o.instrument[0] = o.samples[0] = false;
        EXPECT_EQ(delimitedreport::text(d.document(), o, ','), c.expected) << c.expected;
    }
}

TEST(DelimitedReport, InstrumentRecords)
{
    struct Case {
        bool bank, preset;
        std::string expected;
    };
    // With either number ticked, an empty field stands before the sample names, as in 3,,a:b; with
    // neither, the names follow the instrument name directly. The guids "A:B" do not appear.
    const Case cases[] = {
        {true, true, "Instrument,Pno,3,7,,a:b\rInstrument,Empty,0,1,,"},
        {true, false, "Instrument,Pno,3,,a:b\rInstrument,Empty,0,,"},
        {false, true, "Instrument,Pno,7,,a:b\rInstrument,Empty,1,,"},
        {false, false, "Instrument,Pno,a:b\rInstrument,Empty,"},
    };
    ReportDocument d;
    d.instrument("Pno", 3, 7, "A:B", "a:b");
    d.instrument("Empty", 0, 1, "", "");
    // Expanding an instrument changes nothing: records are the instruments, not displayed rows.
    d.document().setInstrumentExpanded(0, true);
    for (const Case& c : cases) {
        ReportOptions o;
        o.soundbank[0] = o.samples[0] = false;
        o.instrument = {true, c.bank, c.preset};
        EXPECT_EQ(delimitedreport::text(d.document(), o, ','), c.expected);
    }
}

TEST(DelimitedReport, KindMarkerIsComparedWithoutCaseAndOtherRowsStillEndTheirLine)
{
    ReportDocument d;
    d.instrument("A", 0, 0, "", "");
    d.instrument("B", 0, 1, "", "");
    d.instrument("C", 0, 2, "", "");
    d.document().setInstrumentCell(0, InstrumentRow::Kind, "I");
    // Row 1 no longer counts as an instrument but still adds its line end, hence the two carriage
    // returns between A and C.
    d.document().setInstrumentCell(1, InstrumentRow::Kind, "x");
    ReportOptions o;
    o.soundbank[0] = o.samples[0] = false;
    o.instrument = {true, false, false};
    EXPECT_EQ(delimitedreport::text(d.document(), o, ','), "Instrument,A,\r\rInstrument,C,");
}

TEST(DelimitedReport, SampleRecordsClosing)
{
    ReportDocument d;
    d.sample("", "");
    d.sample("G", "named");
    ReportOptions none = only({0});
    none.soundbank[0] = none.instrument[0] = false;
    EXPECT_EQ(delimitedreport::text(d.document(), none, ','), "\rSample,\rSample,named");
    // An empty last value keeps the separator before it.
    ReportOptions guid = only({0, 22});
    guid.soundbank[0] = guid.instrument[0] = false;
    EXPECT_EQ(delimitedreport::text(d.document(), guid, ','), "\rSample,,\rSample,named,G");
    // Sample data off: nothing, whatever the field boxes say.
    ReportOptions off;
    off.soundbank[0] = off.instrument[0] = off.samples[0] = false;
    EXPECT_EQ(delimitedreport::text(d.document(), off, ','), "");
}

TEST(DelimitedReport, SoundbankThenSamplesLeavesOneEmptyLine)
{
    ReportDocument d;
    d.bank("B");
    d.sample("G", "s");
    ReportOptions o = only({0});
    o.soundbank = {true, false, false, false};
    // The bank record ends with a carriage return and the sample record begins with one.
    // Instruments are still ticked, but an empty list adds nothing.
    EXPECT_EQ(delimitedreport::text(d.document(), o, '\t'), "Soundbank\tB\r\rSample\ts");
}

TEST(DelimitedReport, FieldsThatWouldSplitARecordAreQuotedOrBlanked)
{
    ReportDocument d;
    d.bank("a,b", "say \"hi\"", "two\r\nlines\tand tab");
    d.instrument("x", 0, 0, "", "p,q.wav");
    ReportOptions o;
    o.instrument = {true, false, false};
    o.samples[0] = false;
    // A comma, quote or line end inside a field puts the field in quotes, with inner quotes
    // doubled.
    EXPECT_EQ(delimitedreport::text(d.document(), o, ','),
              "Soundbank,\"a,b\",\"say \"\"hi\"\"\",1.6.0.Z,\"two\r\nlines\tand tab\"\rInstrument,x,\"p,q.wav\"");
    // With tabs nothing is quoted: each carriage return, line feed or tab inside a field becomes
    // one space, so \r\n leaves two.
    EXPECT_EQ(delimitedreport::text(d.document(), o, '\t'),
              "Soundbank\ta,b\tsay \"hi\"\t1.6.0.Z\ttwo  lines and tab\rInstrument\tx\tp,q.wav");
}

}
}
