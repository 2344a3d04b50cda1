/*
 * Lists the waves of a DLS bank in two passes over the same file. The first pass checks the RIFF
 * form, takes the pool table's count and records where the wave pool begins and ends; the second
 * walks that range and stores an offset and a name for each wave. The passes share only member
 * fields, so the second needs the first to have run on the same path. One status travels through
 * both: damage lets the listing go on, while the other failures end it. Names come from the wave's
 * own text when there is one, otherwise from its number and the file name.
 */
#include "engine/bankimport/vndlsimportclass.h"

#include "engine/core/latin1text.h"
#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"

#include <algorithm>
#include <system_error>

namespace {

// The length of the valid UTF-8 sequence starting at text[i], or 0 when there is none.
size_t utf8SequenceLength(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t cp = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII, and leads
    // above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, cp = lead & 0x07u;
    } else {
        return 0;
    }
    // The size test comes before any continuation byte is read. A Latin-1 "Café" ends in E9, which
    // looks like the lead of a three-byte sequence with nothing behind it, so it gives 0 here.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Refuses what the lead byte alone can't: E0 80 80 decodes to 0, below the minimum 0x800; ED
    // A0 80 gives the surrogate D800; F4 90 80 80 gives 110000, past the last code point.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

bool isValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8SequenceLength(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

} // namespace

std::string VNDLSImportClass::decodeName(std::string_view bytes)
{
    // INAM is a zero-terminated text: whatever follows the first NUL is not part of the name.
    bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    // The test covers the whole name: one bad sequence sends all of it through Latin-1, so a name
    // is never decoded half one way and half the other.
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return latin1ToUtf8(bytes);
}

std::string VNDLSImportClass::fallbackName(size_t waveNumber, const std::filesystem::path& bank)
{
    // The file name passes through the same decoding as a stored name, so the result is UTF-8 even
    // when the file system holds other bytes.
    return std::to_string(waveNumber) + decodeName(bank.filename().string());
}

platform::ReadResult<VNDLSImportClass::Status> VNDLSImportClass::result() const
{
    if (m_status == Status::Ok)
        return {};
    return platform::ReadResult<Status>::failure(m_status, statusMessage(m_status));
}

std::string VNDLSImportClass::statusMessage(Status status)
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        return "The bank could not be found.";
    case Status::Unreadable:
        return "The bank could not be read.";
    case Status::NotDLS:
        return "Not a DLS sound bank.";
    case Status::NoPoolTable:
        return "No pool table: no waves to list.";
    case Status::NoWavePool:
        return "No wave pool: no waves to list.";
    case Status::Damaged:
        return "Damaged bank: the list may be short.";
    }
    return {};
}

// An empty path returns before anything changes, so a fresh object still reports Missing. The
// order of the two walks matters: the pool walk uses the count, the pool's bounds and the status
// left by the first.
void VNDLSImportClass::ImportFile(const std::filesystem::path& file)
{
    VNLogAction("VNDLSImportClass Method: ImportFile");
    if (file.empty())
        return;
    theFile = file;
    ParseChunks();
    ParseWVPLChunk();
}

void VNDLSImportClass::ResetVariables()
{
    VNLogAction("VNDLSImportClass Method: ResetVariables");
    smplBininPosition.clear();
    smplNames.clear();
}

void VNDLSImportClass::setDamaged()
{
    // Only Ok gives way to Damaged, so a more specific reason set earlier is kept.
    if (m_status == Status::Ok)
        m_status = Status::Damaged;
}

