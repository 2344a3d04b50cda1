// The reader of older chunked documents: its three layouts, the values it derives, samples
// whose library file is missing, damaged files, and the conversion that keeps the original.
#include "documentfiles.h"
#include "engine/document/chunkeddocumentreader.h"
#include "engine/document/document.h"
#include "engine/document/documentopener.h"
#include "engine/document/documentwriter.h"
#include "engine/document/finitevalues.h"
#include "engine/document/xmldocumentreader.h"
#include "recordinghost.h"
#include "support/strictxml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using Entry = ChunkedDocumentReader::Entry;
using Status = DocumentReadStatus;

namespace {

// Numbers of the format are signed 32-bit big-endian; a negative one is its two's complement.
std::string be32(int32_t v)
{
    // The cast keeps the bits, so -5 is written as FF FF FF FB.
    return testsupport::be32(static_cast<uint32_t>(v));
}

std::string chunk(const std::string& tag, const std::string& payload)
{
    // The length counts the payload alone, not the 8 bytes before it, and an odd payload gets no
    // pad byte as it would in RIFF. So chunk("targ", "1") is 9 bytes long.
    return tag + be32(static_cast<int32_t>(payload.size())) + payload;
}

// A file of the given chunks whose marker occurs `markers` times (the extra ones in bytes before
// the header, which the reader skips).
std::string chunkedFile(int markers, const std::vector<std::string>& chunks)
{
    std::string out;
    // The loop starts at 1 because the header below brings one marker itself: with 3, two are put
    // in front. The reader chooses the layout by this number, so the tests pass the layout as
    // `markers`.
    for (int i = 1; i < markers; ++i)
        out += "old bdocccnt bytes ";
    // The count includes the version entry, hence the + 1: a file without further chunks says 1.
    // The number after "vrsn" is the version itself, not a length.
    out += "bdocccnt" + be32(static_cast<int32_t>(chunks.size()) + 1) + "vrsn" + be32(1);
    for (const std::string& c : chunks)
        out += c;
    return out;
}

std::string joined(const std::vector<std::string>& fields, char sep)
{
    // Separators stand only between fields, so an empty field keeps its place and n fields give n
    // - 1 separators.
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? std::string(1, sep) : std::string()) + fields[i];
    return out;
}

// A sample payload: 28 fields (30 for layout 3) with the given values set by field number.
std::string samplePayload(int layout, std::map<int, std::string> set)
{
    // Fields start as "0". Those with another default are the file name (1), the low, high and
    // base keys (2 to 4) and the GUID (16).
    std::vector<std::string> f(layout == 3 ? 30 : 28, "0");
    f[0] = "Piano.wav";
    f[1] = "48";
    f[2] = "72";
    f[3] = "60";
    f[15] = "GUID-P";
    // Field numbers count from 1, so 27 sets f[26], and 0 must not be passed. A number above the
    // layout's field count is dropped: field 29 has an effect in layout 3 and none in layouts 1
    // and 2.
    for (const auto& [n, v] : set)
        if (static_cast<size_t>(n) <= f.size())
            f[static_cast<size_t>(n - 1)] = v;
    return joined(f, layout == 1 ? ',' : '\t');
}

// Six fields, of which "x" and "y" are fillers. Nothing is escaped, so a comma inside a text would
// add a field in layout 1.
std::string instPayload(int layout, const std::string& expanded, const std::string& name, const std::string& guids,
                        const std::string& names)
{
    return joined({expanded, name, "x", guids, names, "y"}, layout == 1 ? ',' : '\t');
}

// The loop and rate differ from what most payloads lead to, so a result shows its source: layout 1
// is expected to give 250, 750 and 44100, layout 3 the library's 100, 900 and 22050.
TableLibrary pianoLibrary()
{
    TableLibrary lib;
    LibraryMetadataSource::Info info;
    info.status = LibraryMetadataSource::Status::Found;
    info.frames = "1000";
    info.loopStart = "100";
    info.loopEnd = "900";
    info.rate = "22050";
    lib.files["Piano.wav"] = info;
    return lib;
}

