/*
 * Turns the bytes of a marker-tagged document into a Document, chunk by chunk, and settles its
 * title, saved state and follow-up checks. read loads the file and calls parse, which finds the
 * header and walks the chunks, handing each to one Reader. The Reader keeps build settings in its
 * own copy and adds instruments and samples straight to the Document, splitting their payloads
 * with Fields. Build settings, row sorting and the check for non-finite numbers wait until the
 * last chunk is in. Damage ends parse early and the half-built Document is dropped with it. Only
 * read raises alerts, closes the progress display and has layouts 1 and 2 rewritten.
 */
#include "engine/document/chunkeddocumentreader.h"

#include "engine/core/vnglobals.h"
#include "engine/document/asciicase.h"
#include "engine/document/bytecursor.h"
#include "engine/document/document.h"
#include "engine/document/documentfile.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/documentwriter.h"
#include "engine/document/finitevalues.h"
#include "engine/document/librarymetadatasource.h"
#include "engine/document/macromantext.h"
#include "engine/document/samplevalueranges.h"
#include "engine/document/xmltext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// Fields of a payload split at the layout's separator, numbered from 1 by field(n). The fields
// are counted before any is split out, and at most `limit` of them are: a payload of nothing
// but separators costs no memory beyond its own.
class Fields {
public:
    // The pieces are views into `text`, so the string passed in must outlive this object.
    Fields(std::string_view text, char separator, size_t limit)
    {
        // An empty payload counts as 0 fields, not as one empty field, so it can't pass an exact
        // field count.
        if (text.empty())
            return;
        // With separator ',' and limit 2, "a,b,,c" counts 4 fields but only "a" and "b" are split
        // out; an empty field between two separators counts too.
        m_count = static_cast<size_t>(std::count(text.begin(), text.end(), separator)) + 1;
        m_fields.reserve(std::min(m_count, limit));
        size_t start = 0;
        while (m_fields.size() < std::min(m_count, limit)) {
            const size_t at = text.find(separator, start);
            m_fields.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
            // After the last field `at` is npos and this wraps to 0, which does no harm because
            // the loop has then reached its count and ends.
            start = at + 1;
        }
    }
    // How many fields the text holds, split out or not.
    size_t count() const { return m_count; }
    // Callers check count() first: at() throws std::out_of_range for a field that was not split
    // out, and for n = 0, which wraps to a huge index.
    std::string field(size_t n) const { return std::string(m_fields.at(n - 1)); }

private:
    size_t m_count = 0;
    std::vector<std::string_view> m_fields;
};

// Rounds to three decimals before the number becomes text: 1.23456 is scaled to 1234.56, rounded
// to 1235 and gives 1.235.
std::string rounded3(double value)
{
    return docnum::decimal(std::round(value * 1000.0) / 1000.0);
}

// The state of one parse. Its handlers report a payload that does not fit by setting `corrupt` and
// returning; parse must look at that flag after each chunk. The Document and the library are only
// referenced, so they must outlive it.
struct Reader {
    Document& doc;
    LibraryMetadataSource& library;
    int markers;
    int32_t currentBank = 0;
    int32_t currentPreset = 0;
    bool corrupt = false;
    bool converted = false;
    DocBuildSettings build;
    std::string fileName;

    // Layout 1 separates fields by commas, the others by tabs.
    char separator() const { return markers == 1 ? ',' : '\t'; }
    size_t sampleFieldCount() const { return markers == 3 ? 30 : 28; }
    // Only instrument and sample chunks ask this. A file with four or more markers is refused at
    // its first such chunk, not at its header.
    bool hasLayout() const { return markers >= 1 && markers <= 3; }

    // Marks the document as changed by the reading itself: modified, unsaved and without a file.
    // read leaves that saved state alone when it sees `converted`.
    void markConverted()
    {
        converted = true;
        doc.setDirty(true);
        doc.setSaved(false, {});
        doc.setTitle(doc.title() + " [converted]");
    }

