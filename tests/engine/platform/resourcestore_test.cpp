// Sidecars: the resource fork and type/creator stand-in, carried with their files.
#include "engine/platform/resourcestore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/platform/filetyperegistry.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;
using platform::Resource;
using platform::ResourceFork;
using platform::ResourceStore;
using platform::SidecarResult;
using platform::SidecarStatus;

namespace {

// Creates the file or replaces its content. The tests also use it to plant a sidecar with chosen
// text, without going through ResourceStore.
void touch(const fs::path& p, const std::string& text = "RIFF")
{
    std::ofstream(p, std::ios::binary) << text;
}

// Takes ints so that callers can write character literals and numbers without a cast each. Only
// the low eight bits are kept: '1' becomes 0x31.
std::vector<std::uint8_t> bytes(std::initializer_list<int> v)
{
    std::vector<std::uint8_t> out;
    for (int b : v)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

}

// Sends a fork through toXml() and fromXml() and compares the two resource by resource, by
// position, so the order has to survive as well as the content.
TEST(ResourceFork, RoundTripsEveryByteAndName)
{
    ResourceFork fork;
    fork.finderType = "WAVE";
    fork.finderCreator = "R*ch";
    std::vector<std::uint8_t> all;
    all.reserve(256);
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    // Base64 works in groups of three bytes, so lengths 0, 1, 2, 3 and 256 leave remainders 0, 1,
    // 2, 0 and 1. The length is added to the id, giving 15000 to 15003 and 15256; with equal ids
    // each add() would replace the one before.
    for (size_t n : {0u, 1u, 2u, 3u, 256u}) // every base64 tail
        fork.add({"PICT", static_cast<std::int32_t>(15000 + n), "Waveform Overview",
                  std::vector<std::uint8_t>(all.begin(), all.begin() + static_cast<long>(n))});
    // The name holds the characters that XML must escape in an attribute, and some beyond ASCII.
    fork.addText("BLup", 135, "<&\"'> ünï", "Long name: a & b");
    // Edge values together: a type that ends in a space, a negative id, an empty name and a single
    // zero byte.
    fork.add({"SF2 ", -1, "", bytes({0})});

    auto back = ResourceFork::fromXml(fork.toXml());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->finderType, "WAVE");
    EXPECT_EQ(back->finderCreator, "R*ch");
    ASSERT_EQ(back->resources().size(), fork.resources().size());
    for (size_t i = 0; i < fork.resources().size(); ++i) {
        EXPECT_EQ(back->resources()[i].type, fork.resources()[i].type);
        EXPECT_EQ(back->resources()[i].id, fork.resources()[i].id);
        EXPECT_EQ(back->resources()[i].name, fork.resources()[i].name);
        EXPECT_EQ(back->resources()[i].data, fork.resources()[i].data);
    }
}

// Type and id together are the key. The third call reuses BLup 128, so two resources remain and
// its text is "150". Reading an absent key gives an empty value rather than an error, while
// remove() tells by its result whether there was something to remove.
TEST(ResourceFork, AddReplacesSameTypeAndIdAndMissingReadsEmpty)
{
    ResourceFork fork;
    fork.addText("BLup", 128, "", "100");
    fork.addText("BLup", 129, "", "200");
    fork.addText("BLup", 128, "", "150");
    EXPECT_EQ(fork.resources().size(), 2u);
    EXPECT_EQ(fork.text("BLup", 128), "150");
    EXPECT_EQ(fork.text("BLup", 130), "");
    EXPECT_TRUE(fork.data("PICT", 128).empty());
    EXPECT_TRUE(fork.remove("BLup", 128));
    EXPECT_FALSE(fork.remove("BLup", 128));
}

TEST(ResourceFork, MalformedDocumentsAreRefused)
{
    // In order: no document, an unclosed root, a wrong root, an id that is no number, data that is
    // not base64, and an id too large for the 32 bits an id has.
    for (const char* xml :
         {"", "<resources>", "<other/>", "<resources><resource type='a' id='x'>AA==</resource></resources>",
          "<resources><resource type='a' id='1'>A!A=</resource></resources>",
          "<resources><resource type='a' id='99999999999'></resource></resources>"})
        EXPECT_FALSE(ResourceFork::fromXml(xml)) << xml;
}

