#include "engine/document/documentwriter.h"

#include "engine/core/exceptions.h"
#include "engine/core/usablecores.h"
#include "engine/core/vnglobals.h"
#include "engine/core/workerrunner.h"
#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/documentsavefile.h"
#include "engine/document/documenttextpipe.h"
#include "engine/document/xmltext.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// How much made text may wait for the writer of a save on the document's own thread.
constexpr size_t kWriterQueueBytes = size_t(8) << 20;

// The progress steps every save shows once the text is laid out.
void showWritingFile(DocumentHost& host)
{
    host.progressShow();
    host.progressSetMaximum(3);
    host.progressSetText("Writing file...");
    host.progressSetValue(1);
    host.progressSetValue(2);
    host.progressSetMaximum(3);
    host.progressSetValue(3);
}

void appendCharRef(std::string& out, unsigned char c)
{
    out += "&#";
    out += std::to_string(static_cast<int>(c));
    out += ';';
}

// Character data as the document stores it. Besides "&" and "<", ">" and line ends are written
// as references so that the layout step can never split or indent inside a value, and a value of
// blanks alone starts with a reference so that a reader does not take it for layout. A value that
// holds what no XML text may hold is cleaned first, so no document we write is ever refused by
// an XML parser.
void appendEscaped(std::string& out, std::string_view value)
{
    std::string cleaned;
    if (!xmltext::isClean(value)) {
        xmltext::appendClean(cleaned, value);
        value = cleaned;
    }
    bool allBlank = !value.empty();
    for (char c : value)
        if (c != ' ' && c != '\t')
            allBlank = false;
    // Most values hold nothing to escape: they go in whole.
    if (!allBlank && value.find_first_of("&<>\n\r") == std::string_view::npos) {
        out += value;
        return;
    }
    bool first = true;
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        // NOLINTNEXTLINE(bugprone-branch-clone): a leading blank and a control character are both references
        if (first && allBlank) {
            appendCharRef(out, c);
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '\n' || c == '\r') {
            appendCharRef(out, c);
        } else {
            out += ch;
        }
        first = false;
    }
}

// Whether a value goes into the text as it stands: printable ASCII without "&", "<" or ">",
// and not blanks alone. Everything else (tabs, line ends, other characters, values to clean)
// takes the careful way of appendEscaped.
bool isPlainValue(std::string_view value)
{
    bool blanksOnly = true;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>')
            return false;
        blanksOnly = blanksOnly && c == ' ';
    }
    return !blanksOnly || value.empty();
}

// The document text, laid out as it is made: every element on its own line, indented by one tab
// per open element. An element with an empty value puts its end tag on a line of its own, at its
// own depth, as the layout of the older writers did. Lines are copied into a buffer that is
// handed over in pieces, with one check of room per line.
class LaidOutText {
public:
    // With a sink, the text is handed over a piece at a time and `out` never holds much more
    // than one piece; without one, `out` receives the whole text.
    explicit LaidOutText(std::string& out, const DocumentContentSink* sink = nullptr, size_t depth = 0)
        : m_out(out), m_sink(sink), m_depth(depth)
    {
        m_used = m_out.size();
        m_out.resize(std::max(m_out.capacity(), m_used + (m_sink ? kPieceBytes : 0) + kSlackBytes));
    }

    static constexpr size_t kPieceBytes = 1 << 20;
    static constexpr size_t kSlackBytes = size_t(64) * 1024;

    // Hands what is left to the sink; without one, leaves the whole text in `out`.
    void finish()
    {
        if (m_sink) {
            handOver();
            m_out.clear();
        } else {
            m_out.resize(m_used);
        }
    }

    // Text laid out elsewhere at the depth this text stands at: handed to the sink as it is,
    // after what is waiting here.
    void laidOut(std::string_view text)
    {
        if (!m_sink) {
            raw(text);
            return;
        }
        handOver();
        if (m_written && !text.empty())
            m_written = (*m_sink)(text);
    }

