// The sample editor's rules without a window: the unit conversions and texts, loading a record
// into editor values, the snapshot and change test, the commit in each kind of editing, and the
// key and velocity update by guid.
#include "engine/core/exceptions.h"
#include "engine/core/samplesettings.h"
#include "engine/document/document.h"
#include "gui/sampleeditor/editorconversions.h"
#include "gui/sampleeditor/samplecommit.h"
#include "gui/sampleeditor/sampleload.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sampleedit;

namespace {

TEST(EditorConversions, EnvelopeTimesSustainAndVibratoFollowTheTable)
{
    // One typed time with what it converts to: the timecents, the seconds remembered as the last
    // value, and whether the field's text must be put back to the shortest time.
    struct Time {
        double seconds, timecents, last;
        bool reset;
    };
    // Timecents are 1200 * log2(seconds), so 0.5 gives -1200 and 2 gives 1200. From 0.001 down,
    // and for NaN, the result is fixed at -12000 instead of the formula's roughly -11959, and the
    // field is reset even when exactly 0.001 was typed.
    for (const Time t :
         {Time{0.5, -1200, 0.5, false}, Time{1, 0, 1, false}, Time{2, 1200, 2, false}, Time{0.001, -12000, 0.001, true},
          Time{0, -12000, 0.001, true}, Time{-3, -12000, 0.001, true}, Time{NAN, -12000, 0.001, true}}) {
        const EnvelopeTime e = envelopeTime(t.seconds);
        EXPECT_NEAR(e.timecents, t.timecents, 1e-9) << t.seconds;
        EXPECT_EQ(e.seconds, t.last) << t.seconds;
        EXPECT_EQ(e.resetField, t.reset) << t.seconds;
    }
    // Sustain is stored as attenuation, (100 - percent) * 10, so 100% is 0 and silence is 1000.
    // Percentages outside 0 to 100 are held at the nearer end.
    for (const auto& [percent, centibels] :
         {std::pair{100.0, 0.0}, {50.0, 500.0}, {0.0, 1000.0}, {150.0, 0.0}, {-10.0, 1000.0}})
        EXPECT_EQ(sustainCentibels(percent), centibels) << percent;

    // The slider counts thousandths of a hertz, so 1000 is 1 Hz. One scale measures cents from
    // 8.176 Hz, the other from 440 Hz at 6900; both come to about -3638, which is why the next
    // check allows less than one cent between them.
    EXPECT_NEAR(vibratoFrequencyCents(1000), 1200 * std::log2(1 / 8.176), 1e-9);
    EXPECT_NEAR(vibratoFrequencyDLS(1000), 1200 * std::log2(1 / 440.0) + 6900, 1e-9);
    EXPECT_LT(std::abs(vibratoFrequencyCents(1000) - vibratoFrequencyDLS(1000)), 1.0);
    // A stored frequency below the slider's minimum takes no logarithm of 0.
    EXPECT_EQ(vibratoFrequencyCents(0), vibratoFrequencyCents(1));
    // A negative frequency must not reach the logarithm either, as the result would be NaN.
    EXPECT_TRUE(std::isfinite(vibratoFrequencyDLS(-5)));
    // Delays are milliseconds here, so 1000 gives 0 timecents. From 1 ms down the value is fixed
    // at -12000, as for the envelope times.
    for (const auto& [ms, timecents] :
         {std::pair{1.0, -12000.0}, {0.0, -12000.0}, {-7.0, -12000.0}, {1000.0, 0.0}, {500.0, -1200.0}})
        EXPECT_NEAR(vibratoDelayTimecents(ms), timecents, 1e-9) << ms;
    // Just above the shortest delay the plain formula applies again: 2 ms gives about -10759.
    EXPECT_NEAR(vibratoDelayTimecents(2), 1200 * std::log2(0.002), 1e-9);

    // The value comes first and the base second: 8 to base 2 is 3. Values without a logarithm
    // throw instead of returning infinity or NaN.
    EXPECT_NEAR(LogBase(8, 2), 3, 1e-12);
    EXPECT_THROW(LogBase(0, 2), TypeMismatchException);
    EXPECT_THROW(LogBase(-1, 2), TypeMismatchException);
}

TEST(EditorConversions, TextsOfPanReverbSpanFramesAndDrum)
{
    // The text shows ten times the distance from 50, with the side as a letter: 49 is 10 to the
    // left, 60 is 100 to the right.
    for (const auto& [slider, text] :
         {std::pair{0, "L 500"}, {49, "L 10"}, {50, "Center"}, {51, "R 10"}, {60, "R 100"}, {100, "R 500"}})
        EXPECT_EQ(panText(slider), text) << slider;
    // The text of a loaded pan comes from the stored number, not from the slider position. Stored
    // 120 sits at 50 + 120 / 10 = 62 and reads "R 120".
    for (const auto& [stored, slider, text] : {std::tuple{0, 50, "Center"}, {-250, 25, "L 250"}, {120, 62, "R 120"}}) {
        EXPECT_EQ(panSliderFromStored(stored), slider) << stored;
        EXPECT_EQ(loadedPanText(stored), text) << stored;
    }
    EXPECT_EQ(panFromSlider(0), -500);
    EXPECT_EQ(panFromSlider(100), 500);
    // The readout and the list cell differ for the same value: the readout divides by 10, while
    // the cell puts the percent sign after the undivided number.
    EXPECT_EQ(reverbReadout(300), "30%");
    EXPECT_EQ(reverbReadout(1000), "100%");
    EXPECT_EQ(reverbCell(300), "300%");

    // Labels have two decimals and lose the zero before the point when the value is below 1.
    EXPECT_EQ(resolutionLabel(0.012), ".01 sec.");
    EXPECT_EQ(resolutionLabel(2.5), "2.50 sec.");
    EXPECT_EQ(totalSamplesText(88200, 44100), "Sample Frames: 88200 (2.00 sec.)");
    EXPECT_EQ(totalSamplesText(88200, 0), "Sample Frames: 88200 (.00 sec.)") << "no division by a rate of 0";

    // A drum number needs low, high and base on one key from 35 to 81, and is then the key minus
    // 34: 35 gives 1 and 81 gives 47. Other spans and keys give 0, for no drum.
    for (const auto& [low, high, base, drum] : {std::tuple{35, 35, 35, 1},
                                                {81, 81, 81, 47},
                                                {34, 34, 34, 0},
                                                {82, 82, 82, 0},
                                                {40, 40, 41, 0},
                                                {36, 38, 36, 0}})
        EXPECT_EQ(gmDrum(low, high, base), drum) << low << " " << high << " " << base;
}

// The common starting record: 88200 frames at 44100 per second, so 2 seconds, with a loop well
// inside. Fields not set here keep their defaults, and several checks below rest on those, such as
// a low key of 60 and a centred pan.
SampleSettings record()
{
    SampleSettings r;
    r.guid = "g";
    r.numSampleFrames = 88200;
    r.sampleRate = 44100;
    r.loopStart = 1000;
    r.loopEnd = 5000;
    return r;
}

TEST(EditorConversions, LoopPointsStayWithinTheWholeFramesOfTheSample)
{
    // A wanted point, the length of the sample, and the point that is kept. A fractional length
    // counts by its whole frames, so 1000.5 in 1000.7 becomes 1000. NaN in either place and a
    // negative length give 0.
    struct Case {
        double frame, frames, kept;
    } cases[] = {
        {300, 1000, 300},       {-50, 1000, 0}, {1e12, 1000, 1000}, {1e12, 1000.7, 1000},
        {1000.5, 1000.7, 1000}, {NAN, 1000, 0}, {5, NAN, 0},        {5, -3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampToSample(c.frame, c.frames), c.kept) << c.frame << " in " << c.frames;
}

TEST(SampleLoad, ReadsTheEditorValuesOfARecord)
{
    SampleSettings r = record();
    r.loopEnabled = 3;
    r.keyboardLow = 36;
    r.keyboardBase = 48;
    r.keyboardHigh = 60;
    // The span is held in milliseconds, so 5000 is labelled as 5 seconds.
    r.envVolumeResolution = 5000;
    r.envVolumeAttackLast = 0.5;
    r.envVolumeReleaseLast = 0.5;
    r.envVolumeSustainLast = 80;
    // The stored height has a fraction that the editor's value drops: 13.7 loads as 13, not 14.
    r.envVolumeSustainLastY = 13.7;
    r.envVibLFOPitchRangeLastValue = -12;
    r.envVibLFOVolumeLastValue = 4;
    r.keyboardPitchBend = 7;
    const LoadedSample l = loadSample(r);
    EXPECT_TRUE(l.values.loopOn) << "any mode above 0 loads as looped";
    EXPECT_EQ(l.values.loopStartText, "000001000");
    EXPECT_EQ(l.values.loopEndText, "000005000");
    EXPECT_EQ(l.totalSamples, "Sample Frames: 88200 (2.00 sec.)");
    EXPECT_EQ(l.values.lowKey, 36);
    EXPECT_EQ(l.values.baseSlider, 48);
    EXPECT_EQ(l.values.highKey, 60);
    EXPECT_EQ(l.resolutionLabel, "5.00 sec.");
    // The order is delay, attack, hold, decay, sustain, release. The times this record leaves
    // unset load as the shortest one, 0.001.
    EXPECT_EQ(l.values.envelope, (std::array<std::string, 6>{"0.001", "0.5", "0.001", "0.001", "80", "0.500"}))
        << "the release always with three decimals, the others as plain numbers";
    EXPECT_EQ(l.values.sustainY, 13);
    EXPECT_EQ(l.vibPitchLabel, "-12");
    EXPECT_EQ(l.values.vibVolume, 4);
    EXPECT_EQ(l.values.pitchBend, 7);
    EXPECT_EQ(l.pitchFields[4], "100");
}

TEST(SampleLoad, RangesOfTheVibratoSwitchesAndTheSpan)
{
    // The first field is the stored value under test; the delay cases further down reuse it for
    // milliseconds.
    struct Case {
        double frequency;
        int state;
        const char* label;
    };
    // The switch and the label change at different points. At exactly 1000 the label already
    // counts in hertz, but the switch stays in its first range until the value is above 1000.
    for (const Case c : {Case{999, 1, "999 mHz"}, {1000, 1, "1.0 Hz"}, {1001, 2, "1.0 Hz"}, {10001, 3, "10.0 Hz"}}) {
        SampleSettings r = record();
        r.envVibLFOFrequencyLastValue = c.frequency;
        const LoadedSample l = loadSample(r);
        EXPECT_EQ(l.values.frequencySwitch, c.state) << c.frequency;
        EXPECT_EQ(l.vibFrequencyLabel, c.label) << c.frequency;
    }
    // The delay's first range reaches up to and including 2500, and 5001 is in the third. The
    // label turns to seconds within the first range.
    for (const Case c : {Case{999, 1, "999 msec"}, {2500, 1, "2.5 sec"}, {2501, 2, "2.5 sec"}, {5001, 3, "5.0 sec"}}) {
        SampleSettings r = record();
        r.envVibLFODelayLastValue = c.frequency;
        const LoadedSample l = loadSample(r);
        EXPECT_EQ(l.values.delaySwitch, c.state) << c.frequency;
        EXPECT_EQ(l.vibDelayLabel, c.label) << c.frequency;
    }
    // A positive pitch gets a plus sign and zero gets none, while a negative one brings its own
    // sign.
    for (const int pitch : {0, 5}) {
        SampleSettings r = record();
        r.envVibLFOPitchRangeLastValue = pitch;
        EXPECT_EQ(loadSample(r).vibPitchLabel, pitch ? "+5" : "0");
    }
    SampleSettings r = record();
    // 40000 is the last value read as milliseconds. One more is divided by 10 instead of 1000, so
    // 40001 reads as 4000.10 seconds.
    r.envVolumeResolution = 40000;
    EXPECT_EQ(loadSample(r).resolutionLabel, "40.00 sec.");
    r.envVolumeResolution = 40001;
    EXPECT_EQ(loadSample(r).resolutionLabel, "4000.10 sec.") << "above 40000 the value counts tenths of a second";
}

TEST(SampleLoad, LoopPointsOutsideTheSampleLoadWithinIt)
{
    SampleSettings r = record();
    r.numSampleFrames = 1000;
    // Points on both sides of the sample are pulled in at load: -50 to 0 and the huge end to 1000,
    // the frame count. The fields show them padded to nine digits.
    r.loopStart = -50;
    r.loopEnd = 1e12;
    const LoadedSample l = loadSample(r);
    EXPECT_EQ(l.values.loopStartText, "000000000");
    EXPECT_EQ(l.values.loopEndText, "000001000");
    EXPECT_EQ(l.frames, 1000);
}

// ---------------------------------------------------------------------------------------------

SampleRow rowOf(const SampleSettings& r, const std::string& reverb = "0%")
{
    // Builds the list row that belongs to a record, for the change test, which takes both. The key
    // cells repeat the record's keys, so that a row made from an unedited record shows no
    // difference.
    SampleRow row;
    row.setCell(SampleRow::Low, std::to_string(r.keyboardLow));
    row.setCell(SampleRow::Base, std::to_string(r.keyboardBase));
    row.setCell(SampleRow::High, std::to_string(r.keyboardHigh));
    row.setCell(SampleRow::Reverb, reverb);
    return row;
}

// The values a freshly loaded record shows, edited by `edit`, committed into `target`.
struct Edit {
    // The values a test changes, as the user would in the window.
    EditorValues values;
    // Holds the texts and values from before any edit; editing several samples at once compares
    // against it to find what was changed.
    Snapshot snap;
    // The loop texts as loaded, kept apart from the snapshot because loop edits of one sample are
    // compared with these.
    LoadedLoop loaded;
};

Edit loaded(const SampleSettings& first)
{
    const LoadedSample l = loadSample(first);
    // The snapshot is taken from the untouched values. Tests then change the values alone, so the
    // two differ exactly by the edit.
    Edit e{l.values, takeSnapshot(l.values), {l.values.loopStartText, l.values.loopEndText}};
    return e;
}

TEST(SampleCommit, OneSampleWritesEveryParameterInTheRecordsUnits)
{
    SampleSettings r = record();
    Edit e = loaded(r);
    EditorValues& v = e.values;
    // A key and its slider are separate values, so both are set, as they would be after a drag.
    v.lowKey = v.lowSlider = 40;
    v.baseKey = v.baseSlider = 41;
    v.highKey = v.highSlider = 42;
    v.gmDrum = 9;
    v.volume = 90;
    v.pan = 60;
    v.reverb = 300;
    v.vibPitch = 2;
    v.vibFrequency = 1000;
    v.vibDelay = 500;
    v.vibVolume = 3;
    v.exclusive = 4;
    v.velocityBottom = 10;
    v.velocityTop = 100;
    v.resolution = 2500;
    // The first entry, a delay of 0, is below the shortest time, so the commit must correct both
    // the record and this text.
    v.envelope = {"0", "0.5", "2", "1", "50", "0.001"};
    v.sustainY = 33;
    v.loopOn = true;
    v.loopStartText = "000002000";
    // The snapshot is empty on purpose: with one sample, every parameter is written whether or not
    // it differs from a snapshot.
    const RowCells cells = commitSample(v, EditKind::OneSample, Snapshot{}, e.loaded, r);

    // Cells 1 to 6 are low, base, high, loop, pan and reverb, the texts for the sample's row in
    // the list.
    EXPECT_EQ(cells.cell[1], "40");
    EXPECT_EQ(cells.cell[2], "41");
    EXPECT_EQ(cells.cell[3], "42");
    EXPECT_EQ(cells.cell[4], "Enabled");
    EXPECT_EQ(cells.cell[5], "R 100");
    EXPECT_EQ(cells.cell[6], "300%");
    EXPECT_EQ(r.keyboardLow, 40);
    EXPECT_EQ(r.keyboardGMDrum, 9);
    EXPECT_EQ(r.keyboardVelocity, 90);
    EXPECT_EQ(r.outputPan, 100);
    EXPECT_EQ(r.outputReverb, 300);
    EXPECT_NEAR(r.envVibLFOFrequency, 1200 * std::log2(1 / 8.176), 1e-9);
    EXPECT_EQ(r.envVibLFOFrequencyLastValue, 1000);
    EXPECT_NEAR(r.envVibLFODelay, -1200, 1e-9);
    // Semitones are stored as cents, 2 * 100, in both the plain and the DLS field. The volume
    // depth of 3 is stored times 10.
    EXPECT_EQ(r.envVibLFOPitchRange, 200);
    EXPECT_EQ(r.envVibLFOPitchRangeDLS, 200);
    EXPECT_EQ(r.envVibLFOVolume, 30);
    EXPECT_EQ(r.exclusive, 4);
    EXPECT_EQ(r.loopEnabled, 1);
    EXPECT_EQ(r.loopStart, 2000);
    // The end was not edited, so the loaded 5000 remains beside the new start.
    EXPECT_EQ(r.loopEnd, 5000);
    EXPECT_EQ(r.velocityRangeBottom, 10);
    EXPECT_EQ(r.velocityRangeTop, 100);
    EXPECT_EQ(r.envVolumeResolution, 2500);
    EXPECT_EQ(r.envVolumeDelay, -12000);
    EXPECT_EQ(r.envVolumeDelayLast, 0.001);
    // The commit changes the values passed to it as well as the record, which lets the window show
    // the corrected time.
    EXPECT_EQ(v.envelope[0], "0.001") << "a time of 0 shows the shortest time again";
    EXPECT_NEAR(r.envVolumeAttack, -1200, 1e-9);
    EXPECT_EQ(r.envVolumeAttackLast, 0.5);
    EXPECT_NEAR(r.envVolumeHold, 1200, 1e-9);
    EXPECT_EQ(r.envVolumeSustain, 500);
    EXPECT_EQ(r.envVolumeSustainLast, 50);
    EXPECT_EQ(r.envVolumeSustainLastY, 33);
    EXPECT_EQ(r.envVolumeRelease, -12000);

    // What the commit wrote loads back as what the editor showed.
    const LoadedSample back = loadSample(r);
    // Pan goes from slider 60 to a stored 100 and back to 60, so repeated commits do not make it
    // drift.
    EXPECT_EQ(back.values.pan, 60);
    EXPECT_EQ(back.values.vibFrequency, 1000);
    EXPECT_EQ(back.values.envelope[1], "0.5");
    EXPECT_EQ(back.values.loopStartText, "000002000");
}

TEST(SampleCommit, OnlyChangedCopiesNothingUnchangedFromTheFirstSample)
{
    SampleSettings first = record();
    first.keyboardPitchBend = 5;
    first.loopEnabled = 1;
    first.envVolumeResolution = 3000;
    // The values come from the first sample, whose pitch bend, loop and span differ from the
    // second's. If unchanged values were copied too, they would show up in the second record.
    Edit e = loaded(first);
    e.values.pan = 60; // the only change

    // The second sample gets values that differ from what the editor shows, so that an unwanted
    // write can be noticed.
    SampleSettings second = record();
    second.keyboardLow = 20;
    second.keyboardHigh = 30;
    second.keyboardBase = 25;
    second.keyboardGMDrum = 12;
    second.keyboardPitchBend = 0;
    second.keyboardVelocity = 64;
    second.loopEnabled = 0;
    second.velocityRangeBottom = 5;
    second.envVolumeResolution = 777;
    second.envVolumeAttack = 100;
    const SampleSettings before = second;
    const RowCells cells = commitSample(e.values, EditKind::OnlyChanged, e.snap, e.loaded, second);

    EXPECT_EQ(cells.cell[5], "R 100");
    EXPECT_EQ(second.outputPan, 100);
    // A cell without a text means that the row keeps what it shows. Pan, cell 5, is the one that
    // was edited and so is not in this list.
    for (int c : {1, 2, 3, 4, 6})
        EXPECT_FALSE(cells.cell[size_t(c)]) << "cell " << c;
    EXPECT_EQ(second.keyboardLow, 20);
    EXPECT_EQ(second.keyboardGMDrum, 12);
    EXPECT_EQ(second.keyboardPitchBend, 0);
    EXPECT_EQ(second.keyboardVelocity, 64);
    EXPECT_EQ(second.loopEnabled, 0);
    EXPECT_EQ(second.velocityRangeBottom, 5);
    EXPECT_EQ(second.envVolumeResolution, 777);
    EXPECT_EQ(second.envVolumeAttack, 100);
    EXPECT_EQ(second.loopStart, before.loopStart);
}

TEST(SampleCommit, AllParametersWritesEverythingButTheLoopPoints)
{
    SampleSettings first = record();
    Edit e = loaded(first);
    // The loop start is edited here, yet it must not reach the other sample: loop points are frame
    // positions within one recording.
    e.values.loopStartText = "000000007";
    SampleSettings second = record();
    second.loopStart = 123;
    second.keyboardLow = 20;
    second.envVolumeResolution = 777;
    const RowCells cells = commitSample(e.values, EditKind::AllParameters, e.snap, e.loaded, second);
    for (int c = 1; c <= 6; ++c)
        EXPECT_TRUE(cells.cell[size_t(c)]) << "cell " << c;
    // 60 is the first sample's low key, a default of the record. It replaces the 20 although
    // nobody changed it, which is the difference from committing changed values alone.
    EXPECT_EQ(second.keyboardLow, 60);
    EXPECT_EQ(second.envVolumeResolution, first.envVolumeResolution);
    EXPECT_EQ(second.loopStart, 123);
}

TEST(SampleCommit, LoopModesSurviveAndLoopsStayInsideTheSample)
{
    // The editor has a plain on or off switch for a stored mode of 0 to 3. A switch left on must
    // keep the mode, or an OK would turn modes 2 and 3 into 1.
    for (const int mode : {1, 2, 3}) {
        SampleSettings r = record();
        r.loopEnabled = mode;
        Edit e = loaded(r);
        commitSample(e.values, EditKind::OneSample, e.snap, e.loaded, r);
        EXPECT_EQ(r.loopEnabled, mode) << "an OK without edits keeps the stored mode";
        // The change test treats these modes as on, so the sample does not count as edited after
        // the commit.
        EXPECT_FALSE(hasChanged(e.values, r, rowOf(r))) << "mode " << mode << " shows as on";
    }
    SampleSettings r = record();
    r.loopEnabled = 3;
    Edit e = loaded(r);
    // Switching off does overwrite the mode, with 0.
    e.values.loopOn = false;
    commitSample(e.values, EditKind::OneSample, e.snap, e.loaded, r);
    EXPECT_EQ(r.loopEnabled, 0);

    // A sample too short for the shortest loop gets none; typed points stay within the sample.
    SampleSettings tiny = record();
    tiny.numSampleFrames = 5;
    tiny.loopStart = tiny.loopEnd = 0;
    Edit t = loaded(tiny);
    t.values.loopOn = true;
    // The typed end of 900 is beyond the 5 frames and is stored as 5. The loop that was switched
    // on is still refused, and the list cell says so.
    t.values.loopEndText = "000000900";
    const RowCells cells = commitSample(t.values, EditKind::OneSample, t.snap, t.loaded, tiny);
    EXPECT_EQ(tiny.loopEnabled, 0);
    EXPECT_EQ(cells.cell[4], "Disabled");
    EXPECT_EQ(tiny.loopEnd, 5);
}

TEST(SampleCommit, AOneSampleLoopEditIsComparedWithTheLoadedPoints)
{
    // An earlier edit of several samples left a snapshot holding the texts this sample shows now;
    // the loop is still stored, and an untouched fractional point is kept.
    SampleSettings r = record();
    r.loopStart = 100.5;
    Edit e = loaded(r);
    Snapshot old;
    // Field 6 of a snapshot is the loop start text. It equals the text typed next, so a comparison
    // with this snapshot would find no edit and lose the new start.
    old.field[6] = "000000200";
    e.values.loopStartText = "000000200";
    commitSample(e.values, EditKind::OneSample, old, e.loaded, r);
    EXPECT_EQ(r.loopStart, 200);

    SampleSettings kept = record();
    kept.loopStart = 100.5;
    Edit k = loaded(kept);
    // The field cannot show the half frame, so writing its text back would round the stored point.
    // An unchanged text leaves 100.5 alone.
    commitSample(k.values, EditKind::OneSample, Snapshot{}, k.loaded, kept);
    EXPECT_EQ(kept.loopStart, 100.5);
}

TEST(SampleChangeTest, ComparesKeysLoopPanReverbLoopPointsAndEnvelope)
{
    const SampleSettings r = record();
    const SampleRow row = rowOf(r);
    const EditorValues loadedValues = loadSample(r).values;
    // The baseline for the cases: without an edit nothing counts as changed, so each true below
    // comes from its own edit.
    EXPECT_FALSE(hasChanged(loadedValues, r, row));

    // An edit applied to freshly loaded values, and whether the change test must notice it.
    // Envelope texts are compared as numbers, so ".001" equals "0.001"; the vibrato, velocity and
    // exclusive cases show values it does not look at.
    struct Case {
        const char* what;
        void (*edit)(EditorValues&);
        bool changed;
    };
    const Case cases[] = {
        {"low key", [](EditorValues& v) { v.lowKey = 59; }, true},
        {"loop switch", [](EditorValues& v) { v.loopOn = true; }, true},
        {"pan", [](EditorValues& v) { v.pan = 51; }, true},
        {"reverb", [](EditorValues& v) { v.reverb = 10; }, true},
        {"loop end", [](EditorValues& v) { v.loopEndText = "000005001"; }, true},
        {"attack typed", [](EditorValues& v) { v.envelope[1] = "0.25"; }, true},
        {"sustain typed", [](EditorValues& v) { v.envelope[4] = "50"; }, true},
        {"attack reformatted", [](EditorValues& v) { v.envelope[1] = ".001"; }, false},
        {"vibrato", [](EditorValues& v) { v.vibFrequency = 500; }, false},
        {"velocity", [](EditorValues& v) { v.velocityTop = 90; }, false},
        {"exclusive", [](EditorValues& v) { v.exclusive = 3; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one edit from hiding the result of the next.
        EditorValues v = loadedValues;
        c.edit(v);
        EXPECT_EQ(hasChanged(v, r, row), c.changed) << c.what;
    }

    SampleSettings panned = record();
    panned.outputPan = 100;
    EditorValues v = loadSample(panned).values;
    // Stored 100 and slider 60 are the same pan in different units, so the comparison must convert
    // before it decides.
    EXPECT_EQ(v.pan, 60);
    EXPECT_FALSE(hasChanged(v, panned, rowOf(panned)));
    SampleSettings fractional = record();
    fractional.loopStart = 100.5;
    // A fractional loop point counts as changed without any edit, because the field's whole number
    // differs from the stored 100.5. The commit, which compares texts, still keeps the fraction.
    EXPECT_TRUE(hasChanged(loadSample(fractional).values, fractional, rowOf(fractional)));
}

}
