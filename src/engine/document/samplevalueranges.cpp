/*
 * Brings a sample's numbers into range in two passes: bringIntoRange works on the texts of one
 * sample as it is read, and takeLengthsFromFiles later corrects stored records against the
 * library's files. Both report through Notes, which logs each change and collects the same line
 * for the caller. In both, the length is settled before the loop points, because it is their upper
 * limit.
 */
#include "engine/document/samplevalueranges.h"

#include "engine/core/banksamplecheck.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/librarymetadatasource.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace samplevalueranges {

namespace {

constexpr int32_t kUnknownRate = 44100;
constexpr std::string_view kOutOfRange = "out of range";
constexpr std::string_view kNotFinite = "not a finite number";

// Collects the notices for one sample. It refers to the document name and the sample name without
// copying them, so both must outlive it and the sample name must not change meanwhile.
struct Notes {
    std::string_view document;
    const std::string& sample;
    std::vector<std::string> lines;

    void changed(std::string_view field, std::string_view was, std::string_view now, std::string_view why = kOutOfRange)
    {
        std::string line = "Document ";
        line += document;
        // The article follows the field's first letter, "an exclusive class" but "a low key", so a
        // field name must not be empty.
        line += ": the sample \"" + sample + "\" has " +
                (std::string_view("aeiou").find(field.front()) != std::string_view::npos ? "an " : "a ") +
                std::string(field) + " of " + std::string(was) + ", " + std::string(why) + "; it reads as " +
                std::string(now) + ".";
        VNLogNotice(line);
        lines.push_back(std::move(line));
    }
};

// An integer field held as text: brought into low..high.
void integerText(std::string& text, int32_t low, int32_t high, std::string_view field, Notes& notes)
{
    const double value = docnum::val(text);
    // A value in range keeps its text exactly as written. One that is not finite also passes
    // through here, with no change and no notice.
    if (!std::isfinite(value) || (value >= low && value <= high))
        return;
    // The old text is copied before it is overwritten, because the notice quotes both.
    const std::string was(docnum::trimmed(text));
    text = Str(value < low ? low : high);
    notes.changed(field, was, text);
}

// The length as the document's text gives it, in 0..2147483647 frames; 0 (not known) for a text
// that is no finite number.
int32_t lengthText(std::string_view text, Notes& notes)
{
    constexpr double kMost = std::numeric_limits<int32_t>::max();
    const std::string_view was = docnum::trimmed(text);
    // A text that doesn't begin with a number becomes NaN, so that it is reported as not finite
    // instead of passing for a real 0. Fractions are cut off without a notice: "1000.7" gives
    // 1000, while "3000000000" is brought to 2147483647 with one.
    const double value =
        beginsWithNumber(was) ? std::trunc(docnum::val(was)) : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(value)) {
        notes.changed("length", was, "0", kNotFinite);
        return 0;
    }
    if (value < 0 || value > kMost) {
        const int32_t now = value < 0 ? 0 : int32_t(kMost);
        notes.changed("length", was, Str(now), kOutOfRange);
        return now;
    }
    return int32_t(value);
}

// A frame position as a number: brought into 0..last.
double framePoint(double value, double last, std::string_view field, std::string_view was, Notes& notes)
{
    // NaN has to be caught before the clamp, which would hand it back unchanged. An infinity does
    // go through the clamp and ends at 0 or last, but its notice says it was not finite.
    if (std::isnan(value)) {
        notes.changed(field, was, "0", kNotFinite);
        return 0;
    }
    if (value >= 0 && value <= last)
        return value;
    const double now = std::clamp(value, 0.0, last);
    notes.changed(field, was, docnum::whole(now), std::isfinite(value) ? kOutOfRange : kNotFinite);
    return now;
}

// A frame position held as text: brought into 0..last.
void frameText(std::string& text, double last, std::string_view field, Notes& notes)
{
    const std::string was(docnum::trimmed(text));
    const double value = beginsWithNumber(was) ? docnum::val(was) : std::numeric_limits<double>::quiet_NaN();
    const double now = framePoint(value, last, field, was, notes);
    // NaN compares unequal to everything, so a text that was no number is rewritten as well. With
    // last at 1000, "1e20" becomes "1000" and "250" stays as it is.
    if (now != value)
        text = docnum::whole(now);
}

// The last frame a loop point may stand at: the sample's frames, or any a bank can address when
// the length is not known.
double lastFrame(double frames)
{
    return frames > 0 ? frames : kMaxFrames;
}

}