    // Whether the text goes to a sink as it is made.
    bool streamed() const { return m_sink != nullptr; }

    void raw(std::string_view text)
    {
        char* p = room(text.size());
        p = put(p, text);
        m_used = static_cast<size_t>(p - m_out.data());
    }

    void open(std::string_view name)
    {
        char* p = startLine(room(m_depth + name.size() + 3));
        *p++ = '<';
        p = put(p, name);
        *p++ = '>';
        *p++ = '\n';
        m_used = static_cast<size_t>(p - m_out.data());
        ++m_depth;
    }

    void close(std::string_view name)
    {
        --m_depth;
        char* p = startLine(room(m_depth + name.size() + 4));
        p = endTag(p, name);
        lineDone(p);
    }

    void leaf(std::string_view name, std::string_view value)
    {
        if (!isPlainValue(value)) {
            m_escaped.clear();
            appendEscaped(m_escaped, value);
            value = m_escaped;
        }
        laidOutLeaf(name, value);
    }

    // A number's text is digits, "-" and "." only, never empty: it needs no look.
    void leaf(std::string_view name, const docnum::NumberText& number) { laidOutLeaf(name, number.view()); }

private:
    void laidOutLeaf(std::string_view name, std::string_view value)
    {
        char* p = startLine(room(2 * m_depth + 2 * name.size() + value.size() + 8));
        *p++ = '<';
        p = put(p, name);
        *p++ = '>';
        if (value.empty()) {
            *p++ = '\n';
            p = startLine(p);
        } else {
            p = put(p, value);
        }
        p = endTag(p, name);
        lineDone(p);
    }

    static char* put(char* p, std::string_view text)
    {
        std::memcpy(p, text.data(), text.size());
        return p + text.size();
    }

    char* startLine(char* p) const
    {
        std::memset(p, '\t', m_depth);
        return p + m_depth;
    }

    static char* endTag(char* p, std::string_view name)
    {
        *p++ = '<';
        *p++ = '/';
        p = put(p, name);
        *p++ = '>';
        *p++ = '\n';
        return p;
    }

    // Where `bytes` more can be written: the buffer is handed over first when they would not
    // fit, and grows only for a line longer than a piece (or, without a sink, as the text grows).
    char* room(size_t bytes)
    {
        if (m_used + bytes > m_out.size()) {
            if (m_sink)
                handOver();
            if (m_used + bytes > m_out.size())
                m_out.resize(std::max(m_used + bytes, 2 * m_out.size()));
        }
        return m_out.data() + m_used;
    }

    void lineDone(char* p)
    {
        m_used = static_cast<size_t>(p - m_out.data());
        if (m_sink && m_used >= kPieceBytes)
            handOver();
    }

    void handOver()
    {
        // Once the sink has failed, the rest is made but not handed over.
        if (m_written && m_used > 0)
            m_written = (*m_sink)(std::string_view(m_out.data(), m_used));
        m_used = 0;
    }

    std::string& m_out;
    const DocumentContentSink* m_sink;
    std::string m_escaped;
    size_t m_used = 0;
    bool m_written = true;
    size_t m_depth;
};

