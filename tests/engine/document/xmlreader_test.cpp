// The XML document reader: open then save gives back the same bytes, the carry-over rules for
// documents that lack elements, names without letter case, and files that are no document.
#include "documentfiles.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/document/documentfile.h"
#include "engine/document/documentopener.h"
#include "engine/document/documentwriter.h"
#include "engine/document/xmldocumentreader.h"
#include "recordinghost.h"
#include "support/strictxml.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Wraps the body in the declaration and the root, so a test writes just the root's children. Only
// the document pointer is kept, not the result, so a refused text shows as null and callers must
// assert on it before use. The title handed in is what a body without a title element falls back
// to.
std::unique_ptr<Document> read(const std::string& body, RecordingHost& host)
{
    const std::string text = std::string(DocumentWriter::kDeclaration) + "<soundbank>" + body + "</soundbank>";
    return XmlDocumentReader::readText(text, host, "untitled 3").document;
}

// A document that uses every element with values away from the defaults.
std::unique_ptr<Document> richDocument()
{
    // The samples are added first, then the instruments that name their guids, then the sort.
    // Tests compare saved bytes and single fields against these values, so a value equal to what
    // the reader fills in for an absent element would hide an element that was never written or
    // read.
    auto doc = std::make_unique<Document>();
    DocBuildSettings b;
    // An empty text and one of two spaces are different values: a reader that trims or drops blank
    // text would turn the second into the first.
    b.docBuildFontBankName = "";
    b.docBankEngineer = "  ";
    // Holds a bare line feed, a CR LF pair, markup characters and a closing ">". XML parsers
    // commonly turn CR LF into LF, so the CR is lost unless writer and reader take care of it.
    b.docBuildComments = "first line\nsecond & <third>\r\nlast>";
    b.docBuildTargetFormat = "1";
    b.docBuildPopupMenu1 = "7";
    doc->setBuildSettings(b);
    // The index changes guid, name, low key, loop mode and pan, so swapped samples show up: low
    // keys run 40, 41, 42 and pans -500, -100, 300.
    for (int i = 0; i < 3; ++i) {
        Document::OpenDocSample v;
        v.guid = "GUID-" + std::to_string(i);
        v.sampleName = "Sample " + std::to_string(i) + " <b>&c>";
        v.kbdLow = std::to_string(40 + i);
        v.kbdHigh = "100";
        v.kbdBase = "50";
        v.loop = i == 0 ? "3" : i == 1 ? "1" : "0"; // the three loop modes
        v.pan = std::to_string(-500 + i * 400);
        v.reverb = "1000";
        // The envelope texts cover the shapes a number can take: negative with a fraction, a small
        // exponent form, nine digits before the point, and negative zero.
        v.envVolumeDelay = "-1234.5678";
        v.envVolumeAttack = "0.1";
        v.envVolumeHold = "1e-7";
        v.envVolumeDecay = "123456789.25";
        v.envVolumeSustain = "999.999";
        v.envVolumeRelease = "-0";
        v.loopStart = "12";
        v.loopEnd = "3456789";
        // One more than the loop end of 3456789, so the loop lies inside the frames. With a
        // smaller length the reader would pull the loop end in and the reopened sample would
        // differ.
        v.numSampleFrames = 3456790;
        v.sampleRate = 96000;
        v.envVolumeDelayLast = "0.3333333333333333";
        v.envVolumeAttackLast = "2";
        v.envVolumeHoldLast = "3";
        v.envVolumeDecayLast = "4";
        v.envVolumeSustainLast = "55.5";
        v.envVolumeReleaseLast = "6";
        v.velocityBottom = "10";
        v.velocityTop = "20";
        v.exclusive = "15";
        // The LFO values are set through the reference the call returns, on the sample just added,
        // after the texts of v have been taken over.
        SampleSettings& s = doc->AddSampleToInstrumentFromOpenDoc(v);
        s.envVibLFOFrequency = -1234.25 + i;
        s.envVibLFOFrequencyLastValue = 8176.0;
        s.envVibLFOFrequencyTriSwitch = 3;
        s.envVibLFOFrequencyDLS = 6900.5;
        s.envVibLFODelay = -7973;
        // Ten thirds has no finite decimal form, so it compares equal after a reopen only if the
        // writer prints enough digits to name the exact double.
        s.envVibLFODelayLastValue = 10.0 / 3.0;
        s.envVibLFODelayTriSwitch = 2;
        s.envVibLFOPitchRange = 50;
        s.envVibLFOPitchRangeLastValue = 0.5;
        s.envVibLFOPitchRangeDLS = 51;
        s.envVolumeResolution = 20000;
    }
    // The guid and name lists are split at colons and go together by position: GUID-2 with Sample
    // 2, GUID-0 with Sample 0. The order is not that of the samples and GUID-1 is left out, so a
    // reader that rebuilt the list from the samples would be caught. The instrument's name is
    // empty on purpose.
    doc->CreateNewPresetFull("", 0, 0, "GUID-2:GUID-0", "Sample 2 <b>&c>:Sample 0 <b>&c>");
    doc->CreateNewPresetFull("Second", 128, 127, "", "");
    // The spare text goes to the second instrument and the expanded flag to the first, so a value
    // that lands on the wrong instrument is noticed.
    doc->setInstrumentCell(1, InstrumentRow::Spare, "spare");
    doc->setInstrumentExpanded(0, true);
    // The sort state is set before the rows are sorted, so the rows stand in the order that the
    // saved column and direction describe.
    doc->setSortState(2, Document::kSortDescending);
    doc->sortSampleRows();
    return doc;
}

