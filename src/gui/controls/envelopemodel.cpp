/*
 * Converts between handle positions in pixels and envelope values, in both directions. A drag goes
 * from mouseDown, which picks the handle, through mouseDrag, which moves it within its limits, to
 * SetValues, which derives the values and, for type 0, updates the owner's fields. SetPosition
 * goes the other way, from a stored value to a place. Each stage time is the gap between
 * neighbouring handles, so moving one handle means carrying the later ones along or changing their
 * times. The decay and release handles share one height, which stands for the sustain level.
 */
#include "gui/controls/envelopemodel.h"

#include "engine/core/numbertext.h"

#include <algorithm>
#include <cmath>

namespace {

int toInt(double v)
{
    return static_cast<int>(std::lround(v));
}

// value / rangeMax, taken as 0 when the range is not positive.
double ratio(double value, double rangeMax)
{
    // Written as a negated test so that a NaN range is also taken as 0.
    if (!(rangeMax > 0.0) || !std::isfinite(value))
        return 0.0;
    return value / rangeMax;
}

double over(double a, double b)
{
    return b > 0.0 ? a / b : 0.0;
}

}

std::string EnvelopeModel::timeText(double seconds)
{
    return Format(seconds, "0.000", ZeroText::Digit);
}

std::string EnvelopeModel::sustainText(double percent)
{
    return Format(percent, "0.0", ZeroText::Digit);
}

double EnvelopeModel::spanSeconds(double sliderValue)
{
    if (!std::isfinite(sliderValue))
        return 0.0;
    // For example, 2000 gives 2 seconds and 40000 gives 40, while 50000 gives 5000.
    return sliderValue <= 40000 ? sliderValue / 1000.0 : sliderValue / 10.0;
}

void EnvelopeModel::Init(int w, int h)
{
    m_adsronly = false;
    type = 0;
    whichDragged = -1;
    const int quarter = toInt(w / 4.0);
    // The braces fill x, y, maxX, minX, value and rangeMax in that order. The delay's range starts
    // at 0, so placing it before a range is set cuts its value to 0.
    handleDelay = EnvelopeHandle{0, h - kHandle, quarter, 0, 0.001, 0.0};
    handleAttack = EnvelopeHandle{0, 0, toInt(w / 4.0 * 2), 0, 0.001, 2.0};
    handleHold = EnvelopeHandle{6, 0, toInt(w / 4.0 * 3), 0, 0.001, 2.0};
    handleDecay = EnvelopeHandle{10, 0, toInt(w / 4.0 * 4), 0, 0.001, 2.0};
    handleSustain = EnvelopeHandle{0, 0, 0, 0, 100.0, 2.0};
    // Copies the decay's height, so the decay must be set up first.
    handleRelease = EnvelopeHandle{w - kHandle, handleDecay.y, quarter, 0, 0.001, 2.0};
}

bool EnvelopeModel::mouseDown(int x, int y)
{
    auto hit = [&](const EnvelopeHandle& hd) {
        return hd.x <= x && x <= hd.x + kHandle && hd.y <= y && y <= hd.y + kHandle;
    };
    int picked = -1;
    // Where handles overlap, the earlier stage in this chain wins. With adsronly set, the delay
    // and hold cannot be picked. The numbers are the drag's own: 4 is the release here, but the
    // sustain in SetPosition.
    if (!m_adsronly && hit(handleDelay))
        picked = 0;
    else if (hit(handleAttack))
        picked = 1;
    else if (!m_adsronly && hit(handleHold))
        picked = 2;
    else if (hit(handleDecay))
        picked = 3;
    else if (hit(handleRelease))
        picked = 4;
    if (picked < 0) {
        onMouseDown(x, y);
        return false;
    }
    whichDragged = picked;
    return true;
}

