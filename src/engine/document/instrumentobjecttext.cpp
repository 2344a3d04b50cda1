/*
 * Turns instrument rows and the samples they use into one text and brings such a text back into a
 * document. write makes the text; parse checks it line by line through Parser and fills an Object;
 * acceptable compares that Object with the target document; read adds its rows. read repeats none
 * of those checks, so parse and acceptable have to succeed before it is called. The document is
 * changed only in read.
 */
#include "engine/document/instrumentobjecttext.h"

#include "engine/core/libraryfolder.h"
#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/guidlist.h"
#include "engine/document/librarymetadatasource.h"

#include <algorithm>
#include <unordered_set>

namespace instrumentobject {

namespace {

constexpr char kTab = '\t';
constexpr int kInstrumentFields = 5;
constexpr size_t kMaxGuidBytes = 64;
constexpr size_t kMaxNumberDigits = 10;

// Gives at least one field: the empty text yields one empty field, unlike guidlist::split, which
// yields none. The fields are views, valid only as long as the characters behind text.
std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Checks characters and length, not the grouping of a guid. The empty text fails, which is also
// what refuses an empty field in a guid list.
bool isGuid(std::string_view text)
{
    if (text.empty() || text.size() > kMaxGuidBytes)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
    });
}

bool isDigits(std::string_view text)
{
    return !text.empty() && text.size() <= kMaxNumberDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decodes each sequence into cp, since lead and continuation bits alone do not rule out surrogates
// or overlong forms. E2 82 AC starts with cp 2, becomes 130 and then 8364 (U+20AC), which is
// accepted.
bool validUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text fails before a byte beyond it is read.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Three bytes must reach 0x800 and four 0x10000, or a shorter form exists: E0 80 80
        // decodes to 0 and is refused. ED A0 80 decodes to 0xD800, a surrogate, and is refused
        // too.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

// Plain text a document may hold: UTF-8, no control character, bounded.
bool isPlainText(std::string_view text)
{
    if (text.size() > kMaxNameBytes || !validUtf8(text))
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

bool isSampleName(std::string_view text)
{
    return LibraryFolder::isSafeName(text) && validUtf8(text);
}

// Leading zeros pass: 007 is a key, while 128 and the empty text are not.
bool isKey(std::string_view text)
{
    return isDigits(text) && text.size() <= 3 && docnum::toInt(text) <= 127;
}

bool isLoopCell(std::string_view text)
{
    for (std::string_view known : {"", "Enabled", "Disabled", "ON", "OFF"})
        if (asciicase::equal(text, known))
            return true;
    return isDigits(text) && text.size() == 1 && text[0] <= '3';
}

// One percent sign at the end is dropped before the test, so 50, 50% and a lone % pass, while 50%%
// and 1001 fail.
bool isReverbCell(std::string_view text)
{
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    return text.empty() || (isDigits(text) && text.size() <= 4 && docnum::toInt(text) <= 1000);
}

// Ten digits can exceed a 32-bit integer, so the value is compared as a floating-point number:
// 2147483647 passes and 2147483648 does not.
bool isFrameCount(std::string_view text)
{
    return text.empty() || (isDigits(text) && docnum::val(text) <= 2147483647.0);
}

// Tells looping from not looping without keeping the kind of loop: a cell of 1, 2 or 3 is on, and
// read then sets loop mode 3 whatever the digit was.
bool loopOn(std::string_view cell)
{
    return asciicase::equal(cell, "Enabled") || asciicase::equal(cell, "ON") || docnum::val(cell) > 0;
}

// Walks the lines once, with m_at as the current one. Each step either accepts its line and moves
// m_at on, or records a problem and leaves m_at there, so the message names the line that failed.
// The lines are views, so the text must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view text) : m_lines(splitAt(text, '\n'))
    {
        for (std::string_view& line : m_lines)
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
    }

    // Returns the empty text on success, otherwise the first problem. Rows read before a problem
    // stay in object, so the caller has to discard them, as parse does.
    std::string run(Object& object)
    {
        if (!expect(kMarker) || !expect(kInstrumentsWord))
            return m_problem;
        // The section ends at the second occurrence of its word. If the lines run out first, the
        // loop ends as well and the expect after it reports the missing word.
        while (m_at < m_lines.size() && m_lines[m_at] != kInstrumentsWord) {
            if (!instrument(object))
                return m_problem;
        }
        if (!expect(kInstrumentsWord) || !expect(kSamplesWord))
            return m_problem;
        while (m_at < m_lines.size() && m_lines[m_at] != kSamplesWord) {
            if (!sample(object))
                return m_problem;
        }
        if (!expect(kSamplesWord) || !expect(kMarker))
            return m_problem;
        // Only an empty last line (a final line end) may follow.
        if (m_at < m_lines.size() && !(m_at + 1 == m_lines.size() && m_lines[m_at].empty()))
            return fail("text follows the closing marker");
        return {};
    }

private:
    std::string fail(const std::string& what)
    {
        m_problem = "line " + std::to_string(m_at + 1) + ": " + what;
        return m_problem;
    }

    bool expect(std::string_view line)
    {
        if (m_at >= m_lines.size() || m_lines[m_at] != line) {
            fail("\"" + std::string(line) + "\" expected");
            return false;
        }
        ++m_at;
        return true;
    }

    // An empty list is valid and counts 0, but an empty field inside one is not: a::b fails on its
    // middle field. count is complete only when the result is true.
    bool guidList(std::string_view list, size_t& count)
    {
        count = 0;
        if (list.empty())
            return true;
        for (std::string_view g : splitAt(list, ':')) {
            if (!isGuid(g))
                return false;
            ++count;
        }
        return true;
    }

    bool instrument(Object& object)
    {
        const auto f = splitAt(m_lines[m_at], kTab);
        if (f.size() != static_cast<size_t>(kInstrumentFields)) {
            fail("an instrument line has " + std::to_string(f.size()) + " fields, not 5");
            return false;
        }
        if (!isPlainText(f[0]) || !isPlainText(f[4])) {
            fail("an instrument's name or spare text is not plain text");
            return false;
        }
        if (f[1] != "i") {
            fail("an instrument line is not marked \"i\"");
            return false;
        }
        size_t guids = 0;
        if (!guidList(f[2], guids)) {
            fail("an instrument's sample list holds a field that is no guid");
            return false;
        }
        // splitAt would give one empty name for an empty cell, which would not match an instrument
        // with 0 guids. The numbers must agree: guids a:b with a single name are refused.
        const auto names = f[3].empty() ? std::vector<std::string_view>{} : splitAt(f[3], ':');
        if (names.size() != guids) {
            fail("an instrument names " + std::to_string(names.size()) + " samples for " + std::to_string(guids) +
                 " guids");
            return false;
        }
        for (std::string_view n : names)
            if (!isSampleName(n)) {
                fail("an instrument names a sample that can be no library file");
                return false;
            }
        object.instruments.push_back({std::string(f[0]), std::string(f[2]), std::string(f[3]), std::string(f[4])});
        ++m_at;
        return true;
    }

    bool sample(Object& object)
    {
        const auto f = splitAt(m_lines[m_at], kTab);
        if (f.size() != static_cast<size_t>(SampleRow::kColumns)) {
            fail("a sample line has " + std::to_string(f.size()) + " fields, not 42");
            return false;
        }
        // Has to come before the checks below, whose messages quote cells: by then each cell is
        // known to be bounded, valid UTF-8 without control characters. It also covers the columns
        // that are not kept in Sample.
        for (std::string_view cell : f)
            if (!isPlainText(cell)) {
                fail("a sample line holds a cell that is not plain text");
                return false;
            }
        if (!isSampleName(f[SampleRow::Name])) {
            fail("the sample name \"" + std::string(f[SampleRow::Name]) + "\" can be no library file");
            return false;
        }
        for (int column : {SampleRow::Low, SampleRow::Base, SampleRow::High})
            if (!isKey(f[static_cast<size_t>(column)])) {
                fail("the key \"" + std::string(f[static_cast<size_t>(column)]) + "\" is not a number from 0 to 127");
                return false;
            }
        if (!isGuid(f[SampleRow::Guid])) {
            fail("a sample's guid \"" + std::string(f[SampleRow::Guid]) + "\" is not a guid");
            return false;
        }
        if (!isLoopCell(f[SampleRow::Loop]) || !isReverbCell(f[SampleRow::Reverb]) ||
            !isFrameCount(f[SampleRow::LoopStartText]) || !isFrameCount(f[SampleRow::LoopEndText])) {
            fail("a sample's loop or reverb cell is not one this program writes");
            return false;
        }
        Sample s;
        s.name = f[SampleRow::Name];
        s.low = f[SampleRow::Low];
        s.base = f[SampleRow::Base];
        s.high = f[SampleRow::High];
        s.loop = f[SampleRow::Loop];
        s.reverb = f[SampleRow::Reverb];
        s.guid = f[SampleRow::Guid];
        s.loopStart = f[SampleRow::LoopStartText];
        s.loopEnd = f[SampleRow::LoopEndText];
        object.samples.push_back(std::move(s));
        ++m_at;
        return true;
    }

    std::vector<std::string_view> m_lines;
    size_t m_at = 0;
    std::string m_problem;
};

}