TEST(ResourceFork, ALoadSaysWhyAndWhereAndKeepsTheForkAsItWas)
{
    using S = SidecarStatus;
    const struct {
        const char* xml;
        S status;
        // Offsets count from 0. The first document has 52 characters and the parser stops at the
        // last, 51. In the third, "<resources>" fills 0 to 10 and "<" is at 11, so the element's
        // name starts at 12; in the fourth, a newline and a space move it to 14.
        int64_t offset; // where the parser stopped, or the bad element's name; kNoOffset for none
    } cases[] = {
        {"<resources><resource type='a' id='1'>AA==</resource>", S::NotWellFormed, 51},
        {"<other/>", S::WrongRoot, SidecarResult::kNoOffset},
        {"<resources><resource type='a' id='x'>AA==</resource></resources>", S::BadResource, 12},
        {"<resources>\n <resource type='a' id='1'>A!A=</resource></resources>", S::BadResource, 14},
    };
    for (const auto& c : cases) {
        ResourceFork fork;
        // A resource put in beforehand shows whether a failed load changed the fork. load() must
        // therefore not touch the fork until the whole document has proved good.
        fork.addText("BLup", 128, "", "kept");
        const SidecarResult result = fork.load(c.xml);
        EXPECT_FALSE(result) << c.xml;
        EXPECT_EQ(result.status, c.status) << c.xml;
        EXPECT_EQ(result.offset, c.offset) << c.xml;
        EXPECT_FALSE(result.message.empty()) << c.xml;
        EXPECT_EQ(fork.text("BLup", 128), "kept") << c.xml;
    }
    ResourceFork fork;
    // The good case checks the other side: no message, a negative id accepted, and MTI= decoded to
    // the two characters "12".
    const SidecarResult ok =
        fork.load("<resources type='WAVE'><resource type='BLup' id='-3'>MTI=</resource></resources>");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ok.message.empty());
    EXPECT_EQ(fork.finderType, "WAVE");
    EXPECT_EQ(fork.text("BLup", -3), "12");
}

TEST(ResourceStore, OpenGivesNoneWhenAbsentAndUpdatesPersist)
{
    testsupport::TempDir dir;
    fs::path file = dir / "Piano.wav";
    touch(file);
    // The file exists but has no sidecar yet. The first addResource() has to create it, and the
    // second has to read it back and replace the resource with the same type and id.
    EXPECT_FALSE(ResourceStore::open(file));
    ASSERT_TRUE(ResourceStore::addResource(file, {"BLup", 128, "", bytes({'1', '2'})}));
    ASSERT_TRUE(ResourceStore::addResource(file, {"BLup", 128, "", bytes({'3'})}));
    auto fork = ResourceStore::open(file);
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->text("BLup", 128), "3");
    // The sidecar lies beside its file, named with a dot in front and .rsrc behind.
    EXPECT_TRUE(fs::exists(dir / ".Piano.wav.rsrc"));
    EXPECT_EQ(ResourceStore::list(dir.path()), std::vector<fs::path>{file}) << "listings never show sidecars";
}

TEST(ResourceStore, CorruptSidecarIsNeverOverwritten)
{
    testsupport::TempDir dir;
    fs::path file = dir / "x.wav";
    touch(file);
    // The text breaks off inside a tag, as a damaged sidecar would.
    touch(ResourceStore::sidecarPath(file), "<resources><resource");
    EXPECT_FALSE(ResourceStore::open(file));
    ResourceFork fork;
    // open() gives nothing both for a damaged sidecar and for none at all. read() keeps the two
    // apart by its status, which matters to a caller about to write.
    EXPECT_EQ(ResourceStore::read(file, fork).status, SidecarStatus::NotWellFormed);
    EXPECT_EQ(ResourceStore::read(dir / "none.wav", fork).status, SidecarStatus::Absent);
    // Adding means reading the present fork, changing it and saving it. If damage counted as an
    // empty fork, the save would wipe out whatever could still be rescued from the sidecar.
    EXPECT_FALSE(ResourceStore::addResource(file, {"BLup", 128, "", {}}));
    EXPECT_EQ(testsupport::readFile(ResourceStore::sidecarPath(file)), "<resources><resource");
}