// Parses from memory, with "Old Bank" as the name that the title and progress texts are built
// from. The library is passed by reference, so a test can change it between two calls.
ChunkedDocumentReader::Result parse(const std::string& bytes, TableLibrary& lib, RecordingHost& host,
                                    Entry entry = Entry::GivenFile)
{
    return ChunkedDocumentReader::parse(bytes, "Old Bank", entry, host, lib, "untitled");
}

TEST(ChunkedDocumentReader, LayoutOneSettingsInstrumentsAndLoopPercentages)
{
    TableLibrary lib = pianoLibrary();
    RecordingHost host;
    // One marker means layout 1, with commas between fields. "bank" is given twice to show that
    // the later chunk wins.
    const std::string bytes = chunkedFile(
        1, {chunk("bank", "My Bank"), chunk("ENGR", "Me"), chunk("cmnt", "two\rlines"), chunk("targ", "1"),
            chunk("dls ", "1"), chunk("extn", "0"), chunk("crtr", "0"), chunk("floc", "3"), chunk("dsms", "0"),
            chunk("bank", "Later Bank"), chunk("inst", instPayload(1, "E", "Grand", "GUID-P", "Piano.wav")),
            chunk("inst", instPayload(1, "C", "Other", "", "")),
            chunk("smpl", samplePayload(1, {{5, "1"}, {6, "-30"}, {7, "35"}, {27, "25"}, {28, "75"}}))});
    auto r = parse(bytes, lib, host);
    ASSERT_EQ(r.result.status, Status::Ok);
    const Document& doc = *r.document;
    EXPECT_EQ(r.markerCount, 1);
    const DocBuildSettings& b = doc.buildSettings();
    EXPECT_EQ(b.docBuildFontBankName, "Later Bank");
    EXPECT_EQ(b.docBankEngineer, "Me");
    EXPECT_EQ(b.docBuildComments, "two\rlines");
    EXPECT_EQ(b.docBuildTargetFormat, "1");
    EXPECT_EQ(b.docBuildDLSPopupMenu, "1");
    EXPECT_EQ(b.docBuildFileextensioncheckbox, "0");
    EXPECT_EQ(b.docBuildCheckBox2, "0");
    EXPECT_EQ(b.docBuildPopupMenu1, "3");
    EXPECT_EQ(b.docBuildDismissCheckBox, "0");

    ASSERT_EQ(doc.instrumentCount(), 2);
    EXPECT_EQ(doc.cell(0, 0), "Grand");
    EXPECT_EQ(doc.cell(0, InstrumentRow::Guids), "GUID-P");
    // The payload has no bank or preset; instruments are numbered in the order of their chunks.
    EXPECT_EQ(doc.cell(0, InstrumentRow::Preset), "0");
    EXPECT_EQ(doc.cell(1, InstrumentRow::Preset), "1");
    EXPECT_TRUE(doc.instrument(0).expanded);
    EXPECT_FALSE(doc.instrument(1).expanded);

    ASSERT_EQ(doc.recordCount(), 1);
    const SampleSettings& s = *doc.SamplesSettings()[0];
    EXPECT_EQ(s.guid, "GUID-P");
    EXPECT_EQ(s.keyboardLow, 48);
    EXPECT_EQ(s.keyboardHigh, 72);
    EXPECT_EQ(s.keyboardBase, 60);
    // 25% and 75% of the library's 1000 frames. The library's own loop, 100 to 900, is not used in
    // this layout.
    EXPECT_EQ(s.loopStart, 250);
    EXPECT_EQ(s.loopEnd, 750);
    EXPECT_EQ(s.numSampleFrames, 1000);
    // The library says 22050, but when metadata is found layout 1 gives 44100. The header test
    // below covers the case where the file's rate is taken.
    EXPECT_EQ(s.sampleRate, 44100);
    EXPECT_EQ(s.outputPan, -30);
    EXPECT_EQ(s.outputReverb, 35);
    // No field of the payload holds 127, so the reader supplies this value.
    EXPECT_EQ(s.velocityRangeTop, 127);
    // The record keeps the signed number, while the row holds the text made from it: -30 becomes
    // "L 30".
    EXPECT_EQ(doc.sampleRow(0).cell(SampleRow::Pan), "L 30");
    EXPECT_EQ(doc.title(), "Old Bank");
    // The first progress text names the document and the tag of the first chunk after the version.
    EXPECT_EQ(host.progressTexts.front(), "Reading Old Bank: bank");
}