// Keeps delay <= attack <= hold <= decay (so no stage time turns negative) and every handle
// inside the control, pulling earlier handles back rather than moving the release.
void EnvelopeModel::keepOrdered(int w)
{
    // The first pass runs from right to left and pulls earlier handles back; the second runs from
    // left to right and lifts what fell below 0. With delay 50, attack 40, hold 60 and decay 30,
    // all four end at 30.
    const int right = std::max(0, w - kHandle);
    handleRelease.x = std::clamp(handleRelease.x, 0, right);
    handleDecay.x = std::clamp(handleDecay.x, 0, right);
    handleHold.x = std::min(handleHold.x, handleDecay.x);
    handleAttack.x = std::min(handleAttack.x, handleHold.x);
    handleDelay.x = std::min(handleDelay.x, handleAttack.x);
    handleDelay.x = std::max(handleDelay.x, 0);
    handleAttack.x = std::max(handleAttack.x, handleDelay.x);
    handleHold.x = std::max(handleHold.x, handleAttack.x);
    handleDecay.x = std::max(handleDecay.x, handleHold.x);
}

// The hold and decay keep their gaps g2 and g3 behind the attack; each may reach a quarter
// width past the handle before it.
void EnvelopeModel::followFromAttack(int g2, int g3, int quarter)
{
    handleHold.x = handleAttack.x + g2;
    handleHold.maxX = handleAttack.x + quarter;
    followFromHold(g3, quarter);
}

void EnvelopeModel::followFromHold(int g3, int quarter)
{
    handleDecay.x = handleHold.x + g3;
    handleDecay.maxX = handleHold.x + quarter;
}

// The decay stays at least 4 pixels left of the release.
void EnvelopeModel::releaseRule()
{
    if (handleDecay.x >= handleRelease.x - 4)
        handleDecay.x = handleRelease.x - 4;
}

void EnvelopeModel::mouseDrag(int x, int y, int w, int h)
{
    if (whichDragged != -1) {
        const int quarter = toInt(w / 4.0);
        // The gaps are taken before anything moves, because they are the stage times that the
        // carried handles must keep.
        const int g1 = handleAttack.x - handleDelay.x;
        const int g2 = handleHold.x - handleAttack.x;
        const int g3 = handleDecay.x - handleHold.x;
        // Puts the middle of the 9-pixel handle under the pointer.
        const int X = x - 4;
        const int Y = y - 4;
        const int bottom = h - kHandle;
        auto clampY = [&](int v) { return std::max(0, std::min(v, bottom)); };

        // Dragging the delay, attack or hold carries the handles after it along. The group stops
        // where its last handle meets its limit, so the stage times behind the dragged handle
        // stay as the user set them instead of being squeezed to nothing.
        const int attackLimit = w - 36, holdLimit = w - 27;
        const int decayLimit = std::min(w - 18, handleRelease.x - 4);
        // A handle already past its limit may stay where it is but goes no further right, so a
        // drag does not make it jump back.
        auto stopAt = [](int wanted, int current, int limit) { return std::min(wanted, std::max(limit, current)); };
        switch (whichDragged) {
        case 0: {
            // Each term is the furthest the delay may go before one handle of the group meets its
            // own limit. With w = 264, the release at 255 and gaps of 20, 30 and 40, the terms are
            // 228, 208, 187 and 156, so the delay stops at 156 and the decay at 246.
            const int limit = std::min({w - 36, attackLimit - g1, holdLimit - g1 - g2, decayLimit - g1 - g2 - g3});
            handleDelay.x = std::max(0, stopAt(X, handleDelay.x, limit));
            handleAttack.x = handleDelay.x + g1;
            handleAttack.maxX = handleDelay.x + quarter;
            followFromAttack(g2, g3, quarter);
            releaseRule();
            break;
        }
        case 1: {
            const int limit = std::min({attackLimit, holdLimit - g2, decayLimit - g2 - g3});
            const int wanted = stopAt(X, handleAttack.x, limit);
            handleAttack.x = wanted <= handleDelay.x ? handleDelay.x : wanted;
            followFromAttack(g2, g3, quarter);
            releaseRule();
            break;
        }
        case 2: {
            const int limit = std::min(holdLimit, decayLimit - g3);
            const int wanted = stopAt(X, handleHold.x, limit);
            // A hold dragged onto or behind the attack is set 6 pixels after it, whereas an attack
            // may sit right on the delay and give a time of 0.
            handleHold.x = wanted <= handleAttack.x ? handleAttack.x + 6 : wanted;
            followFromHold(g3, quarter);
            releaseRule();
            break;
        }
        case 3:
            handleDecay.x = X <= handleHold.x ? handleHold.x + 6 : X;
            handleDecay.x = std::min(handleDecay.x, w - kHandle);
            handleDecay.y = clampY(Y);
            handleDecay.maxX = handleHold.x + quarter;
            handleRelease.y = handleDecay.y;
            releaseRule();
            // Tightens the 4-pixel gap of releaseRule to 6 for a direct drag of the decay. If this
            // puts the decay left of the hold, keepOrdered pulls the hold back too.
            handleDecay.x = std::min(handleDecay.x, handleRelease.x - 6);
            break;
        case 4:
            handleRelease.x = X <= handleDecay.x ? handleDecay.x + 6 : X;
            handleRelease.x = std::min(handleRelease.x, w - kHandle);
            handleRelease.y = clampY(Y);
            handleDecay.y = handleRelease.y;
            break;
        default:
            break;
        }
        // The caps step down by one handle width, leaving room for the handles that follow: at w =
        // 264 they are 255 for the release, 246 for the decay, 237 for the hold and 228 for the
        // delay and attack.
        handleRelease.x = std::min(handleRelease.x, w - kHandle);
        handleDelay.x = std::min(handleDelay.x, w - 36);
        handleAttack.x = std::min(handleAttack.x, w - 36);
        handleHold.x = std::min(handleHold.x, w - 27);
        handleDecay.x = std::min(handleDecay.x, w - 18);
        keepOrdered(w);
    }
    SetValues(w, h);
    requestRepaint();
}