std::vector<std::string> bringIntoRange(Document::OpenDocSample& v, std::string_view documentName,
                                        std::optional<std::string_view> framesText)
{
    Notes notes{documentName, v.sampleName, {}};
    integerText(v.kbdLow, 0, BankSampleCheck::kMaxKey, "low key", notes);
    integerText(v.kbdHigh, 0, BankSampleCheck::kMaxKey, "high key", notes);
    integerText(v.kbdBase, 0, BankSampleCheck::kMaxKey, "root key", notes);
    integerText(v.velocityBottom, 0, BankSampleCheck::kMaxVelocity, "lowest velocity", notes);
    integerText(v.velocityTop, 0, BankSampleCheck::kMaxVelocity, "highest velocity", notes);
    integerText(v.pan, -BankSampleCheck::kMaxPan, BankSampleCheck::kMaxPan, "pan", notes);
    integerText(v.reverb, 0, BankSampleCheck::kMaxReverb, "reverb", notes);
    integerText(v.exclusive, 0, BankSampleCheck::kMaxExclusive, "exclusive class", notes);
    // A loop mode no bank knows plays no loop.
    if (const double mode = docnum::val(v.loop);
        std::isfinite(mode) && !BankSampleCheck::isLoopMode(docnum::toInt(mode))) {
        // Copied first, since the next line overwrites the text the notice quotes.
        const std::string was(docnum::trimmed(v.loop));
        v.loop = "0";
        notes.changed("loop mode", was, v.loop);
    }
    // A length given as text replaces whatever numSampleFrames held; without one, only a negative
    // number needs correcting.
    if (framesText) {
        v.numSampleFrames = lengthText(*framesText, notes);
    } else if (v.numSampleFrames < 0) {
        notes.changed("length", Str(v.numSampleFrames), "0");
        v.numSampleFrames = 0;
    }
    // Taken only now that the length is final. A length of 0 means not known, so the loop points
    // are then held to kMaxFrames instead of being forced to 0.
    const double last = lastFrame(v.numSampleFrames);
    frameText(v.loopStart, last, "loop start", notes);
    frameText(v.loopEnd, last, "loop end", notes);
    // No rate at all is taken as the library's own; another one outside what banks carry as the
    // nearest they do.
    if (v.sampleRate < BankSampleCheck::kMinRate || v.sampleRate > BankSampleCheck::kMaxRate) {
        // A rate of 0 or -5 becomes 44100, while a positive one below the minimum becomes the
        // minimum.
        const int32_t rate = v.sampleRate <= 0                          ? kUnknownRate
                             : v.sampleRate < BankSampleCheck::kMinRate ? int32_t(BankSampleCheck::kMinRate)
                                                                        : int32_t(BankSampleCheck::kMaxRate);
        notes.changed("sample rate", Str(v.sampleRate) + " Hz", Str(rate) + " Hz");
        v.sampleRate = rate;
    }
    // A member of a local object is not moved from on its own, so the move saves copying the
    // lines.
    return std::move(notes.lines);
}

std::vector<std::string> takeLengthsFromFiles(Document& document, LibraryMetadataSource& library,
                                              std::string_view documentName)
{
    std::vector<std::string> lines;
    // Samples that share a library file ask for it once.
    std::unordered_map<std::string, std::optional<int64_t>> frameCounts;
    const int count = document.recordCount();
    for (int i = 0; i < count; ++i) {
        const SampleSettings& record = *document.SamplesSettings()[size_t(i)];
        // try_emplace adds an empty entry only for a name not seen before, so a file that gave no
        // count is remembered too and not asked for again.
        auto [known, added] = frameCounts.try_emplace(record.sampleName);
        if (added)
            known->second = library.fileFrames(record.sampleName);
        if (!known->second)
            continue;
        // Capped before the comparison, so a record already holding 2147483647 for a longer file
        // counts as correct and brings no notice.
        const double frames = double(std::min<int64_t>(*known->second, std::numeric_limits<int32_t>::max()));
        if (record.numSampleFrames == frames)
            continue;
        // The changes are made on a copy, which goes back through changeRecordAt in one step once
        // length and loop points agree.
        SampleSettings updated = record;
        Notes notes{documentName, updated.sampleName, {}};
        notes.changed("length", docnum::decimal(record.numSampleFrames), docnum::whole(frames), "not its file's own");
        updated.numSampleFrames = frames;
        updated.loopStart =
            framePoint(updated.loopStart, frames, "loop start", docnum::decimal(updated.loopStart), notes);
        updated.loopEnd = framePoint(updated.loopEnd, frames, "loop end", docnum::decimal(updated.loopEnd), notes);
        document.changeRecordAt(i, updated);
        std::move(notes.lines.begin(), notes.lines.end(), std::back_inserter(lines));
    }
    return lines;
}

}
