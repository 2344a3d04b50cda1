// The DLS Level 1 check over instrument and sample rows.
#include "engine/dls/dls1constants.h"
#include "engine/dls/dls1documentrows.h"
#include "engine/dls/dls1progressbar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A marker of "i" makes the row an instrument; the child rows in these tests carry their parent's
// name there instead. guids is a colon-separated list and bank a decimal number as text.
struct Row {
    std::string name, marker, guids, bank;
};

struct SampleRow {
    std::string guid, name;
    int low, high;
};

// Serves the check from two in-memory vectors. at() throws on a row past the end, so a wrong row
// index fails the test instead of reading stray memory.
class Rows : public DLS1DocumentRows {
public:
    std::vector<Row> instruments;
    std::vector<SampleRow> samples;

    int32_t instrumentRowCount() const override { return int32_t(instruments.size()); }
    std::string instrumentCell(int32_t row, int32_t column) const override
    {
        const Row& r = instruments.at(size_t(row));
        switch (column) {
        case 0:
            return r.name;
        case 1:
            return r.marker;
        case 2:
            return r.guids;
        case 5:
            return r.bank;
        default:
            // A check that read a column with no data here would get this word in place of a
            // marker, a guid or a number.
            return "unused";
        }
    }
    // Looks a guid up among the samples, not the instruments. The first match wins, and -1 stands
    // for a guid without a sample row.
    int32_t GetInstIndex(const std::string& guid) const override
    {
        for (size_t i = 0; i < samples.size(); ++i)
            if (samples[i].guid == guid)
                return int32_t(i);
        return -1;
    }
    std::string sampleCell(int32_t row, int32_t column) const override
    {
        const SampleRow& s = samples.at(size_t(row));
        switch (column) {
        case 0:
            return s.name;
        case 1:
            return std::to_string(s.low);
        // The upper key sits in column 3; column 2 falls through to the default.
        case 3:
            return std::to_string(s.high);
        default:
            return "unused";
        }
    }
};

// Records the calls in order, so a test can compare the whole sequence. maximum and value start at
// -1, so a later 0 proves that it was set.
class Bar : public DLS1ProgressBar {
public:
    void setMaximum(int32_t m) override
    {
        log.push_back("max " + std::to_string(m));
        maximum = m;
    }
    void setValue(int32_t v) override
    {
        log.push_back("value " + std::to_string(v));
        value = v;
    }
    void redraw() override { log.push_back("redraw"); }
    std::vector<std::string> log;
    int32_t maximum = -1, value = -1;
};

// An instrument row with n samples g1..gn of consecutive single-key ranges (no overlaps).
Rows withInstrument(const std::string& name, int bank, int n)
{
    Rows rows;
    std::string guids;
    // Sample i covers the single key i - 1. For "Piano" and n = 3 the list is
    // "Piano-g1:Piano-g2:Piano-g3" on keys 0, 1 and 2.
    for (int i = 1; i <= n; ++i) {
        const std::string g = name + "-g" + std::to_string(i);
        guids += (i > 1 ? ":" : "") + g;
        rows.samples.push_back({g, "s" + std::to_string(i), i - 1, i - 1});
    }
    rows.instruments.push_back({name, "i", guids, std::to_string(bank)});
    return rows;
}

// Compared byte for byte with the report, spelling and the two closing line breaks included.
const std::string kMelodic(const std::string& name)
{
    return "The melodic instrument named " + name +
           " has more than the 16 samples, the maximum permtited by DLS Level 1.\n\n";
}

}

TEST(DLS1Verification, EmptyListPassesAndTouchesNothing)
{
    Rows rows;
    Bar bar;
    std::string errors = "kept";
    EXPECT_TRUE(DLS1Constants::IsValidDLS1Bank(rows, errors, &bar));
    EXPECT_EQ(errors, "kept");
    EXPECT_TRUE(bar.log.empty());
}

TEST(DLS1Verification, SampleCountLimits)
{
    struct Case {
        int bank, samples;
        bool valid;
        std::string message;
    };
    // Both limits are inclusive: 16 samples pass and 17 fail on banks 0 and 127, 128 pass and 129
    // fail on bank 128. Bank 200 with 20 samples passes, so it is not held to the melodic limit.
    const Case cases[] = {
        {0, 16, true, ""},
        {0, 17, false, kMelodic("Piano")},
        {127, 17, false, kMelodic("Piano")},
        {128, 128, true, ""},
        {128, 129, false,
         "The drum instrument named Piano has more than 128 samples, the maximum permtited by DLS Level 1.\n\n"},
        {200, 20, true, ""},
    };
    for (const auto& c : cases) {
        Rows rows = withInstrument("Piano", c.bank, c.samples);
        std::string errors;
        EXPECT_EQ(DLS1Constants::IsValidDLS1Bank(rows, errors, nullptr), c.valid) << c.bank << "/" << c.samples;
        EXPECT_EQ(errors, c.valid ? "" : "Region Count Error\n\n" + c.message);
    }
}

