/*
 * Brings the sample editor's unshown value holders to the state they have once the window is open.
 * The constructor sets up just the one slider whose range open() leaves alone. open() then goes
 * through the holders group by group: it writes a slider's range and value first and derives the
 * display text from that value, so slider and text agree.
 */
#include "gui/docwindow/editorstate.h"

#include "engine/core/numbertext.h"
#include "gui/docwindow/vibratoranges.h"

namespace {

// A slider's opening: the design value counts as reported, then the opening values stand,
// written directly so that nothing is reported.
void openSlider(SliderModel& s, int32_t minimum, int32_t maximum, int32_t value, bool round = true)
{
    s.opened();
    s.small = true;
    s.Minimum = minimum;
    s.Maximum = maximum;
    s.value = value;
    s.Round = round;
    s.LiveScroll = true;
}

}

EditorState::EditorState()
{
    // open() calls nothing but opened() on this slider, so the range and value for it are set
    // here.
    ResolutionSliderPitch.Maximum = 20;
    ResolutionSliderPitch.value = 1;
}

void EditorState::open(bool modLFOPitch)
{
    openSlider(CoarseSlider, -50, 50, 0);
    CoarseDisplay = signedText(CoarseSlider.value);
    openSlider(FineSlider, -99, 99, 0);
    FineDisplay = signedText(FineSlider.value);

    // Each text is parsed and written back in its own format, so what the field holds is kept, not
    // reset. Index 4 is the sustain in percent and has no decimals; the other five stages are
    // times and do.
    for (size_t i = 0; i < ADSRPitchField.size(); ++i)
        ADSRPitchField[i] = Format(Val(ADSRPitchField[i]), i == 4 ? "##0" : "#.00#");
    EnvelopeView2.type = 1;
    for (SliderModel& s : ADSRPitchSliders)
        openSlider(s, 0, 127, 0);
    ResolutionSliderPitch.opened();

    openSlider(VibLFOSlider3, -48, 48, 0);
    VibLFOLabel3 = vibrato::signedReadout(VibLFOSlider3.value);
    openSlider(VibLFOSlider4, -12, 12, 0, false);
    VibLFOSlider4.TickMarks = true;
    VibLFOSlider4.NumTickMarks = 13;
    VibLFOLabel4 = vibrato::signedReadout(VibLFOSlider4.value);

    openSlider(PitchBendSlider, 0, 12, 2);
    PitchBendDisplay = Str(PitchBendSlider.value);
    openSlider(ReverbSlider, 0, 1000, 0);
    ReverbDisplay = reverbText(ReverbSlider.value);

    openSlider(freqVibLFOSlider, 1, 1000, 1);
    freqVibLFOMultiplier = 1;
    {
        const auto d = vibrato::frequencyDisplay(freqVibLFOSlider.value);
        freqVibLFODisplay = d.value;
        freqVibLFOSecDisplay = d.unit;
    }
    // The maximum is the one for range switch state 1, so it must agree with the multiplier set
    // just below.
    openSlider(vibLFODelaySlider, 1, vibrato::delayMaximum(1), 1);
    vibLFODelayMultiplier = 1;
    {
        const auto d = vibrato::delayDisplay(vibLFODelaySlider.value);
        VibLFODelayDisplay = d.value;
        VibLFODelaySecDisplay = d.unit;
    }
    // Range and unit text are chosen together: the same slider value means semitones in one case
    // and decibels in the other.
    if (modLFOPitch) {
        openSlider(VibLFOPitchSlider, -60, 60, 0, false);
        VibLFOPitchUnitsDisplay = "semitones";
    } else {
        openSlider(VibLFOPitchSlider, -96, 96, 0, false);
        VibLFOPitchUnitsDisplay = "dB";
    }
    VibLFOPitchSlider.TickMarks = true;
    VibLFOPitchSlider.NumTickMarks = 11;
    VibLFOPitchDisplay = signedText(VibLFOPitchSlider.value);

    // These five are opened without openSlider, so no range or value is written to them here.
    for (SliderModel& s : ADSRModLFOSliders)
        s.opened();
}

std::string EditorState::signedText(int32_t value)
{
    return vibrato::signedReadout(value);
}

std::string EditorState::reverbText(int32_t value)
{
    // Dividing by 10.0 keeps the tenths until Format drops them from the text: 500 gives "50%",
    // 1000 gives "100%".
    return Format(value / 10.0, "######") + "%";
}
