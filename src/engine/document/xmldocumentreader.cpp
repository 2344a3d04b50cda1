#include "engine/document/xmldocumentreader.h"

#include "engine/core/vnglobals.h"
#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/document/documentfile.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/documentwriter.h"
#include "engine/document/finitevalues.h"
#include "engine/document/samplevalueranges.h"
#include "engine/document/xmltext.h"
#include "engine/document/xmltoplevel.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace {

// The names a document's elements are compared with, without letter case.
enum class Top {
    Version,
    Title,
    Engineer,
    Comment,
    TargetFormat,
    DLSPopupMenu,
    FileExtension,
    CheckBox2,
    PopupMenu1,
    DismissCheckBox,
    SampleSort,
    SampleSortDirection,
    Instrument,
    Sample
};

enum class Inst { Name, Type, Guids, Files, Setting4, Expanded, Bank, Preset };

enum class Smp {
    // The 27 values handed over for every sample.
    Guid,
    SampleName,
    SampleRate,
    NumSampleFrames,
    KbdBottom,
    KbdBase,
    KbdTop,
    KbdLoop,
    Pan,
    Reverb,
    VelocityBottom,
    VelocityTop,
    LoopStart,
    LoopEnd,
    EnvVolumeDelay,
    EnvVolumeAttack,
    EnvVolumeHold,
    EnvVolumeDecay,
    EnvVolumeSustain,
    EnvVolumeRelease,
    EnvVolumeDelayLast,
    EnvVolumeAttackLast,
    EnvVolumeHoldLast,
    EnvVolumeDecayLast,
    EnvVolumeSustainLast,
    EnvVolumeReleaseLast,
    Exclusive,
    // Every further value the writer stores.
    Loop,
    EnvVolumeResolution,
    VibFrequency,
    VibFrequencyLastValue,
    VibFrequencyTriSwitch,
    VibFrequencyDLS,
    VibDelay,
    VibDelayLastValue,
    VibDelayTriSwitch,
    VibPitchRange,
    VibPitchRangeLastValue,
    VibPitchRangeDLS,
    Count
};

std::string lower(const char* s)
{
    std::string out(s);
    asciicase::toLower(out);
    return out;
}

template <typename E>
const std::unordered_map<std::string, E>& table(std::initializer_list<std::pair<const char*, E>> names)
{
    static const std::unordered_map<std::string, E> map = [&] {
        std::unordered_map<std::string, E> m;
        for (const auto& [n, e] : names)
            m.emplace(lower(n), e);
        return m;
    }();
    return map;
}

const std::unordered_map<std::string, Top>& topNames()
{
    return table<Top>({{"soundbankVersion", Top::Version},
                       {"soundbankTitle", Top::Title},
                       {"soundbankEngineer", Top::Engineer},
                       {"soundbankComment", Top::Comment},
                       {"docBuildTargetFormat", Top::TargetFormat},
                       {"docBuildDLSPopupMenu", Top::DLSPopupMenu},
                       {"docBuildFileextensioncheckbox", Top::FileExtension},
                       {"docBuildCheckBox2", Top::CheckBox2},
                       {"docBuildPopupMenu1", Top::PopupMenu1},
                       {"docBuildDismissCheckBox", Top::DismissCheckBox},
                       {"sampleSort", Top::SampleSort},
                       {"sampleSortDirection", Top::SampleSortDirection},
                       {"instrument", Top::Instrument},
                       {"sample", Top::Sample}});
}

const std::unordered_map<std::string, Inst>& instNames()
{
    return table<Inst>({{"name", Inst::Name},
                        {"type", Inst::Type},
                        {"guids", Inst::Guids},
                        {"files", Inst::Files},
                        {"setting4", Inst::Setting4},
                        {"expanded", Inst::Expanded},
                        {"bank", Inst::Bank},
                        {"preset", Inst::Preset}});
}