TEST(XmlDocumentReader, OpenThenSaveGivesTheSameBytes)
{
    const fs::path dir = freshDocumentsDir("xml-roundtrip");
    // Kept alive past the save because the reopened document is compared with it field by field
    // below.
    auto doc = richDocument();
    RecordingHost host;
    const fs::path first = dir / "Rich";
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(*doc, first, host));

    // The title given here is not the one the document gets: opened from a file, it is named after
    // the file, as the title check below shows.
    auto reopened = XmlDocumentReader::OpenSoundBankDocumentQVStyle(first, host, "untitled").document;
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->file(), first);
    // Saving under another name also proves that the bytes hold nothing taken from the file's own
    // name.
    const fs::path second = dir / "Rich again";
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(*reopened, second, host));
    EXPECT_EQ(readFile(first), readFile(second));
    // The strict check returns a description of the first problem, so an empty text means
    // well-formed. It is needed besides the byte comparison: a writer and reader that share a
    // mistake would still agree with each other.
    EXPECT_EQ(testsupport::strictXmlProblem(readFile(first)), "");

    // What the file carries is in the model, not only in the bytes.
    const SampleSettings& s = *reopened->SamplesSettings()[0];
    // The first sample was given loop mode 3. A reader that treats the loop as a plain on or off
    // flag would give 1 here.
    EXPECT_EQ(s.loopEnabled, 3);
    EXPECT_EQ(s.envVibLFODelayLastValue, 10.0 / 3.0);
    EXPECT_EQ(s.envVolumeResolution, 20000);
    EXPECT_EQ(s.envVolumeHold, 1e-7);
    EXPECT_EQ(reopened->buildSettings(), doc->buildSettings());
    EXPECT_EQ(reopened->sortColumn(), 2);
    EXPECT_EQ(reopened->sortDirection(), Document::kSortDescending);
    EXPECT_TRUE(reopened->instrument(0).expanded);
    EXPECT_EQ(reopened->cell(1, InstrumentRow::Spare), "spare");
    // Rows are compared in display order, which covers the sorted order as well as the cell texts.
    for (int r = 0; r < doc->sampleRowCount(); ++r)
        EXPECT_EQ(reopened->sampleRow(r), doc->sampleRow(r)) << r;

    EXPECT_EQ(reopened->title(), "Rich");
    EXPECT_TRUE(reopened->alreadySaved());
    EXPECT_FALSE(reopened->dirty());
    EXPECT_TRUE(reopened->timetobuild());
    // One host serves both saves and the open, so these counts cover three calls. Just the opened
    // file is in the recent list; neither save put an entry there.
    EXPECT_EQ(host.recentHandled, (std::vector<fs::path>{first}));
    EXPECT_EQ(host.existingChecks, 1);
    EXPECT_EQ(host.unusedChecks, 1);
}

// Texts that an XML file or the layout could bend: each goes into every text the document
// stores and must come back as it was (or, for what no XML text may hold, cleaned: U+FFFD in
// place of each forbidden character or stray byte), the file must be well-formed to a strict
// XML parser, and the second save must equal the first.
TEST(XmlDocumentReader, AwkwardTextsComeBackUnchanged)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // An empty second text means that the first must come back unchanged; otherwise the second is
    // what cleaning must give. The accented text is cut into several literals because a hex escape
    // swallows every hex digit after it: "\xAF" followed by "c" in one literal would be a single
    // escape. DEL stays as it is, since XML 1.0 allows it.
    const std::pair<std::string, std::string> texts[] = {
        {"Tom & Jerry's \"Best\" <Pads>", {}},
        {"\xC3\x9C"
         "n\xC3\xAF"
         "c\xC3\xB8"
         "d\xC3\xA9 \xE2\x80\x94 \xE9\x9F\xB3\xE8\x89\xB2 \xF0\x9F\x8E\xB9",
         {}},
        {"\tleading tab", {}},
        {"trailing tab\t", {}},
        {"in\tbetween", {}},
        {"\t", {}},
        {"\t \t", {}},
        {" padded ", {}},
        {"]]>", {}},
        {"ends in >", {}},
        {"&amp; &#10; &lt;", {}},
        {"line\nbreak", {}},
        {"\r", {}},
        {"\r\n", {}},
        {"<a></a>", {}},
        {"><", {}},
        {"\x01\x1F\x7F", fffd + fffd + "\x7F"},
        {"\xFF\xFE not UTF-8", fffd + fffd + " not UTF-8"},
    };
    for (const auto& [t, cleanedText] : texts) {
        // The values the document is filled with are the raw texts, while what comes back is
        // compared with this one.
        const std::string expected = cleanedText.empty() ? t : cleanedText;
        Document doc;
        DocBuildSettings b;
        b.docBuildFontBankName = t;
        b.docBankEngineer = t;
        // The text stands at both ends of the comments with a line feed between, so its edges are
        // tried at the start, in the middle and at the end. For the text of one CR this makes CR
        // LF CR, three characters that must all survive.
        b.docBuildComments = t + "\n" + t;
        b.docBuildPopupMenu1 = t;
        doc.setBuildSettings(b);
        Document::OpenDocSample v;
        v.guid = t;
        v.sampleName = t;
        doc.AddSampleToInstrumentFromOpenDoc(v);
        // Two fields for a document with one sample is over the bound on guid lists, yet both
        // fields name that sample, so both are kept. This holds for cleaned texts only if guid and
        // list are cleaned alike. No text in the table contains a colon, which would split the
        // list differently.
        doc.CreateNewPresetFull(t, 0, 0, t + ":" + t, t + ":" + t);
        doc.setInstrumentCell(0, InstrumentRow::Spare, t);

        RecordingHost host;
        // Checked for being empty first, so that a failed save is not mistaken for a parse failure
        // further down.
        const std::string first = DocumentWriter::documentText(doc, host);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(testsupport::strictXmlProblem(first), "") << t;
        auto back = XmlDocumentReader::readText(first, host, "untitled").document;
        ASSERT_TRUE(back) << t;
        EXPECT_EQ(back->buildSettings().docBuildFontBankName, expected);
        EXPECT_EQ(back->buildSettings().docBuildComments, expected + "\n" + expected);
        EXPECT_EQ(back->buildSettings().docBuildPopupMenu1, expected);
        // Whole settings are compared just for texts that need no cleaning. For the others the
        // source document still holds the raw bytes and would rightly differ from what was read.
        if (cleanedText.empty())
            EXPECT_EQ(back->buildSettings(), doc.buildSettings()) << t;
        EXPECT_EQ(back->SamplesSettings().at(0)->sampleName, expected);
        EXPECT_EQ(back->SamplesSettings().at(0)->guid, expected);
        EXPECT_EQ(back->cell(0, InstrumentRow::Name), expected);
        EXPECT_EQ(back->cell(0, InstrumentRow::Guids), expected + ":" + expected);
        if (cleanedText.empty())
            for (int c = 0; c < InstrumentRow::kCells; ++c)
                EXPECT_EQ(back->cell(0, c), doc.cell(0, c)) << t << " cell " << c;
        // Equality for the cleaned texts too means that the first save already wrote the
        // replacement characters: reading and writing again has nothing left to change.
        EXPECT_EQ(DocumentWriter::documentText(*back, host), first) << t;
    }
}

