/*
 * Finds the first sample record of a document that holds an infinity or a NaN, and words the
 * message for refusing it. firstNonFiniteSample walks the records in the document's order and
 * gives each to isFinite, which tests a hand-written list of fields. The name it gives back is
 * what refusal puts into its sentence.
 */
#include "engine/document/finitevalues.h"

#include "engine/core/samplesettings.h"
#include "engine/document/document.h"

#include <cmath>
#include <initializer_list>

namespace finitevalues {

// The test covers exactly the fields written in the list below. A number added to SampleSettings
// is not checked until it is added here too; the order of the entries has no effect on the answer.
bool isFinite(const SampleSettings& s)
{
    // The element type of the braced list is deduced, so its entries must share one type; a field
    // of another type needs a cast. std::isfinite is false for both infinities and for NaN, so one
    // such field ends the loop with false.
    for (const double v : {s.loopStart,
                           s.loopEnd,
                           s.envVolumeDelay,
                           s.envVolumeAttack,
                           s.envVolumeHold,
                           s.envVolumeDecay,
                           s.envVolumeSustainLast,
                           s.envVolumeRelease,
                           s.envVolumeResolution,
                           s.envPitchSustain,
                           s.envPitchResolution,
                           s.envPitchRelease,
                           s.envPitchHold,
                           s.envPitchDelay,
                           s.envPitchDecay,
                           s.envPitchAttack,
                           s.envVolumeShutdownTime,
                           s.envVolumeVelToAttack,
                           s.envVolumeKeyToHold,
                           s.envVolumeKeyToDecay,
                           s.envPitchVelToAttack,
                           s.envPitchKeyToDecay,
                           s.envPitchKeyToHold,
                           s.envPitchrange,
                           s.envModLFOFrequency,
                           s.envModLFODelay,
                           s.envModLFOVolRange,
                           s.envModLFOPitchRange,
                           s.envModLFOMWToVol,
                           s.envModLFOMWToPitch,
                           s.envModLFOChanPressToGain,
                           s.envModLFOChanPressToPitch,
                           s.envModLFOChanPressToFc,
                           s.envVibLFOFrequency,
                           s.envVibLFODelay,
                           s.envVibLFOPitchRange,
                           s.envVibLFOChanPressToPitch,
                           s.envVibLFOMWToPitch,
                           s.envFilterInitialFc,
                           s.envFilterResonance,
                           s.envFilterModLFOToFc,
                           s.envFilterModLFOCC1ToFc,
                           s.envFilterKeyNumberToFc,
                           s.envFilterKeyVelocityToFc,
                           s.envFilterPitchEnvelopeToFc,
                           s.numSampleFrames,
                           s.envVolumeAttackLast,
                           s.envVolumeDelayLast,
                           s.envVolumeDecayLast,
                           s.envVolumeHoldLast,
                           s.envVolumeReleaseLast,
                           s.envVolumeSustain,
                           s.envPitchAttackLast,
                           s.envPitchDecayLast,
                           s.envPitchDelayLast,
                           s.envPitchHoldLast,
                           s.envPitchReleaseLast,
                           s.envVolumeSustainLastY,
                           s.envPitchSustainLast,
                           s.envPitchSustainLastY,
                           s.envPitchShutdownenv,
                           s.envModLFOFrequencyLastValue,
                           s.envVibLFOFrequencyLastValue,
                           s.envVibLFODelayLastValue,
                           s.envPitchShutdown,
                           s.envModLFODelayLastValue,
                           s.envVibLFOVolume,
                           s.envVibLFOVolumeLastValue,
                           s.envVibLFOPitchRangeLastValue,
                           s.envVibLFOFrequencyDLS,
                           s.envVibLFOPitchRangeDLS})
        if (!std::isfinite(v))
            return false;
    return true;
}

std::optional<std::string> firstNonFiniteSample(const Document& document)
{
    // A null record is passed over. The search stops at the first bad record, so a document with
    // several is reported one name at a time.
    for (const SampleSettingsConstPtr& record : document.SamplesSettings())
        if (record && !isFinite(*record))
            return record->sampleName;
    // No value means that no record failed. An empty string would mean a failing record with an
    // empty name, so test the optional, not the text.
    return std::nullopt;
}

// The name goes between the quotes unchanged: Kick gives: The sample "Kick" holds a number that is
// not finite.
std::string refusal(const std::string& sampleName)
{
    return "The sample \"" + sampleName + "\" holds a number that is not finite.";
}

}