TEST(ChunkedDocumentReader, EnvelopeValuesAreLimitedAndConverted)
{
    struct Case {
        const char *attack, *sustain;
        double wantAttack, wantAttackLast, wantSustain, wantSustainLast;
    };
    // Attack is raised to at least -12000 and converted as 2^(v / 1200): -12000 gives 2^-10, about
    // 0.001, 0 gives 1 and 1200 gives 2. Sustain is held within 0 to 1000 and converted as 100 - v
    // / 10: 500 gives 50, and 1200, cut to 1000, gives 0.
    const Case cases[] = {
        {"-15000", "1200", -12000, 0.001, 1000, 0},
        {"0", "-5", 0, 1, 0, 100},
        {"1200", "500", 1200, 2, 500, 50},
    };
    for (const Case& c : cases) {
        TableLibrary lib = pianoLibrary();
        RecordingHost host;
        auto r = parse(chunkedFile(1, {chunk("smpl", samplePayload(1, {{9, c.attack}, {11, c.sustain}}))}), lib, host);
        ASSERT_EQ(r.result.status, Status::Ok);
        const SampleSettings& s = *r.document->SamplesSettings()[0];
        EXPECT_EQ(s.envVolumeAttack, c.wantAttack) << c.attack;
        EXPECT_EQ(s.envVolumeAttackLast, c.wantAttackLast) << c.attack;
        EXPECT_EQ(s.envVolumeSustain, c.wantSustain) << c.sustain;
        EXPECT_EQ(s.envVolumeSustainLast, c.wantSustainLast) << c.sustain;
        // Delay and hold are expected at -12000 in every case, although the payload's unset fields
        // are "0". Converted like the attack, that is 0.001.
        EXPECT_EQ(s.envVolumeDelay, -12000);
        EXPECT_EQ(s.envVolumeHold, -12000);
        EXPECT_EQ(s.envVolumeHoldLast, 0.001);
    }
}

// A number too large for a double never reaches a record: the layout's texts clean it, and the
// reader would refuse the document as corrupt otherwise.
TEST(ChunkedDocumentReader, NoRecordHoldsANumberThatIsNotFinite)
{
    TableLibrary lib = pianoLibrary();
    RecordingHost host;
    auto r = parse(chunkedFile(1, {chunk("smpl", samplePayload(1, {{9, "1e999"}, {10, "-1e999"}}))}), lib, host);
    // Either outcome passes: a document whose numbers are all finite, or a refusal as corrupt.
    // What must not happen is a document that holds an infinity.
    if (r.document)
        EXPECT_FALSE(finitevalues::firstNonFiniteSample(*r.document));
    else
        EXPECT_EQ(r.result.status, Status::Corrupt);
}

