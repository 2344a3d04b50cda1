/*
 * Reads a SoundFont 2 bank into lists held by the object: its texts, the place of its sample
 * points, and one or more lists for each table, where equal indexes belong to the same record. The
 * walk goes from the file's lists to their chunks to the table parsers, which append as they go.
 * Zone tables are cut up by the bag indexes that the header tables stored, so those must have been
 * parsed before. Damage to a table is noted in a shared problem list and the rest is still read;
 * samples are judged at the end.
 */
#include "engine/bankimport/sf2massimportclass.h"
#include "engine/bankimport/vnsf2importclass.h"

#include "engine/bankimport/vnimportglobals.h"
#include "engine/core/latin1text.h"
#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"
#include "engine/soundfont/sf2format.h"
#include "engine/soundfont/sf2hydrareader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// The INFO texts: the bytes up to the first zero, decoded.
std::string infoText(const std::vector<uint8_t>& data)
{
    const auto end = std::find(data.begin(), data.end(), uint8_t(0));
    return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(data.data()), size_t(end - data.begin())));
}

} // namespace

std::string SF2MassImportClass::nameField(const uint8_t* bytes)
{
    // The caller must supply the full field; the explicit length keeps a name without a closing
    // zero from being read past it.
    return latin1ToUtf8(sf2NameText(std::string(reinterpret_cast<const char*>(bytes), sf2::kNameBytes)));
}

SF2MassImportClass::Outcome SF2MassImportClass::ImportFile(const fs::path& file)
{
    VNLogAction("SF2MassImportClass Method: ImportFile");
    // One object reads one bank. The flag is set before parsing, so a failed attempt uses the
    // object up too and a later call gets NoFile.
    if (file.empty() || m_read)
        return Outcome::NoFile;
    m_read = true;
    theFile = file;
    return ParseChunks();
}

SF2MassImportClass::Outcome SF2MassImportClass::ParseChunks()
{
    VNLogAction("SF2MassImportClass Method: ParseChunks");
    if (!VNImportGlobals::BSFIGValidSoundFont(theFile))
        return Outcome::Invalid;
    RiffReader reader;
    if (!reader.openFile(theFile)) {
        VNLogAction(kOpenFailedLine);
        return Outcome::CannotOpen;
    }
    // The file may have changed since the test.
    if (!reader.root("RIFF", sf2::kFormType))
        return Outcome::Invalid;
    ResetVariables();

    // Every top-level chunk to the end of the file is taken for a list; one whose form size is
    // too small still has its lists read.
    RiffReader::Walker walker = reader.walk(12, reader.size());
    RiffChunk chunk;
    while (walker.next(chunk)) {
        std::array<char, 4> type{};
        if (chunk.container)
            type = chunk.type;
        else if (!reader.readInChunk(chunk, 0, type.data(), type.size()))
            continue;
        // The list's chunks start 4 bytes in, so a shorter body would put the start of the range
        // past its end.
        if (chunk.dataSize < 4)
            continue;
        ParseListChunk(reader, std::string_view(type.data(), 4), chunk.dataOffset + 4,
                       chunk.dataOffset + chunk.dataSize);
    }
    if (walker.status() == RiffReader::WalkStatus::Truncated || walker.status() == RiffReader::WalkStatus::ReadError)
        problems.push_back("The bank file is cut short.");

    // This waits for the whole walk, because the sample data may stand after the sample headers
    // and their point count is the limit tested.
    for (SF2BankSample& sample : samples)
        validateSample(sample);
    return Outcome::Read;
}

