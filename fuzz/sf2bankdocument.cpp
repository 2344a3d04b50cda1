// A SoundFont bank of arbitrary bytes through the bank reader and the linking of its zones into a
// document, every usable sample standing for an imported one. Whatever the bank holds, the
// reader stays within the file, no sample it calls usable lies outside the sample data or has a
// rate the imports refuse, every loop lies inside its sample, and the linking names only samples
// the document holds.
#include "engine/bankimport/sf2massimportclass.h"
#include "engine/document/document.h"
#include "gui/bankimport/sf2zonelinker.h"
#include "memoryfile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MemoryFile file("bank");
    SF2MassImportClass bank;
    if (bank.ImportFile(file.hold(data, size)) != SF2MassImportClass::Outcome::Read)
        return 0;
    if (bank.samples.size() != size_t(bank.sampleCount) || bank.samples.size() > size / 46)
        std::abort();
    if (bank.iIGENOpList.size() != bank.iIGENbyte1ValList.size() ||
        bank.iIGENbyte1ValList.size() != bank.iIGENbyte2ValList.size())
        std::abort();
    if (bank.iIGENIndex.size() > size / 4 || bank.pPGENIndex.size() > size / 4)
        std::abort();

    Document document;
    SF2ImportedSamples samples;
    samples.guidOfBankSample.resize(bank.samples.size());
    samples.libraryRate.resize(bank.samples.size());
    for (size_t i = 0; i < bank.samples.size(); ++i) {
        const SF2BankSample& s = bank.samples[i];
        if (!s.usable)
            continue;
        if (s.start > s.end || s.end > bank.sampleDataPoints || s.sampleRate < 400 || s.sampleRate > 192000)
            std::abort();
        // Every other sample at a converted rate.
        Document::NewSample added;
        added.sampleName = std::to_string(i) + ".wav";
        document.AddSampleToDoc(added);
        samples.guidOfBankSample[i] = document.SamplesSettings().back()->guid;
        samples.libraryRate[i] = i % 2 ? 44100 : int32_t(s.sampleRate);
    }
    SF2ImportedPresets presets;
    for (size_t p = 0; p < bank.presetRows.size(); ++p) {
        document.CreateNewPresetFull(bank.presetRows[p], 0, 0, "", "", Document::Adding::Bulk);
        presets.instrumentRowOfPreset.push_back(document.instrumentCount() - 1);
    }
    SF2ZoneLinker::docLinkSamplesToPresets(bank, document, samples, presets);

    // Every loop lies inside its sample: 0 <= start <= end <= frames.
    for (const SampleSettingsConstPtr& record : document.SamplesSettings())
        if (!(record->loopStart >= 0 && record->loopStart <= record->loopEnd &&
              record->loopEnd <= record->numSampleFrames))
            std::abort();

    for (int i = 0; i < document.instrumentCount(); ++i) {
        const std::string& guids = document.cell(i, InstrumentRow::Guids);
        size_t from = 0;
        while (!guids.empty()) {
            const size_t at = guids.find(':', from);
            if (document.GetInstIndex(guids.substr(from, at - from)) < 0)
                std::abort();
            if (at == std::string::npos)
                break;
            from = at + 1;
        }
    }
    return 0;
}