TEST(ChunkedDocumentReader, LayoutThreeTakesLoopsAndRateFromTheLibrary)
{
    TableLibrary lib = pianoLibrary();
    RecordingHost host;
    // Three markers select layout 3, which separates fields by tabs and has 30 of them. Field 29
    // is the length in frames.
    auto r = parse(chunkedFile(3, {chunk("inst", instPayload(3, "", "Grand", "GUID-P", "Piano.wav")),
                                   chunk("smpl", samplePayload(3, {{27, "50"}, {29, "5000"}}))}),
                   lib, host);
    ASSERT_EQ(r.result.status, Status::Ok);
    const SampleSettings& s = *r.document->SamplesSettings()[0];
    // The payload's 5000 wins over the 1000 in the library's metadata, because no real frame count
    // has been entered for the file yet. The "50" in field 27 has no effect on the loop.
    EXPECT_EQ(s.numSampleFrames, 5000);
    EXPECT_EQ(s.loopStart, 100);
    EXPECT_EQ(s.loopEnd, 900);
    EXPECT_EQ(s.sampleRate, 22050);

    // A length the file does not hold is the file's, and the loop lies within it.
    for (const char* length : {"5000", "1e12", "nan"}) {
        // From here the file is known to hold 800 frames. 5000 and 1e12 are too long, and nan
        // needs care because it compares false with everything, so a plain "greater than" check
        // would let it through. The library's loop end of 900 is cut to 800.
        lib.frameCounts["Piano.wav"] = 800;
        auto held = parse(chunkedFile(3, {chunk("smpl", samplePayload(3, {{29, length}}))}), lib, host);
        ASSERT_EQ(held.result.status, Status::Ok) << length;
        const SampleSettings& h = *held.document->SamplesSettings()[0];
        EXPECT_EQ(h.numSampleFrames, 800) << length;
        EXPECT_EQ(h.loopStart, 100) << length;
        EXPECT_EQ(h.loopEnd, 800) << length;
    }
}

// Layouts 1 and 2 give loop points as percentages of the file's frames, rounded to the nearest
// frame; a file without metadata, whose WAV header was read for the frames, gives its rate too.
TEST(ChunkedDocumentReader, LayoutsOneAndTwoRoundLoopsAndTakeTheHeaderRate)
{
    for (int layout : {1, 2}) {
        TableLibrary lib;
        LibraryMetadataSource::Info header;
        header.status = LibraryMetadataSource::Status::NoMetadata;
        // 999 is not divisible by 4, so 25% and 75% both fall between frames: one has to round up
        // and the other down. With truncation the start would be 249.
        header.frames = "999";
        header.rate = "22050";
        lib.files["Piano.wav"] = header;
        RecordingHost host;
        auto r =
            parse(chunkedFile(layout, {chunk("smpl", samplePayload(layout, {{27, "25"}, {28, "75"}}))}), lib, host);
        ASSERT_EQ(r.result.status, Status::Ok) << layout;
        const SampleSettings& s = *r.document->SamplesSettings()[0];
        EXPECT_EQ(s.numSampleFrames, 999) << layout;
        EXPECT_EQ(s.loopStart, 250) << layout; // 249.75
        EXPECT_EQ(s.loopEnd, 749) << layout;   // 749.25
        EXPECT_EQ(s.sampleRate, 22050) << layout;
    }
}

// A control byte in an older document's texts can't reach the XML format: the converted
// document is well-formed to a strict parser.
TEST(ChunkedDocumentReader, ControlBytesConvertIntoWellFormedXml)
{
    TableLibrary lib = pianoLibrary();
    RecordingHost host;
    // The comment is built with an explicit length of 4, because a plain literal would end at its
    // NUL byte.
    auto r = parse(chunkedFile(1, {chunk("bank", "My\x01 Bank\x1F"), chunk("cmnt", std::string("a\0b\x0B", 4)),
                                   chunk("inst", instPayload(1, "", "Grand\x02", "GUID-P", "Piano.wav"))}),
                   lib, host);
    ASSERT_EQ(r.result.status, Status::Ok);
    // Control bytes become U+FFFD, which is EF BF BD in UTF-8, so the text shows that something
    // stood there.
    EXPECT_EQ(r.document->buildSettings().docBuildFontBankName, "My\xEF\xBF\xBD Bank\xEF\xBF\xBD");
    // NUL is treated differently from the other control bytes: it is dropped, so "a" and "b"
    // become neighbours, while 0x0B is replaced.
    EXPECT_EQ(r.document->buildSettings().docBuildComments, "ab\xEF\xBF\xBD");
    const std::string xml = DocumentWriter::documentText(*r.document, host);
    EXPECT_EQ(testsupport::strictXmlProblem(xml), "");
}