void EnvelopeModel::mouseUp(int x, int y)
{
    // Cleared before the hook runs, so the owner's handler already finds no drag in progress.
    whichDragged = -1;
    onMouseUp(x, y);
}

void EnvelopeModel::SetValues(int w, int h)
{
    const double W = w;
    const double releaseSpan = w - kHandle;
    const double sustainSpan = h - kHandle;
    // The top of the control is 100 percent and the lowest handle position 0. With h = 77 the span
    // is 68, so a decay at y = 17 gives 75.
    const double sustain = 100.0 - over(handleDecay.y, sustainSpan) * 100.0;
    if (type == 0) {
        // For type 0 the whole width stands for the time span: with 2 seconds over 264 pixels, a
        // gap of 66 is 0.5 seconds. The release is measured back from the right end over w -
        // kHandle, so its resting place gives 0.
        const double R = timeSpan();
        const double values[6] = {
            R * over(handleDelay.x, W),
            R * over(handleAttack.x - handleDelay.x, W),
            R * over(handleHold.x - handleAttack.x, W),
            R * over(handleDecay.x - handleHold.x, W),
            sustain,
            R * over(releaseSpan - handleRelease.x, releaseSpan),
        };
        EnvelopeHandle* handles[6] = {&handleDelay, &handleAttack,  &handleHold,
                                      &handleDecay, &handleSustain, &handleRelease};
        for (int i = 0; i < 6; ++i) {
            handles[i]->value = values[i];
            const std::string text = i == 4 ? sustainText(values[i]) : timeText(values[i]);
            if (fieldText(i) != text)
                writeField(i, text);
        }
        return;
    }
    // For other types a quarter of the width stands for each handle's rangeMax: at w = 264, a gap
    // of 33 with a range of 2 gives 1.
    const double q = W / 4.0;
    handleDelay.value = over(handleDelay.x, q) * handleDelay.rangeMax;
    handleAttack.value = over(handleAttack.x - handleDelay.x, q) * handleAttack.rangeMax;
    handleHold.value = over(handleHold.x - handleAttack.x, q) * handleHold.rangeMax;
    handleDecay.value = over(handleDecay.x - handleHold.x, q) * handleDecay.rangeMax;
    handleSustain.value = sustain;
    handleRelease.value = over(releaseSpan - handleRelease.x, releaseSpan / 4.0) * handleRelease.rangeMax;
}