void SF2MassImportClass::ParseListChunk(const RiffReader& reader, std::string_view listType, uint64_t begin,
                                        uint64_t end)
{
    VNLogAction("SF2MassImportClass Method: ParseListChunk");
    RiffReader::Walker walker = reader.walk(begin, end);
    RiffChunk chunk;
    while (walker.next(chunk)) {
        if (listType == sf2::kInfoList) {
            if (!chunk.is(sf2::kBankNameChunk) && !chunk.is(sf2::kEngineerChunk) && !chunk.is(sf2::kCommentsChunk))
                continue;
            const auto data = reader.readChunk(chunk, sf2::kMaxInfoBytes);
            if (!data)
                continue;
            const std::string text = infoText(*data);
            if (chunk.is(sf2::kBankNameChunk))
                paramFontBankName = text;
            else if (chunk.is(sf2::kEngineerChunk))
                paramEngineer = text;
            else
                paramComments = text;
        } else if (listType == sf2::kSampleDataList) {
            // The 16-bit points; a 24-bit extension after them is not ours to read.
            if (chunk.is(sf2::kSampleDataChunk) && iSDTAPosition == 0) {
                // Zero means no sample data found yet, so the first chunk wins. No chunk can start
                // there, as the walk begins past the RIFF header.
                iSDTAPosition = int64_t(chunk.dataOffset);
                // A trailing odd byte is dropped: 1001 bytes hold 500 points.
                sampleDataPoints = chunk.dataSize / sf2::kSamplePointBytes;
            }
        } else if (listType == sf2::kHydraList) {
            ParseSubChunk(reader, chunk);
        } else {
            return;
        }
    }
}

void SF2MassImportClass::ParseSubChunk(const RiffReader& reader, const RiffChunk& chunk)
{
    static constexpr std::string_view kKnown[] = {
        sf2::kPresetHeaders,  sf2::kPresetBags,           sf2::kPresetGenerators, sf2::kInstrumentHeaders,
        sf2::kInstrumentBags, sf2::kInstrumentGenerators, sf2::kSampleHeaders};
    const std::string id(chunk.idText());
    if (std::find(std::begin(kKnown), std::end(kKnown), id) == std::end(kKnown))
        return;
    // A second copy would append to the same lists and shift every index that points into them.
    if (std::find(m_seen.begin(), m_seen.end(), id) != m_seen.end()) {
        problems.push_back("The bank holds a second \"" + id + "\" table; it was passed over.");
        return;
    }
    // Marked before the read: a damaged first table isn't made good by a later copy.
    m_seen.push_back(id);
    const SF2HydraReader hydra(reader);
    if (id == sf2::kPresetHeaders)
        ParsePHDR(hydra.read<SF2PresetHeader>(chunk));
    else if (id == sf2::kPresetBags)
        ParsePBAG(hydra.read<SF2Bag>(chunk));
    else if (id == sf2::kPresetGenerators)
        ParsePGEN(hydra.read<SF2GeneratorRecord>(chunk));
    else if (id == sf2::kInstrumentHeaders)
        ParseINST(hydra.read<SF2InstrumentHeader>(chunk));
    else if (id == sf2::kInstrumentBags)
        ParseIBAG(hydra.read<SF2Bag>(chunk));
    else if (id == sf2::kInstrumentGenerators)
        ParseIGEN(hydra.read<SF2GeneratorRecord>(chunk));
    else
        ParseSHDR(hydra.read<SF2SampleHeader>(chunk));
}

template <typename Record>
const std::vector<Record>* SF2MassImportClass::usable(const SF2Table<Record>& table, const char* notWhole)
{
    // The caller's text chooses how a partial last record is treated: none accepts the whole
    // records silently, an empty one refuses the table with the reader's own message, and any
    // other refuses it with that text. The pointer returned leads into the table and lasts no
    // longer than it.
    switch (table.result.status) {
    case SF2TableStatus::Ok:
        return &table.records;
    case SF2TableStatus::NotWholeRecords:
        // Tables read by the counts their headers give take their whole records.
        if (!notWhole)
            return &table.records;
        problems.emplace_back(*notWhole ? std::string(notWhole) : table.result.message);
        return nullptr;
    case SF2TableStatus::NoTerminal:
        problems.push_back(table.result.message);
        return &table.records;
    case SF2TableStatus::CutShort:
    case SF2TableStatus::ReadFailed:
        problems.push_back(table.result.message);
        return nullptr;
    }
    return nullptr;
}