const std::unordered_map<std::string, Smp>& sampleNames()
{
    return table<Smp>({{"guid", Smp::Guid},
                       {"sampleName", Smp::SampleName},
                       {"sampleRate", Smp::SampleRate},
                       {"numSampleFrames", Smp::NumSampleFrames},
                       {"kbdBottom", Smp::KbdBottom},
                       {"kbdBase", Smp::KbdBase},
                       {"kbdTop", Smp::KbdTop},
                       {"kbdLoop", Smp::KbdLoop},
                       {"pan", Smp::Pan},
                       {"reverb", Smp::Reverb},
                       {"velocityBottom", Smp::VelocityBottom},
                       {"velocityTop", Smp::VelocityTop},
                       {"loopStart", Smp::LoopStart},
                       {"loopEnd", Smp::LoopEnd},
                       {"envVolumeDelay", Smp::EnvVolumeDelay},
                       {"envVolumeAttack", Smp::EnvVolumeAttack},
                       {"envVolumeHold", Smp::EnvVolumeHold},
                       {"envVolumeDecay", Smp::EnvVolumeDecay},
                       {"envVolumeSustain", Smp::EnvVolumeSustain},
                       {"envVolumeRelease", Smp::EnvVolumeRelease},
                       {"envVolumeDelayLast", Smp::EnvVolumeDelayLast},
                       {"envVolumeAttackLast", Smp::EnvVolumeAttackLast},
                       {"envVolumeHoldLast", Smp::EnvVolumeHoldLast},
                       {"envVolumeDecayLast", Smp::EnvVolumeDecayLast},
                       {"envVolumeSustainLast", Smp::EnvVolumeSustainLast},
                       {"envVolumeReleaseLast", Smp::EnvVolumeReleaseLast},
                       {"exclusive", Smp::Exclusive},
                       {"loop", Smp::Loop},
                       {"envVolumeResolution", Smp::EnvVolumeResolution},
                       {"envVibLFOFrequency", Smp::VibFrequency},
                       {"envVibLFOFrequencyLastValue", Smp::VibFrequencyLastValue},
                       {"envVibLFOFrequencyTriSwitch", Smp::VibFrequencyTriSwitch},
                       {"envVibLFOFrequencyDLS", Smp::VibFrequencyDLS},
                       {"envVibLFODelay", Smp::VibDelay},
                       {"envVibLFODelayLastValue", Smp::VibDelayLastValue},
                       {"envVibLFODelayTriSwitch", Smp::VibDelayTriSwitch},
                       {"envVibLFOPitchRange", Smp::VibPitchRange},
                       {"envVibLFOPitchRangeLastValue", Smp::VibPitchRangeLastValue},
                       {"envVibLFOPitchRangeDLS", Smp::VibPitchRangeDLS}});
}

template <typename E>
bool lookup(const std::unordered_map<std::string, E>& names, const char* name, std::string& buffer, E& out)
{
    buffer.assign(name);
    asciicase::toLower(buffer);
    auto it = names.find(buffer);
    if (it == names.end())
        return false;
    out = it->second;
    return true;
}

// The text of an element: the value of its first child node when that is character data,
// cleaned of what no document text may hold (into `scratch` when it needs cleaning). An element
// without one supplies nothing.
const char* elementText(const pugi::xml_node& element, std::string& scratch)
{
    const pugi::xml_node first = element.first_child();
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)
        return nullptr;
    const char* raw = first.value();
    if (xmltext::isClean(raw))
        return raw;
    scratch.clear();
    xmltext::appendClean(scratch, raw);
    return scratch.c_str();
}

// A number's text without the white space a pretty-printed or hand-edited file puts around it.
std::string numberText(const char* text)
{
    return std::string(docnum::trimmed(text));
}

// What one read keeps from element to element.
struct ReadState {
    // Instrument working texts; name, type, bank and preset pass from one instrument element to
    // the next.
    std::string name, type, guids, files, bank, preset;
    // The 27 values of Document::OpenDocSample; the envelope and velocity ones pass from one
    // sample element to the next.
    Document::OpenDocSample sample;
    std::string buffer;
    std::string scratch;
    // The document's name, for the notices of values brought into range.
    std::string documentName;
};

void readInstrument(const pugi::xml_node& element, Document& doc, ReadState& st)
{
    std::string setting4;
    bool expanded = false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        Inst which;
        if (!lookup(instNames(), child.name(), st.buffer, which))
            continue;
        const char* text = elementText(child, st.scratch);
        switch (which) {
        // An element that is present but empty gives the empty text; only an absent name,
        // type, bank or preset passes on from the instrument before.
        case Inst::Name:
            st.name = text ? text : "";
            break;
        case Inst::Type:
            st.type = text ? text : "";
            break;
        case Inst::Guids:
            if (text)
                st.guids = text;
            break;
        case Inst::Files:
            if (text)
                st.files = text;
            break;
        case Inst::Setting4:
            setting4 = text ? text : "";
            break;
        case Inst::Expanded:
            expanded = text && docnum::val(text) != 0;
            break;
        case Inst::Bank:
            st.bank = text ? numberText(text) : "";
            break;
        case Inst::Preset:
            st.preset = text ? numberText(text) : "";
            break;
        }
    }
    doc.CreateNewPresetFull(st.name, docnum::toInt(st.bank), docnum::toInt(st.preset), st.guids, st.files,
                            Document::Adding::Bulk);
    const int index = doc.instrumentCount() - 1;
    if (!setting4.empty())
        doc.setInstrumentCell(index, InstrumentRow::Spare, setting4);
    if (expanded)
        doc.setInstrumentExpanded(index, true);
    st.guids.clear();
    st.files.clear();
}