void writeSample(LaidOutText& out, const SampleSettings& s)
{
    const auto integer = [](int64_t v) { return docnum::NumberText::integer(v); };
    const auto decimal = [](double v) { return docnum::NumberText::decimal(v); };
    const auto whole = [](double v) { return docnum::NumberText::whole(v); };
    out.open("sample");
    out.leaf("guid", s.guid);
    out.leaf("sampleName", s.sampleName);
    out.leaf("sampleRate", whole(s.sampleRate));
    out.leaf("numSampleFrames", whole(s.numSampleFrames));
    out.leaf("kbdBottom", integer(s.keyboardLow));
    out.leaf("kbdBase", integer(s.keyboardBase));
    out.leaf("kbdTop", integer(s.keyboardHigh));
    out.leaf("kbdLoop", s.loopEnabled == 1 ? "1" : "0");
    out.leaf("pan", integer(s.outputPan));
    out.leaf("reverb", integer(s.outputReverb));
    out.leaf("exclusive", integer(s.exclusive));
    out.leaf("envVibLFOFrequency", decimal(s.envVibLFOFrequency));
    out.leaf("envVibLFOFrequencyLastValue", decimal(s.envVibLFOFrequencyLastValue));
    out.leaf("envVibLFOFrequencyTriSwitch", integer(s.envVibLFOFrequencyTriSwitch));
    out.leaf("envVibLFOFrequencyDLS", decimal(s.envVibLFOFrequencyDLS));
    out.leaf("envVibLFODelay", decimal(s.envVibLFODelay));
    out.leaf("envVibLFODelayLastValue", decimal(s.envVibLFODelayLastValue));
    out.leaf("envVibLFODelayTriSwitch", integer(s.envVibLFODelayTriSwitch));
    out.leaf("envVibLFOPitchRange", decimal(s.envVibLFOPitchRange));
    out.leaf("envVibLFOPitchRangeLastValue", decimal(s.envVibLFOPitchRangeLastValue));
    out.leaf("envVibLFOPitchRangeDLS", decimal(s.envVibLFOPitchRangeDLS));
    out.leaf("velocityBottom", integer(s.velocityRangeBottom));
    out.leaf("velocityTop", integer(s.velocityRangeTop));
    out.leaf("loop", integer(s.loopEnabled));
    out.leaf("loopStart", whole(s.loopStart));
    out.leaf("loopEnd", whole(s.loopEnd));
    out.leaf("envVolumeDelay", decimal(s.envVolumeDelay));
    out.leaf("envVolumeAttack", decimal(s.envVolumeAttack));
    out.leaf("envVolumeHold", decimal(s.envVolumeHold));
    out.leaf("envVolumeDecay", decimal(s.envVolumeDecay));
    out.leaf("envVolumeSustain", decimal(s.envVolumeSustain));
    out.leaf("envVolumeRelease", decimal(s.envVolumeRelease));
    out.leaf("envVolumeResolution", decimal(s.envVolumeResolution));
    out.leaf("envVolumeDelayLast", decimal(s.envVolumeDelayLast));
    out.leaf("envVolumeAttackLast", decimal(s.envVolumeAttackLast));
    out.leaf("envVolumeHoldLast", decimal(s.envVolumeHoldLast));
    out.leaf("envVolumeDecayLast", decimal(s.envVolumeDecayLast));
    out.leaf("envVolumeSustainLast", decimal(s.envVolumeSustainLast));
    out.leaf("envVolumeReleaseLast", decimal(s.envVolumeReleaseLast));
    out.close("sample");
}

// The sample elements of records [first, last), laid out one level inside the root.
std::string sampleElements(const SampleRecords& records, size_t first, size_t last)
{
    std::string text;
    text.reserve((last - first) * 2048);
    LaidOutText out(text, nullptr, 1);
    for (size_t i = first; i < last; ++i) {
        const SampleSettingsConstPtr record = records[i];
        if (!record)
            throw NilObjectException("sample record");
        writeSample(out, *record);
    }
    out.finish();
    return text;
}

// Makes the sample elements of a large document a stretch of records at a time on helper
// threads, while the thread that asked takes the stretches in order (making any that no helper
// has begun itself). Helpers keep at most a few stretches ahead of it, so the text made and not
// yet taken stays bounded. The records are only read, and the host is never touched here.
class SampleTextMakers {
public:
    static constexpr size_t kStretchRecords = 256;

    SampleTextMakers(const SampleRecords& records, unsigned helpers)
        : m_records(records),
          m_stretches((records.size() + kStretchRecords - 1) / kStretchRecords),
          m_slots(m_stretches)
    {
        for (unsigned i = 0; i < helpers; ++i)
            m_helpers.emplace_back([this] { help(); });
    }

