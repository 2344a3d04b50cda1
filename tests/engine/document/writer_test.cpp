// The document writer: the exact layout, the value forms, and the file replaced whole or not at
// all.
#include "documentfiles.h"
#include "engine/core/numbertext.h"
#include "engine/document/document.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/documentsavefile.h"
#include "engine/document/documentwriter.h"
#include "recordinghost.h"
#include "support/strictxml.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Splits at each newline and leaves the newline out. Text after the last newline is dropped, so a
// text that ends in a newline gives no empty last entry, and back() is its last real line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    return out;
}

// A line break goes in wherever one tag directly follows another, and a newline ends the text.
// Progress is reported per group of lines: one line gives no value, seven lines give 2 and 6.
TEST(FormatXML, LaysOutLinesInGroupsOfFour)
{
    RecordingHost host;
    EXPECT_EQ(DocumentWriter::FormatXML("<a>x</a>", host), "<a>x</a>\n");
    EXPECT_EQ(host.progressMaximums.back(), 1);
    EXPECT_TRUE(host.progressValues.empty());

    // A fresh host, so that the progress of the first call doesn't count in the checks below.
    host = RecordingHost();
    // Tags touch in six places here, which makes six breaks and seven lines. The empty element b
    // is split in two, while a and c stay whole because text stands between their tags.
    const std::string six = "<?xml?><r><a>1</a><b></b><c>&gt;x</c></r>";
    // Lines: declaration, <r>, <a>1</a>, <b>, </b>, <c>&gt;x</c>, </r> -> 7 lines.
    const std::string out = DocumentWriter::FormatXML(six, host);
    EXPECT_EQ(out, "<?xml?>\n<r>\n\t<a>1</a>\n\t<b>\n\t</b>\n\t<c>&gt;x</c>\n</r>\n");
    EXPECT_EQ(host.progressValues, (std::vector<int>{2, 6}));
    EXPECT_EQ(host.progressTexts.back(), "Saving document\u2026");

    // Tags already parted by a newline don't touch, so nothing is broken again and no tab is
    // added. The closing newline is still appended, which gives two at the end.
    host = RecordingHost();
    EXPECT_EQ(DocumentWriter::FormatXML("<?x?>\n<r>\n</r>\n", host), "<?x?>\n<r>\n</r>\n\n");
}

// The indent is passed from call to call and changed by each. An opening tag is written first and
// then adds a tab; an end tag takes a tab away first and is then written, so both stand at the
// same depth.
TEST(FormatLine, EndTagsAndLeavesKeepTheIndentRight)
{
    std::string indent;
    EXPECT_EQ(DocumentWriter::FormatLine("<r>", indent), "<r>");
    EXPECT_EQ(indent, "\t");
    // The bare ">" inside the value must not be taken for the end of a tag. The line opens and
    // closes the same element, so the indent stays at one tab.
    EXPECT_EQ(DocumentWriter::FormatLine("<name>a>b</name>", indent), "\t<name>a>b</name>");
    EXPECT_EQ(indent, "\t");
    EXPECT_EQ(DocumentWriter::FormatLine("<e/>", indent), "\t<e/>");
    EXPECT_EQ(indent, "\t");
    EXPECT_EQ(DocumentWriter::FormatLine("</r>", indent), "</r>");
    // One end tag too many finds the indent already empty and must leave it so, not cut below
    // nothing.
    EXPECT_EQ(DocumentWriter::FormatLine("</r>", indent), "</r>");
    EXPECT_EQ(indent, "");
    EXPECT_EQ(DocumentWriter::FormatLine("", indent), "");
}

