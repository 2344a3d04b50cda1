#include "engine/bankimport/vnsf2importclass.h"

#include "engine/core/latin1text.h"
#include "engine/core/numbertext.h"
#include "engine/core/riffreader.h"
#include "engine/platform/resourcestore.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr size_t kNameBytes = 20;
constexpr size_t kPhdrSize = 38;
constexpr size_t kInstSize = 22;
constexpr size_t kIgenSize = 4;
constexpr size_t kShdrSize = 46;
constexpr uint16_t kSampleIdGenerator = 53;

// A whole number as the "############" pattern gives it (no digit for 0).
std::string whole(uint64_t value)
{
    return value == 0 ? std::string() : std::to_string(value);
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A 20-byte name field up to its first zero byte.
std::string nameField(const uint8_t* p)
{
    const auto* end = static_cast<const uint8_t*>(std::memchr(p, 0, kNameBytes));
    return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(p), end ? size_t(end - p) : kNameBytes));
}

constexpr char kDashes[] = "-------------------------";
constexpr char kStars[] = "********************************************";

// Appends a whole number's digits.
void appendDigits(std::string& line, int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, size_t(end - digits));
}

void appendPart(std::string& line, std::string_view text)
{
    line += text;
}

// Bytes of the file as a trace line can show them: printable ASCII as it stands, anything else
// as \xNN, at most kTraceDataBytes of them.
void appendPart(std::string& line, const VNSF2ImportClass::TraceBytes& part)
{
    const size_t shown = std::min(part.bytes.size(), VNSF2ImportClass::kTraceDataBytes);
    for (size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(part.bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            line += char(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const char escaped[] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
            line.append(escaped, sizeof escaped);
        }
    }
    if (part.total > shown) {
        line += "... (";
        appendDigits(line, int64_t(part.total));
        line += " bytes)";
    }
}

// No digit for 0, as the "############" pattern gives it.
void appendPart(std::string& line, const VNSF2ImportClass::TraceWhole& part)
{
    if (part.value != 0)
        appendDigits(line, part.value);
}

void appendPart(std::string& line, const VNSF2ImportClass::TraceNumber& part)
{
    appendDigits(line, part.value);
}

void resetTable(std::vector<int32_t>& table)
{
    table.assign(1, 0);
}

} // namespace

std::array<std::string, SF2SampleRow::kColumns> SF2SampleRow::cells() const
{
    return {name,
            whole(uint64_t(start)),
            whole(uint64_t(end)),
            whole(uint64_t(startLoop)),
            whole(uint64_t(endLoop)),
            whole(uint64_t(sampleRate)),
            Str(int(originalPitch)),
            Str(int(pitchCorrection)),
            Str(int(sampleLink)),
            Str(int(sampleType))};
}

VNSF2ImportClass::VNSF2ImportClass()
{
    ResetVariables();
}

void VNSF2ImportClass::DumpText(std::string_view text) const
{
    if (traceSink)
        traceSink(text);
}

template <typename... Parts>
void VNSF2ImportClass::trace(const Parts&... parts) const
{
    if (!traceSink)
        return;
    // One buffer for every line: a large bank traces hundreds of thousands of them.
    m_traceLine.clear();
    (appendPart(m_traceLine, parts), ...);
    traceSink(m_traceLine);
}

VNSF2ImportClass::Result VNSF2ImportClass::ImportFile(const std::filesystem::path& file)
{
    if (file.empty())
        return Result::NoFile;
    theFile = file;
    if (caller)
        caller->setBankFile(file);
    if (traceSink) {
        const std::string name = file.filename().string();
        std::error_code ec;
        const std::string location = std::filesystem::absolute(file, ec).string();
        const std::string type = platform::ResourceStore::finderInfo(file).type;
        trace("SoundFont File: ", TraceBytes{name, name.size()});
        trace("Location: ", TraceBytes{location, location.size()});
        trace("Type: ", TraceBytes{type, type.size()});
    }
    return ParseChunks();
}