// Field counts are checked before a payload is split: a payload of separators alone is damage,
// found without a field of it being made; the offset names the chunk.
TEST(ChunkedDocumentReader, APayloadOfSeparatorsIsCorrupt)
{
    TableLibrary lib = pianoLibrary();
    RecordingHost host;
    // 4 << 20 commas would split into 4194305 fields where layout 1 has 28. The valid bank chunk
    // in front makes the expected offset differ from that of the first chunk.
    const std::string bytes = chunkedFile(1, {chunk("bank", "B"), chunk("smpl", std::string(4 << 20, ','))});
    auto r = parse(bytes, lib, host);
    EXPECT_EQ(r.result.status, Status::Corrupt);
    EXPECT_FALSE(r.document);
    // The offset is that of the chunk's tag, not of its length or payload.
    EXPECT_EQ(r.result.offset, static_cast<int64_t>(bytes.find("smpl")));
}

TEST(ChunkedDocumentReader, SamplesWithoutLibraryFileAreKeptAsMissing)
{
    for (int layout : {1, 2, 3}) {
        TableLibrary lib; // empty library
        LibraryMetadataSource::Info invalid;
        invalid.status = LibraryMetadataSource::Status::InvalidName;
        // This name is refused by the library, while Piano.wav is simply not there. Both samples
        // must be kept with their names.
        lib.files["a/b.wav"] = invalid;
        RecordingHost host;
        auto r =
            parse(chunkedFile(layout, {chunk("smpl", samplePayload(layout, {{27, "25"}, {29, "77"}})),
                                       chunk("smpl", samplePayload(layout, {{1, "a/b.wav"}, {16, "G2"}})),
                                       chunk("smpl", samplePayload(layout, {{1, ""}, {16, "G3"}})),
                                       chunk("smpl", samplePayload(layout, {{1, std::string(2, '\0')}, {16, "G4"}}))}),
                  lib, host);
        ASSERT_EQ(r.result.status, Status::Ok) << layout;
        ASSERT_EQ(r.document->recordCount(), 4) << layout;
        // A sample without a name (NUL bytes are no name) gets the XML format's name for it, so
        // the converted document reads back as it was written.
        EXPECT_EQ(r.document->SamplesSettings()[2]->sampleName, "Sound");
        EXPECT_EQ(r.document->SamplesSettings()[3]->sampleName, "Sound");
        // The document is written, read back and written again. Equal texts mean that nothing was
        // changed or lost by reading, including for the samples that had no name.
        const std::string xml = DocumentWriter::documentText(*r.document, host);
        auto back = XmlDocumentReader::readText(xml, host, "untitled").document;
        ASSERT_TRUE(back);
        EXPECT_EQ(DocumentWriter::documentText(*back, host), xml) << layout;
        const SampleSettings& s = *r.document->SamplesSettings()[0];
        EXPECT_EQ(s.sampleName, "Piano.wav");
        // The start is given as 25%, but the frame count is unknown in layouts 1 and 2 and there
        // is no library loop in layout 3, so it stays 0.
        EXPECT_EQ(s.loopStart, 0);
        EXPECT_EQ(s.sampleRate, 44100);
        // samplePayload drops field 29 in layouts 1 and 2, which leaves them no length at all.
        // Layout 3 keeps the length from the document even when the file is missing.
        EXPECT_EQ(s.numSampleFrames, layout == 3 ? 77 : 0);
        EXPECT_EQ(r.document->SamplesSettings()[1]->sampleName, "a/b.wav");
    }
}