    void instrument(const std::string& data)
    {
        if (!hasLayout()) {
            corrupt = true;
            return;
        }
        // The limit equals the number of fields wanted, while count() still sees surplus ones, so
        // a payload that is too long is refused as surely as a short one.
        const Fields f(data, separator(), 6);
        if (f.count() != 6) {
            corrupt = true;
            return;
        }
        doc.CreateNewPresetFull(f.field(2), currentBank, currentPreset, f.field(4), f.field(5), Document::Adding::Bulk);
        // The bank and preset come from the order of the instrument chunks, not from their
        // payload. The first 128 instruments get bank 0, presets 0 to 127; the 129th gets bank
        // 128, preset 0.
        if (++currentPreset > 127) {
            currentPreset = 0;
            currentBank = 128;
        }
        // The instrument just added is the last one, so its index is the count less one.
        if (asciicase::equal(f.field(1), "E"))
            doc.setInstrumentExpanded(doc.instrumentCount() - 1, true);
    }

    void sample(const std::string& data)
    {
        if (!hasLayout()) {
            corrupt = true;
            return;
        }
        const Fields f(data, separator(), sampleFieldCount());
        if (f.count() != sampleFieldCount()) {
            corrupt = true;
            return;
        }
        // A sample whose library file is missing (or whose name can be no file's) is kept with
        // what the document says, so the missing-sample check lets the user find or remove it.
        const LibraryMetadataSource::Info lib = library.lookup(f.field(1));
        // NoMetadata still means the file is there, so its length and rate can be used; only the
        // loop points of layout 3 need the status Found.
        const bool haveFile = lib.status == LibraryMetadataSource::Status::Found ||
                              lib.status == LibraryMetadataSource::Status::NoMetadata;
        // These stand when the library can't supply a value: no loop, no length and 44,100 Hz.
        double loopStart = 0, loopEnd = 0, frames = 0, rate = 44100;
        // The layout that stores the length gives it as text, read with its notices.
        std::optional<std::string> framesText;
        if (markers != 3) {
            if (haveFile) {
                frames = std::trunc(docnum::val(lib.frames));
                // Layouts 1 and 2 store loop points as percentages of the sample's length: 44100
                // frames and a field of "50" give frame 22050. Without the library file there is
                // no length to scale by and both points stay 0.
                loopStart = std::round(frames / 100.0 * docnum::val(f.field(27)));
                loopEnd = std::round(frames / 100.0 * docnum::val(f.field(28)));
            }
            // A file without metadata had its WAV header read for the frames: its rate is true
            // too, where these layouts otherwise assume 44,100 Hz.
            if (lib.status == LibraryMetadataSource::Status::NoMetadata && docnum::val(lib.rate) > 0)
                rate = std::trunc(docnum::val(lib.rate));
        } else {
            // Layout 3 takes its loop points from the library's metadata instead of from the
            // chunk.
            if (lib.status == LibraryMetadataSource::Status::Found) {
                loopStart = std::trunc(docnum::val(lib.loopStart));
                loopEnd = std::trunc(docnum::val(lib.loopEnd));
            }
            if (haveFile && !lib.rate.empty())
                rate = std::trunc(docnum::val(lib.rate));
            framesText = f.field(29);
        }

        // Envelope times are in timecents and have a floor of -12000. Sustain is held to 0 to
        // 1000, which keeps the percentage worked out from it below within 0 to 100.
        const double attack = std::max(docnum::val(f.field(9)), -12000.0);
        const double decay = std::max(docnum::val(f.field(10)), -12000.0);
        const double release = std::max(docnum::val(f.field(12)), -12000.0);
        const double sustain = std::clamp(docnum::val(f.field(11)), 0.0, 1000.0);
        // Timecents to seconds: 0 gives 1 second, 1200 gives 2. The floor of -12000 would give
        // about 0.00098, so the result is raised to 0.001.
        auto seconds = [](double timecents) { return std::max(std::exp2(timecents / 1200.0), 0.001); };

        Document::OpenDocSample v;
        v.guid = f.field(16);
        // A sample without a name gets the one the XML format gives it, so the document reads
        // back the same once it is saved in that format.
        v.sampleName = f.field(1).empty() ? std::string(Document::kUnnamedSample) : f.field(1);
        v.kbdLow = f.field(2);
        v.kbdHigh = f.field(3);
        v.kbdBase = f.field(4);
        v.loop = f.field(5);
        v.reverb = f.field(7);
        v.pan = f.field(6);
        // Delay and hold are not read from the payload; both get the shortest time, matched by the
        // 0.001 seconds stored further down.
        v.envVolumeDelay = rounded3(-12000);
        v.envVolumeAttack = rounded3(attack);
        v.envVolumeHold = rounded3(-12000);
        v.envVolumeDecay = rounded3(decay);
        v.envVolumeSustain = rounded3(sustain);
        v.envVolumeRelease = rounded3(release);
        v.loopStart = docnum::whole(loopStart);
        v.loopEnd = docnum::whole(loopEnd);
        // In layout 3 `frames` is still 0 here; the stored length travels separately as framesText
        // into bringIntoRange.
        v.numSampleFrames = docnum::toInt(frames);
        v.sampleRate = docnum::toInt(rate);
        v.envVolumeDelayLast = rounded3(0.001);
        v.envVolumeAttackLast = rounded3(seconds(attack));
        v.envVolumeHoldLast = rounded3(0.001);
        v.envVolumeDecayLast = rounded3(seconds(decay));
        // The scale is turned round: a sustain of 0 gives 100 and one of 250 gives 75.
        v.envVolumeSustainLast = rounded3((1000.0 - sustain) / 10.0);
        v.envVolumeReleaseLast = rounded3(seconds(release));
        // The velocity range and exclusive value are the same for every sample read here, whatever
        // its fields say.
        v.velocityBottom = "0";
        v.velocityTop = "127";
        v.exclusive = "0";
        // Must come before the sample is added, since the Document is handed `v` as it stands
        // after this call.
        samplevalueranges::bringIntoRange(v, fileName, framesText);
        doc.AddSampleToInstrumentFromOpenDoc(v, Document::Adding::Bulk);
    }