// What no XML text may hold, arriving in a document file (raw or as a reference), is cleaned as
// it is read: the document then holds, and writes, only what a strict parser takes.
TEST(XmlDocumentReader, ForbiddenCharactersAreCleanedWhereTheyEnter)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // The first text is placed in the XML as it stands, references included; the second is what
    // the model must hold. Bytes that are no valid UTF-8 give one U+FFFD for each byte, so an
    // encoded surrogate of three bytes gives three. U+FFFE is well-formed UTF-8 but forbidden in
    // XML, so its three bytes give just one.
    const struct {
        const char* what;
        std::string stored, read;
    } cases[] = {
        {"control references", "a&#1;b&#11;c&#31;d", "a" + fffd + "b" + fffd + "c" + fffd + "d"},
        {"raw control byte", "a\x02z", "a" + fffd + "z"},
        {"stray and cut bytes", "\x80x\xE2\x82", fffd + "x" + fffd + fffd},
        {"encoded surrogate", "\xED\xA0\x80!", fffd + fffd + fffd + "!"},
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", fffd + fffd},
        {"overlong slash", "\xC0\xAF", fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"kept: tab, line ends, DEL, astral", "\t&#10;&#13;\x7F\xF0\x9F\x8E\xB9", "\t\n\r\x7F\xF0\x9F\x8E\xB9"},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        // The same text enters through a document setting, an instrument cell and a sample name,
        // so cleaning that covered one of these paths alone would fail the checks that follow.
        auto doc = read("<soundbankComment>" + c.stored +
                            "</soundbankComment>"
                            "<instrument><name>" +
                            c.stored +
                            "</name><guids>G</guids></instrument>"
                            "<sample><guid>G</guid><sampleName>" +
                            c.stored + "</sampleName></sample>",
                        host);
        ASSERT_TRUE(doc) << c.what;
        EXPECT_EQ(doc->buildSettings().docBuildComments, c.read) << c.what;
        EXPECT_EQ(doc->cell(0, InstrumentRow::Name), c.read) << c.what;
        EXPECT_EQ(doc->SamplesSettings().at(0)->sampleName, c.read) << c.what;
        // Saving what was read closes the chain: a forbidden character that slipped through in any
        // of the three places would make the new file malformed.
        EXPECT_EQ(testsupport::strictXmlProblem(DocumentWriter::documentText(*doc, host)), "") << c.what;
    }
}

TEST(XmlDocumentReader, SampleValuesCarryOverAsTheyDid)
{
    RecordingHost host;
    // The first sample sets values that may carry over, the second has no elements at all, and the
    // third has elements without text. This tells an absent element from an empty one.
    auto doc = read("<sample><velocityTop>100</velocityTop><sampleRate>22050</sampleRate>"
                    "<envVolumeAttack>-500</envVolumeAttack><sampleName>A</sampleName>"
                    "<guid>G1</guid><guid></guid></sample>"
                    "<sample></sample>"
                    "<sample><sampleRate></sampleRate><sampleName></sampleName>"
                    "<loop>1</loop><instrument>x</instrument></sample>",
                    host);
    ASSERT_TRUE(doc);
    // An empty sample element still makes a record. The assertion also guards the indexing below.
    ASSERT_EQ(doc->recordCount(), 3);
    const auto& r = doc->SamplesSettings();
    // The second, empty guid element does not erase the value the first one set.
    EXPECT_EQ(r[0]->guid, "G1");
    EXPECT_EQ(r[0]->velocityRangeTop, 100);
    EXPECT_EQ(r[0]->sampleRate, 22050);
    // Kept from the sample before: velocity and envelope; renewed: rate, name, keys.
    EXPECT_EQ(r[1]->velocityRangeTop, 100);
    EXPECT_EQ(r[1]->envVolumeAttack, -500);
    EXPECT_EQ(r[1]->sampleRate, 44100);
    EXPECT_EQ(r[1]->sampleName, "Sound");
    EXPECT_EQ(r[1]->keyboardLow, 60);
    EXPECT_EQ(r[1]->keyboardHigh, 72);
    // A sample without a guid gets one of its own. Taking over the previous one would leave two
    // samples that an instrument's guid list can't tell apart.
    EXPECT_NE(r[1]->guid, "");
    EXPECT_NE(r[1]->guid, "G1");
    EXPECT_EQ(r[1]->loopEnabled, 0);
    EXPECT_EQ(r[1]->envVolumeResolution, 20);
    // Empty elements keep the start values; loop alone sets the loop.
    EXPECT_EQ(r[2]->sampleRate, 44100);
    EXPECT_EQ(r[2]->sampleName, "Sound");
    EXPECT_EQ(r[2]->loopEnabled, 1);
    // The sample grid shows the loop as a word, so the cell is checked besides the number it comes
    // from.
    EXPECT_EQ(doc->sampleRow(2).cell(SampleRow::Loop), "Enabled");
}

TEST(XmlDocumentReader, LoopWinsOverKbdLoopInEitherOrder)
{
    RecordingHost host;
    // The first two samples give conflicting values in opposite order: 0 then 3 must read as 3,
    // and loop 0 followed by kbdLoop 1 must stay 0. So the rule can't be that the last element
    // wins, nor that any nonzero value wins. The third sample shows that kbdLoop still counts on
    // its own.
    auto doc = read("<sample><kbdLoop>0</kbdLoop><loop>3</loop></sample>"
                    "<sample><loop>0</loop><kbdLoop>1</kbdLoop></sample>"
                    "<sample><kbdLoop>1</kbdLoop></sample>",
                    host);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->SamplesSettings()[0]->loopEnabled, 3);
    EXPECT_EQ(doc->SamplesSettings()[1]->loopEnabled, 0);
    EXPECT_EQ(doc->SamplesSettings()[2]->loopEnabled, 1);
}

TEST(XmlDocumentReader, InstrumentsCarryNameAndNumbersButNotTheirSamples)
{
    RecordingHost host;
    // The second instrument gives a preset and nothing else, so its other cells show what passes
    // on: name and bank do, while both lists and the expanded flag start afresh. Carried lists
    // would give it the first instrument's samples.
    auto doc = read("<instrument><name>Pads</name><bank>1</bank><preset>5</preset>"
                    "<guids>A:B</guids><files>a:b</files><expanded>1</expanded></instrument>"
                    "<instrument><preset>6</preset></instrument>",
                    host);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->instrumentCount(), 2);
    EXPECT_EQ(doc->cell(0, InstrumentRow::Bank), "1");
    EXPECT_EQ(doc->cell(0, InstrumentRow::Preset), "5");
    EXPECT_TRUE(doc->instrument(0).expanded);
    EXPECT_EQ(doc->cell(1, InstrumentRow::Name), "Pads");
    EXPECT_EQ(doc->cell(1, InstrumentRow::Bank), "1");
    EXPECT_EQ(doc->cell(1, InstrumentRow::Preset), "6");
    EXPECT_EQ(doc->cell(1, InstrumentRow::Guids), "");
    EXPECT_EQ(doc->cell(1, InstrumentRow::Files), "");
    EXPECT_FALSE(doc->instrument(1).expanded);
}