VNSF2ImportClass::Result VNSF2ImportClass::ParseChunks()
{
    // "RIFF", a size that is only traced, and the form "sfbk".
    RiffReader bank;
    uint8_t header[12];
    if (!bank.openFile(theFile) || !bank.readExact(0, header, sizeof header) ||
        !sameFourCC(std::string_view(reinterpret_cast<const char*>(header), 4), "RIFF") ||
        !sameFourCC(std::string_view(reinterpret_cast<const char*>(header + 8), 4), "sfbk")) {
        return Result::NotSoundFont;
    }
    trace("RIFF");
    trace("RIFF len=", TraceWhole{le32(header + 4)});
    trace("sfbk");
    ResetVariables();

    // The top-level chunks to the end of the file, whatever the RIFF size says.
    auto walker = bank.walk(12, bank.size());
    RiffChunk chunk;
    while (walker.next(chunk)) {
        trace(std::string_view(kDashes, 25));
        trace("'LIST' ?: ", TraceBytes{chunk.idText(), 4});
        trace("'LIST' length: ", TraceWhole{chunk.size});
        char type[4];
        if (chunk.dataSize < 4 || !bank.readExact(chunk.dataOffset, type, 4))
            continue;
        trace("Chunk name?: ", TraceBytes{std::string_view(type, 4), 4});
        ParseListChunk(bank, std::string_view(type, 4), chunk.dataOffset + 4, chunk.dataSize - 4);
    }
    if (walker.status() != RiffReader::WalkStatus::End)
        trace("The file ends inside a chunk");
    DisplaySamples();
    return Result::Read;
}

void VNSF2ImportClass::ParseListChunk(const RiffReader& bank, std::string_view listType, uint64_t begin,
                                      uint64_t length)
{
    const bool info = sameFourCC(listType, "INFO");
    const bool sdta = sameFourCC(listType, "sdta");
    const bool pdta = sameFourCC(listType, "pdta");
    if (!info && !sdta && !pdta) {
        trace("UNKNOWN LIST CHUNK");
        return;
    }
    auto walker = bank.walk(begin, begin + length);
    RiffChunk sub;
    while (walker.next(sub)) {
        trace("temptr=", TraceBytes{sub.idText(), 4});
        if (info) {
            trace("temptr len=", TraceNumber{sub.size});
            std::string data(size_t(std::min<uint64_t>(sub.dataSize, kMaxInfoBytes)), '\0');
            if (!bank.readInChunk(sub, 0, data.data(), data.size()))
                continue;
            trace("tempdata=", TraceBytes{data, sub.dataSize});
            if (sub.isIgnoringCase("INAM"))
                paramFontBankName = latin1ToUtf8(data);
            else if (sub.isIgnoringCase("IENG"))
                paramEngineer = latin1ToUtf8(data);
            else if (sub.isIgnoringCase("ICMT"))
                paramComments = latin1ToUtf8(data);
        } else if (sdta) {
            trace("temptr len=", TraceWhole{sub.size});
            // The 16-bit data; a later 24-bit extension ("sm24") holds only the low bytes.
            if (sub.isIgnoringCase("smpl") && !m_sampleDataFound) {
                m_sampleDataFound = true;
                iSDTAPosition = sub.dataOffset;
                sampleDataBytes = sub.dataSize;
            }
        } else {
            trace("temptr len=", TraceNumber{sub.size});
            if (traceSink) {
                std::string head(size_t(std::min<uint64_t>(sub.dataSize, kTraceDataBytes)), '\0');
                const size_t got = bank.readAt(sub.dataOffset, head.data(), head.size());
                head.resize(got);
                trace("tempdata=", TraceBytes{head, sub.dataSize});
            }
            if (sub.isIgnoringCase("phdr"))
                ParsePHDR(bank, sub);
            else if (sub.isIgnoringCase("inst"))
                ParseINST(bank, sub);
            else if (sub.isIgnoringCase("igen"))
                ParseIGEN(bank, sub);
            else if (sub.isIgnoringCase("shdr"))
                ParseSHDR(bank, sub);
        }
    }
}