    // Only stores the sort state; parse sorts the rows after the last chunk. Missing fields are no
    // damage: an empty payload gives column -1 and no sorting. The chunk also marks the document
    // converted.
    void sortChunk(const std::string& data)
    {
        const Fields f(data, separator(), 2);
        const int column = f.count() >= 1 ? docnum::toInt(f.field(1)) : -1;
        const int direction = f.count() >= 2 ? docnum::toInt(f.field(2)) : Document::kSortNone;
        doc.setSortState(column, direction);
        markConverted();
    }

    // Sends one chunk to its place by tag, compared without regard to case. A setting that occurs
    // twice keeps the later text.
    void chunk(std::string_view tag, const std::string& data)
    {
        // The header check has already read the version, so a further version chunk is passed over
        // without marking the document converted.
        if (asciicase::equal(tag, "vrsn"))
            return;
        if (asciicase::equal(tag, "bank")) {
            build.docBuildFontBankName = data;
            return;
        }
        if (asciicase::equal(tag, "engr")) {
            build.docBankEngineer = data;
            return;
        }
        if (asciicase::equal(tag, "cmnt")) {
            build.docBuildComments = data;
            return;
        }
        if (asciicase::equal(tag, "targ")) {
            build.docBuildTargetFormat = data;
            return;
        }
        // Tags are always four bytes long, so the trailing space is part of this one.
        if (asciicase::equal(tag, "dls ")) {
            build.docBuildDLSPopupMenu = data;
            return;
        }
        if (asciicase::equal(tag, "extn")) {
            build.docBuildFileextensioncheckbox = data;
            return;
        }
        if (asciicase::equal(tag, "crtr")) {
            build.docBuildCheckBox2 = data;
            return;
        }
        if (asciicase::equal(tag, "floc")) {
            build.docBuildPopupMenu1 = data;
            return;
        }
        if (asciicase::equal(tag, "dsms")) {
            build.docBuildDismissCheckBox = data;
            return;
        }
        if (asciicase::equal(tag, "inst")) {
            instrument(data);
            return;
        }
        if (asciicase::equal(tag, "smpl")) {
            sample(data);
            return;
        }
        if (asciicase::equal(tag, "slst")) {
            sortChunk(data);
            return;
        }
        // An unknown tag is no damage: its payload is dropped and the document is marked
        // converted.
        markConverted();
    }
};

}