// Pins the whole text of a document without instruments or samples. The empty engineer and comment
// each take two lines because their tags touch, while the title has a value and stays on one.
TEST(DocumentWriter, NewEmptyDocumentExactly)
{
    Document doc;
    DocBuildSettings b;
    b.docBuildFontBankName = "untitled";
    doc.setBuildSettings(b);
    RecordingHost host;
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<soundbank>\n"
                                 "\t<soundbankVersion>1.6</soundbankVersion>\n"
                                 "\t<soundbankTitle>untitled</soundbankTitle>\n"
                                 "\t<soundbankEngineer>\n"
                                 "\t</soundbankEngineer>\n"
                                 "\t<soundbankComment>\n"
                                 "\t</soundbankComment>\n"
                                 "\t<docBuildTargetFormat>0</docBuildTargetFormat>\n"
                                 "\t<docBuildDLSPopupMenu>0</docBuildDLSPopupMenu>\n"
                                 "\t<docBuildFileextensioncheckbox>1</docBuildFileextensioncheckbox>\n"
                                 "\t<docBuildCheckBox2>1</docBuildCheckBox2>\n"
                                 "\t<docBuildPopupMenu1>0</docBuildPopupMenu1>\n"
                                 "\t<docBuildDismissCheckBox>1</docBuildDismissCheckBox>\n"
                                 "\t<sampleSort>-1</sampleSort>\n"
                                 "\t<sampleSortDirection>0</sampleSortDirection>\n"
                                 "</soundbank>\n";
    EXPECT_EQ(DocumentWriter::documentText(doc, host), expected);
    // The expected text is itself checked as XML, so a slip made while editing it here shows up.
    EXPECT_EQ(testsupport::strictXmlProblem(expected), "");
    // No row: the progress window is used only from "Writing file..." on.
    EXPECT_EQ(host.progressTexts.front(), "Writing file...");

    const fs::path file = freshDocumentsDir("writer-empty") / "untitled";
    EXPECT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
    // The file must hold the same bytes as documentText, with nothing added or converted on the
    // way to disk.
    EXPECT_EQ(readFile(file), expected);
}