bool VNSF2ImportClass::records(const RiffReader& bank, const RiffChunk& chunk, size_t recordSize, std::string_view tag,
                               std::vector<uint8_t>& bytes, size_t& declared, size_t& present) const
{
    if (chunk.size % recordSize != 0) {
        trace("'", tag, "' chunk is structurally unsound");
        return false;
    }
    declared = chunk.size / recordSize;
    // Only the records the file really holds: a chunk cut short by the end of the file gives
    // its whole records and no more.
    present = size_t(chunk.dataSize / recordSize);
    if (present == 0)
        return true;
    auto data = bank.readChunk(chunk);
    if (!data) {
        present = 0;
        return true;
    }
    bytes = std::move(*data);
    present = std::min(present, bytes.size() / recordSize);
    return true;
}

void VNSF2ImportClass::ParsePHDR(const RiffReader& bank, const RiffChunk& chunk)
{
    std::vector<uint8_t> bytes;
    size_t declared = 0, present = 0;
    if (!records(bank, chunk, kPhdrSize, "phdr", bytes, declared, present))
        return;
    for (size_t i = 0; i < present; ++i) {
        const uint8_t* r = bytes.data() + i * kPhdrSize;
        const std::string name = nameField(r);
        const int32_t preset = le16(r + 20), bankNumber = le16(r + 22), bagIndex = le16(r + 24);
        const int32_t library = int32_t(le32(r + 26)), genre = int32_t(le32(r + 30));
        const int32_t morphology = int32_t(le32(r + 34));
        if (i + 1 < declared) {
            pPresetName.push_back(name);
            pPreset.push_back(preset);
            pBank.push_back(bankNumber);
            pPresetBagNdx.push_back(bagIndex);
            pLibrary.push_back(library);
            pGenre.push_back(genre);
            pMorphology.push_back(morphology);
        }
        if (traceSink) {
            trace(std::string_view(kStars, 44));
            trace("PRESET NAME: ", TraceBytes{name, name.size()});
            trace("PRESET wPreset: ", TraceWhole{preset});
            trace("PRESET wBank: ", TraceWhole{bankNumber});
            trace("PRESET wPresetBagNdx: ", TraceWhole{bagIndex});
            trace("PRESET dwLibrary: ", TraceWhole{library});
            trace("PRESET dwGenre: ", TraceWhole{genre});
            trace("PRESET dwMorphology: ", TraceNumber{morphology});
        }
    }
    DisplayPresets();
}

void VNSF2ImportClass::ParseINST(const RiffReader& bank, const RiffChunk& chunk)
{
    std::vector<uint8_t> bytes;
    size_t declared = 0, present = 0;
    if (!records(bank, chunk, kInstSize, "inst", bytes, declared, present))
        return;
    if (present > 0)
        trace(" INST N = ", TraceNumber{int64_t(present)});
    for (size_t i = 0; i < present; ++i) {
        const int32_t bagIndex = le16(bytes.data() + i * kInstSize + kNameBytes);
        instIndx.push_back(bagIndex);
        if (traceSink)
            trace("*** instIndx instIndx instIndx INST INST INST INST INST INST INST", TraceNumber{bagIndex});
    }
}

void VNSF2ImportClass::ParseIGEN(const RiffReader& bank, const RiffChunk& chunk)
{
    std::vector<uint8_t> bytes;
    size_t declared = 0, present = 0;
    if (!records(bank, chunk, kIgenSize, "igen", bytes, declared, present))
        return;
    if (present > 0)
        trace(" IGEN N = ", TraceNumber{int64_t(present)});
    for (size_t i = 0; i < present; ++i) {
        const uint8_t* r = bytes.data() + i * kIgenSize;
        if (le16(r) != kSampleIdGenerator)
            continue;
        const int32_t amount = le16(r + 2);
        igenIndx.push_back(amount);
        if (traceSink)
            trace(" IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN  53, ", TraceNumber{amount});
    }
}

