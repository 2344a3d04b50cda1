/*
 * Reads a SoundFont 2 bank chunk by chunk and hands its presets and playable samples to an
 * optional caller. After the RIFF test, the top-level walk passes each list on by type: texts are
 * stored, the sample data is only located, and the header tables are turned into member vectors.
 * Preset rows go out as soon as their table is parsed, but samples wait until the walk ends,
 * because checking them needs the size of the sample data. Along the way each step can write trace
 * lines to an optional sink; without one, that text is not built.
 */
#include "engine/bankimport/vnsf2importclass.h"

#include "engine/core/latin1text.h"
#include "engine/core/numbertext.h"
#include "engine/core/riffreader.h"
#include "engine/platform/resourcestore.h"
#include "engine/soundfont/sf2format.h"
#include "engine/soundfont/sf2hydrareader.h"

#include <algorithm>
#include <charconv>

namespace {

// A whole number as the "############" pattern gives it (no digit for 0).
std::string whole(uint64_t value)
{
    return value == 0 ? std::string() : std::to_string(value);
}

// A 20-byte name field up to its first zero byte, decoded.
std::string nameText(const std::string& field)
{
    return latin1ToUtf8(sf2NameText(field));
}

constexpr char kDashes[] = "-------------------------";
constexpr char kStars[] = "********************************************";

// Appends a whole number's digits.
void appendDigits(std::string& line, int64_t value)
{
    // The longest int64_t text, -9223372036854775808, has 20 characters, so the conversion always
    // fits and its error code needs no check.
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
        // The backslash is escaped as well, so a \xNN in the trace always stands for one byte: a
        // line feed becomes \x0A and a backslash \x5C.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            line += char(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const char escaped[] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
            line.append(escaped, sizeof escaped);
        }
    }
    // The total is the size in the file, which may exceed the bytes handed in, because callers may
    // read only the beginning of a chunk. The note therefore also appears when all bytes given
    // were shown.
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

// Leaves one zero entry instead of an empty table. Parsed records are appended behind it, so the
// first record of the file stands at index 1.
void resetTable(std::vector<int32_t>& table)
{
    table.assign(1, 0);
}

} // namespace

// The order of the values is the column order. Positions, loop points and rate are blank when
// zero.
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

// Gives the tables their placeholder at index 0 even before a bank is read.
VNSF2ImportClass::VNSF2ImportClass()
{
    ResetVariables();
}

void VNSF2ImportClass::DumpText(std::string_view text) const
{
    if (traceSink)
        traceSink(text);
}

// The overload of appendPart chosen by each argument's type decides how it is shown, and the parts
// are appended in argument order.
template <typename... Parts>
void VNSF2ImportClass::trace(const Parts&... parts) const
{
    if (!traceSink)
        return;
    // One buffer for every line: a large bank traces hundreds of thousands of them.
    m_traceLine.clear();
    (appendPart(m_traceLine, parts), ...);
    // The next trace line overwrites this buffer, so a sink that keeps the text must copy it.
    traceSink(m_traceLine);
}