void readSample(const pugi::xml_node& element, Document& doc, ReadState& st)
{
    Document::OpenDocSample& v = st.sample;
    v.guid.clear();
    v.sampleName = Document::kUnnamedSample;
    v.kbdLow = "60";
    v.kbdHigh = "72";
    v.kbdBase = "60";
    v.loop = "0";
    v.reverb = "0";
    v.pan = "0";
    v.loopStart = "0";
    v.loopEnd = "0";
    v.exclusive = "0";
    v.numSampleFrames = 0;
    v.sampleRate = 44100;

    // The values beyond the 27 start from a new record's defaults in every sample element.
    static const SampleSettings defaults;
    std::optional<std::string> loop;
    std::optional<std::string> frames;
    double extra[static_cast<int>(Smp::Count)] = {};
    bool have[static_cast<int>(Smp::Count)] = {};

    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        Smp which;
        if (!lookup(sampleNames(), child.name(), st.buffer, which))
            continue;
        const char* raw = elementText(child, st.scratch);
        if (!raw)
            continue;
        if (which == Smp::Guid) {
            v.guid = raw;
            continue;
        }
        if (which == Smp::SampleName) {
            v.sampleName = raw;
            continue;
        }
        const std::string text = numberText(raw);
        switch (which) {
        case Smp::Guid:
        case Smp::SampleName:
            break;
        case Smp::SampleRate:
            v.sampleRate = docnum::toInt(text);
            break;
        case Smp::NumSampleFrames:
            frames = text;
            break;
        case Smp::KbdBottom:
            v.kbdLow = text;
            break;
        case Smp::KbdBase:
            v.kbdBase = text;
            break;
        case Smp::KbdTop:
            v.kbdHigh = text;
            break;
        case Smp::KbdLoop:
            v.loop = text;
            break;
        case Smp::Pan:
            v.pan = text;
            break;
        case Smp::Reverb:
            v.reverb = text;
            break;
        case Smp::VelocityBottom:
            v.velocityBottom = text;
            break;
        case Smp::VelocityTop:
            v.velocityTop = text;
            break;
        case Smp::LoopStart:
            v.loopStart = text;
            break;
        case Smp::LoopEnd:
            v.loopEnd = text;
            break;
        case Smp::EnvVolumeDelay:
            v.envVolumeDelay = text;
            break;
        case Smp::EnvVolumeAttack:
            v.envVolumeAttack = text;
            break;
        case Smp::EnvVolumeHold:
            v.envVolumeHold = text;
            break;
        case Smp::EnvVolumeDecay:
            v.envVolumeDecay = text;
            break;
        case Smp::EnvVolumeSustain:
            v.envVolumeSustain = text;
            break;
        case Smp::EnvVolumeRelease:
            v.envVolumeRelease = text;
            break;
        case Smp::EnvVolumeDelayLast:
            v.envVolumeDelayLast = text;
            break;
        case Smp::EnvVolumeAttackLast:
            v.envVolumeAttackLast = text;
            break;
        case Smp::EnvVolumeHoldLast:
            v.envVolumeHoldLast = text;
            break;
        case Smp::EnvVolumeDecayLast:
            v.envVolumeDecayLast = text;
            break;
        case Smp::EnvVolumeSustainLast:
            v.envVolumeSustainLast = text;
            break;
        case Smp::EnvVolumeReleaseLast:
            v.envVolumeReleaseLast = text;
            break;
        case Smp::Exclusive:
            v.exclusive = text;
            break;
        case Smp::Loop:
            loop = text;
            break;
        default:
            extra[static_cast<int>(which)] = docnum::val(text);
            have[static_cast<int>(which)] = true;
            break;
        }
    }

    // The loop mode wins over the on/off flag, which can't tell mode 3 from no loop. (The loop
    // value starts again from "0" in every sample element, so nothing of it passes on.)
    if (loop)
        v.loop = std::move(*loop);
    samplevalueranges::bringIntoRange(v, st.documentName, frames);
    SampleSettings& s = doc.AddSampleToInstrumentFromOpenDoc(v, Document::Adding::Bulk);
    auto take = [&](Smp which, double fallback) {
        return have[static_cast<int>(which)] ? extra[static_cast<int>(which)] : fallback;
    };
    s.envVolumeResolution = take(Smp::EnvVolumeResolution, defaults.envVolumeResolution);
    s.envVibLFOFrequency = take(Smp::VibFrequency, defaults.envVibLFOFrequency);
    s.envVibLFOFrequencyLastValue = take(Smp::VibFrequencyLastValue, defaults.envVibLFOFrequencyLastValue);
    s.envVibLFOFrequencyTriSwitch =
        docnum::toInt(take(Smp::VibFrequencyTriSwitch, defaults.envVibLFOFrequencyTriSwitch));
    s.envVibLFOFrequencyDLS = take(Smp::VibFrequencyDLS, defaults.envVibLFOFrequencyDLS);
    s.envVibLFODelay = take(Smp::VibDelay, defaults.envVibLFODelay);
    s.envVibLFODelayLastValue = take(Smp::VibDelayLastValue, defaults.envVibLFODelayLastValue);
    s.envVibLFODelayTriSwitch = docnum::toInt(take(Smp::VibDelayTriSwitch, defaults.envVibLFODelayTriSwitch));
    s.envVibLFOPitchRange = take(Smp::VibPitchRange, defaults.envVibLFOPitchRange);
    s.envVibLFOPitchRangeLastValue = take(Smp::VibPitchRangeLastValue, defaults.envVibLFOPitchRangeLastValue);
    s.envVibLFOPitchRangeDLS = take(Smp::VibPitchRangeDLS, defaults.envVibLFOPitchRangeDLS);
}

}

