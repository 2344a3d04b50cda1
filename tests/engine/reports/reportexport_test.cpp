// One export's frame: the format chosen, the proposed name and file type, and the file step.
#include "reportdocument.h"

#include "engine/reports/htmlreport.h"
#include "engine/reports/plaintextreport.h"
#include "engine/reports/reportexport.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace reporttest {
namespace {

// Checks how a report is named, typed and saved. reportexport::build is run for each format and
// judged by the first bytes of its output; reportexport::write is run against real files in a
// temporary folder, which readAll reads back to compare byte for byte.
std::string readAll(const std::filesystem::path& file)
{
    // Binary mode keeps carriage returns and line ends as they are on disk; text mode would change
    // some on Windows.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReportExport, EachFormatProposesItsNameAndType)
{
    struct Case {
        ReportFormat format;
        std::string title, name, type;
        // Tab and comma reports share name and type, so only the opening bytes tell them apart.
        std::string firstBytes;
    };
    const Case cases[] = {
        {ReportFormat::Html, "Demo", "Demo.html", "text/html", "<!DOCTYPE"},
        {ReportFormat::TabDelimited, "Demo", "Demo.txt", "text/plain", "Soundbank\t"},
        {ReportFormat::CommaDelimited, "Demo", "Demo.txt", "text/plain", "Soundbank,"},
        {ReportFormat::PlainText, "Demo", "Demo.txt", "text/plain", "Soundbank: "},
        {ReportFormat::Html, "", ".html", "text/html", "<!DOCTYPE"},
        {ReportFormat::PlainText, "", ".txt", "text/plain", "Soundbank: "},
    };
    for (const Case& c : cases) {
        ReportDocument d;
        d.title(c.title);
        ReportOptions o;
        o.format = c.format;
        const ReportFile f = reportexport::build(d.document(), o, "https://example.org/");
        EXPECT_EQ(f.suggestedName, c.name);
        EXPECT_EQ(f.fileType, c.type);
        EXPECT_EQ(f.bytes.substr(0, c.firstBytes.size()), c.firstBytes) << c.name;
    }
}

TEST(ReportExport, WriteReplacesTheFileWithExactlyTheBytes)
{
    testsupport::TempDir dir;
    const auto target = dir / "report.txt";
    std::ofstream(target) << "an older and longer report";
    // The length 10 is given because the text holds a null byte; without it the string would stop
    // after 7 bytes.
    const std::string bytes = std::string("Sample\r\0x\xE9", 10);
    // A false result means there is no problem text, that is, success.
    EXPECT_FALSE(reportexport::write(target, bytes));
    EXPECT_EQ(readAll(target), bytes);
    EXPECT_FALSE(reportexport::write(target, ""));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

TEST(ReportExport, AFailedWriteSaysSoAndLeavesNothingBehind)
{
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir / "taken");
    // A folder with something in it cannot be replaced by a file, which forces the failure.
    std::ofstream(dir / "taken" / "inside") << "kept";
    const auto problem = reportexport::write(dir / "taken", "report");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->rfind("The report \"taken\" could not be saved. (", 0), 0u) << *problem;
    EXPECT_EQ(readAll(dir / "taken" / "inside"), "kept");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    // Only the folder itself may remain; a leftover temporary file would make it 2.
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(reportexport::write(dir / "missing folder" / "r.txt", "report"));
}

}
}
