// What a bank may carry of one sample: rate and length limits, and loops kept inside the sample.
#include "engine/core/banksamplecheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using V = BankSampleCheck::Verdict;

// Takes the rate last so that most cases can leave it at 44100, then puts it third, where Input
// expects it. The messages are searched for the fixed name "s.wav".
BankSampleCheck::Input sample(uint64_t frames, bool looped, double start, double end, int64_t rate = 44100)
{
    return {"s.wav", frames, rate, looped, start, end};
}

TEST(BankSampleCheck, LoopsAreKeptInsideTheSample)
{
    struct Case {
        const char* what;
        BankSampleCheck::Input in;
        V verdict;
        bool looped;
        // Expected points are whole frames, while the input points are doubles that may be
        // fractional, negative or not a number.
        uint32_t start, end;
    } cases[] = {
        {"inside", sample(4410, true, 100, 2000), V::Ok, true, 100, 2000},
        {"the whole sample", sample(4410, true, 0, 4410), V::Ok, true, 0, 4410},
        {"fractions cut to whole frames", sample(4410, true, 100.7, 2000.2), V::Ok, true, 100, 2000},
        {"end past the sample", sample(4410, true, 441, 99999), V::Corrected, true, 441, 4410},
        {"start before the sample", sample(4410, true, -50, 300), V::Corrected, true, 0, 300},
        {"reversed", sample(4410, true, 4000, 441), V::Corrected, false, 0, 4410},
        {"empty at 0 and 0", sample(4410, true, 0, 0), V::Corrected, false, 0, 4410},
        {"empty after clamping", sample(4410, true, 5000, 6000), V::Corrected, false, 0, 4410},
        {"not a number", sample(4410, true, std::nan(""), 300), V::Corrected, true, 0, 300},
        // An unlooped sample keeps its own points while they lie inside it, up to and including
        // a loop that ends on its last frame; otherwise it carries the whole sample.
        {"unlooped, own points", sample(4410, false, 100, 2000), V::Ok, false, 100, 2000},
        {"unlooped, ending on the last frame", sample(4410, false, 100, 4410), V::Ok, false, 100, 4410},
        {"unlooped, 0 and 0", sample(4410, false, 0, 0), V::Ok, false, 0, 4410},
        {"unlooped, past the end", sample(4410, false, 100, 4411), V::Ok, false, 0, 4410},
        {"unlooped, reversed", sample(4410, false, 300, 200), V::Ok, false, 0, 4410},
    };
    // Points are first held to 0 through the frame count, then judged. With 4410 frames, 441 to
    // 99999 becomes 441 to 4410 and still loops, but 5000 to 6000 becomes 4410 to 4410, which is
    // empty: the loop is dropped and the points become 0 to 4410. Reversed points are dropped too,
    // not swapped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = BankSampleCheck::check(c.in);
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.looped, c.looped);
        EXPECT_EQ(r.loopStart, c.start);
        EXPECT_EQ(r.loopEnd, c.end);
        // A message goes with a correction. Unlooped samples whose points are replaced stay Ok and
        // say nothing.
        if (c.verdict == V::Corrected)
            EXPECT_NE(r.message.find("s.wav"), std::string::npos) << r.message;
        else
            EXPECT_TRUE(r.message.empty()) << r.message;
    }
}

// Each limit is tried on both sides: 99 and 100 Hz, 192000 and 192001 Hz, 6 and 7 frames. The
// bounds themselves are accepted.
TEST(BankSampleCheck, RatesAndLengthsTheReadersRefuse)
{
    struct Case {
        int64_t rate;
        uint64_t frames;
        bool refused;
    } cases[] = {
        {0, 4410, true},       {99, 4410, true},     {100, 4410, false},
        {192000, 4410, false}, {192001, 4410, true}, {std::numeric_limits<int32_t>::max(), 4410, true},
        {-44100, 4410, true},  {44100, 0, true},     {44100, 6, true},
        {44100, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.frames << " frames");
        // The loop from 0 to 3 fits within 6 frames, so that case is refused for its length and
        // not for its loop.
        const auto r = BankSampleCheck::check(sample(c.frames, true, 0, 3, c.rate));
        EXPECT_EQ(r.refused(), c.refused);
        if (c.refused)
            EXPECT_NE(r.message.find("s.wav"), std::string::npos) << r.message;
    }
    // The full texts are compared here, so a change to a limit or to the wording has to be made in
    // these strings too.
    EXPECT_EQ(BankSampleCheck::check(sample(4410, false, 0, 0, 0)).message,
              "The sample s.wav has a sample rate of 0 Hz; a sound bank can hold rates from 100 to 192000 Hz.");
    EXPECT_EQ(BankSampleCheck::check(sample(2, false, 0, 0)).message,
              "The sample s.wav is 2 frames long; a sound bank needs at least 7.");
}

}