VNSF2ImportClass::Result VNSF2ImportClass::ImportFile(const std::filesystem::path& file)
{
    if (file.empty())
        return Result::NoFile;
    theFile = file;
    // The caller learns the path before the file is tested, so it is told of files that turn out
    // not to be SoundFonts too.
    if (caller)
        caller->setBankFile(file);
    // The guard spares the path and Finder look-ups when nobody listens. The error-code form of
    // absolute() gives an empty path on failure instead of throwing.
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
    // The order of the tests counts: the header bytes are compared only after the file was opened
    // and all twelve were read.
    if (!bank.openFile(theFile) || !bank.readExact(0, header, sizeof header) ||
        !sameFourCC(std::string_view(reinterpret_cast<const char*>(header), 4), "RIFF") ||
        !sameFourCC(std::string_view(reinterpret_cast<const char*>(header + 8), 4), sf2::kFormType)) {
        return Result::NotSoundFont;
    }
    trace("RIFF");
    trace("RIFF len=", TraceWhole{bank.u32(header + 4)});
    trace("sfbk");
    // Comes after the test, so a file that is refused leaves the tables as they were.
    ResetVariables();

    // The top-level chunks to the end of the file, whatever the RIFF size says.
    auto walker = bank.walk(12, bank.size());
    RiffChunk chunk;
    while (walker.next(chunk)) {
        trace(std::string_view(kDashes, 25));
        trace("'LIST' ?: ", TraceBytes{chunk.idText(), 4});
        trace("'LIST' length: ", TraceWhole{chunk.size});
        char type[4];
        // A chunk without room for a list type is skipped. This also protects the subtraction
        // below: for 20 data bytes at offset 100 the list body is 16 bytes from 104, but fewer
        // than 4 bytes would wrap round to a huge length.
        if (chunk.dataSize < 4 || !bank.readExact(chunk.dataOffset, type, 4))
            continue;
        trace("Chunk name?: ", TraceBytes{std::string_view(type, 4), 4});
        ParseListChunk(bank, std::string_view(type, 4), chunk.dataOffset + 4, chunk.dataSize - 4);
    }
    // A walk that ends early is only traced; what was read up to there is still used.
    if (walker.status() != RiffReader::WalkStatus::End)
        trace("The file ends inside a chunk");
    // Must follow the whole walk: the sample headers and the size of the sample data come from
    // different lists.
    DisplaySamples();
    return Result::Read;
}

void VNSF2ImportClass::ParseListChunk(const RiffReader& bank, std::string_view listType, uint64_t begin,
                                      uint64_t length)
{
    const bool info = sameFourCC(listType, sf2::kInfoList);
    const bool sdta = sameFourCC(listType, sf2::kSampleDataList);
    const bool pdta = sameFourCC(listType, sf2::kHydraList);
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
            // At most kMaxInfoBytes are read, whatever size the chunk claims, while the trace
            // below still reports the full data size.
            std::string data(size_t(std::min<uint64_t>(sub.dataSize, kMaxInfoBytes)), '\0');
            if (!bank.readInChunk(sub, 0, data.data(), data.size()))
                continue;
            trace("tempdata=", TraceBytes{data, sub.dataSize});
            if (sub.isIgnoringCase(sf2::kBankNameChunk))
                paramFontBankName = latin1ToUtf8(data);
            else if (sub.isIgnoringCase(sf2::kEngineerChunk))
                paramEngineer = latin1ToUtf8(data);
            else if (sub.isIgnoringCase(sf2::kCommentsChunk))
                paramComments = latin1ToUtf8(data);
        } else if (sdta) {
            trace("temptr len=", TraceWhole{sub.size});
            // The 16-bit data; a later 24-bit extension ("sm24") holds only the low bytes.
            if (sub.isIgnoringCase(sf2::kSampleDataChunk) && !m_sampleDataFound) {
                // The flag makes the first "smpl" chunk win; a second one would otherwise move the
                // position away from the data the headers are checked against.
                m_sampleDataFound = true;
                iSDTAPosition = sub.dataOffset;
                sampleDataBytes = sub.dataSize;
            }
        } else {
            trace("temptr len=", TraceNumber{sub.size});
            // These bytes are read for the trace alone. The string is cut to what was really read,
            // so a short read shows no invented zeros.
            if (traceSink) {
                std::string head(size_t(std::min<uint64_t>(sub.dataSize, kTraceDataBytes)), '\0');
                const size_t got = bank.readAt(sub.dataOffset, head.data(), head.size());
                head.resize(got);
                trace("tempdata=", TraceBytes{head, sub.dataSize});
            }
            // Only these four tables are parsed; the other sub-chunks of the list, such as the
            // bags, are traced and passed over.
            if (sub.isIgnoringCase(sf2::kPresetHeaders))
                ParsePHDR(bank, sub);
            else if (sub.isIgnoringCase(sf2::kInstrumentHeaders))
                ParseINST(bank, sub);
            else if (sub.isIgnoringCase(sf2::kInstrumentGenerators))
                ParseIGEN(bank, sub);
            else if (sub.isIgnoringCase(sf2::kSampleHeaders))
                ParseSHDR(bank, sub);
        }
    }
}

