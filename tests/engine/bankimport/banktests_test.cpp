// The RIFF header tests that decide which import window takes a bank file.
#include "engine/bankimport/vnimportglobals.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(BankFileTests, ContentDecidesNotTheName)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool soundFont, dls;
    };
    const std::string size("\x10\0\0\0", 4);
    const Case cases[] = {
        {"dls-named.sf2", "RIFF" + size + "DLS " + "more", false, true},
        {"sf2-named.dls", "RIFF" + size + "sfbk" + "more", true, false},
        {"any size.sf2",
         "RIFF\xff\xff\xff\xff"
         "sfbk",
         true, false},
        {"lower case", "riff" + size + "SFBK", true, false},
        {"eight bytes", "RIFF" + size, false, false},
        {"wave", "RIFF" + size + "WAVEfmt ", false, false},
        {"empty", "", false, false},
        {"rifx", "RIFX" + size + "sfbk", false, false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        {
            std::ofstream(file, std::ios::binary) << c.bytes;
        }
        EXPECT_EQ(VNImportGlobals::BSFIGValidSoundFont(file), c.soundFont) << c.name;
        EXPECT_EQ(VNImportGlobals::BSFIGValidDLS(file), c.dls) << c.name;
    }
    EXPECT_FALSE(VNImportGlobals::BSFIGValidSoundFont({}));
    EXPECT_FALSE(VNImportGlobals::BSFIGValidDLS(dir / "absent"));
}

// A FIFO named like a bank is refused at once, never opened so as to wait for a writer; a folder
// likewise.
TEST(BankFileTests, AnItemThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    testsupport::TempDir dir;
    const fs::path fifo = dir / "Pipe.sf2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& item : {fifo, dir.path()}) {
        const auto test = VNImportGlobals::testBankFile(item, "sfbk");
        EXPECT_EQ(test.status, VNImportGlobals::BankFileStatus::NotRegularFile) << item;
        EXPECT_FALSE(VNImportGlobals::BSFIGValidSoundFont(item));
        EXPECT_FALSE(VNImportGlobals::BSFIGValidDLS(item));
    }
    EXPECT_EQ(VNImportGlobals::testBankFile(dir / "absent", "sfbk").status,
              VNImportGlobals::BankFileStatus::CannotOpen);
}
