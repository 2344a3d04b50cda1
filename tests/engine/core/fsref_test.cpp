/*
 * Checks the file reference, the wrapper exceptions and the UTF-8 string type. A reference is
 * built from an existing path and looks at the disk again on later calls, so it can turn invalid
 * during its life. Bad input raises an exception from the constructor, whose text or fields are
 * compared exactly. The string type does the same for bytes that aren't valid UTF-8.
 */
#include "engine/core/cfstring.h"
#include "engine/core/exceptions.h"
#include "engine/core/fsref.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(FSRef, NamesAnExistingItemByItsAbsolutePath)
{
    testsupport::TempDir dir;
    fs::create_directories(dir / "a/b");
    std::ofstream(dir / "a/b/file.wav") << "x";
    fs::create_symlink(dir / "a/b/file.wav", dir / "a/link.wav");
    // The temporary folder may itself be reached through a link, so expected paths start from its
    // resolved form.
    const fs::path real = fs::canonical(dir.path());

    // The detour through ".." must be gone from the stored path.
    const FSRef ref(dir / "a/b/../b/file.wav");
    EXPECT_TRUE(ref.IsValid());
    EXPECT_EQ(ref.Path(), (real / "a/b/file.wav").string());
    EXPECT_EQ(ref.Name(), "file.wav");

    // A symbolic link (the alias) is kept as itself unless resolution is asked for.
    const FSRef link(dir / "a/link.wav");
    EXPECT_EQ(link.Operator_Convert(), real / "a/link.wav");
    EXPECT_EQ(link.Item(), real / "a/b/file.wav");

    const FSRef folder(dir / "a/");
    EXPECT_EQ(folder.Operator_Convert(), real / "a");

    // The same references are asked again after the removal: the path and name turn empty instead
    // of raising an exception.
    fs::remove(dir / "a/b/file.wav");
    EXPECT_FALSE(ref.IsValid());
    EXPECT_TRUE(ref.Operator_Convert().empty());
    EXPECT_TRUE(ref.Name().empty());
    EXPECT_TRUE(link.IsValid()); // the dangling link itself still exists
    EXPECT_TRUE(link.Item().empty());
    EXPECT_FALSE(FSRef().IsValid());
    EXPECT_TRUE(FSRef().Path().empty());
}

TEST(FSRef, BadArgumentsRaiseInvalidParameterException)
{
    testsupport::TempDir dir;
    try {
        // Braces are needed here: with parentheses this line would declare a function and
        // construct nothing.
        FSRef ref{fs::path()};
        FAIL() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_STREQ(e.what(), "f <> nil");
        EXPECT_STREQ(e.name(), "InvalidParameterException");
    }
    try {
        FSRef ref(dir / "missing");
        FAIL() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_STREQ(e.what(), "f.Exists = true");
    }
}

TEST(WrapperExceptions, KeepTheirMessageFormats)
{
    // A text that ends in a period gives two.
    EXPECT_STREQ(InvalidParameterException("FSSpec", "Constructor", "f cannot be nil.").what(),
                 "FSSpec.Constructor: f cannot be nil..");
    // The function name and error code are kept as fields, and what() stays empty, so a handler
    // that logs what() alone would show nothing.
    const MacOSException os("FSMakeFSSpec", -35);
    EXPECT_EQ(os.FunctionName(), "FSMakeFSSpec");
    EXPECT_EQ(os.ErrorCode(), -35);
    EXPECT_STREQ(os.what(), "");
    EXPECT_STREQ(os.name(), "MacOSException");

    try {
        // \xC3 opens a two-byte character, but the given length of 4 ends right after it.
        CFString bad(std::string_view("caf\xC3", 4)); // cut inside a character
        FAIL() << "no exception";
    } catch (const CFTypeRefException& e) {
        EXPECT_EQ(e.ClassName(), "CFString");
        EXPECT_EQ(e.MethodName(), "Constructor");
        EXPECT_EQ(e.FunctionName(), "CFStringCreateWithCString");
        EXPECT_EQ(e.logLine(), "CFString.Constructor: CFStringCreateWithCString failed.");
        EXPECT_STREQ(e.what(), "");
        EXPECT_STREQ(e.name(), "CFTypeRefException");
    }
}

TEST(CFString, AcceptsOnlyUtf8)
{
    const CFString path("/home/me/Café ♫.wav");
    EXPECT_STREQ(path.Operator_Convert(), "/home/me/Café ♫.wav");
    EXPECT_TRUE(path.Equals(CFString("/home/me/Café ♫.wav")));
    // In order: an overlong slash, a surrogate, a code point above U+10FFFF, an embedded null and
    // a byte that UTF-8 never uses. The null case passes its length, or the view would end at "a".
    for (std::string_view bad :
         {std::string_view("\xC0\xAF"), std::string_view("\xED\xA0\x80"), std::string_view("\xF4\x90\x80\x80"),
          std::string_view("a\0b", 3), std::string_view("\xFF")})
        EXPECT_THROW(CFString{bad}, CFTypeRefException);
    EXPECT_TRUE(CFString::isValidUtf8("\xF0\x9F\x8E\xB9"));
}
