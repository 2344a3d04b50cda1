/*
 * Keeps the two loop markers of a control in order and within its width, and reports moves through
 * the virtual hooks. chooseMarker must come before press or drag, because its choice decides which
 * marker moves and which hook SetSelectionRegion calls.
 */
#include "gui/controls/waveformmarkermodel.h"

#include "engine/core/vnglobals.h"

#include <cmath>
#include <cstdlib>

namespace {

int toInt(double v)
{
    // Converting NaN, infinity or an out-of-range double to int is undefined, hence these tests.
    if (!std::isfinite(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

}

void WaveformMarkerModel::SetSelectionExternal(double total, double loopStart, double loopEnd, int W, bool haveWaveform)
{
    if (!haveWaveform || !(total > 0.0))
        return;
    // Loop start 250 of 1000 frames on a width of 400 lands at x = 100. No hook is called here.
    gSelStart = toInt(loopStart / total * W);
    gSelEnd = toInt(loopEnd / total * W);
}

void WaveformMarkerModel::SetSelectionRegion(int a, int b, int W)
{
    VNLogAction("waveformDisplayClass Method: SetSelectionRegion");
    if (b < a)
        std::swap(a, b);
    if (a <= 0)
        a = 0;
    if (b > W)
        b = W;
    gSelStart = a;
    gSelEnd = b;
    if (gChangingStart)
        onLoopStartChanged();
    else
        onLoopEndChanged();
}

bool WaveformMarkerModel::chooseMarker(int x)
{
    const long long dS = std::llabs(static_cast<long long>(gSelStart) - x);
    const long long dE = std::llabs(static_cast<long long>(gSelEnd) - x);
    // On a tie the side decides: with both markers at 50, x = 40 picks the start and x = 60 the
    // end, so they can be pulled apart.
    if (dS < dE)
        gChangingStart = true;
    else if (dE < dS)
        gChangingStart = false;
    else
        gChangingStart = x < gSelStart;
    return gChangingStart;
}

void WaveformMarkerModel::press(int x, int W)
{
    drag(x, W);
}

void WaveformMarkerModel::drag(int x, int W)
{
    const int b = x < 0 ? 0 : (x > W ? W : x);
    // The moved marker stops one pixel short of the other: a start dragged to 90 with the end at
    // 60 becomes 59.
    if (gChangingStart) {
        gSelStart = b;
        if (gSelEnd <= b)
            gSelStart = gSelEnd - 1;
    } else {
        gSelEnd = b;
        if (b <= gSelStart)
            gSelEnd = gSelStart + 1;
    }
    SetSelectionRegion(gSelStart, gSelEnd, W);
}

void WaveformMarkerModel::rescale(int W)
{
    // The first call only records the width, as there is nothing to scale from.
    if (W != gLastWidth && gLastWidth > 0) {
        gSelStart = toInt(gSelStart * (double(W) / gLastWidth));
        gSelEnd = toInt(gSelEnd * (double(W) / gLastWidth));
    }
    gLastWidth = W;
}
