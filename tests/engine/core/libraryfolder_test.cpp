// Names from outside become file names only as one safe component of a known folder.
#include "engine/core/libraryfolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The name with a zero byte needs its explicit length of 3, or the string would end after "a". The
// bytes C2 85 are the UTF-8 form of the control character U+0085, and 250 bytes is one more than
// the longest name child() accepts below.
const std::string kRefusedNames[] = {
    "",          ".",         "..",      "../x.wav",   "a/b.wav",     "/etc/passwd",        std::string("a\0b", 3),
    "tab\there", "line\nend", "del\x7f", "c1\xC2\x85", ".a.wav.rsrc", std::string(250, 'x')};

}

// The name rule stands on its own, without child()'s own check that the path stays inside.
TEST(LibraryFolder, SafeNameRuleRefusesEveryUnsafeName)
{
    for (const auto& name : kRefusedNames)
        EXPECT_FALSE(LibraryFolder::isSafeName(name)) << name;
    // Only "." and ".." have a special meaning as path components, so other runs of dots and a
    // leading dot pass.
    for (const char* name : {"Piano C3.wav", "...", "..wav", ".Preview", "a..b"})
        EXPECT_TRUE(LibraryFolder::isSafeName(name)) << name;
}

TEST(LibraryFolder, ChildAcceptsOnlyOneSafeComponent)
{
    const LibraryFolder lib("/data/Library");
    EXPECT_EQ(*lib.child("Piano C3.wav"), fs::path("/data/Library/Piano C3.wav"));
    EXPECT_EQ(*lib.child("Ärger ♪.wav"), fs::path("/data/Library/Ärger ♪.wav"));
    EXPECT_TRUE(lib.child(".Preview"));
    for (const auto& name : kRefusedNames)
        EXPECT_FALSE(lib.child(name)) << name;
    EXPECT_TRUE(lib.child(std::string(249, 'x')));
}

TEST(LibraryFolder, SafeFileNameMapsForbiddenCharactersToDashes)
{
    // The second input is six bytes long, zero byte included, and its literal is split because
    // "\x01c" would be read as one hex escape. The two bytes C2 85 are one character and become
    // one dash.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Bass: Finger/Pick", "Bass- Finger-Pick"},
        {std::string("a\0b\x01"
                     "c\x7f",
                     6),
         "a-b-c-"},
        {"c1\xC2\x85x", "c1-x"},
        {"Ünïcode ok", "Ünïcode ok"},
        {".x.rsrc", "-x.rsrc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryFolder::safeFileName(c.in), c.out);
}

TEST(LibraryFolder, SafeFileNameCutsAtACharacterBoundary)
{
    // The limit of 249 bytes falls right after the first é (247 + 2). In the last check a cut at 5
    // would split the é of the six-byte "abcdé", so the whole character goes and four bytes
    // remain.
    std::string name = std::string(247, 'a') + "éé"; // 251 bytes, é is two
    std::string cut = LibraryFolder::safeFileName(name);
    EXPECT_EQ(cut, std::string(247, 'a') + "é");
    EXPECT_TRUE(LibraryFolder::isSafeName(cut));
    EXPECT_EQ(LibraryFolder::safeFileName("abcdé", 5), "abcd");
}

TEST(LibraryFolder, ChildForNewFileUsesTheSafeForm)
{
    const LibraryFolder lib("/data/Library");
    EXPECT_EQ(*lib.childForNewFile("Kick: 808/909.wav"), fs::path("/data/Library/Kick- 808-909.wav"));
    // Mapping to the safe form doesn't rescue every name: ".." has no character to replace and
    // still gives no path.
    EXPECT_FALSE(lib.childForNewFile(".."));
}
