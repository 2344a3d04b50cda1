/*
 * Maps the range switches to slider limits and back, and formats the values as text. The limits
 * stand both in the maximum functions and in the state functions, so a changed range must be
 * changed in both.
 */
#include "gui/docwindow/vibratoranges.h"

#include "engine/core/numbertext.h"

namespace vibrato {

namespace {

int32_t pick(int state, int32_t one, int32_t two, int32_t three)
{
    return state == 2 ? two : state == 3 ? three : one;
}

int stateFor(int32_t value, int32_t one, int32_t two)
{
    // The limits are inclusive: for frequencies 1000 gives state 1, 1001 gives 2 and 10001 gives
    // 3. A value above the largest range also gives 3.
    return value <= one ? 1 : value <= two ? 2 : 3;
}

}

int32_t frequencyMaximum(int state)
{
    return pick(state, 1000, 10000, 100000);
}
int32_t delayMaximum(int state)
{
    return pick(state, 2500, 5000, 10000);
}
int frequencyState(int32_t millihertz)
{
    return stateFor(millihertz, 1000, 10000);
}
int delayState(int32_t milliseconds)
{
    return stateFor(milliseconds, 2500, 5000);
}

ValueAndUnit frequencyDisplay(int32_t millihertz)
{
    // The unit changes at 1000 itself, so the top of the lowest range reads "1.0 Hz".
    if (millihertz < 1000)
        return {Str(millihertz), "mHz"};
    return {Format(millihertz / 1000.0, "0.0"), "Hz"};
}

ValueAndUnit delayDisplay(int32_t milliseconds)
{
    if (milliseconds < 1000)
        return {Str(milliseconds), "msec."};
    return {Format(milliseconds / 1000.0, "######.0"), "sec."};
}

std::string frequencyReadout(int32_t millihertz)
{
    const ValueAndUnit d = frequencyDisplay(millihertz);
    return d.value + " " + d.unit;
}

std::string delayReadout(int32_t milliseconds)
{
    // Doesn't build on delayDisplay, whose units end in a full stop.
    if (milliseconds < 1000)
        return Str(milliseconds) + " msec";
    return Format(milliseconds / 1000.0, "######.0") + " sec";
}

std::string signedReadout(int32_t value)
{
    return value >= 1 ? "+" + Str(value) : Str(value);
}

}