namespace {

// A number that reads as infinity can be neither shown, converted nor written into a bank.
DocumentRead refuseNonFinite(DocumentRead read)
{
    if (read.document)
        if (const auto sample = finitevalues::firstNonFiniteSample(*read.document)) {
            read.document.reset();
            read.result = DocumentReadResult::failure(DocumentReadStatus::NotADocument, finitevalues::refusal(*sample));
        }
    return read;
}

}

DocumentRead XmlDocumentReader::readText(std::string_view text, DocumentHost& host, const std::string& provisionalName,
                                         Parse parse, const std::string& noticeName)
{
    std::string copy(text);
    return readText(std::move(copy), host, provisionalName, parse, noticeName);
}

namespace {

// What one read collects from the root's children, whichever way they were parsed.
class TopLevelReader {
public:
    TopLevelReader(const std::string& provisionalName, const std::string& noticeName)
        : m_doc(std::make_unique<Document>())
    {
        m_build.docBuildFontBankName = provisionalName;
        m_state.documentName = noticeName.empty() ? provisionalName : noticeName;
    }

    void child(const pugi::xml_node& child)
    {
        Top which;
        if (!lookup(topNames(), child.name(), m_buffer, which))
            return;
        const char* value = elementText(child, m_state.scratch);
        // A document-level text that is present but empty is the empty text.
        const std::string t = value ? value : "";
        DocBuildSettings& b = m_build;
        switch (which) {
        case Top::Version:
            break;
        case Top::Title:
            b.docBuildFontBankName = t;
            break;
        case Top::Engineer:
            b.docBankEngineer = t;
            break;
        case Top::Comment:
            b.docBuildComments = t;
            break;
        case Top::TargetFormat:
            b.docBuildTargetFormat = t;
            break;
        case Top::DLSPopupMenu:
            b.docBuildDLSPopupMenu = t;
            break;
        case Top::FileExtension:
            b.docBuildFileextensioncheckbox = t;
            break;
        case Top::CheckBox2:
            b.docBuildCheckBox2 = t;
            break;
        case Top::PopupMenu1:
            b.docBuildPopupMenu1 = t;
            break;
        case Top::DismissCheckBox:
            b.docBuildDismissCheckBox = t;
            break;
        case Top::SampleSort:
            if (value)
                m_sortColumn = docnum::toInt(t);
            break;
        case Top::SampleSortDirection:
            if (value)
                m_sortDirection = docnum::toInt(t);
            break;
        case Top::Instrument:
            readInstrument(child, *m_doc, m_state);
            break;
        case Top::Sample:
            readSample(child, *m_doc, m_state);
            break;
        }
    }

