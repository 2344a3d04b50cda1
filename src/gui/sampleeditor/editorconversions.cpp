/*
 * Stateless conversions between editor values such as seconds, percent and millihertz and
 * logarithmic or tenth-scale units, plus the matching display texts. The time and frequency ones
 * go through LogBase(), which throws on unusable input, so they filter or raise their value first.
 */
#include "gui/sampleeditor/editorconversions.h"

#include "engine/core/exceptions.h"
#include "engine/core/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sampleedit {

double LogBase(double x, int32_t base)
{
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(x > 0) || !std::isfinite(x) || base <= 1)
        throw TypeMismatchException("LogBase");
    return std::log(x) / std::log(double(base));
}

EnvelopeTime envelopeTime(double seconds)
{
    EnvelopeTime t;
    // Half a second gives -1200 timecents; 0.001 or less only asks for the field to be reset.
    if (std::isfinite(seconds) && seconds > 0.001) {
        t.timecents = 1200 * LogBase(seconds, 2);
        t.seconds = seconds;
    } else {
        t.resetField = true;
    }
    return t;
}

double sustainCentibels(double percent)
{
    if (!std::isfinite(percent))
        return 1000;
    // 75 percent gives 250; anything above 100 stops at 0.
    return std::clamp(1000 - 10 * percent, 0.0, 1000.0);
}

namespace {
double atLeastOne(double v)
{
    return std::isfinite(v) && v >= 1 ? v : 1;
}
}

double vibratoFrequencyCents(double millihertz)
{
    return 1200 * LogBase(atLeastOne(millihertz) / 1000 / 8.176, 2);
}

double vibratoFrequencyDLS(double millihertz)
{
    return 1200 * LogBase(atLeastOne(millihertz) / 1000 / 440, 2) + 6900;
}

double vibratoDelayTimecents(double milliseconds)
{
    if (!std::isfinite(milliseconds) || milliseconds <= 1)
        return -12000;
    return 1200 * LogBase(milliseconds / 1000, 2);
}

std::string panText(int32_t sliderValue)
{
    // Slider 30 becomes 300 and reads "L 200"; the 64-bit product cannot overflow.
    const int64_t t = int64_t(sliderValue) * 10;
    if (t == 500)
        return "Center";
    return t < 500 ? "L " + Str(500 - t) : "R " + Str(t - 500);
}

int32_t panSliderFromStored(int32_t storedPan)
{
    // The inverse scale: a stored -200 lands on slider 30.
    return toInt32((double(storedPan) + 500) / 10);
}

std::string loadedPanText(int32_t storedPan)
{
    const int32_t v = panSliderFromStored(storedPan);
    if (v == 50)
        return "Center";
    return (v > 50 ? "R " : "L ") + Str(std::llabs(int64_t(storedPan)));
}

std::string reverbCell(int32_t reverb)
{
    return Format(reverb, "##") + "%";
}

std::string reverbReadout(int32_t reverb)
{
    return Format(reverb / 10.0, "######") + "%";
}

std::string resolutionLabel(double seconds)
{
    return Format(seconds, "#.00") + " sec.";
}

std::string totalSamplesText(double frames, int32_t rate)
{
    const double seconds = rate > 0 && std::isfinite(frames) ? frames / rate : 0.0;
    return "Sample Frames: " + Format(frames, "############", ZeroText::Digit) + " (" + Format(seconds, "#.00") +
           " sec.)";
}

int32_t gmDrum(int low, int high, int base)
{
    // Only a single-key zone at its own base key counts: 35 gives 1, 81 gives 47.
    return low == high && high == base && base >= 35 && base <= 81 ? base - 34 : 0;
}

double clampToSample(double frame, double frames)
{
    // An empty or non-finite length leaves 0 as the only position.
    const double top = std::isfinite(frames) && frames > 0 ? std::floor(frames) : 0.0;
    if (!std::isfinite(frame))
        return 0;
    return std::clamp(frame, 0.0, top);
}

}