TEST(ResourceStore, FinderInfoFromSidecarElseFromExtension)
{
    testsupport::TempDir dir;
    auto& registry = platform::FileTypeRegistry::instance();
    // The registry is one object shared by the whole process, so the test empties it before
    // filling it and again at the end.
    registry.clear();
    registry.registerKind({"audio/x-wav", ".wav", "WAVE", "????"});
    registry.registerKind({"Zelvarachord Library File", ".wav", "WAVE", "zLGb"});
    registry.registerKind({"SoundFont", ".sf2", "SF2 ", "vUdi"});

    // Plain.WAV is in capitals to show that the case of an extension does not matter; .xyz belongs
    // to no registered kind.
    fs::path plain = dir / "Plain.WAV", bank = dir / "b.sf2", odd = dir / "n.xyz", lib = dir / "Lib.wav";
    for (auto& p : {plain, bank, odd, lib})
        touch(p);
    EXPECT_EQ(ResourceStore::finderInfo(plain).type, "WAVE");
    EXPECT_EQ(ResourceStore::finderInfo(plain).creator, "");
    EXPECT_EQ(ResourceStore::finderInfo(bank).type, "SF2 ");
    EXPECT_EQ(ResourceStore::finderInfo(odd).type, "");
    // From here the sidecar decides: the extension alone would still give the first .wav kind with
    // no creator.
    ASSERT_TRUE(ResourceStore::setKind(lib, "Zelvarachord Library File"));
    EXPECT_EQ(ResourceStore::finderInfo(lib).creator, "zLGb");
    EXPECT_TRUE(ResourceStore::setKind(odd, "VNsf2File")) << "an unregistered kind records nothing and succeeds";
    // Success without a record also means that no empty sidecar is made.
    EXPECT_FALSE(ResourceStore::open(odd));
    registry.clear();
}

TEST(ResourceStore, RemoveRenameAndCopyCarryTheSidecar)
{
    testsupport::TempDir dir;
    fs::path a = dir / "a.wav", b = dir / "b.wav", c = dir / "c.wav";
    touch(a);
    ASSERT_TRUE(ResourceStore::addResource(a, {"BLup", 128, "", bytes({'7'})}));

    ASSERT_TRUE(ResourceStore::renameFile(a, b));
    EXPECT_FALSE(fs::exists(a));
    // A sidecar left at the old name would attach itself to the next file called a.wav.
    EXPECT_FALSE(fs::exists(ResourceStore::sidecarPath(a)));
    EXPECT_EQ(ResourceStore::open(b)->text("BLup", 128), "7");

    ASSERT_TRUE(ResourceStore::copyFile(b, c));
    EXPECT_EQ(ResourceStore::open(c)->text("BLup", 128), "7");
    EXPECT_EQ(ResourceStore::open(b)->text("BLup", 128), "7");

    // Both names exist at this point. The refusal has to come before anything is moved, or b's
    // sidecar could end up beside c's file.
    EXPECT_FALSE(ResourceStore::renameFile(b, c)) << "never overwrites";
    EXPECT_FALSE(ResourceStore::copyFile(b, c));

    ASSERT_TRUE(ResourceStore::removeFile(c));
    EXPECT_FALSE(fs::exists(c));
    EXPECT_FALSE(fs::exists(ResourceStore::sidecarPath(c)));
    // Nothing is left under this name, so a second removal reports failure.
    EXPECT_FALSE(ResourceStore::removeFile(c));
}