TEST(DocumentWriter, InstrumentAndSampleElementsInOrderWithTheirForms)
{
    Document doc;
    // The ":" parts the names in this list, so "a:b.wav" is two names here, while the sample below
    // carries the same text as a single name.
    doc.CreateNewPresetFull("Pads & <Strings>", 1, 5, "G1", "a:b.wav");
    // An empty cell still gets its element, setting4, laid out as an opening and an end tag on two
    // lines.
    doc.setInstrumentCell(0, InstrumentRow::Spare, "");
    // Expanding the instrument makes its child row visible. Without this, the second progress text
    // checked below would not come from that row.
    doc.setInstrumentExpanded(0, true);
    Document::OpenDocSample v;
    v.guid = "G1";
    v.sampleName = "a:b.wav";
    v.kbdLow = "48";
    v.kbdHigh = "84";
    v.kbdBase = "60";
    v.loop = "3";
    v.pan = "-250";
    v.reverb = "100";
    // Loop points are written as whole numbers, so 10.6 becomes 11. Envelope values keep their
    // fraction, as -1200.5 and 0.001 show.
    v.loopStart = "10.6";
    v.loopEnd = "0";
    v.numSampleFrames = 5000;
    v.sampleRate = 22050;
    v.envVolumeDelay = "-12000";
    v.envVolumeAttack = "-1200.5";
    v.envVolumeSustainLast = "100";
    v.envVolumeAttackLast = "0.001";
    v.velocityBottom = "0";
    v.velocityTop = "127";
    doc.AddSampleToInstrumentFromOpenDoc(v);
    doc.setSortState(2, Document::kSortDescending);

    RecordingHost host;
    const auto ls = lines(DocumentWriter::documentText(doc, host));
    // Fifteen lines come before sampleSort in this document, one more than in the one named
    // "untitled", because an empty title takes two lines. Any new element in the head moves this
    // range and the one for the sample.
    const std::vector<std::string> head(ls.begin() + 15, ls.begin() + 27);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "\t<sampleSort>2</sampleSort>",
                        "\t<sampleSortDirection>-1</sampleSortDirection>",
                        "\t<instrument>",
                        "\t\t<name>Pads &amp; &lt;Strings&gt;</name>",
                        "\t\t<type>i</type>",
                        "\t\t<guids>G1</guids>",
                        "\t\t<files>a:b.wav</files>",
                        "\t\t<setting4>",
                        "\t\t</setting4>",
                        "\t\t<expanded>1</expanded>",
                        "\t\t<bank>1</bank>",
                        "\t\t<preset>5</preset>",
                    }));
    // The progress counts every visible row, child rows included.
    EXPECT_EQ(host.progressTexts[0], "Saving Pads & <Strings>");
    // The child row shows the first field of the names, ":" being their separator.
    EXPECT_EQ(host.progressTexts[1], "Saving a");

    const std::vector<std::string> sample(ls.begin() + 28, ls.begin() + 28 + 41);
    // Fields not set above are written too, with their defaults, such as -16000 for
    // envVibLFOFrequency and 20 for envVolumeResolution. kbdLoop is separate from loop: it stays 0
    // while loop is 3.
    const std::vector<std::string> want = {
        "\t<sample>",
        "\t\t<guid>G1</guid>",
        "\t\t<sampleName>a:b.wav</sampleName>",
        "\t\t<sampleRate>22050</sampleRate>",
        "\t\t<numSampleFrames>5000</numSampleFrames>",
        "\t\t<kbdBottom>48</kbdBottom>",
        "\t\t<kbdBase>60</kbdBase>",
        "\t\t<kbdTop>84</kbdTop>",
        "\t\t<kbdLoop>0</kbdLoop>",
        "\t\t<pan>-250</pan>",
        "\t\t<reverb>100</reverb>",
        "\t\t<exclusive>0</exclusive>",
        "\t\t<envVibLFOFrequency>-16000</envVibLFOFrequency>",
        "\t\t<envVibLFOFrequencyLastValue>1</envVibLFOFrequencyLastValue>",
        "\t\t<envVibLFOFrequencyTriSwitch>1</envVibLFOFrequencyTriSwitch>",
        "\t\t<envVibLFOFrequencyDLS>0</envVibLFOFrequencyDLS>",
        "\t\t<envVibLFODelay>-12000</envVibLFODelay>",
        "\t\t<envVibLFODelayLastValue>1</envVibLFODelayLastValue>",
        "\t\t<envVibLFODelayTriSwitch>1</envVibLFODelayTriSwitch>",
        "\t\t<envVibLFOPitchRange>0</envVibLFOPitchRange>",
        "\t\t<envVibLFOPitchRangeLastValue>0</envVibLFOPitchRangeLastValue>",
        "\t\t<envVibLFOPitchRangeDLS>0</envVibLFOPitchRangeDLS>",
        "\t\t<velocityBottom>0</velocityBottom>",
        "\t\t<velocityTop>127</velocityTop>",
        "\t\t<loop>3</loop>",
        "\t\t<loopStart>11</loopStart>",
        "\t\t<loopEnd>0</loopEnd>",
        "\t\t<envVolumeDelay>-12000</envVolumeDelay>",
        "\t\t<envVolumeAttack>-1200.5</envVolumeAttack>",
        "\t\t<envVolumeHold>0</envVolumeHold>",
        "\t\t<envVolumeDecay>0</envVolumeDecay>",
        "\t\t<envVolumeSustain>0</envVolumeSustain>",
        "\t\t<envVolumeRelease>0</envVolumeRelease>",
        "\t\t<envVolumeResolution>20</envVolumeResolution>",
        "\t\t<envVolumeDelayLast>0</envVolumeDelayLast>",
        "\t\t<envVolumeAttackLast>0.001</envVolumeAttackLast>",
        "\t\t<envVolumeHoldLast>0</envVolumeHoldLast>",
        "\t\t<envVolumeDecayLast>0</envVolumeDecayLast>",
        "\t\t<envVolumeSustainLast>100</envVolumeSustainLast>",
        "\t\t<envVolumeReleaseLast>0</envVolumeReleaseLast>",
        "\t</sample>",
    };
    EXPECT_EQ(sample, want);
    EXPECT_EQ(ls.back(), "</soundbank>");
}

