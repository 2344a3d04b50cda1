/*
 * Feeds a SoundFont creator with the bank texts, then the instruments with their sample rows, then
 * each sample row in list order. Most values are parsed from the row's cells, and a copy of the
 * settings record is added beside them. The instrument pass is shared with the DLS transfer, so
 * both see the same instruments.
 */
#include "engine/build/soundfonttransfer.h"

#include "engine/build/instrumentpass.h"
#include "engine/build/samplerecord.h"
#include "engine/core/numbertext.h"
#include "engine/document/document.h"
#include "engine/soundfont/sf2creator.h"

void transferSoundFont(const Document& document, SF2Creator& creator)
{
    transferBankTexts(document, creator);

    for (const TransferredInstrument& inst : transferredInstruments(document)) {
        creator.SetBankAndPreset(inst.bank, inst.preset);
        creator.SetPresetArray(inst.name);
        // Announces how many index calls follow; it is 0 when none of the guids resolved.
        creator.SetPresetInstCountArray(int32_t(inst.sampleRows.size()));
        for (int32_t row : inst.sampleRows)
            creator.SetPresetIndexArray(row);
    }

    for (int row = 0; row < document.sampleRowCount(); ++row) {
        const SampleRow& r = document.sampleRow(row);
        // Reads a cell of the current row as a whole number; it captures r by reference and is
        // used only within this pass.
        const auto whole = [&r](int column) { return ValInt32(r.cell(column)); };
        // Taken first, so a missing record stops the transfer before this row's setters run,
        // though earlier rows have already been handed over.
        SampleSettingsPtr record = transferRecord(document, row);
        creator.SetBlibFileArray(std::string(r.name()));
        creator.SetSampleKeyboardRange(whole(SampleRow::Low), whole(SampleRow::High), whole(SampleRow::Base));
        creator.SetSampleLoop(whole(SampleRow::Loop));
        creator.SetSampleReverb(whole(SampleRow::Reverb));
        creator.SetSampleChorus(whole(7));
        creator.SetSamplePan(whole(SampleRow::Pan));
        // The envelope's columns are not adjacent: delay is 36 and hold 38, while attack, decay,
        // sustain and release are 8 to 11.
        creator.SetSampleDelay(whole(36));
        creator.SetSampleAttackVolume(whole(8));
        creator.SetSampleHold(whole(38));
        creator.SetSampleDecayVolEnv(whole(9));
        creator.SetSampleSustainVolEnv(whole(10));
        creator.SetSampleReleaseVolEnv(whole(11));
        creator.SetSampleDelayVibLFO(whole(12));
        creator.SetSampleFreqVibLFO(whole(13));
        creator.SetSampleVibLFOPitch(whole(14));
        // The loop points go through Val instead of the whole-number reader used for the other
        // cells.
        creator.SetSampleLoopStart(Val(r.cell(SampleRow::LoopStartText)));
        creator.SetSampleLoopEnd(Val(r.cell(SampleRow::LoopEndText)));
        creator.SetSampleModLFOType(whole(34));
        creator.SetSampleCoarseTune(whole(40));
        creator.SetSampleFineTune(whole(41));
        // The exclusive class is read from a column past the row's 42: always 0 here; the
        // record carries the real one.
        creator.SetSampleExclusive(0);
        creator.SetSampleVelocityBottom(whole(31));
        creator.SetSampleVelocityTop(whole(32));
        // One record per row, in row order, keeps this list in step with the values set above.
        creator.currentSamplesSettings.push_back(std::move(record));
    }
}