void EnvelopeModel::SetPosition(int which, int w, int h)
{
    const int g1 = handleAttack.x - handleDelay.x;
    const int g2 = handleHold.x - handleAttack.x;
    const int g3 = handleDecay.x - handleHold.x;
    const double q = w / 4.0;
    const int quarter = toInt(q);
    const double releaseSpan = w - kHandle;
    // Cuts the stored value itself to its range, then scales it to pixels: 0.5 in a range of 2
    // over a span of 66 is 16.5, rounded to 17.
    auto place = [&](EnvelopeHandle& hd, double span) {
        if (hd.value > hd.rangeMax)
            hd.value = hd.rangeMax;
        return toInt(span * ratio(hd.value, hd.rangeMax));
    };

    bool placed = true;
    // Stages are placed relative to the handle before them and use the maxX it has set, so a full
    // placement runs from 0 to 5.
    switch (which) {
    case 0: {
        const int P = place(handleDelay, q);
        handleDelay.x = std::min(P < 0 ? 0 : P, handleDelay.maxX);
        handleAttack.x = handleDelay.x + g1;
        handleAttack.maxX = handleDelay.x + quarter;
        followFromAttack(g2, g3, quarter);
        if (handleDelay.x >= handleRelease.x - 36)
            handleDelay.x = handleRelease.x - 36;
        break;
    }
    case 1: {
        const int P = place(handleAttack, q);
        int x = handleDelay.x + P;
        handleAttack.x = std::min(x <= handleDelay.x ? handleDelay.x : x, handleAttack.maxX);
        followFromAttack(g2, g3, quarter);
        releaseRule();
        break;
    }
    case 2: {
        const int P = place(handleHold, q);
        int x = handleAttack.x + P;
        handleHold.x = std::min(x <= handleAttack.x ? handleAttack.x + 4 : x, handleHold.maxX);
        followFromHold(g3, quarter);
        releaseRule();
        break;
    }
    case 3: {
        // Unlike the other times, the decay's value is not cut to its range; the control's edge
        // and the release limit the handle instead.
        const int P = toInt(q * ratio(handleDecay.value, handleDecay.rangeMax));
        int x = handleHold.x + P;
        handleDecay.x = std::min(x <= handleHold.x ? handleHold.x + 3 : x, w - kHandle);
        handleDecay.y = std::max(0, std::min(handleDecay.y, h - kHandle));
        handleDecay.maxX = handleHold.x + quarter;
        handleRelease.y = handleDecay.y;
        releaseRule();
        break;
    }
    case 4:
        // Moves only the decay handle; the release takes over this height in case 5, so the
        // sustain has to be placed before it.
        handleDecay.y = toInt((100.0 - handleSustain.value) / 100.0 * (h - kHandle));
        break;
    case 5: {
        const int P = place(handleRelease, releaseSpan / 4.0);
        int x = (w - kHandle) - P;
        x = x <= handleDecay.x ? handleDecay.x + 3 : x;
        // The release's maxX is a distance from the right end, not a position: with w = 264 and
        // maxX 66, x is at least 189.
        x = std::max(x, (w - kHandle) - handleRelease.maxX);
        x = std::min(x, w - kHandle);
        if (handleRelease.value <= 0.01)
            x = w - kHandle;
        handleRelease.x = x;
        handleRelease.y = handleDecay.y;
        break;
    }
    default:
        placed = false;
        break;
    }
    if (placed && which != 4)
        keepOrdered(w);
    requestRepaint();
}
