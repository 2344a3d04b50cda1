// Import Samples From Sound Bank: the file's RIFF header, not its name, picks the import window.
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/document/bankimportcommand.h"
#include "gui/document/docfilesenvironment.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Taken = bankimportcommand::Taken;

// The first two names carry the extension of the other format, so choosing by name would open the
// wrong window. The handlers only note which one was called and with which file.
TEST(BankImportCommand, TheHeaderDecidesWhichWindowTakesTheFile)
{
    auto alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::Services s;
    s.alertPresenter = alerts;
    platform::ScopedServices scoped(s);
    std::vector<std::string> opened;
    DocFilesEnvironment& env = DocFilesEnvironment::current();
    // current() returns a shared environment by reference. A copy is kept and put back at the end,
    // because the handlers set below refer to a local list.
    const DocFilesEnvironment saved = env;
    env.openDLSImport = [&](const fs::path& f) { opened.push_back("DLS " + f.filename().string()); };
    env.openSF2Import = [&](const fs::path& f) { opened.push_back("SF2 " + f.filename().string()); };

    testsupport::TempDir dir;
    // The length is given explicitly, since a plain literal would end at its first zero byte.
    const std::string size("\x10\0\0\0", 4);
    struct Case {
        std::string name, bytes;
        Taken taken;
    } cases[] = {
        {"dls bank.sf2", "RIFF" + size + "DLS colh", Taken::DLS},
        {"sf2 bank.dls", "RIFF" + size + "sfbkLIST", Taken::SoundFont},
        {"wave.sf2", "RIFF" + size + "WAVEfmt ", Taken::Refused},
        {"eight bytes.sf2", "RIFF" + size, Taken::Refused},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before runWith() reads them.
        std::ofstream(dir.path() / c.name, std::ios::binary) << c.bytes;
        EXPECT_EQ(bankimportcommand::runWith(dir.path() / c.name), c.taken) << c.name;
    }
    // No chosen file is not an error: the two alerts below belong to the WAVE file and the one
    // that ends before its form type.
    EXPECT_EQ(bankimportcommand::runWith(std::nullopt), Taken::Nothing);
    EXPECT_EQ(opened, (std::vector<std::string>{"DLS dls bank.sf2", "SF2 sf2 bank.dls"}));
    ASSERT_EQ(alerts->alerts().size(), 2u);
    EXPECT_EQ(alerts->alerts()[0].message, "The selected file does not appear to be a valid sound bank document.");
    EXPECT_EQ(alerts->alerts()[0].icon, platform::AlertIcon::Stop);
    env = saved;
}

}
