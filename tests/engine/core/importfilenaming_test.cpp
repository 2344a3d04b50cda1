// Sample names from source files, and the answer of the name-conflict dialog.
#include "engine/core/importfilenaming.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/exceptions.h"
#include "engine/core/folders.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/services.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

// Matching ignores case and takes off one suffix, so "a.wav.wav" keeps its inner ".wav". The dot
// is part of the suffix, which is why "au" and "naiff" stay whole, while a name that is nothing
// but a suffix, ".au", becomes empty. An extension outside the known set, such as ".ogg", is left
// alone.
TEST(StripFileSuffix, RemovesOneKnownSuffix)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"Piano.AIFF", "Piano"},
        {"Piano.Aif", "Piano"},
        {"Loop.mpeg", "Loop"},
        {"Drum.au", "Drum"},
        {"Voice.ogg", "Voice.ogg"},
        {"a.wav.wav", "a.wav"},
        {".au", ""},
        {"x.aiff", "x"},
        {"Clip.MOV", "Clip"},
        {"Take.Wave", "Take"},
        {"DV.dv", "DV"},
        {"au", "au"},
        {"", ""},
        {"naiff", "naiff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripFileSuffix(c.in), c.out) << c.in;
}

namespace {

// Members are built in declaration order, and the lambda that fills scoped reads prompt, so prompt
// has to stay above it. The pointer is shared with the services, which lets a test set answers
// beforehand and look at calls afterwards.
struct ImportNameTest : ::testing::Test {
    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeNameConflictPrompt> prompt = std::make_shared<platform::FakeNameConflictPrompt>();
    platform::ScopedServices scoped{[this] {
        platform::Services s;
        s.nameConflictPrompt = prompt;
        return s;
    }()};
    // Dereferenced without a check, so every test of this fixture needs fiLibraryFolder() to give
    // a value during setup.
    fs::path library = *fiLibraryFolder();

    // The stream is a temporary that closes at the end of the statement, so the file is on disk
    // before the next call looks for it.
    void take(const std::string& name) { std::ofstream(library / name) << "RIFF"; }
};

}

TEST_F(ImportNameTest, RenameToAFreeName)
{
    take("Piano.wav");
    prompt->answers = {std::string("Piano 2")};
    EXPECT_EQ(VNGetImportFileName("Piano.wav"), "Piano 2.wav");
    ASSERT_EQ(prompt->calls.size(), 1u);
    EXPECT_EQ(prompt->calls[0].proposed, "Piano");
    EXPECT_TRUE(prompt->calls[0].proposedTaken) << "Rename starts disabled";
    EXPECT_EQ(theImportedFileName(), "Piano 2.wav");
    EXPECT_NE(VNGlobals::instance().actionList().find("ZLSpecificGlobals Method: VNGetImportFileName"),
              std::string::npos);
}

TEST_F(ImportNameTest, SkipAndCloseGiveTheEmptyText)
{
    take("Piano.wav");
    // This successful rename leaves "Piano 2.wav" in theImportedFileName(), so the skip that
    // follows has to clear it to end with the empty text.
    prompt->answers = {std::string("Piano 2")};
    VNGetImportFileName("Piano.wav");
    prompt->answers = {std::nullopt};
    EXPECT_EQ(VNGetImportFileName("Piano.wav"), "") << "the previous answer is never handed back";
    EXPECT_EQ(theImportedFileName(), "");
}

TEST_F(ImportNameTest, AnswersGoThroughTheSafeNameRule)
{
    take("Piano.wav");
    take("Taken.wav");
    // The four calls below use up one answer each, in this order. In the last one only the two
    // slashes become dashes; the dots stay, because without a slash they can't climb out of the
    // folder.
    prompt->answers = {std::string("a/b:c"), std::string("Taken"), std::string(""), std::string("../../evil")};
    EXPECT_EQ(VNGetImportFileName("Piano.wav"), "a-b-c.wav");
    EXPECT_EQ(VNGetImportFileName("Piano.wav"), "") << "a taken name is never handed back";
    EXPECT_EQ(VNGetImportFileName("Piano.wav"), "") << "an empty name is not a sample name";
    EXPECT_EQ(VNGetImportFileName("Piano.wav"), "..-..-evil.wav");
}

TEST_F(ImportNameTest, ProposedNameIsWhatComesBeforeTheFirstWav)
{
    // No file was put in the library for these names, yet both calls ask the prompt, so calls has
    // the two entries indexed below.
    prompt->answers = {std::nullopt, std::nullopt};
    VNGetImportFileName("Loop.WAV");
    VNGetImportFileName("Pad");
    EXPECT_EQ(prompt->calls[0].proposed, "Loop");
    EXPECT_EQ(prompt->calls[1].proposed, "Pad");
}

TEST_F(ImportNameTest, TakenCheckSeesTheSafeFormAndSidecars)
{
    // "a/b" is compared as "a-b", the name it would get on disk. A sidecar alone also blocks its
    // name, as for Orphan, which has no .wav, and the empty name counts as taken.
    take("a-b.wav");
    EXPECT_TRUE(isImportNameTaken("a/b"));
    std::ofstream(library / ".Orphan.wav.rsrc") << "<resources/>";
    EXPECT_TRUE(isImportNameTaken("Orphan"));
    EXPECT_FALSE(isImportNameTaken("Fresh"));
    EXPECT_TRUE(isImportNameTaken(""));
}

TEST_F(ImportNameTest, NoLibraryFolderIsANilObjectFailure)
{
    // With a plain file at that path the folder can't simply be created again, and the call has to
    // throw instead of giving the empty text that stands for a skip.
    fs::remove_all(library);
    std::ofstream(library) << "a file where the folder should be";
    EXPECT_THROW(VNGetImportFileName("Piano.wav"), NilObjectException);
}