// Present but empty, an instrument's name, type, bank and preset are empty (0 for the numbers):
// only absent ones pass on from the instrument before.
TEST(XmlDocumentReader, PresentButEmptyInstrumentTextsDoNotCarryOver)
{
    RecordingHost host;
    // The second instrument has the same elements as the first but without text, written both as a
    // start and end tag pair and as an empty-element tag; the two forms must read alike.
    auto doc = read("<instrument><name>Pads</name><type>i</type><bank>1</bank><preset>5</preset>"
                    "</instrument><instrument><name></name><type></type><bank></bank><preset/>"
                    "</instrument>",
                    host);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->instrumentCount(), 2);
    EXPECT_EQ(doc->cell(1, InstrumentRow::Name), "");
    // An empty type still shows "i" in this cell, so unlike the three other checks this one does
    // not tell an empty value from a carried one.
    EXPECT_EQ(doc->cell(1, InstrumentRow::Kind), "i");
    EXPECT_EQ(doc->cell(1, InstrumentRow::Bank), "0");
    EXPECT_EQ(doc->cell(1, InstrumentRow::Preset), "0");
}

// A guid list with more fields than the document has samples keeps only the fields that name
// one of them, with their names; a list within that bound stays as it is, guids of no sample
// included.
TEST(XmlDocumentReader, GuidListsAreBoundedByTheDocumentsSamples)
{
    RecordingHost host;
    // The first list has 100004 fields, a hundred thousand of them empty, against two samples. The
    // instruments come before the samples in the text, so the bound can be applied only once the
    // samples are known.
    auto doc = read("<instrument><name>Huge</name><guids>" + std::string(100000, ':') +
                        "B:x:A:B</guids>"
                        "<files>" +
                        std::string(100000, ':') +
                        "b:xx:a:b2</files><expanded>1</expanded></instrument>"
                        "<instrument><name>Kept</name><guids>gone:A</guids><files>g:a</files></instrument>"
                        "<sample><guid>A</guid></sample><sample><guid>B</guid></sample>",
                    host);
    ASSERT_TRUE(doc);
    // Of the last four fields x names no sample and goes, and its file name xx goes with it. The
    // repeated B stays twice, each time with the name from its own position, b and then b2.
    EXPECT_EQ(doc->cell(0, InstrumentRow::Guids), "B:A:B");
    EXPECT_EQ(doc->cell(0, InstrumentRow::Files), "b:a:b2");
    // Two instrument rows plus three sample rows under the expanded first instrument. The second
    // is not expanded and adds no more.
    EXPECT_EQ(doc->displayedRowCount(), 5);
    // Two fields for two samples is within the bound, so the guid that names no sample is left in
    // place together with its file name.
    EXPECT_EQ(doc->cell(1, InstrumentRow::Guids), "gone:A");
    EXPECT_EQ(doc->cell(1, InstrumentRow::Files), "g:a");
}

// A reader of `text` in blocks of at most `block` bytes that notes the largest room it was given.
struct BlockSource {
    // A view, not a copy: the text must outlive the source and every reader made from it.
    std::string_view text;
    size_t block;
    // How far the text has been handed out, and the greatest room seen in any call. Both go on
    // across calls, so one source serves one reading.
    size_t at = 0, largestRoom = 0;

    // The returned function holds a pointer to this source, which must stay alive and in place
    // while the stream is read.
    XmlDocumentReader::ReadBlock reader()
    {
        return [this](char* into, size_t room, size_t& got) {
            // Noted before the size is cut down to the block, so it measures the buffer offered by
            // the reader and not the bytes delivered.
            largestRoom = std::max(largestRoom, room);
            // Limited by the room, the block and what is left of the text. Once all is handed out
            // this is 0 with a successful result.
            got = std::min({room, block, text.size() - at});
            std::memcpy(into, text.data() + at, got);
            at += got;
            return DocumentReadResult{};
        };
    }
};

// A document read as it arrives gives the document of the whole parse, whatever the blocks cut
// through (tags, references, the declaration), an element longer than a block included; and
// the buffer never grows to hold the text.
TEST(XmlDocumentReader, AStreamedReadIsTheWholeReadInAnyBlocks)
{
    auto doc = richDocument();
    // One instrument whose guid list is longer than a block of the file.
    std::string guids;
    // The limit is one and a half MiB, more than the largest block used below, so this element
    // can't fit in one block. Each round adds 21 bytes. The list ends in a colon, which leaves an
    // empty last field, and has far more fields than there are samples, so the bound on guid lists
    // applies as well.
    while (guids.size() < (size_t(3) << 20) / 2)
        guids += "GUID-0:GUID-1:GUID-2:";
    doc->CreateNewPresetFull("Long", 1, 2, guids, "");
    RecordingHost host;
    // Built from a fresh rich document, because the other one already has the long instrument
    // added.
    const std::string small = DocumentWriter::documentText(*richDocument(), host);
    const std::string large = DocumentWriter::documentText(*doc, host);
    // Thousands of small children, more than one batch of the child-by-child parse.
    const std::string many = [] {
        std::string text =
            std::string(DocumentWriter::kDeclaration) + "\n<soundbank><instrument><name>All</name><guids>";
        // The 8000 guids are listed before the 8000 samples they name. Fields and samples are
        // equal in number, so the list is within the bound and is kept whole.
        for (int i = 0; i < 8000; ++i)
            text += (i ? ":S" : "S") + std::to_string(i);
        text += "</guids></instrument>";
        for (int i = 0; i < 8000; ++i)
            text += "<sample><guid>S" + std::to_string(i) + "</guid></sample>";
        return text + "</soundbank>\n";
    }();
    // Markup the children may hold, which a cut could split, each holding what would end its
    // child early if a cut lost where it was: CDATA, comments, processing instructions, "/>"
    // inside an attribute value of either quote, a value ending in "/", nested and empty-element
    // tags.
    const std::string markup =
        std::string(DocumentWriter::kDeclaration) +
        "\n<soundbank >\n\t<soundbankTitle><![CDATA[a </soundbankTitle> & c]]></soundbankTitle>\n"
        "\t<instrument><!-- a note: </instrument> --><name>I</name><guids>G1:G2</guids><bank>1</bank>"
        "</instrument>\n"
        "\t<sample a=\"x/>y\" b='p\"/>q' c=\"/\"><guid>G1</guid><?pi data </sample> ?>"
        "<sampleName>a.wav</sampleName></sample>\n"
        "\t<sample><guid>G2</guid><sampleName/><x><y>deep</y><z k='/'/></x ></sample>\n</soundbank >\n";
    // The loop goes over pointers so that the large texts are not copied.
    for (const std::string* text : {&small, &large, &many, &markup}) {
        // The whole parse is the yardstick here: both the child-by-child parse and each streamed
        // read are compared with what it gives.
        const auto whole = XmlDocumentReader::readText(*text, host, "u", XmlDocumentReader::Parse::Whole).document;
        ASSERT_TRUE(whole);
        const auto byChildren = XmlDocumentReader::readText(*text, host, "u").document;
        ASSERT_TRUE(byChildren);
        // Written as a plain truth check on purpose. An equality check would print both texts on
        // failure, which can be megabytes.
        EXPECT_TRUE(DocumentWriter::documentText(*byChildren, host) == DocumentWriter::documentText(*whole, host));
        // One byte cuts everywhere; 37 bytes and 4096 cut tags and texts at changing places; the
        // last is larger than the small texts, which then arrive in one block.
        for (const size_t block : {size_t(1), size_t(37), size_t(4096), size_t(1) << 20}) {
            if (text->size() > 100000 && block == 1)
                continue; // a call per byte of a large text adds time and nothing more
            BlockSource source{*text, block};
            RecordingHost streamHost;
            // The optional being empty means that the stream can't take this text; a filled one
            // may still hold a failure and no document. That is why two assertions follow.
            const std::optional<DocumentRead> read =
                XmlDocumentReader::readStream(source.reader(), text->size(), streamHost, "u");
            ASSERT_TRUE(read) << block;
            ASSERT_TRUE(read->document) << read->result.message;
            EXPECT_TRUE(DocumentWriter::documentText(*read->document, host) ==
                        DocumentWriter::documentText(*whole, host))
                << block;
            // A streamed read counts its progress in bytes against the full size, since the number
            // of children is not known before the end.
            EXPECT_EQ(streamHost.progressMaximums.front(), static_cast<int>(text->size()));
            EXPECT_EQ(streamHost.progressTexts.back(), "Reading sample\u2026");
            EXPECT_LE(streamHost.progressValues.back(), static_cast<int>(text->size()));
        }
    }
    // Four MiB of line ends after the root are still white space XML allows there, so the text
    // grows without becoming another document. The source's own block is larger than the whole
    // text, which leaves the reader's buffer as the limit on each call.
    const std::string padded = small + std::string(size_t(4) << 20, '\n');
    BlockSource plain{padded, size_t(1) << 30};
    RecordingHost quiet;
    ASSERT_TRUE(XmlDocumentReader::readStream(plain.reader(), plain.text.size(), quiet, "u"));
    // At most one MiB is offered at a time for a text of more than four, so the buffer was not
    // sized to the text.
    EXPECT_LE(plain.largestRoom, size_t(1) << 20);
}