ChunkedDocumentReader::Result ChunkedDocumentReader::parse(std::string_view bytes, const std::string& fileName,
                                                           Entry entry, DocumentHost& host,
                                                           LibraryMetadataSource& library,
                                                           const std::string& provisionalName)
{
    Result result;
    std::vector<size_t> markers;
    // Every occurrence counts, wherever it stands, because the number of markers selects the
    // layout.
    for (size_t at = bytes.find(kMarker); at != std::string_view::npos; at = bytes.find(kMarker, at + 1))
        markers.push_back(at);
    result.markerCount = static_cast<int>(markers.size());
    if (markers.empty()) {
        result.result =
            DocumentReadResult::failure(DocumentReadStatus::NotADocument, "The file holds no sound-bank document.");
        return result;
    }
    // Moves `result` out, so a call must be followed by leaving parse. The document in it is still
    // null at every call, while markerCount goes along.
    const auto corrupt = [&](const std::string& what, size_t offset) {
        result.result = DocumentReadResult::failure(DocumentReadStatus::Corrupt, what, static_cast<int64_t>(offset));
        return std::move(result);
    };

    // The header follows the last marker; a marker that only stands in a text (a comment that
    // mentions it) has no header after it and is passed over.
    std::optional<int32_t> count;
    ByteCursor in(bytes);
    // Searches backwards and stops at the first marker followed by a count, the tag "vrsn" and a
    // version, with both numbers at least 1. `in` then stands on the first chunk.
    for (auto m = markers.rbegin(); m != markers.rend() && !count; ++m) {
        ByteCursor at(bytes, *m + kMarker.size());
        const auto n = at.int32BE();
        const auto versionTag = at.bytes(4);
        const auto version = at.int32BE();
        if (n && versionTag && version && asciicase::equal(*versionTag, "vrsn") && *version >= 1 && *n >= 1) {
            count = n;
            in = at;
        }
    }
    if (!count)
        return corrupt("The document has no valid header.", markers.back());
    // Every chunk takes at least its 8 header bytes: a count beyond that can't be true.
    const int64_t chunks = int64_t(*count) - 1;
    // With 20 bytes left at most 2 chunks can follow, so a count of 4, meaning 3 chunks, is
    // refused before the loop and the progress display start.
    if (chunks > int64_t(in.remaining() / 8))
        return corrupt("The document counts more chunks than it holds.", in.position());

    auto doc = std::make_unique<Document>();
    DocBuildSettings initial;
    // The provisional name lasts only if no "bank" chunk replaces it.
    initial.docBuildFontBankName = provisionalName;
    const bool progress = entry != Entry::Launch;
    if (entry == Entry::OpenCommand) {
        doc->setTitle(fileName + " [NEW]");
        doc->setDirty(true);
    } else {
        doc->setTitle(fileName);
    }
    Reader reader{*doc, library, result.markerCount, 0, 0, false, false, initial, fileName};

    if (chunks > 0)
        VNLogAction("App Method: ParseSoundBankChunk");
    if (progress) {
        host.progressShow();
        host.progressSetMaximum(static_cast<int>(chunks));
    }
    for (int64_t i = 1; i <= chunks; ++i) {
        const size_t chunkAt = in.position();
        const auto tag = in.bytes(4);
        const auto length = in.int32BE();
        // A length of 0 is valid and gives an empty text; a negative one is refused before the
        // cast to size_t would make it huge.
        if (!tag || !length || *length < 0)
            return corrupt("A chunk header is damaged.", chunkAt);
        const auto payload = in.bytes(static_cast<size_t>(*length));
        if (!payload)
            return corrupt("A chunk runs past the end of the file.", chunkAt);
        if (progress) {
            host.progressSetValue(static_cast<int>(i));
            host.progressSetText("Reading " + fileName + ": " + macRomanToUtf8(*tag));
        }
        // Control characters are no characters of an XML text: NUL is dropped and the others
        // become U+FFFD, so the document can always be saved in the XML format.
        std::string text = macRomanToUtf8(*payload);
        xmltext::clean(text);
        reader.chunk(*tag, text);
        if (reader.corrupt)
            return corrupt("The chunk \"" + macRomanToUtf8(*tag) + "\" does not fit the document's layout.", chunkAt);
    }
    if (doc->instrumentCount())
        VNLogAction("SFDocWindow Method: CreateNewPreset");
    if (doc->recordCount())
        VNLogAction("SFDocWindow Method: AddSampleToInstrument");
    doc->boundInstrumentLists();
    doc->setBuildSettings(reader.build);
    // Waits for the end of the loop because a sort chunk may stand ahead of the samples it applies
    // to.
    doc->sortSampleRows();
    samplevalueranges::takeLengthsFromFiles(*doc, library, fileName);
    // Comes last so that it sees the numbers as the steps above left them. No single chunk is to
    // blame by then, so the offset given is the end of the file.
    if (const auto sample = finitevalues::firstNonFiniteSample(*doc))
        return corrupt(finitevalues::refusal(*sample), bytes.size());
    result.converted = reader.converted;
    result.result = {};
    // The document is handed over only here, which keeps it null in every failed result.
    result.document = std::move(doc);
    return result;
}