std::string write(const Document& document, std::vector<int> instruments)
{
    // std::unique removes only neighbouring repeats, so the sort must come first: 4, 2, 4 becomes
    // 2, 4.
    std::sort(instruments.begin(), instruments.end());
    instruments.erase(std::unique(instruments.begin(), instruments.end()), instruments.end());
    std::string instrumentPart = std::string(kInstrumentsWord) + std::string(kLineEnd);
    std::string samplePart = std::string(kSamplesWord) + std::string(kLineEnd);
    for (int i : instruments) {
        if (i < 0 || i >= document.instrumentCount() || !document.instrument(i).isInstrument())
            continue;
        const InstrumentRow& row = document.instrument(i);
        // Walking the sample rows gives sample-list order whatever the order in the guid cell. A
        // row used by two chosen instruments is written twice.
        for (int s = 0; s < document.sampleRowCount(); ++s) {
            const SampleRow& sample = document.sampleRow(s);
            if (!guidlist::contains(row.guids(), sample.guid()))
                continue;
            for (int c = 0; c < SampleRow::kColumns; ++c) {
                if (c > 0)
                    samplePart += kTab;
                samplePart += sample.cell(c);
            }
            samplePart += kLineEnd;
        }
        for (int c = 0; c < kInstrumentFields; ++c) {
            if (c > 0)
                instrumentPart += kTab;
            instrumentPart += row.cells[static_cast<size_t>(c)];
        }
        instrumentPart += kLineEnd;
    }
    instrumentPart += kInstrumentsWord;
    samplePart += kSamplesWord;
    std::string text(kMarker);
    text += kLineEnd;
    text += instrumentPart;
    text += kLineEnd;
    text += samplePart;
    text += kLineEnd;
    text += kMarker;
    return text;
}