TEST(ChunkedDocumentReader, InstrumentNumberingPassesToBank128)
{
    std::vector<std::string> chunks;
    // 257 is one more than two banks of 128 presets, so the last instrument shows what happens
    // when both are full.
    for (int i = 0; i < 257; ++i)
        chunks.push_back(chunk("inst", instPayload(1, "", "I" + std::to_string(i), "", "")));
    TableLibrary lib;
    RecordingHost host;
    auto r = parse(chunkedFile(1, chunks), lib, host);
    ASSERT_EQ(r.result.status, Status::Ok);
    const Document& doc = *r.document;
    EXPECT_EQ(doc.cell(127, InstrumentRow::Bank), "0");
    EXPECT_EQ(doc.cell(127, InstrumentRow::Preset), "127");
    // After preset 127 the numbering jumps from bank 0 straight to bank 128, not to bank 1.
    EXPECT_EQ(doc.cell(128, InstrumentRow::Bank), "128");
    EXPECT_EQ(doc.cell(128, InstrumentRow::Preset), "0");
    // The bank stays at 128 and the preset starts again at 0, so instrument 256 has the same
    // numbers as instrument 128. The reader accepts such duplicates.
    EXPECT_EQ(doc.cell(256, InstrumentRow::Bank), "128");
    EXPECT_EQ(doc.cell(256, InstrumentRow::Preset), "0");
}

TEST(ChunkedDocumentReader, MarkerInACommentMakesLayoutTwo)
{
    TableLibrary lib = pianoLibrary();
    RecordingHost host;
    // Markers are counted over the whole file, payloads included: one in the header and one in the
    // comment make two. The instrument therefore has to be separated by tabs; in layout 1 its
    // payload would be a single field.
    auto r = parse(chunkedFile(1, {chunk("cmnt", "see bdocccnt"),
                                   chunk("inst", instPayload(2, "E", "Tabbed", "GUID-P", "Piano.wav"))}),
                   lib, host);
    ASSERT_EQ(r.result.status, Status::Ok);
    EXPECT_EQ(r.markerCount, 2);
    EXPECT_EQ(r.document->cell(0, 0), "Tabbed");
}

TEST(ChunkedDocumentReader, UnrecognisedAndSortChunksMarkTheDocumentConverted)
{
    TableLibrary lib;
    RecordingHost host;
    // "zzzz" is a tag the reader doesn't know, and an empty payload is accepted for it. "slst"
    // holds the sort column and direction, which are still taken over.
    auto r = parse(chunkedFile(1, {chunk("zzzz", ""), chunk("slst", "3,-1"), chunk("bank", "B")}), lib, host);
    ASSERT_EQ(r.result.status, Status::Ok);
    EXPECT_TRUE(r.converted);
    // The suffix is added once for each of the two chunks; "bank" adds none. Such a document
    // counts as changed and not yet saved.
    EXPECT_EQ(r.document->title(), "Old Bank [converted] [converted]");
    EXPECT_TRUE(r.document->dirty());
    EXPECT_FALSE(r.document->alreadySaved());
    EXPECT_EQ(r.document->sortColumn(), 3);
    EXPECT_EQ(r.document->sortDirection(), -1);

    RecordingHost host2;
    // The same kind of file without further chunks shows what the entry adds: the open command
    // gives "[NEW]" and a dirty document, a launch gives the plain name.
    auto fresh = parse(chunkedFile(1, {}), lib, host2, Entry::OpenCommand);
    ASSERT_EQ(fresh.result.status, Status::Ok);
    EXPECT_EQ(fresh.document->title(), "Old Bank [NEW]");
    EXPECT_TRUE(fresh.document->dirty());
    RecordingHost host3;
    auto launch = parse(chunkedFile(1, {}), lib, host3, Entry::Launch);
    EXPECT_EQ(launch.document->title(), "Old Bank");
    EXPECT_EQ(host3.shows, 0);
}

