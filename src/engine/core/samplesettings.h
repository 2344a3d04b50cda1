#pragma once
// The per-sample record of a sound-bank document. Shared by reference (std::shared_ptr)
// between the document, the build parameter holders and the instrument clipboard; never copied
// behind a holder's back. Fields keep their declared order and defaults; units are those of
// SoundFont 2 unless a comment says otherwise.
#include <cstdint>
#include <memory>
#include <string>

class SampleSettings {
public:
    // A new record with a newly generated guid.
    SampleSettings();
    // A record that takes the guid it is given (one read from a document or a bank), so no
    // guid is generated only to be replaced.
    explicit SampleSettings(std::string knownGuid);

    bool keyboardMode = true;
    int32_t keyboardVelocity = 127;
    int32_t keyboardLow = 60;
    int32_t keyboardHigh = 72;
    int32_t keyboardBase = 60;
    int32_t keyboardGMDrum = 0;
    int32_t keyboardPitchBend = 2;
    int32_t outputPan = 0;    // tenths of a percent, -500..500
    int32_t outputReverb = 0; // tenths of a percent, 0..1000
    int32_t outputChorus = 0;
    int32_t loopEnabled = 0; // 0 off, 1 continuous, 3 while held then to the end
    double loopStart = 0;    // frames from the sample's first frame
    double loopEnd = 0;
    int32_t velocityRangeBottom = 0;
    int32_t velocityRangeTop = 127;
    double envVolumeDelay = -12000; // timecents
    double envVolumeAttack = -12000;
    double envVolumeHold = -12000;
    double envVolumeDecay = -12000;
    double envVolumeSustainLast = 100; // percent as entered
    double envVolumeRelease = -12000;
    double envVolumeResolution = 20; // milliseconds across the editor's view
    double envPitchSustain = 0;
    double envPitchResolution = 20;
    double envPitchRelease = 0;
    double envPitchHold = 0;
    double envPitchDelay = 0;
    double envPitchDecay = 0;
    double envPitchAttack = 0;
    double envVolumeShutdownTime = 0;
    double envVolumeVelToAttack = 0;
    double envVolumeKeyToHold = 0;
    double envVolumeKeyToDecay = 0;
    double envPitchVelToAttack = 0;
    double envPitchKeyToDecay = 0;
    double envPitchKeyToHold = 0;
    double envPitchrange = 0;
    double envModLFOFrequency = 0;
    double envModLFODelay = 0;
    double envModLFOVolRange = 0;
    double envModLFOPitchRange = 0;
    double envModLFOMWToVol = 0;
    double envModLFOMWToPitch = 0;
    double envModLFOChanPressToGain = 0;
    double envModLFOChanPressToPitch = 0;
    double envModLFOChanPressToFc = 0;
    double envVibLFOFrequency = -16000; // absolute cents
    double envVibLFODelay = -12000;     // timecents
    double envVibLFOPitchRange = 0;     // cents
    double envVibLFOChanPressToPitch = 0;
    double envVibLFOMWToPitch = 0;
    double envFilterInitialFc = 0;
    double envFilterResonance = 0;
    double envFilterModLFOToFc = 0;
    double envFilterModLFOCC1ToFc = 0;
    double envFilterKeyNumberToFc = 0;
    double envFilterKeyVelocityToFc = 0;
    double envFilterPitchEnvelopeToFc = 0;
    bool envFilterEnableFilter = false;
    bool dls1articulation = false;
    std::string guid;
    std::string sampleName; // the library file name
    double numSampleFrames = 0;
    int32_t sampleRate = 44100;
    double envVolumeAttackLast = 0.001; // seconds as entered
    double envVolumeDelayLast = 0.001;
    double envVolumeDecayLast = 0.001;
    double envVolumeHoldLast = 0.001;
    double envVolumeReleaseLast = 0.001;
    double envVolumeSustain = 0; // 1000 - 10 x percent
    double envPitchAttackLast = 0.001;
    double envPitchDecayLast = 0.001;
    double envPitchDelayLast = 0.001;
    double envPitchHoldLast = 0.001;
    double envPitchReleaseLast = 0.001;
    double envVolumeSustainLastY = 0;
    double envPitchSustainLast = 100;
    double envPitchSustainLastY = 0;
    double envPitchShutdownenv = 0;
    double envModLFOFrequencyLastValue = 0;
    int32_t envModLFOFrequencyTriSwitch = 0;
    int32_t envModLFODelayTriSwitch = 0;
    int32_t envVibLFOFrequencyTriSwitch = 1;
    int32_t envVibLFODelayTriSwitch = 1;
    double envVibLFOFrequencyLastValue = 1; // millihertz
    double envVibLFODelayLastValue = 1;     // milliseconds; 1 means no delay
    double envPitchShutdown = 0;
    double envModLFODelayLastValue = 0;
    double envVibLFOVolume = 0;              // centibels
    double envVibLFOVolumeLastValue = 0;     // decibels
    double envVibLFOPitchRangeLastValue = 0; // semitones
    double envVibLFOFrequencyDLS = 0;        // DLS absolute pitch cents
    double envVibLFOPitchRangeDLS = 0;       // cents
    std::string sampleLongName;
    int32_t exclusive = 0;  // 0..15, 0 for none
    int32_t velocity = 127; // fixed velocity of the one-sample preview bank
};

using SampleSettingsPtr = std::shared_ptr<SampleSettings>;
// How a document hands its records out: to read, never to change in place.
using SampleSettingsConstPtr = std::shared_ptr<const SampleSettings>;