// Reads one table for the parsers below, which take an empty result as nothing to store.
template <typename Record>
std::vector<Record> VNSF2ImportClass::records(const RiffReader& bank, const RiffChunk& chunk, std::string_view tag)
{
    SF2Table<Record> table = SF2HydraReader(bank).read<Record>(chunk);
    switch (table.result.status) {
    case SF2TableStatus::Ok:
        break;
    case SF2TableStatus::NotWholeRecords:
        trace("'", tag, "' chunk is structurally unsound");
        return {};
    case SF2TableStatus::CutShort:
    case SF2TableStatus::ReadFailed:
    case SF2TableStatus::NoTerminal:
        // These faults are noted for the user, and the parser goes on with whatever records the
        // reader returned.
        trace(table.result.message);
        problems.push_back(table.result.message);
        break;
    }
    // The move must be written out: a member of a local object is not moved by a plain return, so
    // the whole table would be copied.
    return std::move(table.records);
}

void VNSF2ImportClass::ParsePHDR(const RiffReader& bank, const RiffChunk& chunk)
{
    const std::vector<SF2PresetHeader> headers = records<SF2PresetHeader>(bank, chunk, "phdr");
    for (size_t i = 0; i < headers.size(); ++i) {
        const SF2PresetHeader& h = headers[i];
        const std::string name = nameText(h.name);
        // The last header is the terminal one, which marks the end of the table and is no preset.
        // It is traced but not stored: four headers give three presets, at indexes 1 to 3 behind
        // the placeholder.
        if (i + 1 < headers.size()) {
            pPresetName.push_back(name);
            pPreset.push_back(h.preset);
            pBank.push_back(h.bank);
            pPresetBagNdx.push_back(h.presetBagIndex);
            pLibrary.push_back(int32_t(h.library));
            pGenre.push_back(int32_t(h.genre));
            pMorphology.push_back(int32_t(h.morphology));
        }
        if (traceSink) {
            trace(std::string_view(kStars, 44));
            trace("PRESET NAME: ", TraceBytes{name, name.size()});
            trace("PRESET wPreset: ", TraceWhole{h.preset});
            trace("PRESET wBank: ", TraceWhole{h.bank});
            trace("PRESET wPresetBagNdx: ", TraceWhole{h.presetBagIndex});
            trace("PRESET dwLibrary: ", TraceWhole{int32_t(h.library)});
            trace("PRESET dwGenre: ", TraceWhole{int32_t(h.genre)});
            trace("PRESET dwMorphology: ", TraceNumber{int32_t(h.morphology)});
        }
    }
    DisplayPresets();
}

void VNSF2ImportClass::ParseINST(const RiffReader& bank, const RiffChunk& chunk)
{
    const std::vector<SF2InstrumentHeader> headers = records<SF2InstrumentHeader>(bank, chunk, "inst");
    if (!headers.empty())
        trace(" INST N = ", TraceNumber{int64_t(headers.size())});
    // Unlike the presets, the terminal header is stored too: its bag index closes the zone range
    // of the last instrument. Through the placeholder, instrument 0 has its first bag at index 1
    // and its end at index 2.
    for (const SF2InstrumentHeader& h : headers) {
        instIndx.push_back(h.instrumentBagIndex);
        if (traceSink)
            trace("*** instIndx instIndx instIndx INST INST INST INST INST INST INST",
                  TraceNumber{h.instrumentBagIndex});
    }
}