DocumentRead ChunkedDocumentReader::read(const std::filesystem::path& file, Entry entry, DocumentHost& host,
                                         LibraryMetadataSource& library, const std::string& provisionalName)
{
    VNLogAction("App Method: OpenSoundBankDocument");
    const std::string name = file.filename().string();
    DocumentRead read;
    std::error_code ec;
    // With the error_code overload a failed query gives false instead of throwing, so it is
    // answered like a missing file.
    if (!std::filesystem::exists(file, ec)) {
        read.result = DocumentReadResult::failure(DocumentReadStatus::CannotOpen, "The file does not exist.");
        return read;
    }
    std::string bytes;
    read.result = readDocumentFile(file, bytes);
    if (!read.result) {
        host.alert(platform::AlertIcon::Stop, "The file," + name + " could not be opened.", true);
        return read;
    }

    Result r;
    // An exception from parse becomes a Corrupt result without an offset; unwinding has already
    // destroyed the unfinished document.
    try {
        r = parse(bytes, name, entry, host, library, provisionalName);
    } catch (const std::exception& e) {
        r = Result{};
        r.result = DocumentReadResult::failure(DocumentReadStatus::Corrupt,
                                               std::string("The document could not be read: ") + e.what());
    }
    if (!r) {
        // parse leaves the progress display open when it fails, so it is closed here before the
        // alert appears.
        host.progressClose();
        host.alert(platform::AlertIcon::Stop,
                   r.result.status == DocumentReadStatus::NotADocument
                       ? "The file," + name + " is not a valid Zelvarachord Sound bank document."
                       : std::string("This Zelvarachord document is corrupt and cannot be opened."),
                   true);
        read.result = std::move(r.result);
        return read;
    }

    // The reference stays valid when the pointer is moved into `read` at the end, because the
    // Document itself does not move.
    Document& doc = *r.document;
    doc.setChunkedOriginal(file);
    if (!r.converted)
        doc.setSaved(entry != Entry::OpenCommand, file);

    // A failed rewrite does not fail the open: the user is warned and still gets the document.
    if (r.markerCount == 1 || r.markerCount == 2) {
        if (DocumentWriter::ReSaveSoundBankDocument(doc, host))
            host.alert(platform::AlertIcon::Note,
                       "Zelvarachord is now using a new file format and has updated your document.  "
                       "This new file format is backwards compatible, so you will continue to be "
                       "able to open it in older versions of Zelvarachord.",
                       false);
        else
            host.alert(platform::AlertIcon::Caution,
                       "Zelvarachord is now using a new file format but failed to update your "
                       "document.  Please save your document As soon As possible to ensure the new "
                       "file format is utilized.  This new file format is backwards compatible, so "
                       "you will continue to be able to open it in older versions of Zelvarachord.",
                       true);
    }
    // Passes the current saved flag back unchanged along with the opened file; a document opened
    // at launch skips this.
    if (entry != Entry::Launch)
        doc.setSaved(doc.alreadySaved(), file);

    doc.updateBuildState();
    host.checkForExistingSampleFiles(doc);
    host.checkForUnusedSamples(doc);
    // Closed only after the sample checks, so the display parse opened stays up while they run.
    host.progressClose();
    read.document = std::move(r.document);
    return read;
}
