// Numbers a document file holds outside their fields' ranges are brought into range as the
// document is read, each change noted, so no build later changes them silently.
#include "engine/document/chunkeddocumentreader.h"
#include "engine/document/document.h"
#include "engine/document/documentwriter.h"
#include "engine/document/samplevalueranges.h"
#include "engine/document/xmldocumentreader.h"
#include "recordinghost.h"
#include "support/riffbytes.h"

#include <gtest/gtest.h>

namespace {

// Gives a sample that bringIntoRange accepts without a note. Many values sit right on a limit (pan
// -500, rate 192000, exclusive 15, velocities 0 and 127), so a case that changes one field can
// expect exactly one note.
Document::OpenDocSample inRange()
{
    Document::OpenDocSample v;
    v.sampleName = "Horn.wav";
    v.kbdLow = "10";
    v.kbdHigh = "100";
    v.kbdBase = "60";
    v.loop = "3";
    v.reverb = "1000";
    v.pan = "-500";
    v.loopStart = "0";
    v.loopEnd = "4294967295";
    // A length of 0 sets no bound on the loop points. That is why a loop end of 4294967295 stands
    // here, while a length of 1000 would pull it down to 1000.
    v.numSampleFrames = 0;
    v.sampleRate = 192000;
    v.velocityBottom = "0";
    v.velocityTop = "127";
    v.exclusive = "15";
    return v;
}

} // namespace

