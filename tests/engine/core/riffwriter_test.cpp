/*
 * Checks that a chunk writer leaves exactly the expected bytes. Chunks are begun and ended like
 * brackets between opening the file and close(), or commit() after openReplacing(). A size is
 * either filled in when its chunk ends or declared at the start and then checked. Odd data is
 * followed by a zero pad byte, which the parent's size counts and the chunk's own doesn't.
 * Mistakes on the way are kept and make the final call return false.
 */
#include "engine/core/riffwriter.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using testsupport::readFile;

TEST(RiffWriter, PatchesSizesAndPadsOddChunks)
{
    testsupport::TempDir dir;
    const auto path = dir / "t.riff";
    RiffWriter w;
    ASSERT_TRUE(w.open(path));
    w.beginList("RIFF", "TEST");
    w.beginList("LIST", "INFO");
    w.writeChunk("INAM", "abc", 3); // odd: padded, pad counted by the parent
    w.endChunk();
    w.beginChunk("data");
    w.writeU16(0x1234);
    w.endChunk();
    w.endChunk();
    ASSERT_TRUE(w.close());

    // LIST holds its type (4) and the padded INAM (8 + 3 + 1), which makes 16 or 0x10. RIFF holds
    // its type (4), the LIST (8 + 16) and data (8 + 2), 38 or 0x26. The explicit lengths keep the
    // zero bytes, which would otherwise end the strings.
    const std::string expected = std::string("RIFF") + std::string("\x26\0\0\0", 4) + "TEST" + "LIST" +
                                 std::string("\x10\0\0\0", 4) + "INFO" + "INAM" + std::string("\x03\0\0\0", 4) +
                                 std::string("abc\0", 4) + "data" + std::string("\x02\0\0\0", 4) + "\x34\x12";
    EXPECT_EQ(readFile(path), expected);
}

TEST(RiffWriter, UnbalancedChunksFailTheClose)
{
    testsupport::TempDir dir;
    RiffWriter w;
    ASSERT_TRUE(w.open(dir / "t.riff"));
    w.beginChunk("RIFF");
    EXPECT_FALSE(w.close());

    RiffWriter w2;
    ASSERT_TRUE(w2.open(dir / "u.riff"));
    // There is no chunk to end; the writer has to remember this until close().
    w2.endChunk();
    EXPECT_FALSE(w2.close());
}

TEST(RiffWriter, OpenFailsInMissingFolder)
{
    RiffWriter w;
    EXPECT_FALSE(w.open("/nonexistent-folder/x.riff"));
    // close() fails after a failed open too, so a caller that looks only at the last result still
    // learns of it.
    EXPECT_FALSE(w.close());
}

TEST(RiffWriter, SizesDeclaredUpFrontAreWrittenAtOnceAndChecked)
{
    testsupport::TempDir dir;
    RiffWriter w;
    ASSERT_TRUE(w.open(dir / "k.riff"));
    // The 4 is the type and the 12 is abcd with header, three bytes and pad. A declared list size
    // must include the pad bytes of its children, while abcd declares just 3.
    w.beginList("RIFF", "TEST", 4 + 12);
    w.beginChunk("abcd", 3);
    w.writeBytes("xyz", 3);
    w.endChunk(); // its pad byte follows
    w.endChunk();
    ASSERT_TRUE(w.close());
    EXPECT_EQ(readFile(dir / "k.riff"), std::string("RIFF") + std::string("\x10\0\0\0", 4) + "TEST" + "abcd" +
                                            std::string("\x03\0\0\0", 4) + std::string("xyz\0", 4));

    // A chunk that holds other than it declared fails the writer instead of lying in the file.
    for (int written : {1, 3}) {
        RiffWriter bad;
        ASSERT_TRUE(bad.open(dir / "bad.riff"));
        bad.beginChunk("abcd", 2);
        // One byte falls short of the declared 2, and three go past it.
        bad.writeBytes("xyz", size_t(written));
        bad.endChunk();
        EXPECT_FALSE(bad.ok()) << written;
        EXPECT_FALSE(bad.close());
    }
}

TEST(RiffWriter, SizesOfChunksLargerThanItsBufferArePatchedInPlace)
{
    // Small writes and one large block, so the size fields leave the buffer long before their
    // chunks end; the file must still come out as if written in one piece.
    testsupport::TempDir dir;
    std::string expectedData;
    RiffWriter w;
    ASSERT_TRUE(w.openReplacing(dir / "big.riff"));
    w.beginList("RIFF", "TEST");
    w.beginChunk("smal");
    for (int i = 0; i < 300000; ++i) {
        w.writeU32(uint32_t(i));
        // Lowest byte first, the order writeU32() must produce. The loop comes to 1,200,000 bytes.
        expectedData += std::string{char(i), char(i >> 8), char(i >> 16), char(i >> 24)};
    }
    w.endChunk();
    const std::string block(3 << 20, 'b');
    w.beginChunk("larg");
    w.writeBytes(block.data(), block.size());
    w.writeU8(7); // odd: padded
    w.endChunk();
    w.endChunk();
    ASSERT_TRUE(w.commit(false));

    auto le = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The final 2 in the RIFF size is the single byte 7 and its pad; the size of larg counts only
    // the first of them.
    const std::string expected = "RIFF" + le(uint32_t(4 + 8 + expectedData.size() + 8 + block.size() + 2)) + "TEST" +
                                 "smal" + le(uint32_t(expectedData.size())) + expectedData + "larg" +
                                 le(uint32_t(block.size() + 1)) + block + std::string("\x07\0", 2);
    const std::string got = readFile(dir / "big.riff");
    ASSERT_EQ(got.size(), expected.size());
    // Compared as a plain condition, since EXPECT_EQ would print over 4 MB of bytes on a failure.
    EXPECT_TRUE(got == expected);
}