void SF2MassImportClass::ParsePHDR(const SF2Table<SF2PresetHeader>& table)
{
    VNLogAction("SF2MassImportClass Method: ParsePHDR");
    const auto* headers = usable(table, "The bank's preset headers are damaged.");
    if (!headers)
        return;
    // The closing record is counted too: three presets give 4 here, while DisplayPresets lists 3.
    if (!headers->empty())
        presetCount = int32_t(headers->size());
    // The closing record stays in these lists, since its bag index marks where the last preset's
    // zones end.
    for (const SF2PresetHeader& h : *headers) {
        pPresetName.push_back(latin1ToUtf8(sf2NameText(h.name)));
        pPreset.push_back(h.preset);
        pBank.push_back(h.bank);
        pPresetBagNdx.push_back(h.presetBagIndex);
        pLibrary.push_back(int32_t(h.library));
        pGenre.push_back(int32_t(h.genre));
        pMorphology.push_back(int32_t(h.morphology));
        InstrumentSettings settings;
        settings.bank = pBank.back();
        settings.preset = pPreset.back();
        settings.presetBagNdx = pPresetBagNdx.back();
        settings.library = pLibrary.back();
        settings.genre = pGenre.back();
        settings.morphology = pMorphology.back();
        InstrumentsSettings.push_back(std::move(settings));
    }
    DisplayPresets();
}

namespace {

// Takes the bag records of the headers whose first-bag indexes are given: each header as many
// as the next header's index is ahead of its own, the last header one; no more than the table
// holds. False when the table ran out first.
bool takeBags(const std::vector<SF2Bag>& bags, const std::vector<int32_t>& firstBags, std::vector<int32_t>& gens,
              std::vector<int32_t>& mods)
{
    // Records are taken in one run from the start of the table. First-bag indexes 0, 2 and 5 take
    // 2, 3 and 1 records, 6 in all; the last one belongs to the closing header.
    size_t read = 0;
    for (size_t i = 0; i < firstBags.size(); ++i) {
        // An index lower than the one before gives a negative count, and that header takes
        // nothing.
        const int64_t want = i + 1 < firstBags.size() ? int64_t(firstBags[i + 1]) - firstBags[i] : 1;
        for (int64_t k = 0; k < want; ++k) {
            if (read == bags.size())
                return false;
            gens.push_back(bags[read].generatorIndex);
            mods.push_back(bags[read].modulatorIndex);
            ++read;
        }
    }
    return true;
}

} // namespace

void SF2MassImportClass::ParsePBAG(const SF2Table<SF2Bag>& table)
{
    const auto* bags = usable(table, nullptr);
    // The headers' indexes must be in place by now; with none, nothing is taken and nothing is
    // reported.
    if (bags && !takeBags(*bags, pPresetBagNdx, pPGENIndex, pPMODIndex))
        problems.push_back("The bank's preset zones are fewer than its presets name.");
}

void SF2MassImportClass::ParsePGEN(const SF2Table<SF2GeneratorRecord>& table)
{
    const auto* generators = usable(table, "");
    if (!generators)
        return;
    pPGENOpList.reserve(generators->size());
    pPGENValList.reserve(generators->size());
    for (const SF2GeneratorRecord& g : *generators) {
        // Both lists grow together, so a zone's generator index finds operator and amount alike.
        pPGENOpList.push_back(int32_t(g.oper));
        pPGENValList.push_back(g.signedAmount());
    }
}

void SF2MassImportClass::ParseINST(const SF2Table<SF2InstrumentHeader>& table)
{
    VNLogAction("SF2MassImportClass Method: ParseINST");
    const auto* headers = usable(table, "The bank's instrument headers are damaged.");
    if (!headers)
        return;
    for (const SF2InstrumentHeader& h : *headers) {
        instNames.push_back(latin1ToUtf8(h.name));
        instIndx.push_back(h.instrumentBagIndex);
    }
}

void SF2MassImportClass::ParseIBAG(const SF2Table<SF2Bag>& table)
{
    const auto* bags = usable(table, nullptr);
    if (bags && !takeBags(*bags, instIndx, iIGENIndex, iIMODIndex))
        problems.push_back("The bank's instrument zones are fewer than its instruments name.");
}