// A raw newline in a value would look like a line of the layout, and an XML parser turns a raw
// carriage return into a newline. Written as references, both come back as they were.
TEST(DocumentWriter, ValuesThatCouldBreakTheLayoutAreReferences)
{
    Document doc;
    DocBuildSettings b;
    b.docBuildComments = "line one\nline two\r\n>";
    b.docBankEngineer = "  ";
    b.docBuildFontBankName = "a><b";
    doc.setBuildSettings(b);
    RecordingHost host;
    const auto ls = lines(DocumentWriter::documentText(doc, host));
    EXPECT_EQ(ls[3], "\t<soundbankTitle>a&gt;&lt;b</soundbankTitle>");
    // A value of spaces alone could pass for layout. Only its first space becomes a reference,
    // which is enough to mark the rest as content.
    EXPECT_EQ(ls[4], "\t<soundbankEngineer>&#32; </soundbankEngineer>");
    // The carriage return and the newline each get their own reference, so the pair isn't merged
    // into one.
    EXPECT_EQ(ls[5], "\t<soundbankComment>line one&#10;line two&#13;&#10;&gt;</soundbankComment>");
}

// Each kind of value as it stands in the file: plain text goes in whole, everything that could
// break the layout or the XML takes its reference or is cleaned.
TEST(DocumentWriter, EveryKindOfValueHasItsOneForm)
{
    struct Case {
        std::string value, line;
    };
    // A tab stays raw beside other text and becomes a reference only when it starts a value of
    // nothing but white space. Byte 1 and the invalid byte FF become the replacement character,
    // while 7F stays. The literals are split before "b" because a hex escape would take that
    // letter as another digit.
    const Case cases[] = {
        {"Piano C4", "<soundbankTitle>Piano C4</soundbankTitle>"},
        {" a ", "<soundbankTitle> a </soundbankTitle>"},
        {"~!\"'", "<soundbankTitle>~!\"'</soundbankTitle>"},
        {"a&b", "<soundbankTitle>a&amp;b</soundbankTitle>"},
        {"a\tb", "<soundbankTitle>a\tb</soundbankTitle>"},
        {"\t", "<soundbankTitle>&#9;</soundbankTitle>"},
        {" \t ", "<soundbankTitle>&#32;\t </soundbankTitle>"},
        {"caf\xC3\xA9 \xE2\x80\xA6", "<soundbankTitle>caf\xC3\xA9 \xE2\x80\xA6</soundbankTitle>"},
        {"a\x01"
         "b",
         "<soundbankTitle>a\xEF\xBF\xBD"
         "b</soundbankTitle>"},
        {"\xFFz", "<soundbankTitle>\xEF\xBF\xBDz</soundbankTitle>"},
        {"\x7F", "<soundbankTitle>\x7F</soundbankTitle>"},
        {std::string(1, '\0'), "<soundbankTitle>"}, // nothing is left: the end tag goes below
    };
    for (const Case& c : cases) {
        Document doc;
        DocBuildSettings b;
        b.docBuildFontBankName = c.value;
        doc.setBuildSettings(b);
        RecordingHost host;
        const auto ls = lines(DocumentWriter::documentText(doc, host));
        // Guards the index below. The title is on the fourth line, after the declaration, the root
        // tag and the version.
        ASSERT_GT(ls.size(), 3u);
        EXPECT_EQ(ls[3], "\t" + c.line) << c.value;
    }
}

