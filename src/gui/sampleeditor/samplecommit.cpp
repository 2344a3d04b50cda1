/*
 * Compares the editor's plain values with a stored sample and writes them into its record and list
 * cells. A snapshot from takeSnapshot gives commitSample a baseline when several samples are
 * edited for changed values alone. hasChanged needs no snapshot, since it compares with one record
 * and its row. commitSample changes the record it is given, corrects envelope texts in the values,
 * and returns the cells it filled, which RowCells::texts turns into a list for the document.
 */
#include "gui/sampleeditor/samplecommit.h"

#include "engine/core/numbertext.h"
#include "engine/core/samplesettings.h"
#include "engine/document/samplerow.h"
#include "gui/sampleeditor/editorconversions.h"

#include <cmath>

namespace sampleedit {

namespace {

double fieldNumber(const std::string& text)
{
    return Val(text);
}

// A loop point as the change test reads it: the field's number to three decimals.
double threeDecimals(double v)
{
    return Val(Format(v, "####.000"));
}

// The envelope field i against the record's editor value: unchanged while the field still shows
// the loaded text or the same number.
bool envelopeFieldChanged(const std::string& text, double stored, int i)
{
    // Release is shown to three decimals, so a stored 0.12345 appears as 0.123 and the equal text
    // keeps it unchanged. The number test covers the reverse case: "0.50" typed over a stored 0.5
    // differs as text but not in value.
    const std::string loaded = i == 5 ? Format(stored, "0.000", ZeroText::Digit) : Str(stored);
    return text != loaded && fieldNumber(text) != stored;
}

}

Snapshot takeSnapshot(const EditorValues& v)
{
    Snapshot s;
    // The slot order is a contract with commitSample, which looks each value up by its index.
    // Vibrato volume sits at 6, between pitch at 5 and frequency at 7, so moving an entry here
    // would compare the wrong parameters there.
    s.slider = {double(v.lowSlider), double(v.baseSlider),     double(v.highSlider),  double(v.pan),
                double(v.reverb),    double(v.vibPitch),       double(v.vibVolume),   double(v.vibFrequency),
                double(v.vibDelay),  double(v.velocityBottom), double(v.velocityTop), double(v.exclusive)};
    for (size_t i = 0; i < 6; ++i)
        s.field[i] = v.envelope[i];
    s.field[6] = v.loopStartText;
    s.field[7] = v.loopEndText;
    // Kept as text to fit the field array; commitSample builds the same "1" or "0" for its
    // comparison.
    s.field[8] = v.loopOn ? "1" : "0";
    s.volume = v.volume;
    s.pitchBend = v.pitchBend;
    s.resolution = v.resolution;
    return s;
}

bool hasChanged(const EditorValues& v, const SampleSettings& r, const SampleRow& row)
{
    if (v.loopOn != (r.loopEnabled > 0))
        return true;
    if (v.lowKey != Val(row.cell(SampleRow::Low)) || v.highKey != Val(row.cell(SampleRow::High)) ||
        v.baseKey != Val(row.cell(SampleRow::Base)))
        return true;
    // Compared on the record's scale: slider 75 becomes 250.
    if (panFromSlider(v.pan) != r.outputPan)
        return true;
    if (Val(row.cell(SampleRow::Reverb)) != v.reverb)
        return true;
    if (threeDecimals(fieldNumber(v.loopStartText)) != r.loopStart ||
        threeDecimals(fieldNumber(v.loopEndText)) != r.loopEnd)
        return true;
    const double stored[6] = {r.envVolumeDelayLast, r.envVolumeAttackLast,  r.envVolumeHoldLast,
                              r.envVolumeDecayLast, r.envVolumeSustainLast, r.envVolumeReleaseLast};
    for (int i = 0; i < 6; ++i)
        if (envelopeFieldChanged(v.envelope[size_t(i)], stored[i], i))
            return true;
    return false;
}

RowCells commitSample(EditorValues& v, EditKind kind, const Snapshot& snap, const LoadedLoop& loaded, SampleSettings& r)
{
    RowCells cells;
    const bool onlyChanged = kind == EditKind::OnlyChanged;
    // A slider's parameter is written unless only changed ones are and it equals its snapshot.
    const auto slider = [&](size_t element, int32_t value) {
        // Every int32_t has an exact double, so this inequality needs no tolerance.
        return !onlyChanged || double(value) != snap.slider[element];
    };
    const auto field = [&](size_t element, const std::string& text) {
        return !onlyChanged || text != snap.field[element];
    };
    const auto other = [&](int32_t value, int32_t snapshot) { return !onlyChanged || value != snapshot; };

    // The sliders decide whether a key is written, but the value stored is the window's key state.
    // The three results are kept because the drum number depends on them too.
    const bool low = slider(0, v.lowSlider), base = slider(1, v.baseSlider), high = slider(2, v.highSlider);
    if (low) {
        r.keyboardLow = v.lowKey;
        cells.cell[1] = Str(v.lowKey);
    }
    if (base) {
        r.keyboardBase = v.baseKey;
        cells.cell[2] = Str(v.baseKey);
    }
    if (high) {
        r.keyboardHigh = v.highKey;
        cells.cell[3] = Str(v.highKey);
    }

    // Written for every kind of edit, with no snapshot test.
    r.keyboardMode = true;
    if (other(v.volume, snap.volume))
        r.keyboardVelocity = v.volume;
    // The drum number follows the keys: a sample whose keys stay keeps its own.
    if (low || base || high)
        r.keyboardGMDrum = v.gmDrum;
    if (other(v.pitchBend, snap.pitchBend))
        r.keyboardPitchBend = v.pitchBend;

    if (slider(3, v.pan)) {
        r.outputPan = panFromSlider(v.pan);
        cells.cell[5] = panText(v.pan);
    }
    if (slider(4, v.reverb)) {
        r.outputReverb = v.reverb;
        cells.cell[6] = reverbCell(v.reverb);
    }
    if (slider(7, v.vibFrequency)) {
        r.envVibLFOFrequency = vibratoFrequencyCents(v.vibFrequency);
        r.envVibLFOFrequencyDLS = vibratoFrequencyDLS(v.vibFrequency);
        r.envVibLFOFrequencyLastValue = v.vibFrequency;
        r.envVibLFOFrequencyTriSwitch = v.freqMultiplier;
    }
    if (slider(8, v.vibDelay)) {
        r.envVibLFODelay = vibratoDelayTimecents(v.vibDelay);
        r.envVibLFODelayLastValue = v.vibDelay;
        r.envVibLFODelayTriSwitch = v.freqMultiplier;
    }
    // Semitones become cents, so a depth of 2 is stored as 200, while the last value keeps the 2.
    if (slider(5, v.vibPitch)) {
        r.envVibLFOPitchRange = v.vibPitch * 100.0;
        r.envVibLFOPitchRangeLastValue = v.vibPitch;
        r.envVibLFOPitchRangeDLS = v.vibPitch * 100.0;
    }
    if (slider(6, v.vibVolume)) {
        r.envVibLFOVolume = v.vibVolume * 10.0;
        r.envVibLFOVolumeLastValue = v.vibVolume;
    }
    if (slider(11, v.exclusive))
        r.exclusive = v.exclusive;

    // The loop switch: a stored mode above 0 (such as 3, loop while held) stays while the switch
    // is on; a sample too short for a loop gets none.
    if (field(8, v.loopOn ? "1" : "0")) {
        const bool room = r.numSampleFrames >= kMinimumLoop;
        r.loopEnabled = v.loopOn && room ? (r.loopEnabled > 0 ? r.loopEnabled : 1) : 0;
        // The cell follows the stored mode, not the switch: a sample of 7 frames reads "Disabled"
        // even with the switch on.
        cells.cell[4] = r.loopEnabled > 0 ? "Enabled" : "Disabled";
    }
    if (kind == EditKind::OneSample) {
        // The test is on text, so an untouched field leaves the stored point exactly as it was,
        // including any fraction the field did not show. A changed one is clamped: 1200 typed for
        // a sample of 1000 frames stores 1000.
        if (v.loopStartText != loaded.startText)
            r.loopStart = clampToSample(fieldNumber(v.loopStartText), r.numSampleFrames);
        if (v.loopEndText != loaded.endText)
            r.loopEnd = clampToSample(fieldNumber(v.loopEndText), r.numSampleFrames);
    }

    if (slider(9, v.velocityBottom))
        r.velocityRangeBottom = v.velocityBottom;
    if (slider(10, v.velocityTop))
        r.velocityRangeTop = v.velocityTop;
    if (other(v.resolution, snap.resolution))
        r.envVolumeResolution = v.resolution;

    // Slot 4 is sustain, a level with no time to convert. The loop handles it and continues before
    // either null entry could be dereferenced.
    double* const timecents[6] = {&r.envVolumeDelay, &r.envVolumeAttack, &r.envVolumeHold, &r.envVolumeDecay,
                                  nullptr,           &r.envVolumeRelease};
    double* const last[6] = {
        &r.envVolumeDelayLast,  &r.envVolumeAttackLast, &r.envVolumeHoldLast, &r.envVolumeDecayLast, nullptr,
        &r.envVolumeReleaseLast};
    for (size_t i : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4), size_t(5)}) {
        if (!field(i, v.envelope[i]))
            continue;
        if (i == 4) {
            const double u = fieldNumber(v.envelope[4]);
            // 75 percent becomes 250 centibels of attenuation, and 100 percent becomes 0.
            r.envVolumeSustain = sustainCentibels(u);
            r.envVolumeSustainLast = std::isfinite(u) ? u : 0;
            r.envVolumeSustainLastY = v.sustainY;
            continue;
        }
        // A field of 0.5 gives -1200 timecents and keeps 0.5 as its last value.
        const EnvelopeTime t = envelopeTime(fieldNumber(v.envelope[i]));
        if (t.resetField)
            v.envelope[i] = "0.001";
        *timecents[i] = t.timecents;
        *last[i] = t.seconds;
    }

    // These four are zeroed in each commit, even when only changed values are written.
    r.envVolumeShutdownTime = 0;
    r.envVolumeVelToAttack = 0;
    r.envVolumeKeyToHold = 0;
    r.envVolumeKeyToDecay = 0;
    return cells;
}

std::vector<Document::CellText> RowCells::texts() const
{
    // Starts at 1 because slot 0 has no column in the row. Cells left empty by the commit are
    // omitted, so the list names just the columns to write.
    std::vector<Document::CellText> out;
    for (size_t c = 1; c < cell.size(); ++c)
        if (cell[c])
            out.push_back({int(c), *cell[c]});
    return out;
}

}