// What the stream can't take is left to the whole parse, and a file opens (or not, with the
// same alert) exactly as its whole text reads.
TEST(XmlDocumentReader, AFileTheStreamLeavesOpensAsItsWholeTextReads)
{
    const fs::path dir = freshDocumentsDir("xml-stream-left");
    RecordingHost host;
    const std::string text = DocumentWriter::documentText(*richDocument(), host);
    // The tab is part of the search, so a cut made here falls between two children, not inside
    // one.
    const size_t firstSample = text.find("\t<sample>");
    const size_t rootEnd = text.rfind("</soundbank>");
    struct Case {
        const char* name;
        std::string text;
        bool opens;
    };
    // Each case changes one thing in a good document. The replaced lengths are those of the tags
    // searched for: 11 for the root's start tag, 12 for its end tag, 9 for a sample's end tag. The
    // tag with NUL bytes is built with its length of 13, because a string made from the literal
    // alone would stop at the first NUL.
    const Case cases[] = {
        {"comment between children", text.substr(0, firstSample) + "<!-- kept -->" + text.substr(firstSample), true},
        {"root with an attribute", std::string(text).replace(text.find("<soundbank>"), 11, "<soundbank a=\"1\">"),
         true},
        {"byte order mark", "\xEF\xBB\xBF" + text, true},
        {"root name in capitals",
         std::string(text)
             .replace(text.find("<soundbank>"), 11, "<SOUNDBANK>")
             .replace(text.rfind("</soundbank>"), 12, "</SOUNDBANK>"),
         true},
        {"cut in a sample", text.substr(0, firstSample + 200), false},
        {"cut after the last child", text.substr(0, rootEnd), false},
        {"text after the root", text + "x", true},
        {"an element after the root", text + "<x>", false},
        {"a child not well-formed", std::string(text).replace(text.find("</guid>"), 7, "</gui>"), false},
        // The parser of the children alone would stop at the NUL and take the tag as closed.
        {"a NUL byte in the last child's end tag",
         std::string(text).replace(text.rfind("</sample>"), 9, std::string("</sample\0\0\0A>", 13)), false},
        {"another root",
         std::string(text)
             .replace(text.find("<soundbank>"), 11, "<soundbanks>")
             .replace(text.rfind("</soundbank>"), 12, "</soundbanks>"),
         false},
    };
    for (const Case& c : cases) {
        // The case's name becomes the file's name, which is how the alert text expected below can
        // be put together from it.
        const fs::path file = dir / c.name;
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // out and closed before it is opened for reading. Binary mode keeps line ends and NUL
        // bytes as they are.
        std::ofstream(file, std::ios::binary) << c.text;
        RecordingHost opener;
        const DocumentRead opened = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, opener, "u");
        const DocumentRead whole = XmlDocumentReader::readText(c.text, host, "u", XmlDocumentReader::Parse::Whole);
        EXPECT_EQ(static_cast<bool>(opened.document), c.opens) << c.name;
        // Compared for failures as well: a file that does not open must give the status and offset
        // of the whole parse, not those of the point where the stream gave up.
        EXPECT_EQ(opened.result.status, whole.result.status) << c.name;
        EXPECT_EQ(opened.result.offset, whole.result.offset) << c.name;
        if (opened.document)
            EXPECT_TRUE(DocumentWriter::documentText(*opened.document, host) ==
                        DocumentWriter::documentText(*whole.document, host))
                << c.name;
        else
            ASSERT_EQ(opener.alerts.size(), 1u) << c.name;
        // Kept apart from the branch above, whose assertion on the number of alerts makes it valid
        // to look at the first one.
        if (!opened.document)
            EXPECT_EQ(opener.alerts[0].message,
                      "The file," + std::string(c.name) + " is not a valid Zelvarachord Sound bank document.");
    }
}

// A read that fails half way ends the stream with the failure and no document.
TEST(XmlDocumentReader, AStreamThatCanNoLongerBeReadGivesItsFailure)
{
    RecordingHost host;
    const std::string text = DocumentWriter::documentText(*richDocument(), host);
    size_t calls = 0;
    const std::optional<DocumentRead> read = XmlDocumentReader::readStream(
        [&](char* into, size_t room, size_t& got) {
            // Cleared first, so that the failing call reports no bytes along with its failure.
            got = 0;
            if (++calls > 1)
                return DocumentReadResult::failure(DocumentReadStatus::ReadFailed, "The file can't be read.", 100);
            // The first call delivers up to 100 bytes, too few for the document, so the reader has
            // to ask again and meets the failure, which gives 100 as its offset.
            got = std::min<size_t>(room, 100);
            std::memcpy(into, text.data(), got);
            return DocumentReadResult{};
        },
        text.size(), host, "u");
    // A failed read fills the optional. An empty one would send the caller on to the whole parse,
    // as for a text the stream can't take.
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->document);
    EXPECT_EQ(read->result.status, DocumentReadStatus::ReadFailed);
    EXPECT_EQ(read->result.offset, 100);
}