// The number forms made without a heap allocation are the forms of the pattern and of Str,
// rounding, signs, zero and the values no integer holds included.
TEST(DocumentNumbers, TheWriterFormsAgreeWithTheirDefinitions)
{
    struct Case {
        double value;
        const char* whole;
        const char* decimal;
    };
    // Some values catch shortcuts. Adding 0.5 to 0.49999999999999994 gives exactly 1 in a double,
    // so rounding that way would print 1 and not 0. 1e19 doesn't fit a signed 64-bit integer, so
    // it can't go through one.
    const Case cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {0.5, "1", "0.5"},
        {-0.5, "-1", "-0.5"},
        {-0.4, "0", "-0.4"},
        {2.5, "3", "2.5"},
        {0.49999999999999994, "0", "0.49999999999999994"},
        {-1200.5, "-1201", "-1200.5"},
        {44100, "44100", "44100"},
        {4503599627370495.5, "4503599627370496", "4503599627370495.5"},
        {1e19, "10000000000000000000", "10000000000000000000"},
        {-1e20, "-100000000000000000000", "-100000000000000000000"},
        {1e-7, "0", "0.0000001"},
        {-12000, "-12000", "-12000"},
        {9007199254740991, "9007199254740991", "9007199254740991"},
        {-4503599627370497, "-4503599627370497", "-4503599627370497"},
        {9007199254740994, "9007199254740994", "9007199254740994"},
        {123456789012345680, "123456789012345680", "123456789012345680"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(docnum::whole(c.value), c.whole) << c.value;
        // The general formatter serves as a second source for the same text, so the table can't
        // drift from the pattern it stands for.
        EXPECT_EQ(docnum::whole(c.value), Format(c.value, "############", ZeroText::Digit)) << c.value;
        EXPECT_EQ(docnum::decimal(c.value), c.decimal) << c.value;
        EXPECT_EQ(docnum::decimal(c.value), Str(c.value)) << c.value;
    }
    // The infinities and NaN have no digits to write and come out as 0, which keeps the file
    // readable as numbers.
    for (const double notFinite : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        EXPECT_EQ(docnum::whole(notFinite), "0");
        EXPECT_EQ(docnum::decimal(notFinite), "0");
    }
    // The largest double has 309 digits before the point, the longest whole part there can be, so
    // a fixed buffer must have room for it.
    EXPECT_EQ(docnum::decimal(1.7976931348623157e308).size(), 309u);
    // The smallest 64-bit integer has no positive counterpart in its type, so making it positive
    // before taking its digits would overflow.
    EXPECT_EQ(docnum::integer(INT64_MIN), "-9223372036854775808");
}

// The writer lays its text out as it makes it; the layout rule (FormatXML) over the same text
// without layout must give the same bytes, empty elements and awkward values included.
TEST(DocumentWriter, OnePassLayoutIsTheLayoutRuleExactly)
{
    // The values are picked to tempt the layout: a leading tab, a trailing newline, nothing but
    // white space, and a title that looks like an end tag.
    Document doc;
    DocBuildSettings b;
    b.docBuildComments = "\tstarts with a tab\n";
    b.docBankEngineer = " \t";
    b.docBuildFontBankName = "a></b>";
    doc.setBuildSettings(b);
    // The instrument has no name and its second file name is empty, so empty elements occur within
    // an instrument too. The second instrument has no samples at all.
    doc.CreateNewPresetFull("", 0, 0, "G1:G2", "x.wav:");
    doc.setInstrumentExpanded(0, true);
    doc.CreateNewPresetFull("Second", 128, 3, "", "");
    for (const char* guid : {"G1", "G2"}) {
        Document::OpenDocSample v;
        v.guid = guid;
        // The comparison goes through std::string so that the characters are compared and not the
        // two pointers.
        v.sampleName = guid == std::string("G1") ? "x.wav" : "";
        doc.AddSampleToInstrumentFromOpenDoc(v);
    }
    RecordingHost host;
    const std::string text = DocumentWriter::serialize(doc, host);
    std::string bare;
    // Taking off the leading tabs and joining the lines undoes the layout. This needs a tag on
    // every line: a line of tabs alone would make substr throw. A value's own tabs are kept, since
    // they come after its opening tag.
    for (const std::string& line : lines(text))
        bare += line.substr(line.find_first_not_of('\t'));
    EXPECT_EQ(DocumentWriter::FormatXML(bare, host), text);
    EXPECT_EQ(testsupport::strictXmlProblem(text), "");
}

