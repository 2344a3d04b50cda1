// Key label texts and the editor values in preview units.
#include "gui/audition/keylabeltext.h"
#include "gui/audition/previewunits.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyLabelText, OctaveNumberingFollowsThePreference)
{
    // The columns are preferences 0, 1 and 2, which take 2, 1 or 0 off key / 12. Key 127 is 10
    // octaves and 7 semitones, so G8, G9 or G10. Keys outside 0 to 127 give an empty text.
    struct Row {
        int key;
        const char *c3, *c4, *c5;
    } rows[] = {{0, "C-2 - 0", "C-1 - 0", "C0 - 0"},
                {1, "Db-2 - 1", "Db-1 - 1", "Db0 - 1"},
                {11, "B-2 - 11", "B-1 - 11", "B0 - 11"},
                {12, "C-1 - 12", "C0 - 12", "C1 - 12"},
                {59, "B2 - 59", "B3 - 59", "B4 - 59"},
                {60, "C3 - 60", "C4 - 60", "C5 - 60"},
                {61, "Db3 - 61", "Db4 - 61", "Db5 - 61"},
                {126, "Gb8 - 126", "Gb9 - 126", "Gb10 - 126"},
                {127, "G8 - 127", "G9 - 127", "G10 - 127"},
                {-1, "", "", ""},
                {128, "", "", ""}};
    for (const Row& r : rows) {
        EXPECT_EQ(keylabel::text(r.key, 0), r.c3) << r.key;
        EXPECT_EQ(keylabel::text(r.key, 1), r.c4) << r.key;
        EXPECT_EQ(keylabel::text(r.key, 2), r.c5) << r.key;
    }
    // A preference outside 0 to 2 falls back to the numbering of 2.
    for (int other : {3, -1, 99})
        EXPECT_EQ(keylabel::text(60, other), "C5 - 60");
}

TEST(KeyLabelText, SharpNames)
{
    // Takes a place within the octave, 0 to 11, and not a key number, so 12 is already out of
    // range and empty.
    EXPECT_EQ(keylabel::sharpName(1), "C#");
    EXPECT_EQ(keylabel::sharpName(10), "A#");
    EXPECT_EQ(keylabel::sharpName(12), "");
    EXPECT_EQ(keylabel::sharpName(-1), "");
}

TEST(PreviewUnits, EnvelopeSustainAndLfoConversions)
{
    using namespace previewunits;
    struct Case {
        double in, out;
    };
    // Seconds become timecents, 1200 * log2(s): half a second is -1200. Zero and negative times
    // have no logarithm and get the floor of -12000, and so does 0.001, for which the formula
    // alone would give about -11959.
    for (Case c : {Case{0.001, -12000}, {0, -12000}, {-3, -12000}, {1, 0}, {0.5, -1200}, {2, 1200}, {0.1, -3986.3137}})
        EXPECT_NEAR(envelopeTime(c.in), c.out, 1e-3) << c.in;
    // The percentage is turned round into (100 - x) * 10, after limiting it to 0 to 100: 50 gives
    // 500, and 150 counts as 100 and gives 0.
    for (Case c : {Case{100, 0}, {50, 500}, {0, 1000}, {150, 0}, {-20, 1000}})
        EXPECT_DOUBLE_EQ(sustain(c.in), c.out) << c.in;
    // The same timecents, but from milliseconds: 2500 is 2.5 s, so 1200 * log2(2.5) = 1586.3.
    for (Case c : {Case{1, -12000}, {0, -12000}, {1000, 0}, {2500, 1586.3137}})
        EXPECT_NEAR(lfoDelay(c.in), c.out, 1e-3) << c.in;
    // Cents relative to 8176, so 1200 * log2(x / 8176). There is no floor at -12000 here: 1 gives
    // -15596.6.
    for (Case c : {Case{8176, 0}, {1000, -3637.674}, {1, -15596.615}})
        EXPECT_NEAR(lfoFrequency(c.in), c.out, 1e-3) << c.in;
    EXPECT_EQ(pan(0), -500);
    EXPECT_EQ(pan(50), 0);
    EXPECT_EQ(pan(100), 500);
}

TEST(PreviewUnits, BlackKeysAndVelocityFromHeight)
{
    using namespace previewunits;
    for (int k : {1, 3, 6, 8, 10, 121, 123, 126})
        EXPECT_TRUE(isBlackKey(k)) << k;
    // 130 leaves 10 when divided by 12, the place of a black key, yet must be false because it
    // lies outside the keyboard.
    for (int k : {0, 2, 4, 5, 7, 9, 11, 120, 122, 124, 125, 127, -1, 130})
        EXPECT_FALSE(isBlackKey(k)) << k;
    // The velocity grows with the distance down the key, and black keys are shorter. The figures
    // fit 128 * y / 52 for black and 128 * y / 88 for white: 26 and 44 are both halfway and give
    // 64.
    EXPECT_DOUBLE_EQ(volumeFromPosition(61, 26), 64.0);
    EXPECT_DOUBLE_EQ(volumeFromPosition(60, 44), 64.0);
    EXPECT_EQ(int(volumeFromPosition(61, 51)), 125);
    EXPECT_EQ(int(volumeFromPosition(60, 87)), 126);
    EXPECT_EQ(int(volumeFromPosition(60, 0)), 0);
}

}