void VNDLSImportClass::ParseChunks()
{
    VNLogAction("VNDLSImportClass Method: ParseChunks");
    // Cleared ahead of the early returns below, so that a failed read leaves no count or pool
    // position from a former bank.
    smplCount = 0;
    wvplPosition = 0;
    m_wavePoolEnd = 0;
    std::error_code ec;
    if (theFile.empty() || !std::filesystem::exists(theFile, ec)) {
        m_status = Status::Missing;
        return;
    }
    RiffReader bank;
    if (!bank.openFile(theFile)) {
        m_status = Status::Unreadable;
        return;
    }
    const auto root = bank.root("RIFF", "DLS ");
    if (!root) {
        m_status = Status::NotDLS;
        return;
    }
    ResetVariables();
    // A root chunk that claims more than the file holds is still walked; the list is merely marked
    // as possibly short.
    m_status = root->truncated() ? Status::Damaged : Status::Ok;
    bool poolTable = false;
    auto walk = bank.children(*root);
    RiffChunk chunk;
    while (walk.next(chunk)) {
        if (chunk.is("ptbl")) {
            uint8_t header[8];
            if (!bank.readInChunk(chunk, 0, header, sizeof header)) {
                setDamaged();
                continue;
            }
            // Set only once the eight header bytes were read, so a table too short for them counts
            // as none. The wave count is the second 32-bit value; the first is passed over.
            poolTable = true;
            smplCount = bank.u32(header + 4);
        } else if (chunk.container && chunk.typeText() == "wvpl" && wvplPosition == 0) {
            // Skips the four bytes of the list type, so the walk starts at the first wave. Zero
            // can mean "not found" because a real pool stands behind the RIFF header. The first
            // pool found is the one used.
            wvplPosition = chunk.dataOffset + 4;
            m_wavePoolEnd = chunk.dataOffset + chunk.dataSize;
            if (chunk.truncated())
                setDamaged();
        }
    }
    if (walk.status() == RiffReader::WalkStatus::Truncated || walk.status() == RiffReader::WalkStatus::ReadError)
        setDamaged();
    if (!poolTable) {
        smplCount = 0;
        // A bank already marked Damaged stays so, since the damage may be why the table was not
        // reached.
        if (m_status == Status::Ok)
            m_status = Status::NoPoolTable;
    } else if (wvplPosition == 0 && m_status == Status::Ok) {
        m_status = Status::NoWavePool;
    }
}

void VNDLSImportClass::ParseWVPLChunk()
{
    VNLogAction("VNDLSImportClass Method: ParseWVPLChunk");
    // Damaged passes as well as Ok: the waves before the damage are still worth listing.
    if (m_status != Status::Ok && m_status != Status::Damaged)
        return;
    if (smplCount <= 0 || wvplPosition == 0)
        return;
    RiffReader bank;
    // The reader of the first walk was local to that method, so the file is opened again.
    if (!bank.openFile(theFile)) {
        m_status = Status::Unreadable;
        return;
    }
    auto pool = bank.walk(wvplPosition, m_wavePoolEnd);
    RiffChunk wave;
    // The count is tested before the next chunk is fetched. With a count of 2 and three waves in
    // the pool, two are listed; with a count of 5, the walk ends after three.
    while (int64_t(smplBininPosition.size()) < smplCount && pool.next(wave)) {
        // Only lists are waves; anything else standing in the pool is passed over.
        if (!wave.is("LIST") || !wave.container)
            continue;
        if (wave.truncated())
            setDamaged();
        std::string name;
        bool named = false;
        auto inside = bank.children(wave);
        RiffChunk sub;
        while (!named && inside.next(sub)) {
            if (!sub.is("LIST") || !sub.container)
                continue;
            // The wave's name is the INAM of a list that begins with one.
            auto first = bank.chunkAt(sub.dataOffset + 4, sub.dataOffset + sub.dataSize);
            if (!first || !first->is("INAM"))
                continue;
            // The cap keeps a huge claimed size from becoming a huge allocation; a longer name is
            // cut at kMaxNameBytes.
            const auto length = size_t(std::min<uint64_t>(first->dataSize, kMaxNameBytes));
            std::string bytes(length, '\0');
            // An unreadable name ends the search for this wave only. The wave is still listed
            // below, under its fallback name.
            if (!bank.readInChunk(*first, 0, bytes.data(), length)) {
                setDamaged();
                break;
            }
            name = decodeName(bytes);
            named = true;
        }
        if (inside.status() == RiffReader::WalkStatus::Truncated ||
            inside.status() == RiffReader::WalkStatus::ReadError)
            setDamaged();
        // Both lists grow together, once per wave, which keeps their indexes matched. The fallback
        // number is taken before the push: with two names stored, the next wave is number 3. An
        // INAM that decodes to nothing gets the fallback too.
        smplBininPosition.push_back(wave.offset);
        smplNames.push_back(name.empty() ? fallbackName(smplNames.size() + 1, theFile) : name);
    }
    if (pool.status() == RiffReader::WalkStatus::Truncated || pool.status() == RiffReader::WalkStatus::ReadError)
        setDamaged();
}