void VNSF2ImportClass::ParseIGEN(const RiffReader& bank, const RiffChunk& chunk)
{
    const std::vector<SF2GeneratorRecord> generators = records<SF2GeneratorRecord>(bank, chunk, "igen");
    if (!generators.empty())
        trace(" IGEN N = ", TraceNumber{int64_t(generators.size())});
    for (const SF2GeneratorRecord& g : generators) {
        // Of all generators only those naming a sample are kept. Their amount is the index of a
        // sample header, and the order is that of the file.
        if (g.oper != SF2Generator::SampleId)
            continue;
        igenIndx.push_back(g.amount);
        if (traceSink)
            trace(" IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN IGEN  53, ", TraceNumber{g.amount});
    }
}

void VNSF2ImportClass::ParseSHDR(const RiffReader& bank, const RiffChunk& chunk)
{
    const std::vector<SF2SampleHeader> headers = records<SF2SampleHeader>(bank, chunk, "shdr");
    // Returning before the flag is set means that an empty or refused table does not make
    // DisplaySamples clear the caller's rows.
    if (headers.empty())
        return;
    m_samplesRead = true;
    // A later sample table replaces the rows of an earlier one instead of adding to them.
    m_samples.clear();
    for (size_t i = 0; i < headers.size(); ++i) {
        const SF2SampleHeader& h = headers[i];
        SF2SampleRow row;
        row.name = nameText(h.name);
        std::replace(row.name.begin(), row.name.end(), ':', '-');
        row.start = uint32_t(h.start);
        row.end = uint32_t(h.end);
        row.startLoop = uint32_t(h.startLoop);
        row.endLoop = uint32_t(h.endLoop);
        row.sampleRate = uint32_t(h.sampleRate);
        row.originalPitch = h.originalPitch;
        row.pitchCorrection = h.pitchCorrection;
        row.sampleLink = h.sampleLink;
        row.sampleType = h.sampleType;
        // Keeps the sample's place in the file, by which generators refer to it. A row's position
        // in the displayed list can differ, since unusable samples are left out there.
        row.headerIndex = uint32_t(i);
        // The terminal header is built and traced like the others, but never becomes a sample.
        if (i + 1 < headers.size())
            m_samples.push_back(row);
        if (traceSink)
            traceRecordSample(row);
    }
}

// Positions and rate use the form that shows nothing for zero; pitch, link and type always show a
// digit.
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
    // An index table missing from this list would lack the placeholder, and its entries would
    // stand one place lower than those of the other tables.
    for (auto* table : {&pBank, &pGenre, &pLibrary, &pMorphology, &pPreset, &pPresetBagNdx, &instIndx, &igenIndx})
        resetTable(*table);
    pPresetName.assign(1, std::string());
}

void VNSF2ImportClass::DisplayPresets()
{
    if (!caller)
        return;
    // Starts at 1 to pass over the empty placeholder name.
    for (size_t i = 1; i < pPresetName.size(); ++i)
        caller->addPresetRow(pPresetName[i]);
}

std::string VNSF2ImportClass::sampleProblem(const SF2SampleRow& row, uint64_t dataPoints)
{
    // The end is the point after the last one, so it may equal the number of points: with 1000
    // points, 0 to 1000 passes and 0 to 1001 fails. An empty range, with start equal to end, is
    // refused too.
    if (row.start >= row.end || row.end > dataPoints)
        return "its sample points " + Str(row.start) + " to " + Str(row.end) + " do not lie within the bank's " +
               Str(dataPoints) + " points of sample data";
    return rateProblem(row.sampleRate);
}

std::string VNSF2ImportClass::rateProblem(uint32_t sampleRate)
{
    // Both limits are themselves allowed rates.
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return "its sample rate of " + Str(sampleRate) + " Hz is not usable";
    return {};
}

void VNSF2ImportClass::DisplaySamples()
{
    // Two bytes make one point, and an odd byte at the end is dropped: 2001 bytes hold 1000
    // points.
    const uint64_t points = sampleDataBytes / 2;
    if (caller && m_sampleDataFound)
        caller->setSampleData(iSDTAPosition, points);
    if (!m_samplesRead)
        return;
    if (caller)
        caller->clearSampleRows();
    // The checks run even without a caller, so skippedSamples is filled either way. One bad sample
    // costs only its own row.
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
