/*
 * Checks the reading of chunked RIFF and IFF data, mostly by running each test once on memory and
 * once on a file. open() prepares a Source, root() gives the outer chunk, children() and find()
 * step through what a chunk holds, and the read calls fetch its bytes. Sizes found in the data are
 * treated as claims: a chunk is cut to its parent and to the file, and a walk says why it ended.
 * The last two tests use files only.
 */
#include "engine/core/riffreader.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// The same bytes read from memory and from a file must give the same answers.
struct Source {
    std::unique_ptr<TempDir> dir;
    std::string bytes;
    // Declared last so that it is destroyed first, before the bytes it was given a pointer to and
    // before the folder its file lies in.
    RiffReader reader;
};

std::unique_ptr<Source> open(const std::string& bytes, bool fromFile,
                             RiffReader::ByteOrder order = RiffReader::ByteOrder::Little)
{
    // On the heap so that the string inside keeps its address when the Source is handed back;
    // moving a short string would move its characters too.
    auto s = std::make_unique<Source>();
    // The copy must be made before openMemory() gets its pointer, because callers pass temporaries
    // that are gone once their statement ends.
    s->bytes = bytes;
    s->reader = RiffReader(order);
    if (fromFile) {
        s->dir = std::make_unique<TempDir>();
        writeFile(*s->dir / "f.riff", bytes);
        // ASSERT_TRUE can't be used in a function that returns a value, so a failed open is
        // recorded here and the test goes on.
        EXPECT_TRUE(s->reader.openFile(*s->dir / "f.riff"));
    } else {
        s->reader.openMemory(s->bytes.data(), s->bytes.size());
    }
    return s;
}

std::vector<std::string> childIds(const RiffReader& r, const RiffChunk& parent,
                                  RiffReader::WalkStatus* status = nullptr)
{
    std::vector<std::string> ids;
    auto w = r.children(parent);
    RiffChunk c;
    while (w.next(c))
        ids.emplace_back(c.idText());
    // Read only after next() has returned false, when it holds the reason the walk ended.
    if (status)
        *status = w.status();
    return ids;
}