// A save hands its text to the file a piece at a time: a document of several pieces is written
// whole and in order.
TEST(DocumentWriter, ADocumentOfManyPiecesIsWrittenWholeAndInOrder)
{
    Document doc;
    std::string guids;
    for (int i = 0; i < 1500; ++i) {
        Document::OpenDocSample v;
        v.guid = "G" + std::to_string(i);
        v.sampleName = "Sample " + std::to_string(i) + ".wav";
        // A different loop end for each sample, like its guid and name, makes a lost, repeated or
        // misplaced piece change the text.
        v.loopEnd = std::to_string(1000 + i);
        doc.AddSampleToInstrumentFromOpenDoc(v, Document::Adding::Bulk);
        guids += (guids.empty() ? "" : ":") + v.guid;
    }
    doc.CreateNewPresetFull("All", 0, 0, guids, "");
    RecordingHost host;
    const std::string expected = DocumentWriter::documentText(doc, host);
    // Makes sure that the document is big enough to need several pieces; with a shorter text the
    // test would pass without showing anything.
    ASSERT_GT(expected.size(), size_t(2) << 20);
    const fs::path file = freshDocumentsDir("writer-pieces") / "Pieces";
    // A second host, because the first has already recorded the progress of documentText.
    RecordingHost saving;
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, saving));
    // Compared inside EXPECT_TRUE, so a mismatch doesn't print two texts of over two megabytes.
    EXPECT_TRUE(readFile(file) == expected);
    // Every record's progress, in order, on the saving thread, whoever made its text; then the
    // three steps of writing the file.
    ASSERT_GE(saving.progressValues.size(), 1503u);
    // Counted from the end, because progress for the instrument's rows comes before that of the
    // sample records. The last three values belong to the file, which leaves 0 to 1499 here.
    const std::vector<int> records(saving.progressValues.end() - 1503, saving.progressValues.end() - 3);
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(records[static_cast<size_t>(i)], i);
    // Only one text follows that of the last record, so it stands second from the end.
    EXPECT_EQ(saving.progressTexts[saving.progressTexts.size() - 2], "Saving Sample 1499.wav");
}

TEST(DocumentWriter, SavedStateRecentItemsOnceAndIdenticalRewrites)
{
    Document doc;
    doc.setDirty(true);
    // Both flags are set first, so the checks below show that the save cleared them and not that
    // they were never set.
    doc.setDirtyPriorToEdit(true);
    const fs::path file = freshDocumentsDir("writer-twice") / "Bank";
    RecordingHost host;
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
    EXPECT_TRUE(doc.alreadySaved());
    EXPECT_EQ(doc.file(), file);
    EXPECT_FALSE(doc.dirty());
    EXPECT_FALSE(doc.dirtyPriorToEdit());
    const std::string first = readFile(file);
    // Takes no path: it writes to the file that the first save stored in the document.
    ASSERT_TRUE(DocumentWriter::ReSaveSoundBankDocument(doc, host));
    EXPECT_EQ(readFile(file), first);
    // The second save goes to the same file and must not add it to the recent items again.
    EXPECT_EQ(host.recentAdded, (std::vector<fs::path>{file}));
    EXPECT_GE(host.closes, 2);
}

TEST(DocumentWriter, FailedWriteKeepsTheOldStateAndTheFile)
{
    const fs::path dir = freshDocumentsDir("writer-fails");
    Document doc;
    const fs::path good = dir / "Good";
    RecordingHost host;
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, good, host));
    const std::string before = readFile(good);
    // Set again because the successful save cleared it. It must survive both failures, or the user
    // would not be asked about unsaved changes.
    doc.setDirty(true);

    // One target lies in a folder that doesn't exist, the other is a folder itself. After either
    // failure the document must still point to its last good file.
    for (const fs::path& bad : {dir / "missing folder" / "x", dir}) {
        EXPECT_FALSE(DocumentWriter::WriteSoundBankDocumentToFile(doc, bad, host));
        EXPECT_TRUE(doc.dirty());
        EXPECT_EQ(doc.file(), good);
    }
    EXPECT_EQ(readFile(good), before);
    EXPECT_TRUE(fs::is_directory(dir));

    // The document's file has gone: Save does nothing.
    fs::remove(good);
    EXPECT_FALSE(DocumentWriter::ReSaveSoundBankDocument(doc, host));
    EXPECT_FALSE(fs::exists(good));
    EXPECT_TRUE(doc.dirty());
}

