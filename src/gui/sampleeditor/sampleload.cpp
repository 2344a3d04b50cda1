/*
 * Turns one stored sample record into the values, texts and handle positions that the editor's
 * controls start from, without changing the record. The frame count is settled first because both
 * loop points are bounded by it. Several settings are narrowed to whole numbers before their
 * read-outs are made, so that the text agrees with the control beside it.
 */
#include "gui/sampleeditor/sampleload.h"

#include "engine/core/numbertext.h"
#include "engine/core/samplesettings.h"
#include "gui/controls/envelopemodel.h"
#include "gui/controls/loopfieldmodel.h"
#include "gui/docwindow/vibratoranges.h"
#include "gui/sampleeditor/editorconversions.h"

#include <algorithm>
#include <cmath>

namespace sampleedit {

LoadedSample loadSample(const SampleSettings& r)
{
    LoadedSample l;
    EditorValues& v = l.values;

    // Loop: the stored points kept within the sample, as the fields show them.
    v.loopOn = r.loopEnabled > 0;
    // A negative, infinite or NaN frame count becomes 0 before it is narrowed and used as the
    // limit for both loop points.
    l.frames = toInt32(std::isfinite(r.numSampleFrames) ? std::max(0.0, r.numSampleFrames) : 0.0);
    v.loopStartText = LoopFieldModel::nineDigits(toInt32(clampToSample(r.loopStart, l.frames)));
    v.loopEndText = LoopFieldModel::nineDigits(toInt32(clampToSample(r.loopEnd, l.frames)));
    // This line takes the stored frame count, not the cleaned one in frames.
    l.totalSamples = totalSamplesText(r.numSampleFrames, r.sampleRate);

    v.exclusive = r.exclusive;
    l.exclusiveDisplay = Str(r.exclusive);

    v.lowKey = v.lowSlider = r.keyboardLow;
    v.highKey = v.highSlider = r.keyboardHigh;
    v.baseKey = v.baseSlider = r.keyboardBase;
    v.gmDrum = gmDrum(r.keyboardLow, r.keyboardHigh, r.keyboardBase);

    v.pan = panSliderFromStored(r.outputPan);
    l.panDisplay = loadedPanText(r.outputPan);
    v.reverb = r.outputReverb;
    l.reverbDisplay = reverbReadout(r.outputReverb);

    v.resolution = toInt32(r.envVolumeResolution);
    // The span comes from the narrowed resolution, and the label from that span, so control, view
    // and label agree.
    l.resolutionSeconds = EnvelopeModel::spanSeconds(v.resolution);
    l.resolutionLabel = resolutionLabel(l.resolutionSeconds);
    l.envelopeHandles = {r.envVolumeDelayLast, r.envVolumeAttackLast,  r.envVolumeHoldLast,
                         r.envVolumeDecayLast, r.envVolumeSustainLast, r.envVolumeReleaseLast};
    // Stops before index 5: the release text has its own pattern with three decimals, while the
    // first five go through Str.
    for (int i = 0; i < 5; ++i)
        v.envelope[size_t(i)] = Str(l.envelopeHandles[size_t(i)]);
    v.envelope[5] = Format(r.envVolumeReleaseLast, "0.000", ZeroText::Digit);
    v.sustainY = toInt32(r.envVolumeSustainLastY);

    v.vibPitch = toInt32(r.envVibLFOPitchRangeLastValue);
    l.vibPitchLabel = vibrato::signedReadout(v.vibPitch);
    v.vibVolume = toInt32(r.envVibLFOVolumeLastValue);
    v.vibFrequency = toInt32(r.envVibLFOFrequencyLastValue);
    v.frequencySwitch = vibrato::frequencyState(v.vibFrequency);
    l.vibFrequencyLabel = vibrato::frequencyReadout(v.vibFrequency);
    v.vibDelay = toInt32(r.envVibLFODelayLastValue);
    v.delaySwitch = vibrato::delayState(v.vibDelay);
    l.vibDelayLabel = vibrato::delayReadout(v.vibDelay);

    v.pitchBend = r.keyboardPitchBend;
    v.velocityBottom = r.velocityRangeBottom;
    v.velocityTop = r.velocityRangeTop;
    l.velocityBottomDisplay = Str(r.velocityRangeBottom);
    l.velocityTopDisplay = Str(r.velocityRangeTop);

    l.pitchResolution = toInt32(r.envPitchResolution);
    l.pitchHandles = {r.envPitchDelayLast, r.envPitchAttackLast,  r.envPitchHoldLast,
                      r.envPitchDecayLast, r.envPitchSustainLast, r.envPitchReleaseLast};
    // Here the release text goes through Str as well, unlike the volume envelope's.
    for (size_t i = 0; i < 6; ++i)
        l.pitchFields[i] = Str(l.pitchHandles[i]);
    l.pitchSustainY = toInt32(r.envPitchSustainLastY);
    return l;
}

}
