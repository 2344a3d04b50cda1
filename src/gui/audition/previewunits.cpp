#include "gui/audition/previewunits.h"

#include <algorithm>
#include <cmath>

namespace previewunits {

double envelopeTime(double seconds)
{
    return seconds <= 0.001 ? -12000.0 : 1200.0 * std::log2(seconds);
}

double sustain(double percent)
{
    // Kept within 0..1000 as the editor's commit keeps it: a field may hold any number.
    return std::clamp((100.0 - percent) / 100.0 * 1000.0, 0.0, 1000.0);
}

double lfoFrequency(double millihertz)
{
    // The slider's least value stands in for nothing at all, which has no logarithm.
    return 1200.0 * std::log2((std::max(millihertz, 1.0) / 1000.0) / 8.176);
}

double lfoDelay(double milliseconds)
{
    return milliseconds <= 1.0 ? -12000.0 : 1200.0 * std::log2(milliseconds / 1000.0);
}

int32_t pan(int32_t slider)
{
    return slider * 10 - 500;
}

bool isBlackKey(int32_t key)
{
    if (key < 0 || key > 127)
        return false;
    switch (key % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

double volumeFromPosition(int32_t key, int32_t y)
{
    return isBlackKey(key) ? (double(y) / 52.0) * 128.0 : (double(y) / 88.0) * 128.0;
}

}
