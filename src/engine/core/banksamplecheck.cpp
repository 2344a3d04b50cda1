/*
 * Checks one sample against what a sound bank can hold and words the reason when it does not fit.
 * check() refuses on rate first, then length, and after that only adjusts the loop, so a refused
 * result carries no usable loop points. settingsProblem() is a separate test of the key, velocity,
 * output and loop mode settings and returns the first problem it meets. Both only read their
 * input; corrections exist solely in the returned Result.
 */
#include "engine/core/banksamplecheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/alerts.h"
#include "engine/core/numbertext.h"
#include "engine/core/samplesettings.h"

namespace {

std::string named(const std::string& name)
{
    return Quote() + name + EndQuote();
}

// A loop point as a whole frame inside 0..frames (a point that is no number counts as 0).
// "a " or "an " before a field's name.
std::string article(std::string_view noun)
{
    // Looks at the first letter only, which suits the field names in settingsProblem: "an
    // exclusive class", "a low key".
    return !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos ? "an " : "a ";
}

int64_t clampPoint(double point, uint64_t frames)
{
    // Written as a negated test so that a NaN, for which every ordered comparison is false, also
    // ends up as 0.
    if (!(point > 0))
        return 0;
    // Comparing as doubles before the cast matters, because converting a double too large for
    // int64_t is undefined.
    if (point >= double(frames))
        return int64_t(frames);
    return int64_t(point); // whole frames: the fraction is cut off, as toInt32 does
}

}

BankSampleCheck::Result BankSampleCheck::check(const Input& sample)
{
    Result result;
    if (sample.rate < kMinRate || sample.rate > kMaxRate) {
        result.verdict = Verdict::Refused;
        result.message = "The sample " + named(sample.name) + " has a sample rate of " + Str(sample.rate) +
                         " Hz; a sound bank can hold rates from " + Str(kMinRate) + " to " + Str(kMaxRate) + " Hz.";
        return result;
    }
    if (sample.frames < kMinFrames) {
        result.verdict = Verdict::Refused;
        result.message = "The sample " + named(sample.name) + " is " + Str(int64_t(sample.frames)) +
                         " frames long; a sound bank needs at least " + Str(int64_t(kMinFrames)) + ".";
        return result;
    }
    // Past 32 bits a sample can't be addressed by either format; the bank's own size limit
    // refuses such a file long before this.
    const uint64_t frames = std::min<uint64_t>(sample.frames, UINT32_MAX);
    const int64_t start = clampPoint(sample.loopStart, frames);
    const int64_t end = clampPoint(sample.loopEnd, frames);
    // Tests the point as given, before clamping, so that check() knows whether clamping changed
    // anything. In a sample of 1000 frames, 1000.7 is inside because its fraction is dropped,
    // while -0.5 and NaN are not.
    auto inside = [frames](double point) { return point >= 0 && std::trunc(point) <= double(frames); };
    const bool whole = inside(sample.loopStart) && inside(sample.loopEnd);
    // An unlooped sample stays Ok even when its points are replaced, since the loop is not played.
    // With 1000 frames, points 200 and 800 are kept, while 0 and 0, or 200 and 1500, become 0 and
    // 1000.
    if (!sample.looped) {
        if (whole && start < end) {
            result.loopStart = uint32_t(start);
            result.loopEnd = uint32_t(end);
        } else {
            result.loopEnd = uint32_t(frames);
        }
        return result;
    }
    // Tested after clamping, so a loop wholly beyond the end is caught too: 1200 to 1500 in 1000
    // frames becomes 1000 to 1000, which is empty. Result.looped stays false and the points span
    // the whole sample.
    if (start >= end) {
        result.verdict = Verdict::Corrected;
        result.message = "The loop of the sample " + named(sample.name) +
                         " is empty or reversed, so the sample is written without a loop.";
        result.loopEnd = uint32_t(frames);
        return result;
    }
    result.looped = true;
    result.loopStart = uint32_t(start);
    result.loopEnd = uint32_t(end);
    // Reached only when a playable loop is left. Points -10 and 1500 in 1000 frames are written as
    // 0 and 1000 and reported as Corrected.
    if (!whole) {
        result.verdict = Verdict::Corrected;
        result.message =
            "The loop of the sample " + named(sample.name) + " reached outside the sample and was moved inside it.";
    }
    return result;
}

std::string BankSampleCheck::settingsProblem(const std::string& name, const SampleSettings& s)
{
    struct Field {
        const char* what;
        int32_t value, low, high;
    };
    // Both bounds are inclusive and the table order decides which problem is reported first. An
    // exclusive class of 16 yields "has an exclusive class of 16; a sound bank can hold 0 to 15."
    const Field fields[] = {
        {"low key", s.keyboardLow, 0, kMaxKey},
        {"high key", s.keyboardHigh, 0, kMaxKey},
        {"root key", s.keyboardBase, 0, kMaxKey},
        {"lowest velocity", s.velocityRangeBottom, 0, kMaxVelocity},
        {"highest velocity", s.velocityRangeTop, 0, kMaxVelocity},
        {"pan", s.outputPan, -kMaxPan, kMaxPan},
        {"reverb", s.outputReverb, 0, kMaxReverb},
        {"exclusive class", s.exclusive, 0, kMaxExclusive},
    };
    for (const Field& f : fields)
        if (f.value < f.low || f.value > f.high)
            return "The sample " + named(name) + " has " + article(f.what) + f.what + " of " + Str(f.value) +
                   "; a sound bank can hold " + Str(f.low) + " to " + Str(f.high) + ".";
    // Loop modes have a gap, 0, 1 and 3 but not 2, so they can't be a row in the range table.
    if (!isLoopMode(s.loopEnabled))
        return "The sample " + named(name) + " has the loop mode " + Str(s.loopEnabled) +
               ", which a sound bank does not know.";
    // Equal ends are allowed: a low and high key of 60 make a zone of one key. The order tests
    // follow the table, so both ends are already known to be within 0 to 127.
    if (s.keyboardLow > s.keyboardHigh)
        return "The sample " + named(name) + " has its low key (" + Str(s.keyboardLow) + ") above its high key (" +
               Str(s.keyboardHigh) + ").";
    if (s.velocityRangeBottom > s.velocityRangeTop)
        return "The sample " + named(name) + " has its lowest velocity (" + Str(s.velocityRangeBottom) +
               ") above its highest velocity (" + Str(s.velocityRangeTop) + ").";
    return {};
}