    ~SampleTextMakers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_helpers)
            t.join();
    }

    SampleTextMakers(const SampleTextMakers&) = delete;
    SampleTextMakers& operator=(const SampleTextMakers&) = delete;

    size_t stretches() const { return m_stretches; }
    size_t firstRecord(size_t stretch) const { return stretch * kStretchRecords; }
    size_t endRecord(size_t stretch) const { return std::min(m_records.size(), (stretch + 1) * kStretchRecords); }

    // The text of the next stretch in order, made here when no helper has begun it; rethrows
    // what making it threw.
    std::string take(size_t stretch)
    {
        std::unique_lock lock(m_mutex);
        Slot& slot = m_slots[stretch];
        if (!slot.begun) {
            slot.begun = true;
            lock.unlock();
            make(stretch);
            lock.lock();
        }
        m_changed.wait(lock, [&] { return slot.done; });
        if (slot.error)
            std::rethrow_exception(slot.error);
        std::string text = std::move(slot.text);
        slot.text = std::string();
        m_taken = stretch + 1;
        lock.unlock();
        m_changed.notify_all();
        return text;
    }

private:
    struct Slot {
        bool begun = false, done = false;
        std::string text;
        std::exception_ptr error;
    };
    static constexpr size_t kAhead = 8;

    void make(size_t stretch)
    {
        std::string text;
        std::exception_ptr error;
        try {
            text = sampleElements(m_records, firstRecord(stretch), endRecord(stretch));
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            m_slots[stretch].text = std::move(text);
            m_slots[stretch].error = error;
            m_slots[stretch].done = true;
        }
        m_changed.notify_all();
    }

    void help()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stopping || m_next >= m_stretches || m_next < m_taken + kAhead; });
            if (m_stopping || m_next >= m_stretches)
                return;
            const size_t stretch = m_next++;
            if (m_slots[stretch].begun)
                continue;
            m_slots[stretch].begun = true;
            lock.unlock();
            make(stretch);
            lock.lock();
        }
    }

    const SampleRecords& m_records;
    const size_t m_stretches;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0, m_taken = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_helpers;
};

// How many helpers make a document's sample text beside the thread that asked: none for a small
// document or a text made whole (no one writes it meanwhile), and one core left for the writer.
unsigned sampleTextHelpers(size_t records, bool streamed)
{
    if (!streamed || records < 4 * SampleTextMakers::kStretchRecords)
        return 0;
    const unsigned cores = usableCoreCount();
    return cores > 2 ? std::min(cores - 2, 3u) : 0;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    if (ec)
        return false;
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

}

