#include "engine/core/callbackmodule.h"

#include <gtest/gtest.h>

using namespace CallbackModule;

namespace {

class FakeBar : public ProgressBarControl {
public:
    int32_t maximum() const override { return max; }
    void setValue(int32_t v) override { value = v; }
    void refresh() override { ++refreshes; }
    int32_t max = 100;
    int32_t value = 0;
    int refreshes = 0;
};

class FakeSheet : public ProgressSheet {
public:
    ProgressBarControl* findProgressBar(std::string_view name) override
    {
        return open && name == "ProgressBar1" ? &bar : nullptr;
    }
    FakeBar bar;
    bool open = true;
};

void progress(int16_t message, int32_t fraction)
{
    EXPECT_EQ(MyMovieProgressProc(nullptr, message, 0, fraction, 0), 0);
}

struct ClearSheet {
    ~ClearSheet() { setProgressSheet(nullptr); }
};

} // namespace

TEST(MovieProgress, MovesTheBarOfTheStoredSheetOnly)
{
    ClearSheet clear;
    setProgressSheet(nullptr);
    progress(kMovieProgressUpdatePercent, 32768); // no sheet: nothing to do

    auto first = std::make_shared<FakeSheet>();
    setProgressSheet(first);
    progress(kMovieProgressUpdatePercent, 32768);
    EXPECT_EQ(first->bar.value, 50);
    EXPECT_EQ(first->bar.refreshes, 1);
    progress(kMovieProgressOpen, 0);
    progress(kMovieProgressClose, 65536);
    EXPECT_EQ(first->bar.value, 50);
    progress(kMovieProgressUpdatePercent, kFractionWhole);
    EXPECT_EQ(first->bar.value, 100);
    EXPECT_TRUE(first->open); // reaching the end closes nothing

    // Whole part, not rounded; a fraction out of range is held to the bar.
    first->bar.max = 3;
    progress(kMovieProgressUpdatePercent, 43690); // 3 x 0.66666
    EXPECT_EQ(first->bar.value, 1);
    progress(kMovieProgressUpdatePercent, 70000);
    EXPECT_EQ(first->bar.value, 3);
    progress(kMovieProgressUpdatePercent, -5);
    EXPECT_EQ(first->bar.value, 0);

    // A second import's sheet replaces the first.
    auto second = std::make_shared<FakeSheet>();
    setProgressSheet(second);
    progress(kMovieProgressUpdatePercent, 16384);
    EXPECT_EQ(second->bar.value, 25);
    EXPECT_EQ(first->bar.value, 0);
}

TEST(MovieProgress, AClosedOrReleasedSheetIsNeverTouched)
{
    ClearSheet clear;
    auto sheet = std::make_shared<FakeSheet>();
    setProgressSheet(sheet);
    sheet->open = false; // closed, still referenced elsewhere: it has no bar
    progress(kMovieProgressUpdatePercent, 65536);
    EXPECT_EQ(sheet->bar.value, 0);
    EXPECT_EQ(sheet->bar.refreshes, 0);

    sheet.reset(); // released: the cell does not keep it alive
    EXPECT_EQ(progressSheet(), nullptr);
    progress(kMovieProgressUpdatePercent, 65536); // and must not crash
}