    std::unique_ptr<Document> finish()
    {
        Document& doc = *m_doc;
        if (doc.instrumentCount())
            VNLogAction("SFDocWindow Method: CreateNewPreset");
        if (doc.recordCount())
            VNLogAction("SFDocWindow Method: AddSampleToInstrument");
        doc.boundInstrumentLists();
        doc.setBuildSettings(m_build);
        doc.setSortState(m_sortColumn, m_sortColumn < 0 ? Document::kSortNone : m_sortDirection);
        doc.sortSampleRows();
        return std::move(m_doc);
    }

private:
    std::unique_ptr<Document> m_doc;
    DocBuildSettings m_build;
    int m_sortColumn = -1;
    int m_sortDirection = Document::kSortNone;
    ReadState m_state;
    std::string m_buffer;
};

// The progress of each child read. Runs of children of one name (every sample, every
// instrument) share one text, made once per run instead of once per child.
class ChildProgress {
public:
    explicit ChildProgress(DocumentHost& host) : m_host(host) {}

    void show(const char* name, int value)
    {
        if (m_name != name) {
            m_name = name;
            m_text = "Reading " + m_name + "\u2026";
        }
        m_host.progressSetText(m_text);
        m_host.progressSetValue(value);
    }

private:
    DocumentHost& m_host;
    std::string m_name, m_text;
};

// The parser takes a NUL byte for the end of its buffer and stops there without a word: a child
// that holds one would read as cut short there, yet well-formed. Such children are left to the
// whole parse, which says what is wrong.
bool holdsNul(const char* bytes, size_t size)
{
    return std::memchr(bytes, 0, size) != nullptr;
}

// Reads the children of a document of the plain form a batch at a time (copied into one buffer
// that is parsed in place), so that only one batch's tree exists beside the text and the parser's
// memory is taken once per batch, not once per child. Null when a child is not well-formed, or
// a span does not hold exactly one element: the whole text is then parsed again, which says where.
std::unique_ptr<Document> readByChildren(std::string_view text, const XmlTopLevel& top, DocumentHost& host,
                                         const std::string& provisionalName, const std::string& noticeName)
{
    constexpr size_t kBatchBytes = size_t(256) * 1024;
    TopLevelReader reader(provisionalName, noticeName);
    host.progressShow();
    host.progressSetMaximum(static_cast<int>(top.children.size()) - 1);
    pugi::xml_document xml;
    std::string batch;
    ChildProgress progress(host);
    const std::vector<XmlTopLevel::Span>& spans = top.children;
    int i = 0;
    for (size_t first = 0; first < spans.size();) {
        size_t end = first;
        batch.clear();
        while (end < spans.size() && (end == first || batch.size() + spans[end].length <= kBatchBytes)) {
            batch.append(text.data() + spans[end].offset, spans[end].length);
            ++end;
        }
        if (holdsNul(batch.data(), batch.size()))
            return nullptr;
        if (!xml.load_buffer_inplace(batch.data(), batch.size(), pugi::parse_default | pugi::parse_fragment,
                                     pugi::encoding_utf8))
            return nullptr;
        size_t elements = 0;
        for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                return nullptr;
            ++elements;
        }
        if (elements != end - first)
            return nullptr;
        for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
            progress.show(child.name(), i++);
            reader.child(child);
        }
        first = end;
    }
    return reader.finish();
}

// The progress of a read measured in bytes, scaled to fit the progress bar's integers.
class ByteProgress {
public:
    explicit ByteProgress(uint64_t expectedBytes)
    {
        while ((expectedBytes >> m_shift) > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            ++m_shift;
        m_maximum = static_cast<int>(expectedBytes >> m_shift);
    }
    int maximum() const { return m_maximum; }
    int value(uint64_t bytes) const { return static_cast<int>(std::min<uint64_t>(bytes >> m_shift, m_maximum)); }

private:
    unsigned m_shift = 0;
    int m_maximum = 0;
};

// The text read but not yet consumed, in one buffer that the next block is read onto. It grows
// only while one element is longer than half of it, so a long element is read in ever larger
// blocks and looked at a bounded number of times.
class ReadWindow {
public:
    static constexpr size_t kBlockBytes = size_t(1) << 20;