TEST(DocumentWriter, AnOlderChunkedOriginalIsKeptBesideOnce)
{
    const fs::path dir = freshDocumentsDir("writer-keeps");
    const fs::path file = dir / "Old Bank";
    {
        std::ofstream(file, std::ios::binary) << "old bytes bdocccnt";
    }
    {
        // The first name for the kept copy is taken, so the copy must go to the next number, 2,
        // and leave this file alone.
        std::ofstream(dir / "Old Bank (old format)", std::ios::binary) << "someone else's";
    }
    Document doc;
    doc.setChunkedOriginal(file);
    RecordingHost host;
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
    EXPECT_EQ(readFile(dir / "Old Bank (old format 2)"), "old bytes bdocccnt");
    EXPECT_EQ(readFile(dir / "Old Bank (old format)"), "someone else's");
    // Once the original is kept, the document forgets it. The next save then finds nothing to keep
    // and makes no third file.
    EXPECT_TRUE(doc.chunkedOriginal().empty());
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
    EXPECT_FALSE(fs::exists(dir / "Old Bank (old format 3)"));
}

// Saving over a link writes the link's target, which keeps its permissions; the link stays a
// link. A link that leads to no file yet creates its target.
TEST(DocumentSaveFile, ALinkIsFollowedToItsTarget)
{
    const fs::path dir = freshDocumentsDir("save-links");
    fs::create_directory(dir / "real");
    const fs::path real = dir / "real" / "Bank";
    {
        std::ofstream(real) << "old";
    }
    // Permissions are set by hand so that the check after the save can tell that the target kept
    // its own.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative link counts from the folder that holds it, not from the working folder of the
    // process. The link after it adds a second step to follow.
    fs::create_symlink("real/Bank", dir / "Link");
    fs::create_symlink(dir / "Link", dir / "Link to link");
    fs::create_symlink("real/New", dir / "Dangling");

    Document doc;
    RecordingHost host;
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, dir / "Link to link", host));
    EXPECT_TRUE(fs::is_symlink(dir / "Link to link"));
    EXPECT_TRUE(fs::is_symlink(dir / "Link"));
    EXPECT_EQ(readFile(real), DocumentWriter::documentText(doc, host));
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, dir / "Dangling", host));
    EXPECT_TRUE(fs::is_symlink(dir / "Dangling"));
    EXPECT_TRUE(fs::is_regular_file(dir / "real" / "New"));

    // Two links that point at each other never reach a file, so following them must end with a
    // status of its own and not run forever.
    fs::create_symlink("Loop B", dir / "Loop A");
    fs::create_symlink("Loop A", dir / "Loop B");
    EXPECT_EQ(resolveSaveTarget(dir / "Loop A").status, DocumentSaveResult::Status::TooManyLinks);
}

