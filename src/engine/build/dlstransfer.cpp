/*
 * Feeds a DLS creator in a fixed sequence: parent window and bank texts, then the instruments, the
 * level, and finally the samples. Instruments refer to samples by their 0-based row, so the sample
 * loop goes through the whole list in order. An exception from transferRecord leaves the creator
 * partly filled.
 */
#include "engine/build/dlstransfer.h"

#include "engine/build/instrumentpass.h"
#include "engine/build/samplerecord.h"
#include "engine/core/numbertext.h"
#include "engine/dls/dlscreator.h"
#include "engine/document/document.h"

void transferDLS(const Document& document, DLSCreator& creator, int32_t level, platform::WindowHandle documentWindow)
{
    creator.SetParent(documentWindow);
    transferBankTexts(document, creator);

    for (const TransferredInstrument& inst : transferredInstruments(document)) {
        creator.SetBankAndPreset(inst.bank, inst.preset);
        creator.SetPresetArray(inst.name);
        // The count equals the number of index calls that follow: three rows give 3 and then three
        // calls, and an instrument without resolved guids gives 0 and none.
        creator.SetPresetSampleCountArray(int32_t(inst.sampleRows.size()));
        for (int32_t row : inst.sampleRows)
            creator.SetPresetIndexArray(row);
    }

    creator.SetLevel(level);
    for (int row = 0; row < document.sampleRowCount(); ++row) {
        const SampleRow& r = document.sampleRow(row);
        // Fetched before the row's first setter, so a row without a record throws before any of
        // its values are handed over.
        SampleSettingsPtr record = transferRecord(document, row);
        const SampleSettings& s = *record;
        creator.SetBlibFileArray(s.sampleName);
        creator.SetSampleKeyboardRange(s.keyboardLow, s.keyboardHigh, s.keyboardBase);
        creator.SetSampleLoop(s.loopEnabled);
        creator.SetSampleReverb(s.outputReverb);
        creator.SetSampleChorus(s.outputChorus);
        creator.SetSamplePan(s.outputPan);
        creator.SetSampleDelay(toInt32(s.envVolumeDelay));
        creator.SetSampleAttackVolume(toInt32(s.envVolumeAttack));
        creator.SetSampleHold(toInt32(s.envVolumeHold));
        creator.SetSampleDecayVolEnv(toInt32(s.envVolumeDecay));
        creator.SetSampleSustainVolEnv(toInt32(s.envVolumeSustain));
        creator.SetSampleReleaseVolEnv(toInt32(s.envVolumeRelease));
        creator.SetSampleDelayVibLFO(toInt32(s.envVibLFODelay));
        creator.SetSampleFreqVibLFO(toInt32(s.envVibLFOFrequencyDLS));
        creator.SetSampleVibLFOPitch(toInt32(s.envVibLFOPitchRangeDLS));
        creator.SetSampleLoopStart(s.loopStart);
        creator.SetSampleLoopEnd(s.loopEnd);
        // This type and the two tunings below come from the row's cells, unlike the neighbouring
        // values, which come from the record.
        creator.setSampleModLFOType(ValInt32(r.cell(34)));
        creator.SetSampleCoarseTune(ValInt32(r.cell(40)));
        creator.SetSampleFineTune(ValInt32(r.cell(41)));
        creator.SetSampleExclusiveClass(s.exclusive);
        creator.SetSampleVelocityRange(s.velocityRangeBottom, s.velocityRangeTop);
        // Moving hands over the pointer, not the settings, so s must be read before this only as a
        // matter of order; one record is added per row, keeping the list parallel to the rows.
        creator.currentSamplesSettings.push_back(std::move(record));
    }
}
