/*
 * Rebuilds a bank's presets as document instruments by walking its index lists from header to bag
 * to generator. docLinkSamplesToPresets drives the work in three passes whose order matters. The
 * first reads every instrument's zones and gives each distinct way of playing a bank sample its
 * own document sample. The second writes the resulting GUIDs and names into the instrument rows
 * made for the presets. The third converts loop points and lengths to the library files' rates,
 * for the copies made in the first pass too. The imported samples and the preset rows must already
 * be in the document, and zones whose sample is not there are dropped.
 */
#include "gui/bankimport/sf2zonelinker.h"

#include "engine/bankimport/sf2massimportclass.h"
#include "engine/document/document.h"
#include "engine/soundfont/sf2format.h"

#include "engine/core/guid.h"
#include "engine/core/vnglobals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// The reader keeps generator operators as plain numbers.
constexpr int32_t op(SF2Generator generator)
{
    return int32_t(generator);
}

// Generators [first, last) of bag `bag` in a bag list, clipped to the generator list; empty
// when the bag or its successor is missing or the range runs backwards.
std::pair<size_t, size_t> bagGenerators(const std::vector<int32_t>& bags, size_t bag, size_t generatorCount)
{
    // A bag ends where the next one begins, so the last entry serves only as an end mark. With
    // bags {0, 3, 7}, bag 1 covers generators 3 to 6 and bag 2 is empty. If only 5 generators were
    // read, bag 1 is cut to 3 and 4.
    if (bag + 1 >= bags.size())
        return {0, 0};
    const auto first = size_t(std::max(0, bags[bag]));
    const auto last = std::min(size_t(std::max(0, bags[bag + 1])), generatorCount);
    return first < last ? std::pair{first, last} : std::pair{size_t(0), size_t(0)};
}

// Bags [first, last) of header `header` in a header list; empty when reversed or missing.
std::pair<size_t, size_t> headerBags(const std::vector<int32_t>& headers, size_t header)
{
    // The same scheme one level up: with headers {0, 2, 2}, header 0 has bags 0 and 1, and header
    // 1 has none. The range is not clipped to the bag list, so callers must stop at the first bag
    // missing there.
    if (header + 1 >= headers.size())
        return {0, 0};
    const auto first = size_t(std::max(0, headers[header]));
    const auto last = size_t(std::max(0, headers[header + 1]));
    return first < last ? std::pair{first, last} : std::pair{size_t(0), size_t(0)};
}

int32_t loopMode(int32_t sampleModes)
{
    // 1 loops on, 3 loops while the key is held and then plays on; 0 and 2 do not loop.
    const int32_t mode = sampleModes & 3;
    // Only the low two bits count, so 7 reads as 3, and 6 reads as 2 and thus as 0.
    return mode == 2 ? 0 : mode;
}

} // namespace