std::string asText(const std::optional<std::vector<uint8_t>>& bytes)
{
    // A failed read gets a marker text, so that it can't be mistaken for an empty chunk, which
    // gives "".
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

class RiffReaderBoth : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(RiffReaderBoth, WalksNestedChunksWithPadBytes)
{
    const std::string info = chunk("INAM", "abc") + chunk("ICMT", "hello!");
    const std::string bytes = list(
        "RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, 44100, 16)) + list("LIST", "INFO", info) + chunk("data", "xyz"));
    auto s = open(bytes, GetParam());
    const RiffReader& r = s->reader;

    auto root = r.root("RIFF", "WAVE");
    ASSERT_TRUE(root);
    // All but the 8-byte header, so the dataSize of a container still counts its four-byte type.
    EXPECT_EQ(root->dataSize, bytes.size() - 8);
    RiffReader::WalkStatus status;
    EXPECT_EQ(childIds(r, *root, &status), (std::vector<std::string>{"fmt ", "LIST", "data"}));
    EXPECT_EQ(status, RiffReader::WalkStatus::End);

    auto infoList = r.find(*root, "LIST", "INFO");
    ASSERT_TRUE(infoList);
    EXPECT_TRUE(infoList->container);
    EXPECT_EQ(childIds(r, *infoList), (std::vector<std::string>{"INAM", "ICMT"}));
    auto name = r.find(*infoList, "INAM");
    ASSERT_TRUE(name);
    EXPECT_EQ(asText(r.readChunk(*name)), "abc");
    EXPECT_EQ(asText(r.readChunk(*r.find(*infoList, "ICMT"))), "hello!");

    auto data = r.find(*root, "data");
    ASSERT_TRUE(data);
    // offset is where the chunk's header starts: RIFF header and type (12), fmt (8 + 16), LIST
    // header and type (8 + 4), INAM with its pad byte (8 + 3 + 1) and ICMT (8 + 6), 74 in all.
    // Leaving out the pad byte would put it one too early.
    EXPECT_EQ(data->offset, 12u + 24u + 8u + 4u + 12u + 14u);
    EXPECT_EQ(asText(r.readChunk(*data)), "xyz");
    char two[2];
    ASSERT_TRUE(r.readInChunk(*data, 1, two, 2));
    EXPECT_EQ(std::string(two, 2), "yz");
    EXPECT_FALSE(r.readInChunk(*data, 2, two, 2)); // past the chunk's data, into its pad byte

    // Ids are compared case by case unless the fourth argument is true.
    EXPECT_FALSE(r.find(*root, "DATA"));
    EXPECT_TRUE(r.find(*root, "DATA", {}, true));
    EXPECT_FALSE(r.root("RIFF", "AVI "));
    EXPECT_FALSE(r.root("FORM"));
}

TEST_P(RiffReaderBoth, DamagedFilesEndTheWalkWithAReason)
{
    using S = RiffReader::WalkStatus;
    struct Case {
        const char* what;
        std::string children;
        std::vector<std::string> ids;
        S status;
    };
    const std::string huge = std::string("data") + le32(0xFFFFFFFFu) + "abcd";
    // A chunk whose data is cut short is still handed out before the walk stops, so "data" is
    // among the ids. A LIST with only two bytes of its four-byte type isn't handed out at all.
    // Leftovers under 8 bytes can't be a header, and a missing final pad byte counts as a normal
    // end.
    const std::vector<Case> cases = {
        {"size runs past the file", chunk("fmt ", "0123456789abcdef") + huge, {"fmt ", "data"}, S::Truncated},
        {"fewer than 8 bytes left", chunk("abcd", "xy") + "zzz", {"abcd"}, S::TrailingBytes},
        {"last pad byte missing", chunk("abcd", "xy") + std::string("odd ") + le32(1) + "q", {"abcd", "odd "}, S::End},
        {"zero-sized chunks",
         chunk("a   ", "") + chunk("b   ", "") + chunk("c   ", ""),
         {"a   ", "b   ", "c   "},
         S::End},
        {"list too short for its type", std::string("LIST") + le32(10) + "IN", {}, S::Truncated},
        {"nothing", "", {}, S::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The RIFF header claims the whole file whatever the children say.
        const std::string bytes = std::string("RIFF") + le32(uint32_t(4 + c.children.size())) + "WAVE" + c.children;
        auto s = open(bytes, GetParam());
        auto root = s->reader.root();
        ASSERT_TRUE(root);
        S status;
        EXPECT_EQ(childIds(s->reader, *root, &status), c.ids);
        EXPECT_EQ(status, c.status);
    }
}

TEST_P(RiffReaderBoth, ChunksNeverReachPastTheirParentOrTheFile)
{
    // A chunk that claims 4 GiB holds only the 4 bytes the file has: reading it allocates 4.
    const std::string bytes = list("RIFF", "WAVE", std::string("data") + le32(0xFFFFFFFFu) + "abcd");
    auto s = open(bytes, GetParam());
    auto root = s->reader.root();
    ASSERT_TRUE(root);
    auto data = s->reader.find(*root, "data");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->truncated());
    EXPECT_EQ(data->dataSize, 4u);
    EXPECT_EQ(asText(s->reader.readChunk(*data)), "abcd");
    // A chunk above the cap gives no result rather than its first three bytes.
    EXPECT_FALSE(s->reader.readChunk(*data, 3)); // over the caller's cap

    // A parent that declares less than the file holds bounds its children, and a child that
    // claims more than its parent is cut at the parent's end.
    const std::string inner = chunk("aaaa", "12345678") + "bbbb" + le32(4); // bbbb's data is not inside
    // The declared 28 bytes are the type (4), aaaa with its data (8 + 8) and the bare header of
    // bbbb (8). The four bytes bbbb claims would be the start of the next chunk, so its dataSize
    // must come out as 0.
    const std::string outer = std::string("LIST") + le32(4 + 16 + 8) + "INFO" + inner;
    auto t = open(list("RIFF", "TEST", outer + chunk("cccc", "zz")), GetParam());
    auto list = t->reader.find(*t->reader.root(), "LIST");
    ASSERT_TRUE(list);
    RiffReader::WalkStatus status;
    EXPECT_EQ(childIds(t->reader, *list, &status), (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(status, RiffReader::WalkStatus::Truncated);
    auto b = t->reader.find(*list, "bbbb");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->dataSize, 0u);
    // The outer walk moves on by the LIST's own size, so the damaged child inside it doesn't hide
    // the chunk that follows.
    EXPECT_TRUE(t->reader.find(*t->reader.root(), "cccc"));

    // Plain reads stop at the end of the data.
    char buf[16];
    // readAt() gives the count it could read, 2 of 16 here and 0 past the end, while readExact()
    // and u32At() fail unless every byte is there.
    EXPECT_EQ(s->reader.readAt(bytes.size() - 2, buf, sizeof buf), 2u);
    EXPECT_EQ(s->reader.readAt(bytes.size() + 100, buf, sizeof buf), 0u);
    EXPECT_FALSE(s->reader.readExact(bytes.size() - 2, buf, 3));
    EXPECT_FALSE(s->reader.u32At(bytes.size() - 3));
}

TEST_P(RiffReaderBoth, ReadsIffSizesBigEndian)
{
    // 2 + 4 + 2 + 10 makes the 18 bytes checked below. Read in the wrong order, that size would be
    // 0x12000000. The frame count follows the two-byte channel count, hence the + 2, and u16At()
    // and u32At() use the reader's byte order as well.
    const std::string comm = be16(2) + be32(1000) + be16(16) + std::string(10, '\0');
    const std::string bytes = chunkBE("FORM", "AIFF" + chunkBE("COMM", comm) + chunkBE("SSND", "abc"));
    auto s = open(bytes, GetParam(), RiffReader::ByteOrder::Big);
    auto root = s->reader.root("FORM", "AIFF");
    ASSERT_TRUE(root);
    EXPECT_EQ(childIds(s->reader, *root), (std::vector<std::string>{"COMM", "SSND"}));
    auto c = s->reader.find(*root, "COMM");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->size, 18u);
    EXPECT_EQ(s->reader.u16At(c->dataOffset), 2);
    EXPECT_EQ(s->reader.u32At(c->dataOffset + 2), 1000u);
}

// The parameter is the fromFile argument of open(); the lambda makes the test names end in Memory
// or File instead of a number.
INSTANTIATE_TEST_SUITE_P(MemoryAndFile, RiffReaderBoth, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(RiffReader, LargeFilesAreReadThroughTheWindowCorrectly)
{
    // Chunks larger than and straddling the read-ahead window.
    std::string big(200000, '\0');
    // i * 7 alone repeats every 256 bytes, so data taken from a place 65536 bytes off would look
    // right. The slow term i / 251 makes such a shift differ by 5 or 6.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    std::string small = "0123456789";
    const std::string bytes =
        list("RIFF", "TEST", chunk("big ", big) + chunk("smal", small) + chunk("odd ", big.substr(5, 65537)));
    TempDir dir;
    writeFile(dir / "big.riff", bytes);
    RiffReader r;
    ASSERT_TRUE(r.openFile(dir / "big.riff"));
    auto root = r.root();
    ASSERT_TRUE(root);
    EXPECT_EQ(asText(r.readChunk(*r.find(*root, "big "))), big);
    EXPECT_EQ(asText(r.readChunk(*r.find(*root, "smal"))), small);
    EXPECT_EQ(asText(r.readChunk(*r.find(*root, "odd "))), big.substr(5, 65537));
    // Small reads at scattered places agree with the bytes.
    for (uint64_t at : {uint64_t(0), uint64_t(65530), uint64_t(131070), uint64_t(bytes.size() - 4), uint64_t(70000)}) {
        // The last place, 70000, lies before the one read just ahead of it, so reading has to work
        // backwards as well as forwards.
        char four[4];
        ASSERT_TRUE(r.readExact(at, four, 4)) << at;
        EXPECT_EQ(std::string(four, 4), bytes.substr(at, 4)) << at;
    }
}

TEST(RiffReader, RefusesWhatItCannotRead)
{
    TempDir dir;
    RiffReader r;
    EXPECT_FALSE(r.openFile(dir / "missing"));
    // Linux lets a folder be opened for reading and fails only on the read, so a successful open
    // isn't proof enough.
    EXPECT_FALSE(r.openFile(dir.path())); // a folder
    EXPECT_FALSE(r.isOpen());
    EXPECT_FALSE(r.root());
    // Five bytes: the file itself opens, but a chunk header needs eight, so only root() fails.
    writeFile(dir / "short", "RIFF\x04");
    ASSERT_TRUE(r.openFile(dir / "short"));
    EXPECT_FALSE(r.root());
}