    std::string_view text() const { return {m_data.get(), m_size}; }
    char* data() { return m_data.get(); }
    // Bytes read and dropped from the front so far: where the window stands in the whole text.
    uint64_t droppedBytes() const { return m_dropped; }

    void drop(size_t bytes)
    {
        if (bytes > 0 && bytes < m_size)
            std::memmove(m_data.get(), m_data.get() + bytes, m_size - bytes);
        m_size -= bytes;
        m_dropped += bytes;
    }

    // Reads the next block; false at the end of the text.
    DocumentReadResult fill(const XmlDocumentReader::ReadBlock& readBlock, bool& more)
    {
        if (m_capacity == 0 || m_size > m_capacity / 2) {
            const size_t capacity = std::max(kBlockBytes, m_capacity * 2);
            auto bigger = std::make_unique<char[]>(capacity);
            if (m_size)
                std::memcpy(bigger.get(), m_data.get(), m_size);
            m_data = std::move(bigger);
            m_capacity = capacity;
        }
        size_t got = 0;
        DocumentReadResult result = readBlock(m_data.get() + m_size, m_capacity - m_size, got);
        m_size += std::min(got, m_capacity - m_size);
        more = result && got > 0;
        return result;
    }

private:
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0, m_capacity = 0;
    uint64_t m_dropped = 0;
};

// The children of the root that are complete in the read window and not yet parsed. They are
// parsed together, in place, once they make a batch or the window must move: the white space
// between them gives no nodes, so the parse must give exactly one element per child.
class PendingChildren {
public:
    static constexpr size_t kBatchBytes = size_t(256) * 1024;

    void add(XmlTopLevel::Span child) { m_spans.push_back(child); }
    bool full() const
    {
        return !m_spans.empty() &&
               m_spans.back().offset + m_spans.back().length - m_spans.front().offset >= kBatchBytes;
    }

    // False when the children are not well-formed on their own.
    bool read(ReadWindow& window, TopLevelReader& reader, ChildProgress& progress, const ByteProgress& bytes)
    {
        if (m_spans.empty())
            return true;
        const size_t first = m_spans.front().offset;
        const size_t last = m_spans.back().offset + m_spans.back().length;
        if (holdsNul(window.data() + first, last - first))
            return false;
        if (!m_xml.load_buffer_inplace(window.data() + first, last - first, pugi::parse_default | pugi::parse_fragment,
                                       pugi::encoding_utf8))
            return false;
        size_t elements = 0;
        for (pugi::xml_node child = m_xml.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                return false;
            ++elements;
        }
        if (elements != m_spans.size())
            return false;
        size_t i = 0;
        for (pugi::xml_node child = m_xml.first_child(); child; child = child.next_sibling(), ++i) {
            const XmlTopLevel::Span& span = m_spans[i];
            progress.show(child.name(), bytes.value(window.droppedBytes() + span.offset + span.length));
            reader.child(child);
        }
        m_spans.clear();
        m_xml.reset();
        return true;
    }

private:
    std::vector<XmlTopLevel::Span> m_spans;
    pugi::xml_document m_xml;
};

}

std::optional<DocumentRead> XmlDocumentReader::readStream(const ReadBlock& readBlock, uint64_t expectedBytes,
                                                          DocumentHost& host, const std::string& provisionalName,
                                                          const std::string& noticeName)
{
    TopLevelReader reader(provisionalName, noticeName);
    const ByteProgress bytes(expectedBytes);
    ChildProgress progress(host);
    host.progressShow();
    host.progressSetMaximum(bytes.maximum());
    XmlTopLevelSplitter splitter(DocumentWriter::kDeclaration);
    ReadWindow window;
    PendingChildren pending;
    bool more = true;
    for (;;) {
        XmlTopLevel::Span child;
        const XmlTopLevelSplitter::Step step = splitter.next(window.text(), !more, child);
        if (step == XmlTopLevelSplitter::Step::Refused)
            return std::nullopt;
        // Another root is no sound-bank document: the whole parse says so.
        if (!splitter.rootName().empty() && !asciicase::equal(splitter.rootName(), "soundbank"))
            return std::nullopt;
        if (step == XmlTopLevelSplitter::Step::Child) {
            pending.add(child);
            if (pending.full() && !pending.read(window, reader, progress, bytes))
                return std::nullopt;
            continue;
        }
        if (!pending.read(window, reader, progress, bytes))
            return std::nullopt;
        if (step == XmlTopLevelSplitter::Step::End)
            break;
        const size_t consumed = splitter.consumed();
        window.drop(consumed);
        splitter.dropped(consumed);
        if (DocumentReadResult result = window.fill(readBlock, more); !result) {
            DocumentRead failed;
            failed.result = std::move(result);
            return failed;
        }
    }
    DocumentRead read;
    read.document = reader.finish();
    return refuseNonFinite(std::move(read));
}

