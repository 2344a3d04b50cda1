#include "engine/bankimport/sf2massimportclass.h"
#include "engine/bankimport/vnsf2importclass.h"

#include "engine/bankimport/sf2bankrecords.h"
#include "engine/bankimport/vnimportglobals.h"
#include "engine/core/latin1text.h"
#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace fs = std::filesystem;
using namespace sf2records;

namespace {

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The INFO texts: the bytes up to the first zero, decoded.
std::string infoText(const std::vector<uint8_t>& data)
{
    const auto end = std::find(data.begin(), data.end(), uint8_t(0));
    return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(data.data()), size_t(end - data.begin())));
}

} // namespace

std::string SF2MassImportClass::nameField(const uint8_t* bytes)
{
    const auto* end = std::find(bytes, bytes + kNameBytes, uint8_t(0));
    return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), size_t(end - bytes)));
}

SF2MassImportClass::Outcome SF2MassImportClass::ImportFile(const fs::path& file)
{
    VNLogAction("SF2MassImportClass Method: ImportFile");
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
    if (!reader.root("RIFF", "sfbk"))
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
        if (chunk.dataSize < 4)
            continue;
        ParseListChunk(reader, std::string_view(type.data(), 4), chunk.dataOffset + 4,
                       chunk.dataOffset + chunk.dataSize);
    }
    if (walker.status() == RiffReader::WalkStatus::Truncated || walker.status() == RiffReader::WalkStatus::ReadError)
        problems.push_back("The bank file is cut short.");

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
        if (listType == "INFO") {
            if (!chunk.is("INAM") && !chunk.is("IENG") && !chunk.is("ICMT"))
                continue;
            const auto data = reader.readChunk(chunk, 65536);
            if (!data)
                continue;
            const std::string text = infoText(*data);
            if (chunk.is("INAM"))
                paramFontBankName = text;
            else if (chunk.is("IENG"))
                paramEngineer = text;
            else
                paramComments = text;
        } else if (listType == "sdta") {
            // The 16-bit points; a 24-bit extension after them is not ours to read.
            if (chunk.is("smpl") && iSDTAPosition == 0) {
                iSDTAPosition = int64_t(chunk.dataOffset);
                sampleDataPoints = chunk.dataSize / kSamplePointBytes;
            }
        } else if (listType == "pdta") {
            ParseSubChunk(reader, chunk);
        } else {
            return;
        }
    }
}

void SF2MassImportClass::ParseSubChunk(const RiffReader& reader, const RiffChunk& chunk)
{
    static constexpr std::string_view kKnown[] = {"phdr", "pbag", "pgen", "inst", "ibag", "igen", "shdr"};
    const std::string id(chunk.idText());
    if (std::find(std::begin(kKnown), std::end(kKnown), id) == std::end(kKnown))
        return;
    if (std::find(m_seen.begin(), m_seen.end(), id) != m_seen.end()) {
        problems.push_back("The bank holds a second \"" + id + "\" table; it was passed over.");
        return;
    }
    m_seen.push_back(id);
    if (chunk.truncated()) {
        problems.push_back("The bank's \"" + id + "\" table is cut short.");
        return;
    }
    const auto data = reader.readChunk(chunk);
    if (!data) {
        problems.push_back("The bank's \"" + id + "\" table can't be read.");
        return;
    }
    if (id == "phdr")
        ParsePHDR(*data);
    else if (id == "pbag")
        ParsePBAG(*data);
    else if (id == "pgen")
        ParsePGEN(*data);
    else if (id == "inst")
        ParseINST(*data);
    else if (id == "ibag")
        ParseIBAG(*data);
    else if (id == "igen")
        ParseIGEN(*data);
    else
        ParseSHDR(*data);
}