std::vector<SF2ZoneLinker::Zone> SF2ZoneLinker::instrumentZones(const SF2MassImportClass& bank, size_t instrument)
{
    std::vector<Zone> zones;
    const auto [firstBag, lastBag] = headerBags(bank.instIndx, instrument);
    // The four lists run in parallel, one entry per generator. The shortest sets the limit, so a
    // truncated bank can't cause a read past the end of one of them.
    const size_t generators = std::min({bank.iIGENOpList.size(), bank.iIGENValList.size(),
                                        bank.iIGENbyte1ValList.size(), bank.iIGENbyte2ValList.size()});
    Zone global;
    for (size_t b = firstBag; b < lastBag; ++b) {
        if (b + 1 >= bank.iIGENIndex.size())
            break;
        // Each zone starts from the global zone's values, and its own generators replace them,
        // they do not add to them: a global coarse tune of 2 and a zone's own 1 give 1.
        Zone zone = global;
        zone.sample = -1;
        const auto [g0, g1] = bagGenerators(bank.iIGENIndex, b, generators);
        for (size_t g = g0; g < g1; ++g) {
            switch (bank.iIGENOpList[g]) {
            case op(SF2Generator::KeyRange):
                zone.low = bank.iIGENbyte1ValList[g];
                zone.high = bank.iIGENbyte2ValList[g];
                break;
            case op(SF2Generator::SampleModes):
                zone.mode = loopMode(bank.iIGENValList[g]);
                break;
            case op(SF2Generator::OverridingRootKey):
                zone.root = bank.iIGENValList[g];
                break;
            case op(SF2Generator::CoarseTune):
                zone.coarseTune = bank.iIGENValList[g];
                break;
            case op(SF2Generator::FineTune):
                zone.fineTune = bank.iIGENValList[g];
                break;
            case op(SF2Generator::SampleId):
                // Read as an unsigned 16-bit number, so a stored -1 becomes 65535. It still ends
                // the zone, and createdGuid turns it away later if the bank has no such sample.
                zone.sample = bank.iIGENValList[g] & 0xFFFF;
                break;
            default:
                break;
            }
            // A sample ID ends its zone: later generators are not the zone's.
            if (zone.sample >= 0)
                break;
        }
        // Only the first bag can be the global zone. A later bag without a sample is dropped and
        // changes nothing for the bags after it.
        if (zone.sample >= 0)
            zones.push_back(zone);
        else if (b == firstBag)
            global = zone;
    }
    return zones;
}

std::vector<int32_t> SF2ZoneLinker::presetInstruments(const SF2MassImportClass& bank, size_t preset)
{
    std::vector<int32_t> out;
    const auto [firstBag, lastBag] = headerBags(bank.pPresetBagNdx, preset);
    const size_t generators = std::min(bank.pPGENOpList.size(), bank.pPGENValList.size());
    for (size_t b = firstBag; b < lastBag; ++b) {
        if (b + 1 >= bank.pPGENIndex.size())
            break;
        const auto [g0, g1] = bagGenerators(bank.pPGENIndex, b, generators);
        // The first instrument generator of a bag counts, and the preset's other generators are
        // not read. An instrument named by two bags is returned twice, in bag order.
        for (size_t g = g0; g < g1; ++g)
            if (bank.pPGENOpList[g] == op(SF2Generator::Instrument)) {
                out.push_back(bank.pPGENValList[g] & 0xFFFF);
                break;
            }
    }
    return out;
}

SF2ZoneLinker::SampleLoop SF2ZoneLinker::sampleLoop(const SF2MassImportClass& bank, const SF2BankSample& s)
{
    // Signed 64-bit differences, so a loop that begins before its sample gives a negative start
    // (900 - 1000 = -100) instead of wrapping round.
    const int64_t frames = int64_t(s.end) - int64_t(s.start);
    const int64_t start = int64_t(s.loopStart) - int64_t(s.start);
    const int64_t end = int64_t(s.loopEnd) - int64_t(s.start);
    // An empty loop, wherever it stands, is how banks say "no loop": 0 and 0, as a new sample has.
    if (start == end)
        return {};
    if (start >= 0 && start < end && end <= frames)
        return {start, end};
    // With 500 frames, a loop of -100 to 700 becomes 0 to 500. One of 600 to 700 collapses to 500
    // to 500 and so becomes no loop, as does a reversed one. The inner max keeps the clamp's
    // bounds in order when the sample's end lies before its start.
    SampleLoop loop{std::clamp<int64_t>(start, 0, std::max<int64_t>(frames, 0)),
                    std::clamp<int64_t>(end, 0, std::max<int64_t>(frames, 0))};
    if (loop.start >= loop.end)
        loop = {};
    VNLogNotice("SoundFont bank " + bank.theFile.filename().string() + ": the loop of the sample \"" + s.name + "\" (" +
                std::to_string(start) + " to " + std::to_string(end) + ") does not lie within its " +
                std::to_string(frames) + " frames; it reads as " + std::to_string(loop.start) + " to " +
                std::to_string(loop.end) + ".");
    return loop;
}