// A pretty-printed or hand-edited file puts line ends around numbers; they read as the numbers.
TEST(XmlDocumentReader, WhiteSpaceAroundNumbersIsSkipped)
{
    RecordingHost host;
    // Line feeds, CR LF, tabs and spaces stand before and after whole numbers, negative ones and
    // fractions, at all three levels: document, instrument and sample.
    auto doc = read("<sampleSort>\n2\n</sampleSort><sampleSortDirection>\r\n-1\r\n</sampleSortDirection>"
                    "<instrument><name>I</name><bank>\n\t128\n</bank><preset> 7\n</preset></instrument>"
                    "<sample><sampleRate>\n48000\n</sampleRate><numSampleFrames>\r\n1234\r\n</numSampleFrames>"
                    "<kbdBottom>\n\t40\n\t</kbdBottom><loop>\n3\n</loop><pan>\n-20\n</pan>"
                    "<envVolumeAttack>\n-1200.5\n</envVolumeAttack><envVibLFODelay>\n0.25\n</envVibLFODelay>"
                    "</sample>",
                    host);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->sortColumn(), 2);
    EXPECT_EQ(doc->sortDirection(), -1);
    EXPECT_EQ(doc->cell(0, InstrumentRow::Bank), "128");
    EXPECT_EQ(doc->cell(0, InstrumentRow::Preset), "7");
    const SampleSettings& s = *doc->SamplesSettings().at(0);
    EXPECT_EQ(s.sampleRate, 48000);
    EXPECT_EQ(s.numSampleFrames, 1234);
    EXPECT_EQ(s.keyboardLow, 40);
    EXPECT_EQ(s.loopEnabled, 3);
    EXPECT_EQ(s.outputPan, -20);
    EXPECT_EQ(s.envVolumeAttack, -1200.5);
    EXPECT_EQ(s.envVibLFODelay, 0.25);
    // The grid cell must show the number as well, without the line ends and tabs that surround it
    // in the file.
    EXPECT_EQ(doc->sampleRow(0).cell(SampleRow::Low), "40");
}

// A number too large for a double reads as infinity; the document holding one in an envelope or
// LFO value is refused, by either way of parsing, naming the sample.
TEST(XmlDocumentReader, ANumberThatIsNotFiniteRefusesTheDocument)
{
    RecordingHost host;
    // Both exceed what a double can hold, one in each direction, and sit in one envelope and one
    // LFO field.
    for (const std::string& field : {"<envVolumeAttackLast>-1e400</envVolumeAttackLast>",
                                     "<envVibLFOFrequencyLastValue>9e9999</envVibLFOFrequencyLastValue>"}) {
        const std::string text = std::string(DocumentWriter::kDeclaration) +
                                 "<soundbank><sample><guid>A</guid><sampleName>a.wav</sampleName>" + field +
                                 "</sample></soundbank>";
        // Both ways of parsing must refuse the document with the same status and message, so a
        // caller can't tell which one ran.
        for (const auto parse : {XmlDocumentReader::Parse::ByChildren, XmlDocumentReader::Parse::Whole}) {
            const DocumentRead r = XmlDocumentReader::readText(text, host, "u", parse);
            EXPECT_FALSE(r.document) << field;
            EXPECT_EQ(r.result.status, DocumentReadStatus::NotADocument) << field;
            EXPECT_EQ(r.result.message, "The sample \"a.wav\" holds a number that is not finite.") << field;
        }
    }
    // Guards against a check for mere size: 1e300 is far beyond any sample's length but finite, so
    // it must not refuse the document.
    EXPECT_TRUE(read("<sample><guid>A</guid><loopEnd>1e300</loopEnd></sample>", host)) << "large but finite";
}