// Two fields don't simply go to the nearest limit. A sample rate of 0 or -5 becomes 44100, while a
// rate of 1 becomes the lowest rate, 100. A loop mode of 2 becomes 0 although 3 is accepted.
TEST(SampleValueRanges, EachFieldIsBroughtToTheNearestValueInItsRangeAndNoted)
{
    using V = Document::OpenDocSample;
    // The lambdas capture nothing, so they convert to plain function pointers. The getters return
    // text, which lets the integer fields be compared in the same way as the string ones.
    struct Case {
        const char* field; // as the notice names it
        void (*set)(V&);
        std::string (*get)(const V&);
        const char* expected;
        const char* framesText = nullptr; // the document's text for the length, when it gives one
    } cases[] = {
        {"low key", [](V& v) { v.kbdLow = "300"; }, [](const V& v) { return v.kbdLow; }, "127"},
        {"high key", [](V& v) { v.kbdHigh = "-7"; }, [](const V& v) { return v.kbdHigh; }, "0"},
        {"root key", [](V& v) { v.kbdBase = "128"; }, [](const V& v) { return v.kbdBase; }, "127"},
        {"lowest velocity", [](V& v) { v.velocityBottom = "-1"; }, [](const V& v) { return v.velocityBottom; }, "0"},
        {"highest velocity", [](V& v) { v.velocityTop = "99999999999999999999"; },
         [](const V& v) { return v.velocityTop; }, "127"},
        {"pan", [](V& v) { v.pan = "501"; }, [](const V& v) { return v.pan; }, "500"},
        {"reverb", [](V& v) { v.reverb = "-3"; }, [](const V& v) { return v.reverb; }, "0"},
        {"exclusive class", [](V& v) { v.exclusive = "16"; }, [](const V& v) { return v.exclusive; }, "15"},
        {"loop mode", [](V& v) { v.loop = "2"; }, [](const V& v) { return v.loop; }, "0"},
        {"loop start", [](V& v) { v.loopStart = "-50"; }, [](const V& v) { return v.loopStart; }, "0"},
        {"loop end", [](V& v) { v.loopEnd = "1e20"; }, [](const V& v) { return v.loopEnd; }, "4294967295"},
        // A loop point that is no finite number is one inside the frames, not a refused document.
        {"loop end", [](V& v) { v.loopEnd = "1e999"; }, [](const V& v) { return v.loopEnd; }, "4294967295"},
        {"loop start", [](V& v) { v.loopStart = "-1e999"; }, [](const V& v) { return v.loopStart; }, "0"},
        {"loop start", [](V& v) { v.loopStart = "inf"; }, [](const V& v) { return v.loopStart; }, "0"},
        {"loop end", [](V& v) { v.loopEnd = "nan"; }, [](const V& v) { return v.loopEnd; }, "0"},
        // Loop points lie within the sample's frames once the document gives them.
        {"loop end",
         [](V& v) {
             // With 1000 frames the upper limit for a loop point is 1000, so 500000 is cut to that
             // and not left as a value below 4294967295.
             v.numSampleFrames = 1000;
             v.loopEnd = "500000";
         },
         [](const V& v) { return v.loopEnd; }, "1000"},
        {"loop start",
         [](V& v) {
             // The loop end has to come down too: the 4294967295 from inRange() would lie past
             // 1000 frames and add a second note. The start of 1000.5 then loses only its half
             // frame.
             v.numSampleFrames = 1000;
             v.loopStart = "1000.5";
             v.loopEnd = "1000";
         },
         [](const V& v) { return v.loopStart; }, "1000"},
        {"loop end",
         [](V& v) {
             // 1e309 is more than a double can hold, yet it counts as a very large loop end and
             // becomes the frame count, not 0.
             v.numSampleFrames = 1000;
             v.loopEnd = "1e309";
         },
         [](const V& v) { return v.loopEnd; }, "1000"},
        {"length", [](V& v) { v.numSampleFrames = -5; }, [](const V& v) { return std::to_string(v.numSampleFrames); },
         "0"},
        {"length", [](V& v) { v.loopEnd = "0"; }, [](const V& v) { return std::to_string(v.numSampleFrames); },
         "2147483647", "1e12"},
        {"length", [](V& v) { v.loopEnd = "0"; }, [](const V& v) { return std::to_string(v.numSampleFrames); }, "0",
         "1e309"},
        {"length", [](V&) {}, [](const V& v) { return std::to_string(v.numSampleFrames); }, "0", "inf"},
        {"length", [](V&) {}, [](const V& v) { return std::to_string(v.numSampleFrames); }, "0", "nan"},
        {"sample rate", [](V& v) { v.sampleRate = 0; }, [](const V& v) { return std::to_string(v.sampleRate); },
         "44100"},
        {"sample rate", [](V& v) { v.sampleRate = -5; }, [](const V& v) { return std::to_string(v.sampleRate); },
         "44100"},
        {"sample rate", [](V& v) { v.sampleRate = 2147483647; },
         [](const V& v) { return std::to_string(v.sampleRate); }, "192000"},
        {"sample rate", [](V& v) { v.sampleRate = 1; }, [](const V& v) { return std::to_string(v.sampleRate); }, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh sample for each case keeps one case's change from adding notes to the next. The
        // length case of 1e12 also sets the loop end to 0, since 4294967295 would lie past the
        // resulting 2147483647 frames.
        V v = inRange();
        c.set(v);
        // The third argument is passed only when a case has its own text for the length; the text
        // then decides the length in place of the number already in the sample.
        const auto notes = c.framesText ? samplevalueranges::bringIntoRange(v, "Bank.zdoc", c.framesText)
                                        : samplevalueranges::bringIntoRange(v, "Bank.zdoc");
        EXPECT_EQ(c.get(v), c.expected);
        // This must stop the test on failure, because the lines below read notes[0].
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("Bank.zdoc"), std::string::npos) << notes[0];
        EXPECT_NE(notes[0].find("\"Horn.wav\""), std::string::npos) << notes[0];
        // The space before the name and the " of " after it make the whole field name match, as in
        // " low key of ".
        EXPECT_NE(notes[0].find(std::string(" ") + c.field + " of "), std::string::npos) << notes[0];
    }

    // The edges of every range stand: the loop at both ends of the frames, and the length.
    V edges = inRange();
    EXPECT_TRUE(samplevalueranges::bringIntoRange(edges, "Bank.zdoc").empty());
    // A loop end equal to the frame count is still in range: 1000 with a length text of 1000 gives
    // no note.
    edges.loopEnd = "1000";
    EXPECT_TRUE(samplevalueranges::bringIntoRange(edges, "Bank.zdoc", "1000").empty());
    // The length text is also stored as the sample's number of frames, which was 0 before the
    // call.
    EXPECT_EQ(edges.numSampleFrames, 1000);
    EXPECT_TRUE(samplevalueranges::bringIntoRange(edges, "Bank.zdoc", "2147483647").empty());
}