// A FIFO, a folder or a link to one is no document: saving there is refused and leaves it be.
TEST(DocumentSaveFile, ATargetThatIsNoRegularFileIsRefused)
{
    const fs::path dir = freshDocumentsDir("save-special");
    // Nothing reads from this FIFO, so opening it for writing in the usual way would wait without
    // end. The kind of target has to be known before it is opened.
    ASSERT_EQ(::mkfifo((dir / "Pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "Folder");
    fs::create_symlink("Pipe", dir / "Link to pipe");
    for (const char* name : {"Pipe", "Folder", "Link to pipe"}) {
        Document doc;
        doc.setDirty(true);
        RecordingHost host;
        EXPECT_FALSE(DocumentWriter::WriteSoundBankDocumentToFile(doc, dir / name, host)) << name;
        EXPECT_TRUE(doc.dirty()) << name;
        // The writer only tells that it failed, so the file function is called directly to check
        // the reason. The link gives the same status as the FIFO, because what it leads to
        // decides.
        const DocumentSaveResult r = saveDocumentFile(dir / name, "x");
        EXPECT_EQ(r.status, DocumentSaveResult::Status::NotRegularFile) << name;
        EXPECT_NE(r.message.find("not a regular file"), std::string::npos) << r.message;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "Pipe"));
    EXPECT_TRUE(fs::is_symlink(dir / "Link to pipe"));
    EXPECT_TRUE(fs::is_empty(dir / "Folder"));
}

// The hidden temporary files that killed writes left in the folder (older than this process) are
// removed by the next save there, whichever file they were for; a look-alike name, a link and a
// fresh temporary stay. A save leaves no file of its own.
TEST(DocumentSaveFile, StaleTemporariesInTheFolderAreRemoved)
{
    const fs::path dir = freshDocumentsDir("save-stale");
    // The names to be removed have a leading dot, a name, lowercase hex digits (12 before .tmp, 16
    // before .part) and an old date. The others differ by capital letters, too few digits or no
    // leading dot; the last is well formed but fresh.
    const char* stale[] = {".Doc.0123456789ab.tmp", ".Other.fedcba987654.tmp", ".Bank.sf2.0123456789abcdef.part"};
    const char* others[] = {".Doc.0123456789AB.tmp", ".Doc.012345.tmp", "Doc.0123456789ab.tmp",
                            ".Doc.aaaaaaaaaaaa.tmp"};
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* n : stale) {
        std::ofstream(dir / n) << "left by a killed write";
        fs::last_write_time(dir / n, anHourAgo);
    }
    for (const char* n : others)
        std::ofstream(dir / n) << "not ours to remove";
    // As old as the stale ones, so only its capital letters keep it.
    fs::last_write_time(dir / others[0], anHourAgo);
    // The link has a well-formed name and leads to an old file, so neither its name nor the date
    // read through it saves it. It stays because it is a link.
    fs::create_symlink(dir / others[0], dir / ".Doc.bbbbbbbbbbbb.tmp");

    ASSERT_TRUE(saveDocumentFile(dir / "Doc", "content"));
    for (const char* n : stale)
        EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (const char* n : others)
        EXPECT_TRUE(fs::exists(dir / n)) << n;
    EXPECT_TRUE(fs::is_symlink(dir / ".Doc.bbbbbbbbbbbb.tmp"));
    EXPECT_EQ(readFile(dir / "Doc"), "content");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    // The saved document, the four look-alikes and the link make six. Any more would be a
    // temporary left by this save.
    EXPECT_EQ(entries, 1u + std::size(others) + 1u);
}

// An older document with a long name keeps its original under a name that fits 255 bytes, cut
// at a character boundary, so the conversion can go ahead.
TEST(DocumentWriter, ALongOriginalNameIsShortenedToKeepIt)
{
    const fs::path dir = freshDocumentsDir("writer-long-name");
    std::string name = "B";
    // The name grows by two bytes from 1, so it passes 249 and ends at 251. With the 13 bytes of "
    // (old format)" it would be 264, over the limit of 255.
    while (name.size() < 250)
        name += "\xC3\xA9"; // "é", two bytes
    const fs::path file = dir / name;
    {
        std::ofstream(file, std::ios::binary) << "old bytes bdocccnt";
    }
    Document doc;
    doc.setChunkedOriginal(file);
    RecordingHost host;
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
    const fs::path kept = DocumentWriter::keptOriginalName(file);
    ASSERT_NE(kept, file);
    // The folder holds just the new document and the kept original, so the file that isn't the
    // document is the one to check.
    fs::path found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != file)
            found = e.path();
    const std::string keptName = found.filename().string();
    EXPECT_LE(keptName.size(), 255u);
    // 255 less 13 leaves 242 bytes, which would cut a two-byte character in half. The cut goes
    // back to 241, so the whole name is 254 bytes; anything shorter would lose more than it had
    // to.
    EXPECT_GE(keptName.size(), 254u);
    EXPECT_EQ(keptName.substr(keptName.size() - 13), " (old format)");
    EXPECT_EQ(keptName.substr(0, keptName.size() - 13), name.substr(0, keptName.size() - 13));
    EXPECT_EQ(readFile(found), "old bytes bdocccnt");
    // The first kept name is now in use, so the next one carries a number. Its ending is two bytes
    // longer, and the name must be cut further to fit.
    const std::string again = DocumentWriter::keptOriginalName(file).filename().string();
    EXPECT_LE(again.size(), 255u);
    EXPECT_EQ(again.substr(again.size() - 15), " (old format 2)");
}

}