// A length or loop point that is no finite number, or lies outside what a sample can hold, is
// read as one it can, by either way of parsing, and the session log says so; loop points lie
// within the sample's frames.
TEST(XmlDocumentReader, LengthsAndLoopPointsAreReadIntoTheFramesWithANotice)
{
    // Sets up the session log that the notices are read back from. Without a log file the reads in
    // the loop would dereference an empty value, hence the assertion.
    VNSetupLogFile();
    ASSERT_TRUE(VNGlobals::instance().logFile());
    // A finite length that is too large goes to the greatest 32-bit signed value, while infinity
    // and nan go to 0. A length of 0 does not bound the loop: 500000 stays, and an infinite loop
    // end becomes 4294967295, the greatest 32-bit unsigned value. With 1000 frames both 500000 and
    // 1e309 become 1000. Notices quote a number as the file wrote it, such as 1e309.
    struct Case {
        const char* elements;
        int32_t frames;
        double loopStart, loopEnd;
        const char* notice; // after "the sample "a.wav" has a "
    } cases[] = {
        {"<numSampleFrames>1e12</numSampleFrames><loopStart>10</loopStart><loopEnd>500000</loopEnd>", 2147483647, 10,
         500000, "length of 1e12, out of range; it reads as 2147483647."},
        {"<numSampleFrames>1e309</numSampleFrames><loopStart>10</loopStart><loopEnd>500000</loopEnd>", 0, 10, 500000,
         "length of 1e309, not a finite number; it reads as 0."},
        {"<numSampleFrames>inf</numSampleFrames>", 0, 0, 0, "length of inf, not a finite number; it reads as 0."},
        {"<numSampleFrames>nan</numSampleFrames>", 0, 0, 0, "length of nan, not a finite number; it reads as 0."},
        {"<numSampleFrames>1000</numSampleFrames><loopStart>10</loopStart><loopEnd>500000</loopEnd>", 1000, 10, 1000,
         "loop end of 500000, out of range; it reads as 1000."},
        {"<numSampleFrames>1000</numSampleFrames><loopStart>10</loopStart><loopEnd>1e309</loopEnd>", 1000, 10, 1000,
         "loop end of 1e309, not a finite number; it reads as 1000."},
        {"<loopStart>10</loopStart><loopEnd>1e309</loopEnd>", 0, 10, 4294967295.0,
         "loop end of 1e309, not a finite number; it reads as 4294967295."},
        {"<numSampleFrames>1000</numSampleFrames><loopStart>nan</loopStart><loopEnd>900</loopEnd>", 1000, 0, 900,
         "loop start of nan, not a finite number; it reads as 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        const std::string text = std::string(DocumentWriter::kDeclaration) +
                                 "<soundbank><sample><guid>A</guid><sampleName>a.wav</sampleName>" + c.elements +
                                 "</sample></soundbank>";
        for (const auto parse : {XmlDocumentReader::Parse::ByChildren, XmlDocumentReader::Parse::Whole}) {
            RecordingHost host;
            // The log grows through the whole run, so its size is taken before the read and just
            // the part after it is searched. Otherwise a notice from the first way of parsing
            // would satisfy the check for the second.
            const size_t logged = readFile(*VNGlobals::instance().logFile()).size();
            const DocumentRead r = XmlDocumentReader::readText(text, host, "Bank", parse);
            ASSERT_TRUE(r.document) << r.result.message;
            const SampleSettings& s = *r.document->SamplesSettings().at(0);
            EXPECT_EQ(s.numSampleFrames, c.frames);
            EXPECT_EQ(s.loopStart, c.loopStart);
            EXPECT_EQ(s.loopEnd, c.loopEnd);
            const std::string log = readFile(*VNGlobals::instance().logFile()).substr(logged);
            EXPECT_NE(log.find(std::string("Notice: Document Bank: the sample \"a.wav\" has a ") + c.notice),
                      std::string::npos)
                << log;
        }
    }
}

// A text that is no document says why, and where for XML that is not well-formed.
TEST(XmlDocumentReader, TheResultSaysWhyAndWhere)
{
    RecordingHost host;
    const std::string decl = DocumentWriter::kDeclaration;
    const std::string bad = decl + "<soundbank><a></b></soundbank>";
    const DocumentRead notWellFormed = XmlDocumentReader::readText(bad, host, "u");
    EXPECT_FALSE(notWellFormed);
    EXPECT_FALSE(notWellFormed.document);
    EXPECT_EQ(notWellFormed.result.status, DocumentReadStatus::NotWellFormed);
    // The offset lies two bytes past the start of the wrong end tag, at the name after "</", where
    // the mismatch shows.
    EXPECT_EQ(notWellFormed.result.offset, static_cast<int64_t>(bad.find("</b>") + 2));
    EXPECT_FALSE(notWellFormed.result.message.empty());

    // Well-formed XML with another root has no single place to blame, so the result carries the
    // value for no offset.
    const DocumentRead wrongRoot = XmlDocumentReader::readText(decl + "<bank/>", host, "u");
    EXPECT_EQ(wrongRoot.result.status, DocumentReadStatus::WrongRoot);
    EXPECT_EQ(wrongRoot.result.offset, DocumentReadResult::kNoOffset);

    // An empty root is a complete document: no child element is required.
    const DocumentRead good = XmlDocumentReader::readText(decl + "<soundbank/>", host, "u");
    EXPECT_TRUE(good);
    EXPECT_TRUE(good.document);
}

// A FIFO (or any item that is no regular file) named like a document is refused at once: no
// reader opens it in a way that waits for a writer.
TEST(DocumentFiles, ANonRegularFileIsRefusedWithoutWaiting)
{
    const fs::path dir = freshDocumentsDir("read-fifo");
    const fs::path fifo = dir / "Pipe";
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that opened it in that way would hang the test, not fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes;
    EXPECT_EQ(readDocumentFile(fifo, bytes).status, DocumentReadStatus::NotRegularFile);
    // A directory gets the same status, so the check is for regular files and not for pipes in
    // particular.
    EXPECT_EQ(readDocumentFile(dir, bytes).status, DocumentReadStatus::NotRegularFile);
    EXPECT_EQ(DocumentOpener::sniffXmlDocument(fifo).status, DocumentReadStatus::NotRegularFile);
    EXPECT_FALSE(DocumentOpener::isXmlDocument(fifo));

    RecordingHost host;
    TableLibrary library;
    // The same refusal must come through the opener, with one alert that says the file could not
    // be opened, not that it is no valid document.
    const DocumentRead opened =
        DocumentOpener::OpenSoundBankDocument(fifo, ChunkedDocumentReader::Entry::GivenFile, host, library, "untitled");
    EXPECT_EQ(opened.result.status, DocumentReadStatus::NotRegularFile);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].message, "The file,Pipe could not be opened.");
    EXPECT_EQ(XmlDocumentReader::OpenSoundBankDocumentQVStyle(fifo, host, "u").result.status,
              DocumentReadStatus::NotRegularFile);
}

TEST(XmlDocumentReader, NamesIgnoreCaseAndDocumentLevelRules)
{
    RecordingHost host;
    // An unknown element, a title given twice in different letter case, and names all in capitals.
    // The later title replaces the earlier one, so the bank is named "Two".
    auto doc = read("<FOO>x</FOO><SoundBankTitle>One</SoundBankTitle>"
                    "<soundbanktitle>Two</soundbanktitle><DOCBUILDTARGETFORMAT>1"
                    "</DOCBUILDTARGETFORMAT><SAMPLE><SAMPLENAME>n</SAMPLENAME></SAMPLE>",
                    host);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->buildSettings().docBuildFontBankName, "Two");
    EXPECT_EQ(doc->buildSettings().docBuildTargetFormat, "1");
    // No element in the body gives this setting; it reads "1" from the start values.
    EXPECT_EQ(doc->buildSettings().docBuildDismissCheckBox, "1");
    EXPECT_EQ(doc->SamplesSettings().at(0)->sampleName, "n");
    // The element that has no meaning still counts as progress, and its name is shown in the
    // letter case of the file.
    EXPECT_EQ(host.progressTexts.front(), "Reading FOO\u2026");
    // The body has five children and the first maximum reported is 4.
    EXPECT_EQ(host.progressMaximums.front(), 4);

    RecordingHost host2;
    auto bare = read("", host2);
    ASSERT_TRUE(bare);
    // Without a title element the bank takes the title that the helper passes in, and without a
    // sort element the column is -1.
    EXPECT_EQ(bare->buildSettings().docBuildFontBankName, "untitled 3");
    EXPECT_EQ(bare->sortColumn(), -1);
    EXPECT_EQ(bare->instrumentCount(), 0);
}

TEST(XmlDocumentReader, NoDocumentOpensNothingAndTellsTheUser)
{
    const fs::path dir = freshDocumentsDir("xml-bad");
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string decl = DocumentWriter::kDeclaration;
    // One text parses but has another root, and the three others are not complete, well-formed
    // XML. All must end in the same alert.
    const Case cases[] = {
        {"wrong root", decl + "<soundbanks><soundbankTitle>x</soundbankTitle></soundbanks>"},
        {"cut short", decl + "<soundbank><sample><guid>x</guid>"},
        {"declaration only", decl},
        {"mismatched", decl + "<soundbank><a></b></soundbank>"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        {
            std::ofstream(file, std::ios::binary) << c.text;
        }
        RecordingHost host;
        // The returned read converts to false when no document came of it, so no separate look at
        // the pointer is needed.
        EXPECT_FALSE(XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, "untitled")) << c.name;
        ASSERT_EQ(host.alerts.size(), 1u) << c.name;
        EXPECT_EQ(host.alerts[0].icon, platform::AlertIcon::Stop);
        EXPECT_EQ(host.alerts[0].message,
                  "The file," + std::string(c.name) + " is not a valid Zelvarachord Sound bank document.");
        // A file that did not open must not enter the recent list, where it would offer the user
        // the same failure again.
        EXPECT_TRUE(host.recentHandled.empty()) << c.name;
    }
    RecordingHost host;
    // A missing file gets the message for files that can't be opened, which keeps it apart from a
    // file that was read and found to be no document.
    EXPECT_FALSE(XmlDocumentReader::OpenSoundBankDocumentQVStyle(dir / "absent", host, "u"));
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].message, "The file,absent could not be opened.");
}

