#include "document/documentwriter.h"

#include "core/exceptions.h"
#include "core/vnglobals.h"
#include "document/document.h"
#include "document/documenthost.h"
#include "document/documentnumbers.h"
#include "document/documentsavefile.h"
#include "document/xmltext.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace {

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

void leaf(std::string& out, std::string_view name, std::string_view value)
{
    out += '<';
    out += name;
    out += '>';
    appendEscaped(out, value);
    out += "</";
    out += name;
    out += '>';
}

void open(std::string& out, std::string_view name)
{
    out += '<';
    out += name;
    out += '>';
}

void close(std::string& out, std::string_view name)
{
    out += "</";
    out += name;
    out += '>';
}

void writeSample(std::string& out, const SampleSettings& s)
{
    using namespace docnum;
    open(out, "sample");
    leaf(out, "guid", s.guid);
    leaf(out, "sampleName", s.sampleName);
    leaf(out, "sampleRate", whole(s.sampleRate));
    leaf(out, "numSampleFrames", whole(s.numSampleFrames));
    leaf(out, "kbdBottom", integer(s.keyboardLow));
    leaf(out, "kbdBase", integer(s.keyboardBase));
    leaf(out, "kbdTop", integer(s.keyboardHigh));
    leaf(out, "kbdLoop", s.loopEnabled == 1 ? "1" : "0");
    leaf(out, "pan", integer(s.outputPan));
    leaf(out, "reverb", integer(s.outputReverb));
    leaf(out, "exclusive", integer(s.exclusive));
    leaf(out, "envVibLFOFrequency", decimal(s.envVibLFOFrequency));
    leaf(out, "envVibLFOFrequencyLastValue", decimal(s.envVibLFOFrequencyLastValue));
    leaf(out, "envVibLFOFrequencyTriSwitch", integer(s.envVibLFOFrequencyTriSwitch));
    leaf(out, "envVibLFOFrequencyDLS", decimal(s.envVibLFOFrequencyDLS));
    leaf(out, "envVibLFODelay", decimal(s.envVibLFODelay));
    leaf(out, "envVibLFODelayLastValue", decimal(s.envVibLFODelayLastValue));
    leaf(out, "envVibLFODelayTriSwitch", integer(s.envVibLFODelayTriSwitch));
    leaf(out, "envVibLFOPitchRange", decimal(s.envVibLFOPitchRange));
    leaf(out, "envVibLFOPitchRangeLastValue", decimal(s.envVibLFOPitchRangeLastValue));
    leaf(out, "envVibLFOPitchRangeDLS", decimal(s.envVibLFOPitchRangeDLS));
    leaf(out, "velocityBottom", integer(s.velocityRangeBottom));
    leaf(out, "velocityTop", integer(s.velocityRangeTop));
    leaf(out, "loop", integer(s.loopEnabled));
    leaf(out, "loopStart", whole(s.loopStart));
    leaf(out, "loopEnd", whole(s.loopEnd));
    leaf(out, "envVolumeDelay", decimal(s.envVolumeDelay));
    leaf(out, "envVolumeAttack", decimal(s.envVolumeAttack));
    leaf(out, "envVolumeHold", decimal(s.envVolumeHold));
    leaf(out, "envVolumeDecay", decimal(s.envVolumeDecay));
    leaf(out, "envVolumeSustain", decimal(s.envVolumeSustain));
    leaf(out, "envVolumeRelease", decimal(s.envVolumeRelease));
    leaf(out, "envVolumeResolution", decimal(s.envVolumeResolution));
    leaf(out, "envVolumeDelayLast", decimal(s.envVolumeDelayLast));
    leaf(out, "envVolumeAttackLast", decimal(s.envVolumeAttackLast));
    leaf(out, "envVolumeHoldLast", decimal(s.envVolumeHoldLast));
    leaf(out, "envVolumeDecayLast", decimal(s.envVolumeDecayLast));
    leaf(out, "envVolumeSustainLast", decimal(s.envVolumeSustainLast));
    leaf(out, "envVolumeReleaseLast", decimal(s.envVolumeReleaseLast));
    close(out, "sample");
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

std::string DocumentWriter::serialize(const Document& doc, DocumentHost& host)
{
    std::string out;
    out.reserve(2048 + static_cast<size_t>(doc.instrumentCount()) * 512 +
                static_cast<size_t>(doc.recordCount()) * 1800);
    out += kDeclaration;
    open(out, "soundbank");
    const DocBuildSettings& b = doc.buildSettings();
    leaf(out, "soundbankVersion", kVersion);
    leaf(out, "soundbankTitle", b.docBuildFontBankName);
    leaf(out, "soundbankEngineer", b.docBankEngineer);
    leaf(out, "soundbankComment", b.docBuildComments);
    leaf(out, "docBuildTargetFormat", b.docBuildTargetFormat);
    leaf(out, "docBuildDLSPopupMenu", b.docBuildDLSPopupMenu);
    leaf(out, "docBuildFileextensioncheckbox", b.docBuildFileextensioncheckbox);
    leaf(out, "docBuildCheckBox2", b.docBuildCheckBox2);
    leaf(out, "docBuildPopupMenu1", b.docBuildPopupMenu1);
    leaf(out, "docBuildDismissCheckBox", b.docBuildDismissCheckBox);
    if (doc.sortColumn() < 0) {
        leaf(out, "sampleSort", "-1");
        leaf(out, "sampleSortDirection", "0");
    } else {
        leaf(out, "sampleSort", docnum::integer(doc.sortColumn()));
        leaf(out, "sampleSortDirection", docnum::integer(doc.sortDirection()));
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
            open(out, "instrument");
            leaf(out, "name", row.cells[InstrumentRow::Name]);
            leaf(out, "type", row.cells[InstrumentRow::Kind]);
            leaf(out, "guids", row.cells[InstrumentRow::Guids]);
            leaf(out, "files", row.cells[InstrumentRow::Files]);
            leaf(out, "setting4", row.cells[InstrumentRow::Spare]);
            leaf(out, "expanded", row.expanded ? "1" : "0");
            leaf(out, "bank", row.cells[InstrumentRow::Bank]);
            leaf(out, "preset", row.cells[InstrumentRow::Preset]);
            close(out, "instrument");
        }
    }

    const auto& records = doc.SamplesSettings();
    if (doc.sampleRowCount() > 0 && !records.empty()) {
        host.progressShow();
        host.progressSetMaximum(static_cast<int>(records.size()) - 1);
        for (size_t i = 0; i < records.size(); ++i) {
            if (!records[i])
                throw NilObjectException("sample record");
            host.progressSetValue(static_cast<int>(i));
            host.progressSetText("Saving " + records[i]->sampleName);
            writeSample(out, *records[i]);
        }
    }
    close(out, "soundbank");
    return out;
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
    const std::string serialized = serialize(doc, host);
    host.progressShow();
    host.progressSetMaximum(3);
    host.progressSetText("Writing file...");
    host.progressSetValue(1);
    host.progressSetValue(2);
    std::string text = FormatXML(serialized, host);
    host.progressSetMaximum(3);
    host.progressSetValue(3);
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

DocumentSaveResult DocumentWriter::writeSerialized(const std::string& serialized, const std::filesystem::path& file,
                                                   const std::filesystem::path& chunkedOriginal, DocumentHost& host)
{
    DocumentSaveResult failed;
    failed.status = DocumentSaveResult::Status::WriteFailed;
    failed.target = file;
    host.progressShow();
    host.progressSetMaximum(3);
    host.progressSetText("Writing file...");
    host.progressSetValue(1);
    host.progressSetValue(2);
    const std::string text = FormatXML(serialized, host);
    host.progressSetMaximum(3);
    host.progressSetValue(3);
    // An empty or cut layout never reaches the disk.
    if (text.size() <= std::char_traits<char>::length(kDeclaration) ||
        text.compare(0, std::char_traits<char>::length(kDeclaration), kDeclaration) != 0) {
        failed.message = "The document's text could not be laid out.";
        return failed;
    }
    // Where the save goes: through a link to its target; anything but a regular file (or
    // none) is refused before anything is touched.
    DocumentSaveResult target = resolveSaveTarget(file);
    if (!target)
        return target;
    if (!chunkedOriginal.empty() && sameFile(chunkedOriginal, file)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            std::filesystem::copy_file(file, keptOriginalName(file), std::filesystem::copy_options::none, ec);
            if (ec) {
                failed.message = "Could not keep the older document: " + ec.message();
                return failed;
            }
        }
    }
    return saveDocumentFile(file, text);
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
        const DocumentSaveResult saved = writeSerialized(serialize(doc, host), file, doc.chunkedOriginal(), host);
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