DocumentRead XmlDocumentReader::readText(std::string&& text, DocumentHost& host, const std::string& provisionalName,
                                         Parse parse, const std::string& noticeName)
{
    DocumentRead read;
    if (parse == Parse::ByChildren) {
        const std::optional<XmlTopLevel> top = splitTopLevel(text, DocumentWriter::kDeclaration);
        if (top && lower(std::string(top->rootName).c_str()) == "soundbank") {
            read.document = readByChildren(text, *top, host, provisionalName, noticeName);
            if (read.document)
                return refuseNonFinite(std::move(read));
        }
    }

    pugi::xml_document xml;
    // Blank text between elements is layout and gives no nodes. The parse works in the text's
    // own buffer, which outlives the tree.
    const pugi::xml_parse_result parsed =
        xml.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        read.result = DocumentReadResult::failure(DocumentReadStatus::NotWellFormed,
                                                  std::string("The document is not well-formed XML: ") +
                                                      parsed.description() + ".",
                                                  static_cast<int64_t>(parsed.offset));
        return read;
    }
    const pugi::xml_node root = xml.document_element();
    if (lower(root.name()) != "soundbank") {
        read.result =
            DocumentReadResult::failure(DocumentReadStatus::WrongRoot, "The root element is not \"soundbank\".");
        return read;
    }
    TopLevelReader reader(provisionalName, noticeName);
    int n = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        ++n;
    host.progressShow();
    host.progressSetMaximum(n - 1);
    int i = 0;
    ChildProgress progress(host);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        progress.show(child.name(), i++);
        reader.child(child);
    }
    read.document = reader.finish();
    return refuseNonFinite(std::move(read));
}

DocumentRead XmlDocumentReader::OpenSoundBankDocumentQVStyle(const std::filesystem::path& file, DocumentHost& host,
                                                             const std::string& provisionalName)
{
    VNLogAction("App Method: OpenSoundBankDocument");
    const std::string name = file.filename().string();
    DocumentRead read;
    const auto couldNotBeOpened = [&] {
        host.progressClose();
        host.alert(platform::AlertIcon::Stop, "The file," + name + " could not be opened.", true);
    };
    DocumentFileReader reader;
    read.result = reader.open(file);
    if (!read.result) {
        couldNotBeOpened();
        return read;
    }

    try {
        std::optional<DocumentRead> streamed =
            readStream([&reader](char* into, size_t room, size_t& got) { return reader.read(into, room, got); },
                       reader.size(), host, provisionalName, name);
        if (streamed) {
            read = std::move(*streamed);
        } else {
            // Not of the plain form: read whole, the parse of the whole text says what it holds.
            std::string text;
            read.result = readDocumentFile(file, text);
            if (read.result)
                read = readText(std::move(text), host, provisionalName, Parse::Whole, name);
        }
        if (!read.result && (read.result.status == DocumentReadStatus::ReadFailed ||
                             read.result.status == DocumentReadStatus::CannotOpen ||
                             read.result.status == DocumentReadStatus::NotRegularFile)) {
            couldNotBeOpened();
            return read;
        }
    } catch (const std::exception& e) {
        read.document.reset();
        read.result = DocumentReadResult::failure(DocumentReadStatus::NotADocument,
                                                  std::string("The document could not be read: ") + e.what());
    }
    if (!read) {
        host.progressClose();
        host.alert(platform::AlertIcon::Stop, "The file," + name + " is not a valid Zelvarachord Sound bank document.",
                   true);
        return read;
    }
    Document& doc = *read.document;
    doc.setTitle(name);
    doc.setSaved(true, file);
    doc.setDirty(false);
    host.handleRecentMenuItems(file);
    doc.setAddedToRecentItemsMenu(true);
    doc.updateBuildState();
    host.checkForExistingSampleFiles(doc);
    host.checkForUnusedSamples(doc);
    host.progressClose();
    return read;
}