// An opened document's sample whose library file holds another number of frames takes the
// file's, its loop brought inside them, and the session log names the document, the sample and
// the fields. A sample whose file is missing keeps its own length.
TEST(DocumentOpener, ASampleTakesTheLengthItsFileHolds)
{
    VNSetupLogFile();
    ASSERT_TRUE(VNGlobals::instance().logFile());
    const fs::path dir = freshDocumentsDir("xml-opener-lengths");
    // A null frames argument leaves the length element out altogether, which is how the fourth
    // sample comes to have no length of its own.
    const auto sample = [](const char* name, const char* frames, const char* loopEnd) {
        return std::string("<sample><sampleName>") + name + "</sampleName>" +
               (frames ? std::string("<numSampleFrames>") + frames + "</numSampleFrames>" : std::string()) +
               "<loopStart>10</loopStart><loopEnd>" + loopEnd + "</loopEnd></sample>";
    };
    {
        std::ofstream(dir / "Bank", std::ios::binary)
            << std::string(DocumentWriter::kDeclaration) + "<soundbank>" + sample("a.wav", "1e12", "500000") +
                   sample("b.wav", "5000", "500000") + sample("c.wav", "800", "700") + sample("d.wav", nullptr, "900") +
                   sample("e.wav", "1000", "1e309") + "</soundbank>";
    }
    TableLibrary library;
    // The second sample is missing from this table on purpose: the library holds no file for it.
    library.frameCounts = {{"a.wav", 1000}, {"c.wav", 800}, {"d.wav", 500}, {"e.wav", 600}};
    RecordingHost host;
    const size_t logged = readFile(*VNGlobals::instance().logFile()).size();
    auto doc = DocumentOpener::OpenSoundBankDocument(dir / "Bank", ChunkedDocumentReader::Entry::OpenCommand, host,
                                                     library, "untitled")
                   .document;
    ASSERT_TRUE(doc);
    // The lengths pass through two steps, the reader's and then the library's. For a.wav 1e12 is
    // first read as 2147483647, then the file gives 1000, and the loop end of 500000 follows it
    // down. For e.wav the reader makes 1e309 into 1000 and the file's 600 lowers it once more.
    // b.wav is bounded by its own 5000, and c.wav needs no change.
    const struct {
        double frames, loopStart, loopEnd;
    } expected[] = {{1000, 10, 1000}, {5000, 10, 5000}, {800, 10, 700}, {500, 10, 500}, {600, 10, 600}};
    ASSERT_EQ(doc->recordCount(), 5);
    for (size_t i = 0; i < 5; ++i) {
        const SampleSettings& s = *doc->SamplesSettings()[i];
        SCOPED_TRACE(s.sampleName);
        EXPECT_EQ(s.numSampleFrames, expected[i].frames);
        EXPECT_EQ(s.loopStart, expected[i].loopStart);
        EXPECT_EQ(s.loopEnd, expected[i].loopEnd);
    }
    // Fitting a sample to its file is part of opening and does not count as an edit by the user.
    EXPECT_FALSE(doc->dirty());
    const std::string log = readFile(*VNGlobals::instance().logFile()).substr(logged);
    // The old values quoted are those left by the reader, so a.wav's length appears as 2147483647
    // and not as the 1e12 in the file. The checks look for each text on its own and do not fix an
    // order.
    for (const char* notice : {
             "Document Bank: the sample \"a.wav\" has a length of 2147483647, not its file's own; it reads as 1000.",
             "Document Bank: the sample \"a.wav\" has a loop end of 500000, out of range; it reads as 1000.",
             "Document Bank: the sample \"d.wav\" has a length of 0, not its file's own; it reads as 500.",
             "Document Bank: the sample \"d.wav\" has a loop end of 900, out of range; it reads as 500.",
             "Document Bank: the sample \"e.wav\" has a length of 1000, not its file's own; it reads as 600.",
             // The reader's own notices name the file too, not the title a new window would get.
             "Document Bank: the sample \"b.wav\" has a loop end of 500000, out of range; it reads as 5000.",
         })
        EXPECT_NE(log.find(notice), std::string::npos) << notice << "\n" << log;
    // A sample that already agrees with its file must leave no trace in the log.
    EXPECT_EQ(log.find("\"c.wav\""), std::string::npos) << log;
    EXPECT_EQ(log.find("Document untitled"), std::string::npos) << log;
}

TEST(DocumentOpener, DeclarationDecidesTheReader)
{
    // The first three calls below vary what comes before the declaration and its letter case: case
    // is ignored, but a byte order mark or a space in front makes the answer false. Single quotes
    // are not accepted either, though XML allows them.
    const std::string decl = DocumentWriter::kDeclaration;
    EXPECT_TRUE(DocumentOpener::startsWithDeclaration(decl + "<soundbank/>"));
    EXPECT_TRUE(DocumentOpener::startsWithDeclaration("<?XML VERSION=\"1.0\" ENCODING=\"utf-8\"?>"));
    EXPECT_FALSE(DocumentOpener::startsWithDeclaration("\xEF\xBB\xBF" + decl));
    EXPECT_FALSE(DocumentOpener::startsWithDeclaration(" " + decl));
    EXPECT_FALSE(DocumentOpener::startsWithDeclaration("<?xml version='1.0' encoding='UTF-8'?>"));
    // One byte short of the 38 that the full declaration takes, so a match on part of it must not
    // be enough.
    EXPECT_FALSE(DocumentOpener::startsWithDeclaration(decl.substr(0, 37)));

    const fs::path dir = freshDocumentsDir("xml-opener");
    Document empty;
    RecordingHost host;
    // A document with nothing in it must still be written with the declaration, or the opener
    // would not hand it to the XML reader.
    ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(empty, dir / "Doc", host));
    TableLibrary library;
    auto doc = DocumentOpener::OpenSoundBankDocument(dir / "Doc", ChunkedDocumentReader::Entry::OpenCommand, host,
                                                     library, "untitled")
                   .document;
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->title(), "Doc");
    // Opening a missing file through this entry gives no document and no alert, unlike the XML
    // reader called directly, which tells the user.
    EXPECT_FALSE(DocumentOpener::OpenSoundBankDocument(dir / "nothing here", ChunkedDocumentReader::Entry::OpenCommand,
                                                       host, library, "untitled"));
    EXPECT_TRUE(host.alerts.empty());
}

}