ParseResult parse(std::string_view text)
{
    using Result = platform::ReadResult<ParseStatus>;
    ParseResult parsed;
    if (text.size() > kMaxBytes) {
        parsed.result = Result::failure(ParseStatus::TooLarge, "the text is larger than any instrument object");
        return parsed;
    }
    if (text.substr(0, kMarker.size()) != kMarker) {
        parsed.result =
            Result::failure(ParseStatus::NoMarker, "the text does not begin with the instrument-object marker");
        return parsed;
    }
    std::string problem = Parser(text).run(parsed.object);
    if (!problem.empty()) {
        parsed.result = Result::failure(ParseStatus::Malformed, std::move(problem));
        parsed.object = {};
    }
    return parsed;
}

bool acceptable(const Document& document, const Object& object)
{
    // Filled from the whole document before the object is tested against it, since an expanded row
    // further down can show a sample as well.
    std::unordered_set<std::string> shownAsChild;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& row = document.instrument(i);
        if (!row.isInstrument())
            continue;
        if (row.expanded)
            for (std::string& g : guidlist::split(row.guids()))
                shownAsChild.insert(std::move(g));
        if (row.guids().empty())
            continue;
        // Fields are compared in order: a:b matches a:b but not b:a.
        const std::vector<std::string> ours = guidlist::split(row.guids());
        for (const Instrument& theirs : object.instruments)
            if (guidlist::split(theirs.guids) == ours)
                return false;
    }
    if (shownAsChild.empty())
        return true;
    for (const Instrument& theirs : object.instruments)
        for (const std::string& g : guidlist::split(theirs.guids))
            if (shownAsChild.count(g))
                return false;
    for (const Sample& s : object.samples)
        if (shownAsChild.count(s.guid))
            return false;
    return true;
}

ReadCounts read(Document& document, const Object& object, LibraryMetadataSource& library)
{
    ReadCounts counts;
    for (const Sample& s : object.samples) {
        // A sample the document already holds keeps its own keys, loop and reverb; the text's
        // values for it are dropped. The lookup runs for each line, against the document as it
        // stands by then.
        if (document.GetInstIndex(s.guid) >= 0)
            continue;
        Document::NewSample n;
        n.guid = s.guid;
        n.sampleName = s.name;
        n.lowKey = s.low;
        n.baseKey = s.base;
        n.highKey = s.high;
        // A looping sample loops the way the library's looping files do.
        n.loopMode = loopOn(s.loop) ? "3" : "0";
        n.reverb = s.reverb;
        n.loopStart = s.loopStart;
        n.loopEnd = s.loopEnd;
        n.numSampleFrames = 0;
        n.sampleRate = 0;
        const LibraryMetadataSource::Info info = library.lookup(s.name);
        if (info.status == LibraryMetadataSource::Status::Found ||
            info.status == LibraryMetadataSource::Status::NoMetadata) {
            n.numSampleFrames = std::max<int32_t>(0, docnum::toInt(info.frames));
            n.sampleRate = std::max<int32_t>(0, docnum::toInt(info.rate));
            // The library's loop points are taken as a pair, and only when the text has neither: a
            // start of 100 with an empty end keeps both cells as they are.
            if (n.loopStart.empty() && n.loopEnd.empty()) {
                n.loopStart = info.loopStart;
                n.loopEnd = info.loopEnd;
            }
        }
        document.AddSampleToDoc(n);
        ++counts.samplesAdded;
    }
    // Each instrument is appended, even when none of its samples was new, so instrumentsAdded can
    // be above 0 while samplesAdded is 0.
    for (const Instrument& i : object.instruments) {
        InstrumentRow row;
        row.cells[InstrumentRow::Name] = i.name;
        row.cells[InstrumentRow::Kind] = "i";
        row.cells[InstrumentRow::Guids] = i.guids;
        row.cells[InstrumentRow::Files] = i.names;
        row.cells[InstrumentRow::Spare] = i.spare;
        document.appendInstrument(std::move(row));
        ++counts.instrumentsAdded;
    }
    // Runs even when nothing was added. The build state is renewed last, with the new rows in
    // place.
    document.setDirty(true);
    document.updateBuildState();
    return counts;
}

}