void VNSF2ImportClass::ParseSHDR(const RiffReader& bank, const RiffChunk& chunk)
{
    std::vector<uint8_t> bytes;
    size_t declared = 0, present = 0;
    if (!records(bank, chunk, kShdrSize, "shdr", bytes, declared, present))
        return;
    if (present == 0)
        return;
    m_samplesRead = true;
    m_samples.clear();
    for (size_t i = 0; i < present; ++i) {
        const uint8_t* r = bytes.data() + i * kShdrSize;
        SF2SampleRow row;
        row.name = nameField(r);
        std::replace(row.name.begin(), row.name.end(), ':', '-');
        row.start = le32(r + 20);
        row.end = le32(r + 24);
        row.startLoop = le32(r + 28);
        row.endLoop = le32(r + 32);
        row.sampleRate = le32(r + 36);
        row.originalPitch = r[40];
        row.pitchCorrection = int8_t(r[41]);
        row.sampleLink = le16(r + 42);
        row.sampleType = le16(r + 44);
        row.headerIndex = uint32_t(i);
        if (i + 1 < declared)
            m_samples.push_back(row);
        if (traceSink)
            traceRecordSample(row);
    }
}

void VNSF2ImportClass::traceRecordSample(const SF2SampleRow& row)
{
    trace(std::string_view(kStars, 44));
    trace("SAMPLE NAME: ", TraceBytes{row.name, row.name.size()});
    trace("SAMPLE START: ", TraceWhole{row.start});
    trace("SAMPLE END: ", TraceWhole{row.end});
    trace("SAMPLE STARTLOOP: ", TraceWhole{row.startLoop});
    trace("SAMPLE ENDLOOP: ", TraceWhole{row.endLoop});
    trace("SAMPLE SAMPLE RATE: ", TraceWhole{row.sampleRate});
    trace("SAMPLE ORIG PITCH: ", TraceNumber{row.originalPitch});
    trace("SAMPLE PITCH CORRECTION: ", TraceNumber{row.pitchCorrection});
    trace("SAMPLE LINK: ", TraceNumber{row.sampleLink});
    trace("SAMPLE TYPE: ", TraceNumber{row.sampleType});
}

void VNSF2ImportClass::ResetVariables()
{
    for (auto* table : {&pBank, &pGenre, &pLibrary, &pMorphology, &pPreset, &pPresetBagNdx, &instIndx, &igenIndx})
        resetTable(*table);
    pPresetName.assign(1, std::string());
}

void VNSF2ImportClass::DisplayPresets()
{
    if (!caller)
        return;
    for (size_t i = 1; i < pPresetName.size(); ++i)
        caller->addPresetRow(pPresetName[i]);
}

std::string VNSF2ImportClass::sampleProblem(const SF2SampleRow& row, uint64_t dataPoints)
{
    if (row.start >= row.end || row.end > dataPoints)
        return "its sample points " + Str(row.start) + " to " + Str(row.end) + " do not lie within the bank's " +
               Str(dataPoints) + " points of sample data";
    return rateProblem(row.sampleRate);
}

std::string VNSF2ImportClass::rateProblem(uint32_t sampleRate)
{
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return "its sample rate of " + Str(sampleRate) + " Hz is not usable";
    return {};
}

void VNSF2ImportClass::DisplaySamples()
{
    const uint64_t points = sampleDataBytes / 2;
    if (caller && m_sampleDataFound)
        caller->setSampleData(iSDTAPosition, points);
    if (!m_samplesRead)
        return;
    if (caller)
        caller->clearSampleRows();
    for (const SF2SampleRow& row : m_samples) {
        const std::string problem = sampleProblem(row, points);
        if (!problem.empty()) {
            skippedSamples.push_back("\"" + row.name + "\": " + problem + ".");
            trace("Sample left out: ", TraceBytes{skippedSamples.back(), skippedSamples.back().size()});
            continue;
        }
        if (caller)
            caller->addSampleRow(row);
    }
}