namespace {

void writeDocument(const Document& doc, DocumentHost& host, LaidOutText& out)
{
    out.raw(DocumentWriter::kDeclaration);
    out.raw(DocumentWriter::kEol);
    out.open("soundbank");
    const DocBuildSettings& b = doc.buildSettings();
    out.leaf("soundbankVersion", DocumentWriter::kVersion);
    out.leaf("soundbankTitle", b.docBuildFontBankName);
    out.leaf("soundbankEngineer", b.docBankEngineer);
    out.leaf("soundbankComment", b.docBuildComments);
    out.leaf("docBuildTargetFormat", b.docBuildTargetFormat);
    out.leaf("docBuildDLSPopupMenu", b.docBuildDLSPopupMenu);
    out.leaf("docBuildFileextensioncheckbox", b.docBuildFileextensioncheckbox);
    out.leaf("docBuildCheckBox2", b.docBuildCheckBox2);
    out.leaf("docBuildPopupMenu1", b.docBuildPopupMenu1);
    out.leaf("docBuildDismissCheckBox", b.docBuildDismissCheckBox);
    if (doc.sortColumn() < 0) {
        out.leaf("sampleSort", "-1");
        out.leaf("sampleSortDirection", "0");
    } else {
        out.leaf("sampleSort", docnum::NumberText::integer(doc.sortColumn()));
        out.leaf("sampleSortDirection", docnum::NumberText::integer(doc.sortDirection()));
    }

    const int displayed = doc.displayedRowCount();
    if (displayed > 0) {
        host.progressShow();
        host.progressSetMaximum(displayed - 1);
        for (int i = 0; i < displayed; ++i) {
            host.progressSetValue(i);
            host.progressSetText("Saving " + doc.displayedCell(i, 0));
            const Document::DisplayedRow d = doc.displayedRow(i);
            if (!d.isInstrument())
                continue;
            const InstrumentRow& row = doc.instrument(d.instrument);
            if (!row.isInstrument())
                continue;
            out.open("instrument");
            out.leaf("name", row.cells[InstrumentRow::Name]);
            out.leaf("type", row.cells[InstrumentRow::Kind]);
            out.leaf("guids", row.cells[InstrumentRow::Guids]);
            out.leaf("files", row.cells[InstrumentRow::Files]);
            out.leaf("setting4", row.cells[InstrumentRow::Spare]);
            out.leaf("expanded", row.expanded ? "1" : "0");
            out.leaf("bank", row.cells[InstrumentRow::Bank]);
            out.leaf("preset", row.cells[InstrumentRow::Preset]);
            out.close("instrument");
        }
    }

    const auto& records = doc.SamplesSettings();
    if (doc.sampleRowCount() > 0 && !records.empty()) {
        host.progressShow();
        host.progressSetMaximum(static_cast<int>(records.size()) - 1);
        std::string saving; // one text, refilled for each record
        const auto progress = [&](size_t i, const SampleSettings& record) {
            host.progressSetValue(static_cast<int>(i));
            saving.assign("Saving ").append(record.sampleName);
            host.progressSetText(saving);
        };
        if (const unsigned helpers = sampleTextHelpers(records.size(), out.streamed())) {
            SampleTextMakers makers(records, helpers);
            for (size_t stretch = 0; stretch < makers.stretches(); ++stretch) {
                const std::string text = makers.take(stretch);
                for (size_t i = makers.firstRecord(stretch); i < makers.endRecord(stretch); ++i)
                    progress(i, *records[i]);
                out.laidOut(text);
            }
        } else {
            for (size_t i = 0; i < records.size(); ++i) {
                const SampleSettingsConstPtr record = records[i];
                if (!record)
                    throw NilObjectException("sample record");
                progress(i, *record);
                writeSample(out, *record);
            }
        }
    }
    out.close("soundbank");
    out.finish();
}

}

std::string DocumentWriter::serialize(const Document& doc, DocumentHost& host)
{
    std::string text;
    // Room for what a document of this size usually takes; pages not written are never touched.
    text.reserve(2048 + static_cast<size_t>(doc.instrumentCount()) * 640 +
                 static_cast<size_t>(doc.recordCount()) * 1800);
    LaidOutText out(text);
    writeDocument(doc, host, out);
    return text;
}

void DocumentWriter::writeText(const Document& doc, DocumentHost& host, const DocumentContentSink& sink)
{
    std::string piece;
    piece.reserve(LaidOutText::kPieceBytes + size_t(64) * 1024);
    LaidOutText out(piece, &sink);
    writeDocument(doc, host, out);
}

