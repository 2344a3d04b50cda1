// The plain-text report: the worked example line by line, the samples section and the option
// cases that move its empty lines.
#include "reportdocument.h"

#include "engine/reports/plaintextreport.h"

#include <gtest/gtest.h>

namespace reporttest {
namespace {

// Checks the plain-text report, mostly by comparing the whole text, with attention to where empty
// lines fall as sections are switched on and off. The bank lines come first, then the instruments
// and the samples, each of these two under a heading between rows of stars, and the closing line
// last. Expected texts are built with lines(), whose final false leaves no line end after the
// closing line. The decay and hold test searches for a fragment instead.
const std::string kStars(40, '*');
// Taken from the report's own constant, so these tests check where the closing line stands and not
// its wording.
const std::string kClosing = plaintextreport::kClosingLine;

// Sample guids and names are colon-separated lists in matching order; the report splits
// "PianoC3:PianoC5" into one line for each name.
ReportDocument pianoAndPad()
{
    ReportDocument d;
    d.bank("Demo", "Ann", "Studio set");
    d.sample("C3", "PianoC3");
    d.sample("C5", "PianoC5");
    d.sample("A", "PadA");
    d.instrument("Piano", 0, 0, "C3:C5", "PianoC3:PianoC5");
    d.instrument("Pad", 0, 1, "A", "PadA");
    return d;
}

TEST(PlainTextReport, WorkedExampleWithoutSamples)
{
    ReportOptions o;
    // The document does hold three samples, so this also shows that the switch alone removes the
    // section, heading included. Two empty lines follow each instrument's names, and a third
    // stands before the closing line.
    o.samples[0] = false;
    EXPECT_EQ(plaintextreport::text(pianoAndPad().document(), o), lines({"Soundbank: Demo",
                                                                         "Engineer: Ann",
                                                                         "Version: 1.6.0.Z",
                                                                         "Comments: Studio set",
                                                                         "",
                                                                         kStars,
                                                                         "Instruments",
                                                                         kStars,
                                                                         "Instrument: Piano",
                                                                         "Bank: 0 Preset: 0",
                                                                         "PianoC3",
                                                                         "PianoC5",
                                                                         "",
                                                                         "",
                                                                         "Instrument: Pad",
                                                                         "Bank: 0 Preset: 1",
                                                                         "PadA",
                                                                         "",
                                                                         "",
                                                                         "",
                                                                         kClosing},
                                                                        false));
}

TEST(PlainTextReport, SamplesSectionFollowsTheInstrumentsAndPrecedesTheClosingLine)
{
    ReportDocument d;
    // A negative pan must keep its sign; the other values in the expected section are those of a
    // new record.
    d.sample("G", "s.wav").outputPan = -500;
    d.instrument("I", 5, 6, "G", "s.wav");
    ReportOptions o;
    o.soundbank[0] = false;
    // Bank off and preset on: the line becomes " Preset: 6", with its leading space and without
    // the bank number 5.
    o.instrument = {true, false, true};
    // With the bank section off, two empty lines still come before the instruments heading. One
    // empty line follows the samples heading, one more follows the record's last field, and then
    // comes the closing line.
    EXPECT_EQ(plaintextreport::text(d.document(), o), lines({"",
                                                             "",
                                                             kStars,
                                                             "Instruments",
                                                             kStars,
                                                             "Instrument: I",
                                                             " Preset: 6",
                                                             "s.wav",
                                                             "",
                                                             "",
                                                             kStars,
                                                             "Samples",
                                                             kStars,
                                                             "",
                                                             "Sample: s.wav",
                                                             "Sample Rate: 44100",
                                                             "Sample Frames: 0",
                                                             "GUID: G",
                                                             "Keyboard Bottom: 60",
                                                             "Keyboard Base: 60",
                                                             "Keyboard Top: 72",
                                                             "Loop: OFF",
                                                             "Loop Start: 0",
                                                             "Loop End: 0",
                                                             "Pan: -500",
                                                             "Reverb: 0",
                                                             "Mod LFO Frequency: 1",
                                                             "Mod LFO Delay: 1",
                                                             "Mod LFO Pitch Range: 0",
                                                             "Velocity Range Bottom: 0",
                                                             "Velocity Range Top: 127",
                                                             "VCA Delay: 0.001",
                                                             "VCA Attack: 0.001",
                                                             "VCA Hold: 0.001",
                                                             "VCA Decay: 0.001",
                                                             "VCA Sustain: 100",
                                                             "VCA Release: 0.001",
                                                             "",
                                                             kClosing},
                                                            false));
}

TEST(PlainTextReport, OptionCases)
{
    ReportDocument d;
    d.bank("");
    d.sample("G", "");
    d.sample("H", "two");
    d.instrument("NoSamples", 1, 2, "", "");
    struct Case {
        const char* what;
        ReportOptions options;
        std::string expected;
    };
    // The other option sets start as copies of this one, so each case switches on just what its
    // label names.
    ReportOptions allOff;
    allOff.soundbank[0] = allOff.instrument[0] = allOff.samples[0] = false;
    ReportOptions bankLine = allOff;
    bankLine.soundbank = {true, false, false, false};
    ReportOptions noNumbers = allOff;
    noNumbers.instrument = {true, false, false};
    ReportOptions guidOnly = allOff;
    // Clearing the whole group first matters: allOff turns off box 0 alone, and the field boxes
    // behind it are still ticked.
    guidOnly.samples.fill(false);
    guidOnly.samples[0] = guidOnly.samples[22] = true;
    // The first two cases differ by one line: with the bank on, its line takes the place of the
    // first empty one, even when the name is empty. In the third, the number line disappears
    // altogether instead of staying blank, and having no sample names adds no line of its own. In
    // the fourth, one empty line separates the two records.
    const Case cases[] = {
        {"all off", allOff, lines({"", "", kClosing}, false)},
        {"bank line alone, empty name", bankLine, lines({"Soundbank: ", "", kClosing}, false)},
        {"no number line, no sample names", noNumbers,
         lines({"", "", kStars, "Instruments", kStars, "Instrument: NoSamples", "", "", "", kClosing}, false)},
        {"records with the guid line only", guidOnly,
         lines({"", kStars, "Samples", kStars, "", "Sample: ", "GUID: G", "", "Sample: two", "GUID: H", "", kClosing},
               false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plaintextreport::text(d.document(), c.options), c.expected) << c.what;
}

TEST(PlainTextReport, EmptyListsWriteNoSection)
{
    // The instrument and sample sections stay ticked, so it is the empty lists that suppress the
    // headings. The result equals the text with every section off.
    ReportOptions o;
    o.soundbank[0] = false;
    EXPECT_EQ(plaintextreport::text(ReportDocument().document(), o), lines({"", "", kClosing}, false));
}

TEST(PlainTextReport, DecayAndHoldBoxesSwapTheirLines)
{
    ReportDocument d;
    SampleSettings& s = d.sample("G", "s");
    s.envVolumeHoldLast = 0.5;
    s.envVolumeDecayLast = 1.5;
    ReportOptions o;
    o.soundbank[0] = o.instrument[0] = false;
    o.samples.fill(false);
    o.samples[0] = o.samples[17] = true;
    // The fragment ties the line to both neighbours: it directly follows the sample name, and the
    // empty line directly follows it, so no other field can stand beside it.
    EXPECT_NE(plaintextreport::text(d.document(), o).find("Sample: s\rVCA Hold: 0.5\r\r"), std::string::npos);
    // Box 17 is cleared before box 18 is set; with both on, two envelope lines would follow the
    // name and the fragment would not match.
    o.samples[17] = false;
    o.samples[18] = true;
    EXPECT_NE(plaintextreport::text(d.document(), o).find("Sample: s\rVCA Decay: 1.5\r\r"), std::string::npos);
}

}
}