void SF2MassImportClass::ParseIGEN(const SF2Table<SF2GeneratorRecord>& table)
{
    const auto* generators = usable(table, "");
    if (!generators)
        return;
    const size_t count = generators->size();
    iIGENOpList.reserve(count);
    iIGENValList.reserve(count);
    iIGENbyte1ValList.reserve(count);
    iIGENbyte2ValList.reserve(count);
    // The amount is kept both as one signed number and as two bytes, since its meaning depends on
    // the operator. A key range of 36 to 59 shows as 36 and 59 in the byte lists and as 59 * 256 +
    // 36 = 15140 in the other.
    for (const SF2GeneratorRecord& g : *generators) {
        iIGENOpList.push_back(int32_t(g.oper));
        iIGENValList.push_back(g.signedAmount());
        iIGENbyte1ValList.push_back(g.rangeLow());
        iIGENbyte2ValList.push_back(g.rangeHigh());
    }
}

void SF2MassImportClass::ParseSHDR(const SF2Table<SF2SampleHeader>& table)
{
    VNLogAction("SF2MassImportClass Method: ParseSHDR");
    const auto* headers = usable(table, "The bank's sample headers are damaged.");
    // An empty table must leave here, or the count below would wrap around.
    if (!headers || headers->empty())
        return;
    // The last record is the closing one and names no sample: 11 records give 10 samples.
    const size_t count = headers->size() - 1;
    sampleCount = int32_t(count);
    samples.clear();
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const SF2SampleHeader& h = (*headers)[i];
        SF2BankSample s;
        s.name = latin1ToUtf8(sf2NameText(h.name));
        std::replace(s.name.begin(), s.name.end(), ':', '-');
        s.start = uint32_t(h.start);
        s.end = uint32_t(h.end);
        s.loopStart = uint32_t(h.startLoop);
        s.loopEnd = uint32_t(h.endLoop);
        s.sampleRate = uint32_t(h.sampleRate);
        s.originalPitch = h.originalPitch;
        // A signed byte of cents.
        const auto correction = uint8_t(h.pitchCorrection);
        // 246 becomes -10 and 128 becomes -128, while 127 stays as it is.
        s.pitchCorrection = correction < 128 ? int32_t(correction) : int32_t(correction) - 256;
        s.sampleLink = h.sampleLink;
        s.sampleType = h.sampleType;
        samples.push_back(std::move(s));
    }
}

void SF2MassImportClass::validateSample(SF2BankSample& s) const
{
    // A WAV file holds fewer than 2^31 16-bit points.
    constexpr uint64_t kMaxFrames = (uint64_t(1) << 31) - 64;
    // The first test that fails supplies the problem. Start against end has to come first, because
    // their unsigned difference would otherwise wrap. The longest sample allowed takes 2^32 - 128
    // bytes, which leaves 128 for the WAV headers; one with equal start and end passes.
    s.usable = false;
    if (s.start > s.end)
        s.problem = "its start lies after its end";
    else if (s.end > sampleDataPoints)
        s.problem = "it lies outside the bank's sample data";
    else if (uint64_t(s.end - s.start) > kMaxFrames)
        s.problem = "it is too long";
    else if (std::string rate = VNSF2ImportClass::rateProblem(s.sampleRate); !rate.empty())
        s.problem = std::move(rate);
    else
        s.usable = true;
}

// Has to run before the walk, because the parsers append to these lists.
void SF2MassImportClass::ResetVariables()
{
    VNLogAction("SF2MassImportClass Method: ResetVariables");
    pPreset.clear();
    pBank.clear();
    pPresetBagNdx.clear();
    pLibrary.clear();
    pGenre.clear();
    pMorphology.clear();
    pPresetName.clear();
    instIndx.clear();
}

void SF2MassImportClass::DisplayPresets()
{
    VNLogAction("SF2MassImportClass Method: DisplayPresets");
    // The last name is the closing record's and gets no row; with fewer than two names the rows
    // stay as they were.
    if (pPresetName.size() >= 2)
        presetRows.assign(pPresetName.begin(), pPresetName.end() - 1);
}