DocumentSaveResult DocumentWriter::writeStreamed(const Document& doc, const std::filesystem::path& file,
                                                 DocumentHost& host)
{
    if (usableCoreCount() < 2) {
        if (DocumentSaveResult target = resolveSaveTarget(file); !target)
            return target;
        if (DocumentSaveResult kept = keepChunkedOriginal(doc.chunkedOriginal(), file); !kept)
            return kept;
        return saveDocumentFile(file, [&](const DocumentContentSink& sink) {
            writeText(doc, host, sink);
            showWritingFile(host);
        });
    }
    // The text is made here while a helper writes the pieces already made, so the save costs
    // about the longer of the two instead of their sum. The queue between them is bounded: this
    // thread waits rather than hold more than a few pieces.
    DocumentTextPipe pipe(kWriterQueueBytes);
    DocumentSaveResult saved;
    WorkerRunner::Outcome outcome;
    WorkerRunner writer;
    writer.start(
        [&](WorkerContext&) {
            DocumentHost quiet; // the host belongs to this thread; the writer shows nothing
            saved = writePiped(pipe, file, doc.chunkedOriginal(), quiet);
        },
        [&](const WorkerRunner::Outcome& o) {
            outcome = o;
            if (o.kind != WorkerRunner::Outcome::Kind::Completed)
                pipe.stopReading();
        });
    try {
        writeText(doc, host, [&pipe](std::string_view piece) {
            pipe.put(piece);
            return true;
        });
    } catch (...) {
        pipe.abandon();
        writer.wait();
        throw;
    }
    pipe.finish();
    writer.wait();
    showWritingFile(host);
    if (outcome.kind != WorkerRunner::Outcome::Kind::Completed) {
        saved.status = DocumentSaveResult::Status::WriteFailed;
        saved.target = file;
        saved.message = outcome.message.empty() ? "The write stopped unexpectedly." : outcome.message;
    }
    return saved;
}

namespace {

// The rule of FormatLine, appending to `out` without making strings of its own.
void layOutLine(std::string& out, std::string_view line, std::string& indent, std::string& endTag)
{
    const size_t gt = line.find('>');
    const std::string_view tag =
        line.size() < 2 ? std::string_view() : line.substr(1, gt == std::string_view::npos ? gt : gt - 1);
    if (!tag.empty() && tag.front() == '/') {
        if (!indent.empty())
            indent.pop_back();
        out += indent;
        out += line;
        return;
    }
    out += indent;
    out += line;
    if (!tag.empty() && tag.back() == '/')
        return; // an empty-element tag opens nothing
    endTag.assign("</");
    endTag += tag;
    endTag += '>';
    if (line.find(endTag) == std::string_view::npos)
        indent += '\t';
}

// Calls f with every line of the text after a line break has been put between every two
// adjacent tags.
template <typename F>
void forEachLine(std::string_view text, F&& f)
{
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            f(text.substr(start, i - start));
            start = i + 1;
        } else if (text[i] == '>' && i + 1 < text.size() && text[i + 1] == '<') {
            f(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    f(text.substr(start));
}

}

std::string DocumentWriter::FormatLine(const std::string& line, std::string& indent)
{
    std::string out, endTag;
    layOutLine(out, line, indent, endTag);
    return out;
}

std::string DocumentWriter::FormatXML(const std::string& text, DocumentHost& host)
{
    try {
        int n = 0;
        size_t depth = 0, maxDepth = 0;
        forEachLine(text, [&](std::string_view line) {
            ++n;
            // An estimate of the indentation, to reserve the output once.
            if (line.size() > 1 && line[1] == '/')
                depth = depth ? depth - 1 : 0;
            else if (line.find("</") == std::string_view::npos)
                maxDepth = std::max(maxDepth, ++depth);
        });
        std::string out;
        out.reserve(text.size() + static_cast<size_t>(n) * (maxDepth + 1) + 16);
        host.progressSetMaximum(n);
        host.progressSetText("Saving document\u2026");
        std::string indent, endTag;
        int number = 0;
        forEachLine(text, [&](std::string_view line) {
            ++number;
            if (number == 1) {
                out += line; // the declaration, as it stands
            } else {
                if ((number - 2) % 4 == 0)
                    host.progressSetValue(number);
                layOutLine(out, line, indent, endTag);
            }
            out += kEol;
        });
        return out;
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("SFDocWindow Method: FormatXML ") + e.name());
    } catch (const std::exception&) {
        VNLogAction("SFDocWindow Method: FormatXML RuntimeException");
    }
    return {};
}

std::string DocumentWriter::documentText(const Document& doc, DocumentHost& host)
{
    std::string text = serialize(doc, host);
    showWritingFile(host);
    return text;
}