TEST(DLS1Verification, OverlapTest)
{
    struct Case {
        int l1, h1, l2, h2;
        bool overlap;
    };
    // Ranges include both ends: 0-60 and 60-127 share key 60 and overlap, 0-59 and 60-127 do not.
    // The other cases put one range inside the other, each way round, and give the higher range
    // first.
    const Case cases[] = {{0, 60, 60, 127, true}, {0, 59, 60, 127, false}, {40, 50, 30, 60, true},
                          {30, 60, 40, 50, true}, {60, 127, 0, 60, true},  {70, 80, 10, 20, false}};
    for (const auto& c : cases) {
        Rows rows;
        rows.samples = {{"a", "A", c.l1, c.h1}, {"b", "B", c.l2, c.h2}};
        rows.instruments = {{"Inst", "i", "a:b", "0"}};
        std::string errors;
        EXPECT_EQ(DLS1Constants::IsValidDLS1Bank(rows, errors, nullptr), !c.overlap);
        if (c.overlap) {
            // The pair is named in the order of the instrument's list, not by key: in the fifth
            // case A (60, 127) comes before B (0, 60).
            EXPECT_EQ(errors, "Range Error\n\nOverlapping samples in Instrument : Inst\n    Sample 1: A (" +
                                  std::to_string(c.l1) + ", " + std::to_string(c.h1) + ")\n    Sample 2: B (" +
                                  std::to_string(c.l2) + ", " + std::to_string(c.h2) + ")\n\n");
        }
    }
}

TEST(DLS1Verification, FullReportInOrder)
{
    // Twenty samples, of which the last two overlap; then an instrument whose three samples all
    // overlap, one guid without a sample row, a child row and a sample used twice.
    Rows rows = withInstrument("Big", 0, 20);
    // Sample 20 had key 19 alone; starting at 18 it now meets s19 and no other sample.
    rows.samples[19] = {"Big-g20", "s20", 18, 30};
    // X covers 0-3 and 2-2, and Y covers 2-2, so the three samples give three pairs. The negative
    // low key is compared and printed as a plain number.
    rows.samples.push_back({"x", "X", -5, 10});
    rows.samples.push_back({"y", "Y", 0, 3});
    rows.samples.push_back({"z", "Z", 2, 2});
    rows.instruments.push_back({"s1", "Big", "Big-g1", "0"}); // a sample child row
    // The guid "nowhere" is passed over without a message and the samples after it are still
    // compared. "Sample 1" and "Sample 2" in the report number the two of a pair, not their places
    // in this list.
    rows.instruments.push_back({"Tri", "i", "x:nowhere:y:z", "5"});
    // One sample listed twice counts as two regions and so overlaps itself.
    rows.instruments.push_back({"Twice", "i", "z:z", "0"});
    rows.instruments.push_back({"Empty", "i", "", "0"});
    std::string errors = "before\n";
    Bar bar;
    EXPECT_FALSE(DLS1Constants::IsValidDLS1Bank(rows, errors, &bar));
    // New text is appended to what the string held. Count errors for the whole bank come first,
    // then range errors, each group under a single heading; Big appears in both.
    const std::string expected = "before\n"
                                 "Region Count Error\n\n" +
                                 kMelodic("Big") +
                                 "Range Error\n\n"
                                 "Overlapping samples in Instrument : Big\n    Sample 1: s19 (18, 18)\n"
                                 "    Sample 2: s20 (18, 30)\n\n"
                                 "Overlapping samples in Instrument : Tri\n    Sample 1: X (-5, 10)\n"
                                 "    Sample 2: Y (0, 3)\n\n"
                                 "Overlapping samples in Instrument : Tri\n    Sample 1: X (-5, 10)\n"
                                 "    Sample 2: Z (2, 2)\n\n"
                                 "Overlapping samples in Instrument : Tri\n    Sample 1: Y (0, 3)\n"
                                 "    Sample 2: Z (2, 2)\n\n"
                                 "Overlapping samples in Instrument : Twice\n    Sample 1: Z (2, 2)\n"
                                 "    Sample 2: Z (2, 2)\n\n";
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(bar.value, 0);

    std::string withoutBar = "before\n";
    EXPECT_FALSE(DLS1Constants::IsValidDLS1Bank(rows, withoutBar, nullptr));
    EXPECT_EQ(withoutBar, expected);
}

TEST(DLS1Verification, ProgressBarSteps)
{
    // Two rows, one of them a child, and two samples. The bar counts rows, as the second half
    // shows: three rows without samples give a maximum of 3.
    Rows rows = withInstrument("A", 0, 2);
    rows.instruments.push_back({"child", "A", "A-g1", "0"});
    Bar bar;
    std::string errors;
    EXPECT_TRUE(DLS1Constants::IsValidDLS1Bank(rows, errors, &bar));
    // The check goes over the rows twice, and each pass sets the maximum, steps 0, 1, 2 and
    // returns to 0. The child row takes a step like the instrument. Each step after the opening 0
    // is followed by a redraw.
    const std::vector<std::string> expected = {"max 2",   "value 0", "value 1", "redraw",  "value 2", "redraw",
                                               "value 0", "redraw",  "max 2",   "value 0", "value 1", "redraw",
                                               "value 2", "redraw",  "value 0", "redraw"};
    EXPECT_EQ(bar.log, expected);

    Rows childrenOnly;
    childrenOnly.instruments = {{"c1", "X", "", "0"}, {"c2", "X", "", "0"}, {"c3", "X", "", "0"}};
    Bar bar2;
    EXPECT_TRUE(DLS1Constants::IsValidDLS1Bank(childrenOnly, errors, &bar2));
    EXPECT_EQ(bar2.maximum, 3);
    EXPECT_EQ(bar2.value, 0);
}