TEST(ResourceStore, RemovingALinkNeverTouchesItsTarget)
{
    testsupport::TempDir dir;
    fs::path target = dir / "target.wav", link = dir / "link.wav";
    touch(target);
    fs::create_symlink(target, link);
    // The path itself is removed, without resolving it first.
    EXPECT_TRUE(ResourceStore::removeFile(link));
    EXPECT_TRUE(fs::exists(target));
}

// A sidecar that is a link would hand its target's bytes, or later writes, to the new file.
TEST(ResourceStore, LinkedSidecarsAreNeverCarried)
{
    testsupport::TempDir dir;
    const fs::path secret = dir / "secret", a = dir / "a.wav";
    touch(secret, "private key");
    touch(a);
    // The sidecar's place is taken by a link to a file that has nothing to do with a.wav.
    fs::create_symlink(secret, ResourceStore::sidecarPath(a));

    std::string skipped;
    ASSERT_TRUE(ResourceStore::copyFile(a, dir / "copy.wav", &skipped));
    // symlink_status() looks at the entry itself, so this shows that not even a link was made.
    // exists() would follow a link and could not tell a dangling one from nothing.
    EXPECT_EQ(fs::symlink_status(ResourceStore::sidecarPath(dir / "copy.wav")).type(), fs::file_type::not_found);
    // The copy succeeds without the sidecar, so the text in skipped is how the caller learns what
    // was left behind.
    EXPECT_NE(skipped.find(ResourceStore::sidecarPath(a).string()), std::string::npos) << skipped;

    skipped.clear();
    // Renaming follows the same rule: the file moves, the linked sidecar does not go with it, and
    // the caller is told.
    ASSERT_TRUE(ResourceStore::renameFile(a, dir / "moved.wav", &skipped));
    EXPECT_EQ(fs::symlink_status(ResourceStore::sidecarPath(dir / "moved.wav")).type(), fs::file_type::not_found);
    EXPECT_FALSE(skipped.empty());
    EXPECT_EQ(ResourceStore::finderInfo(dir / "moved.wav").creator, "");

    // Nor written through: the secret keeps its bytes.
    touch(dir / "b.wav");
    fs::create_symlink(secret, ResourceStore::sidecarPath(dir / "b.wav"));
    EXPECT_FALSE(ResourceStore::save(dir / "b.wav", ResourceFork{}));
    EXPECT_FALSE(ResourceStore::update(dir / "b.wav", [](platform::ResourceFork& f) { f.finderCreator = "zLGb"; }));
    EXPECT_EQ(testsupport::readFile(secret), "private key");
    // The link is also not replaced by a regular sidecar; a refused save leaves the place as it
    // was.
    EXPECT_TRUE(fs::is_symlink(ResourceStore::sidecarPath(dir / "b.wav")));
}

TEST(ResourceStore, OnlyRegularFilesAreCopied)
{
    testsupport::TempDir dir;
    touch(dir / "target.wav");
    fs::create_symlink(dir / "target.wav", dir / "link.wav");
    fs::create_directory(dir / "folder");
    // A link is refused even though it leads to a regular file: the source is judged by what it is
    // itself, not by its target.
    for (const char* from : {"link.wav", "folder"}) {
        std::string skipped;
        EXPECT_FALSE(ResourceStore::copyFile(dir / from, dir / (std::string(from) + " copy"), &skipped)) << from;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / (std::string(from) + " copy")))) << from;
        EXPECT_NE(skipped.find(from), std::string::npos) << skipped;
    }
}

// addResource() reads the sidecar, changes it and writes it back. Unless the whole sequence is
// held exclusively for one file, two threads could start from the same fork and the later save
// would drop the other's resource.
TEST(ResourceStore, ConcurrentUpdatesOfOneFileLoseNothing)
{
    testsupport::TempDir dir;
    fs::path file = dir / "x.wav";
    touch(file);
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i)
                ResourceStore::addResource(file, {"BLup", t * 100 + i, "", bytes({t})});
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ResourceStore::open(file)->resources().size(), 40u);
}