void SF2MassImportClass::ParsePHDR(const std::vector<uint8_t>& data)
{
    VNLogAction("SF2MassImportClass Method: ParsePHDR");
    if (data.size() % kPresetHeaderSize != 0) {
        problems.push_back("The bank's preset headers are damaged.");
        return;
    }
    const size_t count = data.size() / kPresetHeaderSize;
    if (count > 0)
        presetCount = int32_t(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = data.data() + i * kPresetHeaderSize;
        pPresetName.push_back(nameField(r));
        pPreset.push_back(le16(r + kPresetNumberAt));
        pBank.push_back(le16(r + kPresetBankAt));
        pPresetBagNdx.push_back(le16(r + kPresetBagIndexAt));
        pLibrary.push_back(int32_t(le32(r + kPresetLibraryAt)));
        pGenre.push_back(int32_t(le32(r + kPresetGenreAt)));
        pMorphology.push_back(int32_t(le32(r + kPresetMorphologyAt)));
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

// Reads the bag records of the headers whose first-bag indexes are given: each header as many
// as the next header's index is ahead of its own, the last header one; no more than the chunk
// holds. False when the chunk ran out first.
bool readBags(const std::vector<uint8_t>& data, const std::vector<int32_t>& firstBags, std::vector<int32_t>& gens,
              std::vector<int32_t>& mods)
{
    const size_t available = data.size() / kBagSize;
    size_t read = 0;
    for (size_t i = 0; i < firstBags.size(); ++i) {
        const int64_t want = i + 1 < firstBags.size() ? int64_t(firstBags[i + 1]) - firstBags[i] : 1;
        for (int64_t k = 0; k < want; ++k) {
            if (read == available)
                return false;
            const uint8_t* r = data.data() + read * kBagSize;
            gens.push_back(le16(r + kBagGeneratorIndexAt));
            mods.push_back(le16(r + kBagModulatorIndexAt));
            ++read;
        }
    }
    return true;
}

} // namespace

void SF2MassImportClass::ParsePBAG(const std::vector<uint8_t>& data)
{
    if (!readBags(data, pPresetBagNdx, pPGENIndex, pPMODIndex))
        problems.push_back("The bank's preset zones are fewer than its presets name.");
}

void SF2MassImportClass::ParsePGEN(const std::vector<uint8_t>& data)
{
    const size_t count = data.size() / kGeneratorSize;
    pPGENOpList.reserve(count);
    pPGENValList.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = data.data() + i * kGeneratorSize;
        pPGENOpList.push_back(le16(r + kGeneratorOperatorAt));
        pPGENValList.push_back(int16_t(le16(r + kGeneratorAmountAt)));
    }
}

void SF2MassImportClass::ParseINST(const std::vector<uint8_t>& data)
{
    VNLogAction("SF2MassImportClass Method: ParseINST");
    if (data.size() % kInstrumentHeaderSize != 0) {
        problems.push_back("The bank's instrument headers are damaged.");
        return;
    }
    const size_t count = data.size() / kInstrumentHeaderSize;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = data.data() + i * kInstrumentHeaderSize;
        instNames.push_back(latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(r), kNameBytes)));
        instIndx.push_back(le16(r + kInstrumentBagIndexAt));
    }
}

void SF2MassImportClass::ParseIBAG(const std::vector<uint8_t>& data)
{
    if (!readBags(data, instIndx, iIGENIndex, iIMODIndex))
        problems.push_back("The bank's instrument zones are fewer than its instruments name.");
}

void SF2MassImportClass::ParseIGEN(const std::vector<uint8_t>& data)
{
    const size_t count = data.size() / kGeneratorSize;
    iIGENOpList.reserve(count);
    iIGENValList.reserve(count);
    iIGENbyte1ValList.reserve(count);
    iIGENbyte2ValList.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = data.data() + i * kGeneratorSize;
        iIGENOpList.push_back(le16(r + kGeneratorOperatorAt));
        iIGENValList.push_back(int16_t(le16(r + kGeneratorAmountAt)));
        iIGENbyte1ValList.push_back(r[kGeneratorAmountAt]);
        iIGENbyte2ValList.push_back(r[kGeneratorAmountAt + 1]);
    }
}

void SF2MassImportClass::ParseSHDR(const std::vector<uint8_t>& data)
{
    VNLogAction("SF2MassImportClass Method: ParseSHDR");
    if (data.size() % kSampleHeaderSize != 0) {
        problems.push_back("The bank's sample headers are damaged.");
        return;
    }
    if (data.empty())
        return;
    const size_t count = data.size() / kSampleHeaderSize - 1;
    sampleCount = int32_t(count);
    samples.clear();
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = data.data() + i * kSampleHeaderSize;
        SF2BankSample s;
        s.name = nameField(r);
        std::replace(s.name.begin(), s.name.end(), ':', '-');
        s.start = le32(r + kSampleStartAt);
        s.end = le32(r + kSampleEndAt);
        s.loopStart = le32(r + kSampleLoopStartAt);
        s.loopEnd = le32(r + kSampleLoopEndAt);
        s.sampleRate = le32(r + kSampleRateAt);
        s.originalPitch = r[kSampleOriginalPitchAt];
        // A signed byte of cents.
        const uint8_t correction = r[kSamplePitchCorrectionAt];
        s.pitchCorrection = correction < 128 ? int32_t(correction) : int32_t(correction) - 256;
        s.sampleLink = le16(r + kSampleLinkAt);
        s.sampleType = le16(r + kSampleTypeAt);
        samples.push_back(std::move(s));
    }
}

void SF2MassImportClass::validateSample(SF2BankSample& s) const
{
    // A WAV file holds fewer than 2^31 16-bit points.
    constexpr uint64_t kMaxFrames = (uint64_t(1) << 31) - 64;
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
    if (pPresetName.size() >= 2)
        presetRows.assign(pPresetName.begin(), pPresetName.end() - 1);
}