double SF2ZoneLinker::rescale(double frames, uint32_t bankRate, int32_t libraryRate)
{
    if (bankRate == 0 || libraryRate <= 0 || int64_t(bankRate) == libraryRate)
        return frames;
    // 1000 frames at 32000 Hz are 1378.125 frames at 44100 Hz, rounded to 1378. Equal rates, or a
    // rate that is not known, leave the count as it is.
    return std::round(frames * double(libraryRate) / double(bankRate));
}

void SF2ZoneLinker::docLinkSamplesToPresets(const SF2MassImportClass& bank, Document& document,
                                            const SF2ImportedSamples& samples, const SF2ImportedPresets& presets,
                                            const Progress& progress)
{
    const size_t count = bank.samples.size();
    // Gives the GUID only when the document has both the record and the row for it. The code below
    // dereferences the record and uses the row index without testing again, so it relies on this
    // check.
    const auto createdGuid = [&](int32_t sample) -> const std::string* {
        if (sample < 0 || size_t(sample) >= samples.guidOfBankSample.size() || size_t(sample) >= count)
            return nullptr;
        const std::string& guid = samples.guidOfBankSample[size_t(sample)];
        return guid.empty() || !document.recordForGuid(guid) || document.GetInstIndex(guid) < 0 ? nullptr : &guid;
    };

    // Every document sample made from a bank sample: the one the import added and one more for
    // each further way the bank's zones play it (another key range, root key or loop mode).
    std::vector<std::vector<std::string>> guidsOfSample(count);
    // The key is bank sample, low key, high key, root key and loop mode. Zones that agree in all
    // five share one document sample, even across instruments.
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>, std::string> guidOfValues;
    const auto sampleForZone = [&](const Zone& zone) -> std::string {
        const std::string* created = createdGuid(zone.sample);
        if (!created)
            return {};
        const int32_t pitch = bank.samples[size_t(zone.sample)].originalPitch;
        const int32_t low = zone.low >= 0 ? zone.low : 0;
        const int32_t high = zone.high >= 0 ? zone.high : 127;
        // Tuning is folded into the root key in whole semitones, and the remaining cents are
        // dropped. Root 60 with coarse tune 2, fine tune 40 and a correction of 15 gives 55 cents,
        // rounded to 1, so the tune is 3 and the root 57: a lower root makes the same key sound
        // higher. Without a root of its own the zone takes the sample's pitch, or 60 when that is
        // above 127.
        const int32_t cents = zone.fineTune + bank.samples[size_t(zone.sample)].pitchCorrection;
        const int32_t tune = zone.coarseTune + int32_t(std::lround(cents / 100.0));
        const int32_t root = std::clamp((zone.root >= 0 ? zone.root : (pitch <= 127 ? pitch : 60)) - tune, 0, 127);
        const int32_t mode = zone.mode >= 0 ? zone.mode : 0;
        const auto values = std::tuple{zone.sample, low, high, root, mode};
        if (const auto it = guidOfValues.find(values); it != guidOfValues.end())
            return it->second;

        // The first way a sample is played takes over the document sample the import added. Each
        // further way gets a copy with a new GUID.
        std::vector<std::string>& made = guidsOfSample[size_t(zone.sample)];
        std::string guid = *created;
        if (!made.empty()) {
            // Another zone plays the same library file otherwise: a sample of its own.
            auto record = std::make_shared<SampleSettings>(*document.recordForGuid(*created));
            SampleRow row = document.sampleRow(document.GetInstIndex(*created));
            record->guid = guid = GenerateGUID(true);
            row.setCell(SampleRow::Guid, guid);
            document.appendSample(std::move(record), std::move(row));
        } else {
            made.push_back(guid);
        }
        // The GUID differs only for a copy, so the imported sample is not entered a second time.
        if (guid != *created)
            made.push_back(guid);
        // Read back from the document by GUID, which is why a copy has to be appended before this.
        // The record's numbers and the row's text cells are changed in one call and must carry the
        // same values.
        SampleSettings zoned = *document.recordForGuid(guid);
        zoned.keyboardLow = low;
        zoned.keyboardHigh = high;
        zoned.keyboardBase = root;
        zoned.loopEnabled = mode;
        document.changeSample(document.GetInstIndex(guid), zoned,
                              {{SampleRow::Low, std::to_string(low)},
                               {SampleRow::Base, std::to_string(root)},
                               {SampleRow::High, std::to_string(high)}});
        guidOfValues.emplace(values, guid);
        return guid;
    };

    // The samples each bank instrument plays, zone by zone.
    const size_t instruments = bank.instIndx.empty() ? 0 : bank.instIndx.size() - 1;
    // Indexed by bank instrument. The last header is only the end mark, so {0, 2, 5} means two
    // instruments.
    std::vector<std::vector<std::string>> guidsOfInstrument(instruments);
    for (size_t i = 0; i < instruments; ++i) {
        if (progress)
            progress("Analyzing instruments… " + std::to_string(i) + "/" + std::to_string(instruments));
        for (const Zone& zone : instrumentZones(bank, i)) {
            std::string guid = sampleForZone(zone);
            if (!guid.empty())
                guidsOfInstrument[i].push_back(std::move(guid));
        }
    }

    // Each new instrument row lists the samples of its preset's instruments, in zone order.
    for (size_t p = 0; p < presets.instrumentRowOfPreset.size(); ++p) {
        const int row = presets.instrumentRowOfPreset[p];
        if (row < 0 || row >= document.instrumentCount())
            continue;
        std::string guids, names;
        for (const int32_t instrument : presetInstruments(bank, p)) {
            // A preset can name an instrument the bank does not have, and that one is passed over.
            if (instrument < 0 || size_t(instrument) >= guidsOfInstrument.size())
                continue;
            for (const std::string& guid : guidsOfInstrument[size_t(instrument)]) {
                // A sample played by several zones or instruments is repeated, as in A:B:A.
                guids += (guids.empty() ? "" : ":") + guid;
                names +=
                    (names.empty() ? "" : ":") + std::string(document.sampleRow(document.GetInstIndex(guid)).name());
            }
        }
        document.setInstrumentCell(row, InstrumentRow::Guids, guids);
        document.setInstrumentCell(row, InstrumentRow::Files, names);
    }

    // Loop points and length of every new sample, counted in its library file's frames.
    for (size_t m = 0; m < count; ++m) {
        if (progress)
            progress("Analyzing loop points… " + std::to_string(m) + "/" + std::to_string(count - 1));
        const std::string* created = createdGuid(int32_t(m));
        if (!created)
            continue;
        // A sample that no zone plays has no entry yet. It is added here so that its loop and
        // length are converted too.
        if (guidsOfSample[m].empty())
            guidsOfSample[m].push_back(*created);
        const SF2BankSample& s = bank.samples[m];
        const int32_t rate = m < samples.libraryRate.size() ? samples.libraryRate[m] : 0;
        // Worked out once per bank sample, so a bad loop is logged once and not again for each
        // copy.
        const SampleLoop loop = sampleLoop(bank, s);
        for (const std::string& guid : guidsOfSample[m]) {
            // The values come from the bank's points and not from the record, so every copy gets
            // the same ones. A 22050 Hz sample of 500 frames looping from 100 to 400 becomes 1000
            // frames looping from 200 to 800 in a 44100 Hz file.
            SampleSettings rescaled = *document.recordForGuid(guid);
            rescaled.loopStart = rescale(double(loop.start), s.sampleRate, rate);
            rescaled.loopEnd = rescale(double(loop.end), s.sampleRate, rate);
            rescaled.numSampleFrames = rescale(double(s.end) - double(s.start), s.sampleRate, rate);
            document.changeRecord(rescaled);
        }
    }
    document.updateBuildState();
}
