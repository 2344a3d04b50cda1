// The editor's value holders: their design values, the values they take when the window opens,
// and the LFO range switches' one mapping.
#include "gui/docwindow/editorstate.h"
#include "gui/docwindow/vibratoranges.h"

#include <gtest/gtest.h>

namespace {

struct Range {
    int32_t minimum, maximum, value;
};

// Takes a snapshot of the three numbers; later changes to the slider do not show in it.
Range rangeOf(const SliderModel& s)
{
    return {s.Minimum, s.Maximum, s.value};
}

bool operator==(Range a, Range b)
{
    return a.minimum == b.minimum && a.maximum == b.maximum && a.value == b.value;
}

// GoogleTest prints a failed comparison with this, for example "0..127 @0". It is found through
// the namespace of Range, so it must stay in the same one.
std::ostream& operator<<(std::ostream& o, Range r)
{
    return o << r.minimum << ".." << r.maximum << " @" << r.value;
}

}

TEST(EditorState, HoldersAtDesignAndOpenValues)
{
    EditorState st;
    struct Row {
        const char* name;
        // A reference, so the same rows can be read before and after open(). A copy would show the
        // design values both times.
        const SliderModel& slider;
        Range design, opened;
    };
    // Most holders start at all zeros and get their range on opening. The resolution slider has
    // its range from the start, and the last row is one that open() leaves alone. Where the range
    // begins at 1, the value opens at 1 too, so it lies inside its range.
    const Row rows[] = {
        {"CoarseSlider", st.CoarseSlider, {0, 0, 0}, {-50, 50, 0}},
        {"FineSlider", st.FineSlider, {0, 0, 0}, {-99, 99, 0}},
        {"ADSRPitchSliders(0)", st.ADSRPitchSliders[0], {0, 0, 0}, {0, 127, 0}},
        {"ADSRPitchSliders(3)", st.ADSRPitchSliders[3], {0, 0, 0}, {0, 127, 0}},
        {"ResolutionSliderPitch", st.ResolutionSliderPitch, {0, 20, 1}, {0, 20, 1}},
        {"VibLFOSlider(3)", st.VibLFOSlider3, {0, 0, 0}, {-48, 48, 0}},
        {"VibLFOSlider(4)", st.VibLFOSlider4, {0, 0, 0}, {-12, 12, 0}},
        {"PitchBendSlider", st.PitchBendSlider, {0, 0, 0}, {0, 12, 2}},
        {"ReverbSlider", st.ReverbSlider, {0, 0, 0}, {0, 1000, 0}},
        {"freqVibLFOSlider", st.freqVibLFOSlider, {0, 0, 0}, {1, 1000, 1}},
        {"vibLFODelaySlider", st.vibLFODelaySlider, {0, 0, 0}, {1, 2500, 1}},
        {"VibLFOPitchSlider", st.VibLFOPitchSlider, {0, 0, 0}, {-60, 60, 0}},
        {"ADSRModLFOSliders(2)", st.ADSRModLFOSliders[2], {0, 0, 0}, {0, 0, 0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rangeOf(r.slider), r.design) << r.name;
    EXPECT_EQ(st.CoarseDisplay, "99.99");
    EXPECT_EQ(st.freqVibLFODisplay, "99.99");

    st.open();
    for (const Row& r : rows)
        EXPECT_EQ(rangeOf(r.slider), r.opened) << r.name;

    // These pairs copy the strings, unlike the slider rows above, so the table has to be built
    // after open(). The last row still holds its design text, because opening does not touch it.
    const std::pair<const char*, std::pair<std::string, std::string>> texts[] = {
        {"CoarseDisplay", {st.CoarseDisplay, "0"}},
        {"FineDisplay", {st.FineDisplay, "0"}},
        {"ADSRPitchField(0)", {st.ADSRPitchField[0], ".001"}},
        {"ADSRPitchField(4)", {st.ADSRPitchField[4], "100"}},
        {"ADSRPitchField(5)", {st.ADSRPitchField[5], ".001"}},
        {"ResolutionLabelPitch", {st.ResolutionLabelPitch, ""}},
        {"VibLFOLabel(3)", {st.VibLFOLabel3, "0"}},
        {"VibLFOLabel(4)", {st.VibLFOLabel4, "0"}},
        {"PitchBendDisplay", {st.PitchBendDisplay, "2"}},
        {"ReverbDisplay", {st.ReverbDisplay, "%"}},
        {"freqVibLFODisplay", {st.freqVibLFODisplay, "1"}},
        {"freqVibLFOSecDisplay", {st.freqVibLFOSecDisplay, "mHz"}},
        {"VibLFODelayDisplay", {st.VibLFODelayDisplay, "1"}},
        {"VibLFODelaySecDisplay", {st.VibLFODelaySecDisplay, "msec."}},
        {"VibLFOPitchDisplay", {st.VibLFOPitchDisplay, "0"}},
        {"VibLFOPitchUnitsDisplay", {st.VibLFOPitchUnitsDisplay, "semitones"}},
        {"ADSRModLFOLabel(4)", {st.ADSRModLFOLabel[4], "99.99"}},
    };
    for (const auto& [name, t] : texts)
        EXPECT_EQ(t.first, t.second) << name;
    EXPECT_EQ(st.EnvelopeView2.type, 1);
    EXPECT_EQ(st.freqVibLFOMultiplier, 1);
    EXPECT_EQ(st.vibLFODelayMultiplier, 1);

    // Opening writes the values directly, so the value last reported stays the design value.
    EXPECT_EQ(st.PitchBendSlider.previousValue(), 0);
    // The check on pitch bend is the telling one: its value is 2 by now while the reported value
    // is still 0. Reverb has 0 for both.
    EXPECT_EQ(st.ReverbSlider.previousValue(), 0);
}

TEST(EditorState, PitchDepthInDecibelsWhenTheWindowSaysSo)
{
    EditorState st;
    // Passing false changes the range and the unit together: -96 to 96 in dB, where the plain
    // open() above gives -60 to 60 in semitones.
    st.open(false);
    EXPECT_EQ(rangeOf(st.VibLFOPitchSlider), (Range{-96, 96, 0}));
    EXPECT_EQ(st.VibLFOPitchUnitsDisplay, "dB");
}

TEST(EditorState, DisplayRules)
{
    // Only a positive number gets a sign added; zero stays bare.
    EXPECT_EQ(EditorState::signedText(7), "+7");
    EXPECT_EQ(EditorState::signedText(0), "0");
    EXPECT_EQ(EditorState::signedText(-3), "-3");
    // The value counts tenths of a percent and is rounded: 255 is 25.5 and reads 26%, and 1000
    // reads 100%. Zero shows the percent sign alone, the same text the display has after opening.
    EXPECT_EQ(EditorState::reverbText(0), "%");
    EXPECT_EQ(EditorState::reverbText(255), "26%");
    EXPECT_EQ(EditorState::reverbText(1000), "100%");
}

TEST(VibratoRanges, OneMappingForSwitchStatesAndLoadedValues)
{
    struct Case {
        int state;
        int32_t frequency, delay;
    } maxima[] = {{1, 1000, 2500}, {2, 10000, 5000}, {3, 100000, 10000}, {0, 1000, 2500}};
    // State 0 answers like state 1, so a switch with no range chosen still has usable limits.
    for (const Case& c : maxima) {
        EXPECT_EQ(vibrato::frequencyMaximum(c.state), c.frequency) << c.state;
        EXPECT_EQ(vibrato::delayMaximum(c.state), c.delay) << c.state;
    }
    // A loaded value picks the smallest range that holds it, so loading never cuts a value.
    for (int32_t v : {1, 999, 1000, 1001, 2500, 2501, 5000, 5001, 9999, 10000, 10001, 100000}) {
        EXPECT_LE(v, vibrato::frequencyMaximum(vibrato::frequencyState(v))) << v;
        // The longest delay range ends at 10000, so larger values from the shared list are cut to
        // that before comparing. The frequency range goes up to 100000 and needs no cut.
        EXPECT_LE(std::min(v, 10000), vibrato::delayMaximum(vibrato::delayState(v))) << v;
        // Shows that the chosen range is the smallest: the one below must be too short. For 2501
        // the frequency state is 2, since 2501 is over 1000 but within 10000. State 1 has no range
        // below it to compare with.
        if (vibrato::frequencyState(v) > 1)
            EXPECT_GT(v, vibrato::frequencyMaximum(vibrato::frequencyState(v) - 1)) << v;
        if (vibrato::delayState(v) > 1)
            EXPECT_GT(v, vibrato::delayMaximum(vibrato::delayState(v) - 1)) << v;
    }
}

TEST(VibratoRanges, Readouts)
{
    // At 1000 both kinds change to the larger unit with one decimal, so 12345 reads 12.3 Hz. The
    // readouts put a space before the unit. The display functions return value and unit apart, and
    // are joined here without a space to check both at once.
    const std::pair<std::string, std::string> cases[] = {
        {vibrato::frequencyReadout(1), "1 mHz"},
        {vibrato::frequencyReadout(999), "999 mHz"},
        {vibrato::frequencyReadout(1000), "1.0 Hz"},
        {vibrato::frequencyReadout(12345), "12.3 Hz"},
        {vibrato::delayReadout(999), "999 msec"},
        {vibrato::delayReadout(1500), "1.5 sec"},
        {vibrato::delayReadout(10000), "10.0 sec"},
        {vibrato::signedReadout(5), "+5"},
        {vibrato::signedReadout(0), "0"},
        {vibrato::signedReadout(-5), "-5"},
        {vibrato::delayDisplay(2000).value + vibrato::delayDisplay(2000).unit, "2.0sec."},
        {vibrato::frequencyDisplay(500).value + vibrato::frequencyDisplay(500).unit, "500mHz"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}
