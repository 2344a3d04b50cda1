// The HTML report: the whole page of a small document as exact bytes, then each option's effect
// on its own lines.
#include "reportdocument.h"

#include "engine/reports/htmlreport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace reporttest {
namespace {

// Checks the HTML report against pages assembled from the same pieces: head, style sheet, three
// boxes for bank, instruments and samples, and footer. One test compares a whole page byte for
// byte; the others change an option or a document text and look at the part it affects, often cut
// out with between(). Lines end in a carriage return alone, so expected strings spell out \r or
// are built with lines(). The site address is passed to every page() call and shows up in the
// footer link.
const std::string kSite = "https://example.org/";
// Each bar closes one more <b> than it opens: the last </b> ends the rtop, itop or sstop element
// that the page writes just before the bar. The bottom bar has the same four strips in reverse
// order.
const std::string kTopBar = R"(<b class="r1"></b><b class="r2"></b><b class="r3"></b><b class="r4"></b></b>)";
const std::string kBottomBar = R"(<b class="r4"></b><b class="r3"></b><b class="r2"></b><b class="r1"></b></b>)";

// Two samples (one with every field set, one with a new record's values) and two instruments.
ReportDocument demo()
{
    ReportDocument d;
    d.title("Demo").bank("Demo & <Co>", "Ann", "Studio set");
    // All writes through this reference come before the next sample() call, so the code does not
    // depend on earlier records staying put when another is added.
    SampleSettings& c3 = d.sample("G0", "PianoC3.wav");
    c3.numSampleFrames = 88200;
    c3.keyboardLow = 48;
    c3.keyboardBase = 60;
    c3.keyboardHigh = 71;
    c3.loopEnabled = 1;
    // The fractions test rounding: the page must show 100 for 100.4 and 88200 for 88199.6, while
    // the LFO frequency of 5500.5 keeps its fraction.
    c3.loopStart = 100.4;
    c3.loopEnd = 88199.6;
    c3.outputPan = -250;
    c3.outputReverb = 200;
    c3.envVibLFOFrequencyLastValue = 5500.5;
    c3.envVibLFODelayLastValue = 250;
    c3.envVibLFOPitchRangeLastValue = 2;
    c3.velocityRangeBottom = 10;
    c3.velocityRangeTop = 120;
    c3.envVolumeAttackLast = 0.25;
    c3.envVolumeHoldLast = 0.5;
    c3.envVolumeDecayLast = 1.5;
    c3.envVolumeSustainLast = 80;
    c3.envVolumeReleaseLast = 2;
    d.sample("G1", "PianoC5.wav");
    d.instrument("Piano", 0, 0, "G0:G1", "PianoC3.wav:PianoC5.wav");
    d.instrument("Pad", 0, 1, "", "");
    return d;
}

// Builds the page from the first style rule to <body>. The dark colour fills the bank box and its
// corner strips, the light one the instrument box and its strips, so each pair must agree for the
// corners to blend in; the sample box is EEEEEE in every scheme tested here. The final true ends
// the last line too, which lets the pieces be joined with +.
std::string styleSheet(const std::string& dark, const std::string& light)
{
    return lines({"body{padding: 10px;background-color: #FFF;",
                  R"(    font: 100.01% "Trebuchet MS",Verdana,Arial,sans-serif})",
                  "h1,h2,p{margin: 0 10px}",
                  "h1{font-size: 150%;color: #000}",
                  "h2{font-size: 120%;color: #000}",
                  "p{padding-bottom:1em}",
                  "h2{padding-top: 0.3em}",
                  "div#nifty{ margin: 0 5%;background: #" + dark + "}",
                  "div#inst{ margin: 0 5%;background: #" + light + "}",
                  "div#smpl{ margin: 0 5%;background: #EEEEEE}",
                  "",
                  "b.rtop, b.rbottom{display:block;background: #FFF}",
                  "b.rtop b, b.rbottom b{display:block;height: 1px;",
                  "    overflow: hidden; background: #" + dark + "}",
                  "b.itop, b.ibottom{display:block;background: #FFF}",
                  "b.itop b, b.ibottom b{display:block;height: 1px;",
                  "    overflow: hidden; background: #" + light + "}",
                  "b.sstop, b.ssbottom{display:block;background: #FFF}",
                  "b.sstop b, b.ssbottom b{display:block;height: 1px;",
                  "    overflow: hidden; background: #EEEEEE}",
                  "b.r1{margin: 0 5px}",
                  "b.r2{margin: 0 3px}",
                  "b.r3{margin: 0 2px}",
                  "b.rtop b.r4, b.rbottom b.r4{margin: 0 1px;height: 2px}",
                  "</style>",
                  "</head>",
                  "<body>"},
                 true);
}

// The title is inserted as given, so callers pass it already escaped, as in "Demo &amp;
// &lt;Co&gt;".
std::string head(const std::string& titleText)
{
    return lines({R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">)",
                  "<html>", "<head>", "<title>Zelvarachord Report: " + titleText + "</title>",
                  R"(<meta http-equiv="content-type" content="text/html; charset=iso-8859-1">)",
                  R"(<style type="text/css">)"},
                 true);
}

std::string footer()
{
    return lines({R"(<center><a href="https://example.org/">Zelvarachord</a></center>)", "</body>", "</html>"}, true);
}

// The text between the first `from` and the following `to`, both included.
std::string between(const std::string& page, const std::string& from, const std::string& to)
{
    const size_t a = page.find(from);
    // A missing start gives a readable marker instead of an empty string, so the failed comparison
    // names the text that was not found.
    if (a == std::string::npos)
        return "<no " + from + ">";
    // The search starts after the whole of `from`, so an end text that also occurs inside it is
    // not matched. Without an end, the rest of the page is returned.
    const size_t b = page.find(to, a + from.size());
    return b == std::string::npos ? page.substr(a) : page.substr(a, b + to.size() - a);
}

TEST(HtmlReport, WholePageWithEveryOptionOn)
{
    // The number in the anchor is the record's index in the sample list; the instrument links
    // point to it as #0 and #1. All fields of a sample share one line, without carriage returns
    // between them.
    const std::string sample0 =
        R"(<h2><a name="0">Sample: PianoC3.wav</a></h2><ul>)"
        "<li><b>Sample Rate</b>: 44100</li><li><b>Sample Frames</b>: 88200</li><li>GUID: G0</li>"
        "<li>Keyboard Bottom: 48</li><li>Keyboard Base: 60</li><li>Keyboard Top: 71</li><li>Loop: ON</li>"
        "<li>Loop Start: 100</li><li>Loop End: 88200</li><li>Pan: -250</li><li>Reverb: 200</li>"
        "<li>Mod LFO Frequency: 5500.5</li><li>Mod LFO Delay: 250</li><li>Mod LFO Pitch Range: 2</li>"
        "<li>Velocity Range Bottom: 10</li><li>Velocity Range Top: 120</li><li>VCA Delay: 0.001</li>"
        "<li>VCA Attack: 0.25</li><li>VCA Hold: 0.5</li><li>VCA Decay: 1.5</li><li>VCA Sustain: 80</li>"
        "<li>VCA Release: 2</li></ul>";
    // A new record's values.
    const std::string sample1 =
        R"(<h2><a name="1">Sample: PianoC5.wav</a></h2><ul>)"
        "<li><b>Sample Rate</b>: 44100</li><li><b>Sample Frames</b>: 0</li><li>GUID: G1</li>"
        "<li>Keyboard Bottom: 60</li><li>Keyboard Base: 60</li><li>Keyboard Top: 72</li><li>Loop: OFF</li>"
        "<li>Loop Start: 0</li><li>Loop End: 0</li><li>Pan: 0</li><li>Reverb: 0</li>"
        "<li>Mod LFO Frequency: 1</li><li>Mod LFO Delay: 1</li><li>Mod LFO Pitch Range: 0</li>"
        "<li>Velocity Range Bottom: 0</li><li>Velocity Range Top: 127</li><li>VCA Delay: 0.001</li>"
        "<li>VCA Attack: 0.001</li><li>VCA Hold: 0.001</li><li>VCA Decay: 0.001</li><li>VCA Sustain: 100</li>"
        "<li>VCA Release: 0.001</li></ul>";
    // A line end does not follow every element: the heading of the second instrument directly
    // follows the </ul> of the first, and the bottom bar directly follows the last list. Those
    // parts are therefore joined into one entry of lines(). The std::string around the Pad heading
    // is needed because two literals cannot be added with +.
    const std::string expected =
        head("Demo &amp; &lt;Co&gt;") + styleSheet("9A9A9A", "DADADA") +
        lines({R"(<div id="nifty">)",
               R"(<b class="rtop">)" + kTopBar,
               "<h1>Soundbank: Demo &amp; &lt;Co&gt;</h1>",
               "<p><b>Engineer</b>: Ann<br>",
               "<b>Version</b>: 1.6.0.Z<br>",
               "<b>Comments</b>: Studio set<br>",
               "</p>",
               R"(<b class="rbottom">)" + kBottomBar,
               "</div>",
               "<br>",
               R"(<div id="inst">)",
               R"(<b class="itop">)" + kTopBar,
               "<h2>Instrument: Piano</h2>",
               "<p>Bank: 0<br> Preset: 0</p>",
               R"(<ul><li><a href="#0">PianoC3.wav</a></li><li><a href="#1">PianoC5.wav</a></li></ul>)" +
                   std::string("<h2>Instrument: Pad</h2>"),
               "<p>Bank: 0<br> Preset: 1</p>",
               R"(<ul></ul><b class="ibottom">)" + kBottomBar,
               "</div>",
               "<br>",
               R"(<div id="smpl">)",
               R"(<b class="sstop">)" + kTopBar,
               sample0 + sample1 + R"(<b class="ssbottom">)" + kBottomBar,
               "</div>",
               "<br>"},
              true) +
        footer();
    EXPECT_EQ(htmlreport::page(demo().document(), ReportOptions(), kSite), expected);
}

TEST(HtmlReport, AllSectionsOffLeavesHeadStyleAndFooter)
{
    ReportOptions o;
    // The bank name still appears in the title with the bank section off, and the style sheet
    // keeps the rules for all three boxes.
    o.soundbank[0] = o.instrument[0] = o.samples[0] = false;
    EXPECT_EQ(htmlreport::page(demo().document(), o, kSite),
              head("Demo &amp; &lt;Co&gt;") + styleSheet("9A9A9A", "DADADA") + footer());
}

TEST(HtmlReport, SoundbankParagraphFollowsItsThreeBoxes)
{
    struct Case {
        bool engineer, version, comments;
        std::string box;
    };
    // With none of the three boxes ticked the whole paragraph goes, tags included; one ticked box
    // is enough to bring back both <p> and </p>.
    const Case cases[] = {
        {false, false, false, "<h1>Soundbank: B</h1>\r<b class=\"rbottom\">"},
        {false, false, true, "<h1>Soundbank: B</h1>\r<p><b>Comments</b>: C<br>\r</p>\r<b class=\"rbottom\">"},
        {true, false, false, "<h1>Soundbank: B</h1>\r<p><b>Engineer</b>: E<br>\r</p>\r<b class=\"rbottom\">"},
        {false, true, true,
         "<h1>Soundbank: B</h1>\r<p><b>Version</b>: 1.6.0.Z<br>\r<b>Comments</b>: C<br>\r</p>\r<b class=\"rbottom\">"},
    };
    ReportDocument d;
    d.bank("B", "E", "C");
    for (const Case& c : cases) {
        ReportOptions o;
        o.soundbank = {true, c.engineer, c.version, c.comments};
        EXPECT_EQ(between(htmlreport::page(d.document(), o, kSite), "<h1>", "<b class=\"rbottom\">"), c.box)
            << c.engineer << c.version << c.comments;
    }
    // Off: nothing of the box, though its line boxes are ticked; the title still names the bank.
    ReportOptions off;
    off.soundbank[0] = false;
    const std::string page = htmlreport::page(d.document(), off, kSite);
    // The search includes the closing quote and bracket because the style sheet contains div#nifty
    // on every page; a search for the bare name would match there.
    EXPECT_EQ(page.find("nifty\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Zelvarachord Report: B</title>"), std::string::npos);
}

TEST(HtmlReport, EmptyBankNameLeavesTitleAndHeadingEmpty)
{
    // The temporary ReportDocument lives until the end of this statement, by which time the page
    // text has been stored.
    const std::string page = htmlreport::page(ReportDocument().document(), ReportOptions(), kSite);
    EXPECT_NE(page.find("<title>Zelvarachord Report: </title>\r"), std::string::npos);
    EXPECT_NE(page.find("<h1>Soundbank: </h1>\r"), std::string::npos);
}

TEST(HtmlReport, BankAndPresetParagraph)
{
    struct Case {
        bool bank, preset;
        std::string between;
    };
    // The <br> belongs to the bank number and stays when the preset is off, and the preset keeps
    // its leading space when the bank is off. With neither, no empty paragraph is left.
    const Case cases[] = {
        {true, true, "<h2>Instrument: Strings</h2>\r<p>Bank: 2<br> Preset: 48</p>\r<ul>"},
        {true, false, "<h2>Instrument: Strings</h2>\r<p>Bank: 2<br></p>\r<ul>"},
        {false, true, "<h2>Instrument: Strings</h2>\r<p> Preset: 48</p>\r<ul>"},
        {false, false, "<h2>Instrument: Strings</h2>\r<ul>"},
    };
    ReportDocument d;
    d.instrument("Strings", 2, 48, "", "");
    for (const Case& c : cases) {
        ReportOptions o;
        o.instrument = {true, c.bank, c.preset};
        EXPECT_EQ(between(htmlreport::page(d.document(), o, kSite), "<h2>", "<ul>"), c.between) << c.bank << c.preset;
    }
}

TEST(HtmlReport, InstrumentBoxWithoutInstrumentsHoldsOnlyItsBars)
{
    ReportOptions o;
    o.samples[0] = false;
    // The corner bars contain <b ...> tags but no <br>, so the cut ends at the break after the
    // box.
    EXPECT_EQ(between(htmlreport::page(ReportDocument().document(), o, kSite), "<div id=\"inst\">", "<br>"),
              "<div id=\"inst\">\r<b class=\"itop\">" + kTopBar + "\r<b class=\"ibottom\">" + kBottomBar +
                  "\r</div>\r<br>");
}

TEST(HtmlReport, SampleLinksFollowTheLastRecordOfAGuid)
{
    ReportDocument d;
    // Guid A belongs to records 0 and 2, and its link must go to #2, the later one. Z has no
    // record, so its link gets the index -1.
    d.sample("A", "a.wav");
    d.sample("B", "b.wav");
    d.sample("A", "a again.wav");
    // Fewer guids than names: the third name looks up the empty guid.
    d.instrument("I", 0, 0, "A:Z", "a.wav:z.wav:loose.wav");
    const std::string page = htmlreport::page(d.document(), ReportOptions(), kSite);
    // The instrument box comes before the samples, so the first <ul><li> is the instrument's list
    // and not a list of sample fields.
    EXPECT_EQ(between(page, "<ul><li>", "</ul>"),
              R"(<ul><li><a href="#2">a.wav</a></li><li><a href="#-1">z.wav</a></li>)"
              R"(<li><a href="#-1">loose.wav</a></li></ul>)");
    // Both records with the guid get their own heading.
    EXPECT_NE(page.find(R"(<h2><a name="0">Sample: a.wav</a></h2>)"), std::string::npos);
    EXPECT_NE(page.find(R"(<h2><a name="2">Sample: a again.wav</a></h2>)"), std::string::npos);

    // Without the samples section there are no anchors to link to, so the names appear as plain
    // text and the missing guids make no difference.
    ReportOptions noSamples;
    noSamples.samples[0] = false;
    const std::string plain = htmlreport::page(d.document(), noSamples, kSite);
    EXPECT_EQ(between(plain, "<ul>", "</ul>"), "<ul><li>a.wav</li><li>z.wav</li><li>loose.wav</li></ul>");
    EXPECT_EQ(plain.find("<a name="), std::string::npos);
    EXPECT_EQ(plain.find("smpl\">"), std::string::npos);
}

TEST(HtmlReport, SamplesBoxOfADocumentWithoutSamplesHoldsOnlyItsBars)
{
    const std::string page = htmlreport::page(ReportDocument().document(), ReportOptions(), kSite);
    EXPECT_NE(page.find("<b class=\"sstop\">" + kTopBar + "\r<b class=\"ssbottom\">"), std::string::npos);
}

TEST(HtmlReport, FieldBoxesGovernTheirLinesDecayBoxShowsHoldAndHoldBoxShowsDecay)
{
    ReportDocument d;
    SampleSettings& s = d.sample("G", "s.wav");
    s.envVolumeHoldLast = 0.5;
    s.envVolumeDecayLast = 1.5;
    // Builds a page with the samples section and at most one field box on, and returns the single
    // sample's list. Box 0 is the section switch, so passing 0 gives an empty list.
    const auto onlyBox = [&](int box) {
        ReportOptions o;
        o.soundbank[0] = o.instrument[0] = false;
        o.samples.fill(false);
        o.samples[0] = true;
        if (box > 0)
            o.samples[size_t(box)] = true;
        return between(htmlreport::page(d.document(), o, kSite), "</h2><ul>", "</ul>");
    };
    EXPECT_EQ(onlyBox(0), "</h2><ul></ul>");
    // Box numbers do not follow the order of the lines on the page: guid is box 22 and pan box 21,
    // although both are printed well before the envelope values of boxes 17 and 18.
    EXPECT_EQ(onlyBox(17), "</h2><ul><li>VCA Hold: 0.5</li></ul>");
    EXPECT_EQ(onlyBox(18), "</h2><ul><li>VCA Decay: 1.5</li></ul>");
    EXPECT_EQ(onlyBox(22), "</h2><ul><li>GUID: G</li></ul>");
    EXPECT_EQ(onlyBox(21), "</h2><ul><li>Pan: 0</li></ul>");
}

TEST(HtmlReport, LoopIsOnOnlyForModeOne)
{
    ReportDocument d;
    // Values other than 1, including the negative one, must read OFF. The mode is also part of the
    // guid, so the five records stay distinct.
    const int modes[] = {1, 0, 2, 3, -1};
    for (int mode : modes)
        d.sample("G" + std::to_string(mode), "s").loopEnabled = mode;
    ReportOptions o;
    o.samples.fill(false);
    o.samples[0] = o.samples[8] = true;
    const std::string page = htmlreport::page(d.document(), o, kSite);
    std::string loops;
    // The search text is 10 characters long, so the value starts at `at` + 10 and runs to the next
    // '<'. For "<li>Loop: ON</li>" at 0 that bracket is at 12, and 12 - 0 - 10 = 2 characters give
    // "ON".
    for (size_t at = page.find("<li>Loop: "); at != std::string::npos; at = page.find("<li>Loop: ", at + 1))
        loops += page.substr(at + 10, page.find('<', at + 10) - at - 10) + " ";
    EXPECT_EQ(loops, "ON OFF OFF OFF OFF ");
}

TEST(HtmlReport, SizeVariantsChangeOnlyLinesEightTenAndEleven)
{
    const std::string fonts[] = {"    font: 100.01% ", "    font: 80.01% ", "    font: 60.01% "};
    const std::string h1[] = {"h1{font-size: 150%;color: #000}", "h1{font-size: 120%;color: #000}",
                              "h1{font-size: 100%;color: #000}"};
    const std::string h2[] = {"h2{font-size: 120%;color: #000}", "h2{font-size: 100%;color: #000}",
                              "h2{font-size: 80%;color: #000}"};
    const ReportDocument d;
    const std::string large = htmlreport::page(d.document(), ReportOptions(), kSite);
    for (int v = 0; v < 3; ++v) {
        ReportOptions o;
        o.sizeVariant = v;
        const std::string page = htmlreport::page(d.document(), o, kSite);
        std::string expected = large;
        // Swaps the three rules in a copy of the default page, so a difference anywhere else fails
        // the comparison. The h1{ and h2{ prefixes keep the lookups apart, since variant 1 gives
        // h1 the 120% that h2 has by default. For variant 0 the swap changes nothing, which checks
        // that 0 is the default.
        for (const auto* table : {fonts, h1, h2}) {
            const size_t at = expected.find(table[0]);
            expected.replace(at, table[0].size(), table[v]);
        }
        EXPECT_EQ(page, expected) << v;
        // The carriage return in front shows that the font rule begins its own line.
        EXPECT_NE(page.find("\r" + fonts[v] + "\"Trebuchet MS\""), std::string::npos);
    }
}

TEST(HtmlReport, ColourSchemeFillsTheFourColourLines)
{
    ReportOptions o;
    // The scheme must change the dark and light colour together, each in two rules: the box
    // background and its corner strips.
    o.colourScheme = "Pink";
    EXPECT_NE(htmlreport::page(ReportDocument().document(), o, kSite).find(styleSheet("E3007B", "F3CBD8")),
              std::string::npos);
}

TEST(HtmlReport, DocumentTextsAreEscapedAndEncodedInLatin1)
{
    ReportDocument d;
    // Three cases in one name: U+00EB fits Latin-1 and becomes the byte EB, U+2211 does not and
    // becomes &#8721;, and an existing "&amp;" is escaped again to "&amp;amp;". The byte FF is not
    // valid UTF-8 and turns into the replacement character; a tab is kept, but the bell is
    // replaced.
    d.bank("Zo\xC3\xAB \xE2\x88\x91 <b>&amp;", "bad \xFF byte", "tab\tbell\x07");
    d.sample("<g>", "caf\xC3\xA9 \xF0\x9F\x8E\xB9.wav");
    d.instrument("<script>", 0, 0, "<g>", "caf\xC3\xA9 \xF0\x9F\x8E\xB9.wav");
    const std::string page = htmlreport::page(d.document(), ReportOptions(), kSite);
    EXPECT_NE(page.find("<h1>Soundbank: Zo\xEB &#8721; &lt;b&gt;&amp;amp;</h1>"), std::string::npos);
    EXPECT_NE(page.find("<b>Engineer</b>: bad &#65533; byte<br>"), std::string::npos);
    EXPECT_NE(page.find("<b>Comments</b>: tab\tbell&#65533;<br>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Instrument: &lt;script&gt;</h2>"), std::string::npos);
    // The four-byte sequence F0 9F 8E B9 is one character, U+1F3B9, and must give one reference,
    // 127929 in decimal.
    EXPECT_NE(page.find(">caf\xE9 &#127929;.wav</a></li>"), std::string::npos);
    EXPECT_NE(page.find("<li>GUID: &lt;g&gt;</li>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    // Nothing but ISO-8859-1 bytes: no UTF-8 sequence survives.
    EXPECT_EQ(page.find('\xC3'), std::string::npos);
    EXPECT_EQ(page.find('\xF0'), std::string::npos);
}

// DEL and the C1 controls (U+0080..U+009F) are control characters too; in an ISO-8859-1 page
// their bytes or references would show as other characters (a browser reads 0x80 as the euro).
TEST(HtmlReport, ControlCharactersAboveAsciiShowAsReplacements)
{
    std::string name = "c\x7F";
    // U+0080 to U+009F are encoded in UTF-8 as C2 followed by 80 to 9F, so the second byte equals
    // the code point.
    for (int cp = 0x80; cp < 0xA0; ++cp)
        name += {char(0xC2), char(cp)};
    ReportDocument d;
    // U+00A0 and U+00FF are the first and last characters above the control range; they must come
    // through as single bytes.
    d.bank(name + "|\xC2\xA0\xC3\xBF");
    const std::string page = htmlreport::page(d.document(), ReportOptions(), kSite);
    std::string replaced = "c";
    // One DEL and 32 C1 controls make 33 replacements, one for each character and not for each
    // byte.
    for (int i = 0; i < 33; ++i)
        replaced += "&#65533;";
    EXPECT_NE(page.find("<h1>Soundbank: " + replaced + "|\xA0\xFF</h1>"), std::string::npos);
    // The cast matters where char is signed: a byte such as 0x80 would compare as negative and
    // escape the count.
    EXPECT_EQ(std::count_if(page.begin(), page.end(), [](char c) { return uint8_t(c) >= 0x7F && uint8_t(c) < 0xA0; }),
              0);
}

TEST(HtmlReport, PageEndsWithHtmlAndOneCarriageReturnAndHasNoLineFeed)
{
    const std::string page = htmlreport::page(demo().document(), ReportOptions(), kSite);
    // Stops the test on a short page, where size() - 8 would wrap round and substr would throw.
    ASSERT_GE(page.size(), 8u);
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\r");
    EXPECT_EQ(page.find('\n'), std::string::npos);
}

}
}
