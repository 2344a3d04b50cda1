// Saving while the text is still being made: the writer on its own thread takes the text a piece
// at a time from the thread that makes it, and commits only a finished text.
#include "documentfiles.h"
#include "engine/document/document.h"
#include "engine/document/documenttextpipe.h"
#include "engine/document/documentwriter.h"
#include "recordinghost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A document whose text takes several pieces.
void fill(Document& doc, int samples)
{
    std::string guids;
    for (int i = 0; i < samples; ++i) {
        Document::OpenDocSample v;
        v.guid = "G" + std::to_string(i);
        v.sampleName = "Sample " + std::to_string(i) + ".wav";
        doc.AddSampleToInstrumentFromOpenDoc(v, Document::Adding::Bulk);
        guids += (guids.empty() ? "" : ":") + v.guid;
    }
    doc.CreateNewPresetFull("All", 0, 0, guids, "");
}

size_t entries(const fs::path& dir)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(DocumentTextPipe, TheTextWrittenWhileItIsMadeIsTheWholeTextAndTheOriginalIsKept)
{
    Document doc;
    fill(doc, 1500);
    RecordingHost host;
    const std::string expected = DocumentWriter::documentText(doc, host);
    ASSERT_GT(expected.size(), size_t(2) << 20);
    const fs::path dir = freshDocumentsDir("pipe-whole");
    const fs::path file = dir / "Piped";
    std::ofstream(file, std::ios::binary) << "older chunked bytes";

    DocumentTextPipe pipe;
    RecordingHost writerHost;
    DocumentSaveResult saved;
    std::thread writer([&] { saved = DocumentWriter::writePiped(pipe, file, file, writerHost); });
    DocumentWriter::writeText(doc, host, [&](std::string_view piece) {
        pipe.put(piece);
        return true;
    });
    pipe.finish();
    writer.join();
    ASSERT_TRUE(saved) << saved.message;
    EXPECT_TRUE(readFile(file) == expected);
    EXPECT_EQ(readFile(dir / "Piped (old format)"), "older chunked bytes");
    EXPECT_EQ(entries(dir), 2u);
}

TEST(DocumentTextPipe, AnAbandonedTextNeverReplacesTheFile)
{
    const fs::path dir = freshDocumentsDir("pipe-abandoned");
    const fs::path file = dir / "Kept";
    std::ofstream(file, std::ios::binary) << "the old document";
    DocumentTextPipe pipe;
    RecordingHost host;
    DocumentSaveResult saved;
    std::thread writer([&] { saved = DocumentWriter::writePiped(pipe, file, {}, host); });
    pipe.put(std::string(3 << 20, 'x'));
    pipe.put("<?xml");
    pipe.abandon();
    writer.join();
    EXPECT_EQ(saved.status, DocumentSaveResult::Status::WriteFailed);
    EXPECT_EQ(saved.message, "The document's text could not be laid out.");
    EXPECT_EQ(readFile(file), "the old document");
    EXPECT_EQ(entries(dir), 1u); // no temporary left behind
}

TEST(DocumentTextPipe, ARefusedTargetTakesNothingMoreFromTheMaker)
{
    const fs::path dir = freshDocumentsDir("pipe-refused");
    DocumentTextPipe pipe;
    RecordingHost host;
    // A folder can't be saved over: the writer ends at once, before the maker has begun.
    const DocumentSaveResult saved = DocumentWriter::writePiped(pipe, dir, {}, host);
    EXPECT_EQ(saved.status, DocumentSaveResult::Status::NotRegularFile);
    pipe.put(std::string(1 << 20, 'x'));
    pipe.finish();
    EXPECT_EQ(pipe.peakQueuedBytes(), 0u);
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST(DocumentTextPipe, PiecesAfterARefusedOneAreTakenAndDropped)
{
    DocumentTextPipe pipe;
    std::string written;
    int offered = 0;
    std::thread maker([&] {
        for (int i = 0; i < 50; ++i)
            pipe.put(std::string(1000, static_cast<char>('a' + i % 26)));
        pipe.finish();
    });
    const bool finished = pipe.drain([&](std::string_view piece) {
        ++offered;
        written += piece;
        return written.size() < 3000; // the "disk" fills after the third piece
    });
    maker.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(written, std::string(1000, 'a') + std::string(1000, 'b') + std::string(1000, 'c'));
}

// A bounded pipe holds the maker back instead of queueing more than its bound, and lets it go
// on (dropping what it makes) once the writer gives up.
TEST(DocumentTextPipe, ABoundedPipeNeverHoldsMoreThanItsBound)
{
    DocumentTextPipe pipe(3000);
    std::string written;
    std::thread maker([&] {
        for (int i = 0; i < 40; ++i)
            pipe.put(std::string(1000, static_cast<char>('a' + i % 26)));
        pipe.finish();
    });
    const bool finished = pipe.drain([&](std::string_view piece) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a disk slower than the maker
        written += piece;
        return true;
    });
    maker.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(written.size(), 40000u);
    EXPECT_EQ(written.substr(25000, 1000), std::string(1000, 'z'));
    EXPECT_LE(pipe.peakQueuedBytes(), 3000u);

    DocumentTextPipe stopped(1000);
    std::thread blocked([&] {
        for (int i = 0; i < 10; ++i)
            stopped.put(std::string(1000, 'x'));
        stopped.finish();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stopped.stopReading(); // the maker, waiting for room, must not wait forever
    blocked.join();
    EXPECT_EQ(stopped.peakQueuedBytes(), 1000u);
}

}