TEST(ChunkedDocumentReader, DamagedFilesGiveNoDocument)
{
    TableLibrary lib = pianoLibrary();
    // An undamaged file to cut from. 14 bytes cover the marker (8), the count (4) and half of the
    // version tag.
    const std::string good = chunkedFile(1, {chunk("bank", "B")});
    // Read as unsigned, -5 would be 4294967291, and added to a position it could move backwards.
    // The reader has to refuse it before using it.
    std::string negative = "bdocccnt" + be32(2) + "vrsn" + be32(1) + "bank" + be32(-5) + "abc";
    std::string tooLong = "bdocccnt" + be32(2) + "vrsn" + be32(1) + "bank" + be32(100) + "abc";
    // The count promises far more chunks than the one that follows, so the reader must stop at the
    // end of the bytes and must not rely on the count.
    std::string manyChunks = "bdocccnt" + be32(0x7fffffff) + "vrsn" + be32(1) + "bank" + be32(1) + "x";
    struct Case {
        const char* what;
        std::string bytes;
        Status outcome;
    };
    // A file without the marker is not a document; once the marker is found, every fault in this
    // table is corruption. Four markers match none of the three layouts, an instrument needs six
    // fields, and a layout 1 sample has 28.
    const Case cases[] = {
        {"no marker", "just some bytes", Status::NotADocument},
        {"cut in the header", good.substr(0, 14), Status::Corrupt},
        {"version 0", "bdocccnt" + be32(1) + "vrsn" + be32(0), Status::Corrupt},
        {"no version tag", "bdocccnt" + be32(1) + "vers" + be32(1), Status::Corrupt},
        {"negative length", negative, Status::Corrupt},
        {"length past the end", tooLong, Status::Corrupt},
        {"count past the end", manyChunks, Status::Corrupt},
        {"four markers", chunkedFile(4, {chunk("inst", instPayload(2, "", "I", "", ""))}), Status::Corrupt},
        {"five instrument fields", chunkedFile(1, {chunk("inst", "a,b,c,d,e")}), Status::Corrupt},
        {"short sample", chunkedFile(1, {chunk("smpl", "Piano.wav,1,2")}), Status::Corrupt},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        auto r = parse(c.bytes, lib, host);
        EXPECT_EQ(r.result.status, c.outcome) << c.what;
        // No partly read document may be handed out, even where chunks before the fault were good.
        EXPECT_FALSE(r.document) << c.what;
    }
}

TEST(ChunkedDocumentReader, OpeningADamagedFileTellsTheUserAndLeavesItAlone)
{
    const fs::path dir = freshDocumentsDir("chunked-damaged");
    const fs::path file = dir / "Broken";
    // The payload is a valid tab-separated instrument, so the four markers are the one reason for
    // the refusal.
    const std::string bytes = chunkedFile(4, {chunk("inst", instPayload(2, "", "I", "", ""))});
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    TableLibrary lib;
    RecordingHost host;
    EXPECT_FALSE(DocumentOpener::OpenSoundBankDocument(file, Entry::GivenFile, host, lib, "untitled").document);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].message, "This Zelvarachord document is corrupt and cannot be opened.");
    EXPECT_EQ(host.alerts[0].icon, platform::AlertIcon::Stop);
    // A failed open must leave the bytes as they were, since this may be the user's only copy.
    EXPECT_EQ(readFile(file), bytes);
    // This has to be checked before the second file is written, because the order of directory
    // entries is unspecified.
    EXPECT_EQ(fs::directory_iterator(dir)->path(), file);

    const fs::path other = dir / "Not one";
    {
        std::ofstream(other, std::ios::binary) << "plain text";
    }
    RecordingHost host2;
    EXPECT_FALSE(DocumentOpener::OpenSoundBankDocument(other, Entry::GivenFile, host2, lib, "untitled").document);
    ASSERT_EQ(host2.alerts.size(), 1u);
    // A file without the marker gets a message of its own that includes the file's name, not the
    // one for corrupt documents.
    EXPECT_EQ(host2.alerts[0].message, "The file,Not one is not a valid Zelvarachord Sound bank document.");
}