// The document of the report: keys 300 and -7, rate -5, loop end 1e20. The records and the
// list's cells agree on the values brought into range, in both document formats.
TEST(SampleValueRanges, BothReadersBringTheDocumentsNumbersIntoRange)
{
    RecordingHost host;
    // The low key is too high and the high key too low, so each must be limited by itself: the
    // result is 127 and 0, with no swap to put them in order.
    const std::string xml = std::string(DocumentWriter::kDeclaration) +
                            "<soundbank><sample><guid>A</guid><sampleName>a.wav</sampleName>"
                            "<kbdBottom>300</kbdBottom><kbdTop>-7</kbdTop><sampleRate>-5</sampleRate>"
                            "<loopEnd>1e20</loopEnd><pan>-9000</pan></sample></soundbank>";
    for (const auto parse : {XmlDocumentReader::Parse::ByChildren, XmlDocumentReader::Parse::Whole}) {
        const DocumentRead r = XmlDocumentReader::readText(xml, host, "u", parse);
        ASSERT_TRUE(r.document);
        const SampleSettings& s = *r.document->SamplesSettings().at(0);
        EXPECT_EQ(s.keyboardLow, 127);
        EXPECT_EQ(s.keyboardHigh, 0);
        EXPECT_EQ(s.sampleRate, 44100);
        EXPECT_EQ(s.loopEnd, 4294967295.0);
        EXPECT_EQ(s.outputPan, -500);
        // The list keeps its own text for each value, so it's checked apart from the record. Pan
        // -500 shows there as "L 500".
        EXPECT_EQ(r.document->sampleRow(0).cell(SampleRow::Low), "127");
        EXPECT_EQ(r.document->sampleRow(0).cell(SampleRow::High), "0");
        EXPECT_EQ(r.document->sampleRow(0).cell(SampleRow::Pan), "L 500");
    }

    // Layout 2: tab-separated fields, keys in fields 2 to 4.
    std::string fields[28];
    // Every field needs some text for the tabs to keep their places. The fields not set below hold
    // a plain 0.
    for (auto& f : fields)
        f = "0";
    fields[0] = "b.wav";
    // Below the lowest key, so it must be read as 0; the 900 after it must be read as 127.
    fields[1] = "-40";
    fields[2] = "900";
    fields[3] = "60";
    fields[15] = "GUID-B";
    std::string payload;
    // The tab goes before every field but the first, giving 27 tabs for 28 fields and none at the
    // end.
    for (size_t i = 0; i < 28; ++i)
        payload += (i ? "\t" : "") + fields[i];
    // The size in front of the payload is taken from the joined text, so a change to a field's
    // length needs no change here.
    const std::string bytes = "old bdocccnt bdocccnt" + testsupport::be32(2) + "vrsn" + testsupport::be32(1) + "smpl" +
                              testsupport::be32(uint32_t(payload.size())) + payload;
    TableLibrary lib;
    const auto r = ChunkedDocumentReader::parse(bytes, "Old", ChunkedDocumentReader::Entry::GivenFile, host, lib, "u");
    ASSERT_TRUE(r.document) << r.result.message;
    const SampleSettings& s = *r.document->SamplesSettings().at(0);
    EXPECT_EQ(s.keyboardLow, 0);
    EXPECT_EQ(s.keyboardHigh, 127);
    EXPECT_EQ(r.document->sampleRow(0).cell(SampleRow::High), "127");
}