std::filesystem::path DocumentWriter::keptOriginalName(const std::filesystem::path& original)
{
    const std::string name = original.filename().string();
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string suffix = " (old format" + (n == 1 ? std::string() : " " + std::to_string(n)) + ")";
        // The kept name must fit where a name may be 255 bytes long: a long name gives up its
        // end, at a character boundary, to the suffix.
        size_t keep = std::min(name.size(), kMaxNameBytes - suffix.size());
        while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
        std::filesystem::path candidate = original.parent_path() / (name.substr(0, keep) + suffix);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
}

namespace {

// Thrown through the file's writer when the text was abandoned, so nothing is committed.
struct TextAbandoned {};

}

DocumentSaveResult DocumentWriter::writePiped(DocumentTextPipe& pipe, const std::filesystem::path& file,
                                              const std::filesystem::path& chunkedOriginal, DocumentHost& host)
{
    showWritingFile(host);
    // Where the save goes: through a link to its target; anything but a regular file (or
    // none) is refused before anything is touched.
    DocumentSaveResult result = resolveSaveTarget(file);
    if (result)
        result = keepChunkedOriginal(chunkedOriginal, file);
    if (!result) {
        pipe.stopReading();
        return result;
    }
    try {
        result = saveDocumentFile(file, [&pipe](const DocumentContentSink& sink) {
            if (!pipe.drain(sink))
                throw TextAbandoned{};
        });
    } catch (const TextAbandoned&) {
        // An unfinished text never reaches the disk.
        result.status = DocumentSaveResult::Status::WriteFailed;
        result.target = file;
        result.message = "The document's text could not be laid out.";
    }
    // Whatever the maker still sends goes nowhere (the write may have ended before reading).
    pipe.stopReading();
    return result;
}

DocumentSaveResult DocumentWriter::keepChunkedOriginal(const std::filesystem::path& chunkedOriginal,
                                                       const std::filesystem::path& file)
{
    DocumentSaveResult result;
    result.target = file;
    if (chunkedOriginal.empty() || !sameFile(chunkedOriginal, file))
        return result;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::filesystem::copy_file(file, keptOriginalName(file), std::filesystem::copy_options::none, ec);
        if (ec) {
            result.status = DocumentSaveResult::Status::WriteFailed;
            result.message = "Could not keep the older document: " + ec.message();
        }
    }
    return result;
}

void DocumentWriter::markWritten(Document& doc, const std::filesystem::path& file, DocumentHost& host)
{
    if (!doc.chunkedOriginal().empty() && sameFile(doc.chunkedOriginal(), file))
        doc.setChunkedOriginal({});
    doc.setSaved(true, file);
    doc.setDirty(false);
    doc.setDirtyPriorToEdit(false);
    host.progressClose();
    if (!doc.addedToRecentItemsMenu()) {
        host.addToRecentItemsMenu(file);
        doc.setAddedToRecentItemsMenu(true);
    }
}

bool DocumentWriter::WriteSoundBankDocumentToFile(Document& doc, const std::filesystem::path& file, DocumentHost& host)
{
    try {
        const DocumentSaveResult saved = writeStreamed(doc, file, host);
        if (!saved) {
            VNLogError("SFDocWindow.WriteSoundBankDocumentToFile", saved.message, false);
            host.progressClose();
            return false;
        }
        markWritten(doc, file, host);
        return true;
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("SFDocWindow Method: WriteSoundBankDocumentToFile ") + e.name());
    } catch (const std::exception&) {
        VNLogAction("SFDocWindow Method: WriteSoundBankDocumentToFile RuntimeException");
    }
    host.progressClose();
    return false;
}

bool DocumentWriter::ReSaveSoundBankDocument(Document& doc, DocumentHost& host)
{
    std::error_code ec;
    if (doc.file().empty() || !std::filesystem::exists(doc.file(), ec))
        return false;
    return WriteSoundBankDocumentToFile(doc, doc.file(), host);
}