TEST(ChunkedDocumentReader, ConversionRewritesAsXmlAndKeepsTheOriginal)
{
    const fs::path dir = freshDocumentsDir("chunked-convert");
    const fs::path file = dir / "Old Bank";
    // 0x8E is é in Mac Roman, the encoding of these older texts. The loop is given as 10% and 90%
    // of 1000 frames.
    const std::string bytes =
        chunkedFile(1, {chunk("bank", "Caf\x8E"), chunk("inst", instPayload(1, "E", "Grand", "GUID-P", "Piano.wav")),
                        chunk("smpl", samplePayload(1, {{27, "10"}, {28, "90"}}))});
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    TableLibrary lib = pianoLibrary();
    RecordingHost host;
    auto doc = DocumentOpener::OpenSoundBankDocument(file, Entry::GivenFile, host, lib, "untitled").document;
    ASSERT_TRUE(doc);
    ASSERT_EQ(host.alerts.size(), 1u);
    // A successful conversion is a quiet note; the failed one in the next test is a caution with a
    // beep.
    EXPECT_EQ(host.alerts[0].icon, platform::AlertIcon::Note);
    EXPECT_EQ(host.alerts[0].message,
              "Zelvarachord is now using a new file format and has updated your document.  This new "
              "file format is backwards compatible, so you will continue to be able to open it in "
              "older versions of Zelvarachord.");
    EXPECT_FALSE(host.alerts[0].beep);
    // The original's bytes move to a file with "(old format)" added to the name, and the XML takes
    // over the original path, so the document keeps its location.
    EXPECT_EQ(readFile(dir / "Old Bank (old format)"), bytes);
    EXPECT_TRUE(DocumentOpener::isXmlDocument(file));
    // The new file already holds the document's content, so it opens as saved and unchanged,
    // unlike the document in the next test.
    EXPECT_TRUE(doc->alreadySaved());
    EXPECT_FALSE(doc->dirty());
    EXPECT_EQ(doc->file(), file);
    // The byte 0x8E must have become the two UTF-8 bytes of é.
    EXPECT_EQ(doc->buildSettings().docBuildFontBankName, "Caf\u00e9");
    EXPECT_TRUE(doc->timetobuild());
    EXPECT_EQ(host.existingChecks, 1);

    RecordingHost host2;
    // Reads the converted file with the XML reader directly, which gets no library. What it
    // returns must therefore have been stored in the file.
    auto again = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host2, "untitled").document;
    ASSERT_TRUE(again);
    // Percentages are gone after the conversion: 10% and 90% of 1000 are stored as the frames 100
    // and 900.
    EXPECT_EQ(again->SamplesSettings()[0]->loopStart, 100);
    EXPECT_EQ(again->SamplesSettings()[0]->loopEnd, 900);
    EXPECT_EQ(again->cell(0, 0), "Grand");
    EXPECT_TRUE(again->instrument(0).expanded);
}

TEST(ChunkedDocumentReader, ConvertedDocumentCannotBeRewrittenInPlace)
{
    const fs::path dir = freshDocumentsDir("chunked-noconvert");
    const fs::path file = dir / "Old Bank";
    // One unrecognised chunk is enough to mark the document as converted, and such a document is
    // not rewritten in place.
    const std::string bytes = chunkedFile(1, {chunk("what", "")});
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    TableLibrary lib;
    RecordingHost host;
    auto doc = DocumentOpener::OpenSoundBankDocument(file, Entry::GivenFile, host, lib, "untitled").document;
    // Not being able to update the file is no failure to open it: the user still gets the
    // document, along with the warning.
    ASSERT_TRUE(doc);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].icon, platform::AlertIcon::Caution);
    EXPECT_EQ(host.alerts[0].message,
              "Zelvarachord is now using a new file format but failed to update your document.  "
              "Please save your document As soon As possible to ensure the new file format is "
              "utilized.  This new file format is backwards compatible, so you will continue to be "
              "able to open it in older versions of Zelvarachord.");
    EXPECT_TRUE(host.alerts[0].beep);
    // The old file stays byte for byte, so the chunk the reader didn't recognise is not lost.
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_FALSE(doc->alreadySaved());
    // The document still points to the old file but is dirty and unsaved, so its state tells that
    // the new format has not been written yet.
    EXPECT_EQ(doc->file(), file);
    EXPECT_TRUE(doc->dirty());
}

}
