/*
 * Builds the field values of one new document sample from a library file's name and contents.
 * newSample resolves the file in its folder, has readFileFacts merge the sidecar metadata with the
 * WAV header, and has readKeyText parse the bracketed key text in the name. A pan set by the name
 * wins over the metadata's pan, and an Automation replaces the keys and the loop flag but leaves
 * pan and velocities alone. Unusable input doesn't fail: values are clamped or replaced by
 * defaults, and some replacements are noted through noteMetadataValue.
 */
#include "engine/library/librarysample.h"

#include "engine/core/banksamplecheck.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/library/blupmetadata.h"
#include "engine/library/libraryfileframes.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace librarysample {

namespace {

// Empty fields are kept, so n separators give n + 1 fields and an empty text gives one empty
// field. readKeyText relies on this when it tells its two forms apart by field count. The views
// point into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return fields;
        start = at + 1;
    }
}

int32_t clampTo(int32_t value, int32_t low, int32_t high)
{
    return std::clamp(value, low, high);
}

bool isKey(int32_t value)
{
    return value >= 0 && value <= 127;
}

// Character positions from 1, as the name's characters count (UTF-8 sequences as one).
size_t characterPosition(std::string_view text, size_t byteOffset)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In "é[" the
    // bracket is at byte offset 2 but is character 2, not 3.
    size_t count = 0;
    for (size_t i = 0; i <= byteOffset && i < text.size(); ++i)
        if ((uint8_t(text[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The most frames a library WAV file can hold (a bank addresses no more).
constexpr double kMaxFrames = 4294967295.0;

// A loop point of the metadata as the nearest whole frame in 0..last.
int64_t loopPoint(const std::filesystem::path& file, std::string_view field, const std::string& text, double last)
{
    // An empty text is not noted here; it goes on to Val like a number.
    if (!text.empty() && !beginsWithNumber(text)) {
        libraryframes::noteMetadataValue(file, field, text, "not a finite number", "0");
        return 0;
    }
    const double value = Val(text);
    // The fraction is dropped before the range check, so 1000.9 becomes 1000 without a note. With
    // `last` at 1000, 1500 also becomes 1000, but is noted as out of range.
    const double point = std::clamp(std::trunc(value), 0.0, last);
    if (point != std::trunc(value))
        libraryframes::noteMetadataValue(
            file, field, text, std::isfinite(value) ? "out of range" : "not a finite number", Str(int64_t(point)));
    return int64_t(point);
}

} // namespace

// Uses the first "[" and the first "]" of the name. If either is missing, or the "]" comes first,
// the defaults stand: keys 60, 60, 72, full velocity and no pan given.
KeyText readKeyText(std::string_view name, bool anywhere)
{
    KeyText k;
    const size_t open = name.find('[');
    const size_t close = name.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return k;
    // In a plain ASCII name a "[" at byte offset 18 is character 19, the last one accepted.
    if (!anywhere && characterPosition(name, open) > 19)
        return k;
    const std::string_view text = name.substr(open + 1, close - open - 1);

    // "[36;40;48;0;100;-50]" gives keys 36, 40, 48, velocities 0 to 100 and pan -50. Only low and
    // base decide whether the keys are accepted; the other values are clamped, so a high key of
    // 200 becomes 127.
    const auto six = split(text, ';');
    if (six.size() == 6) {
        const int32_t low = ValInt32(six[0]), base = ValInt32(six[1]);
        if (isKey(low) && isKey(base)) {
            k.low = low;
            k.base = base;
            k.high = clampTo(ValInt32(six[2]), 0, 127);
            k.velocityLow = clampTo(ValInt32(six[3]), 0, 127);
            k.velocityHigh = clampTo(ValInt32(six[4]), 0, 127);
            k.pan = clampTo(ValInt32(six[5]), -500, 500);
            k.keysGiven = true;
        } else {
            // Six fields with unusable keys still set a pan of 0, which newSample prefers to the
            // pan in the metadata.
            k.pan = 0;
        }
        k.panGiven = k.pan;
    }
    const auto three = split(text, '-');
    if (three.size() == 3) {
        const int32_t low = ValInt32(three[0]), base = ValInt32(three[1]), high = ValInt32(three[2]);
        // This form needs all three keys in range and in ascending order. "[48-60-72]" is taken as
        // it stands, while "[60-48-72]" falls back to 60, 60, 72 and sets no pan, so the file's
        // own pan can apply.
        if (isKey(low) && isKey(base) && isKey(high) && low <= base && base <= high) {
            k.low = low;
            k.base = base;
            k.high = high;
            k.keysGiven = true;
            k.panGiven = 0;
            k.pan = 0;
        } else {
            k.low = 60;
            k.base = 60;
            k.high = 72;
            k.keysGiven = false;
        }
        k.velocityLow = 0;
        k.velocityHigh = 127;
    }
    if (!k.keysGiven) {
        k.low = 60;
        k.base = 60;
        k.high = 72;
    }
    return k;
}

// The steps depend on each other: frames are settled first because they limit the loop points, and
// the rate is checked after both sources have had their chance to set it.
FileFacts readFileFacts(const std::filesystem::path& file)
{
    FileFacts facts;
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; such a file counts as
    // missing.
    facts.exists = std::filesystem::is_regular_file(file, ec);
    if (!facts.exists) {
        // Nothing says what rate a missing file had: the library's own rate stands in.
        facts.rate = 44100;
        return facts;
    }
    const auto texts = blup::read(file);
    const std::optional<libraryframes::Header> header = libraryframes::readHeader(file);
    const auto rateUsable = [](int64_t rate) {
        return rate >= BankSampleCheck::kMinRate && rate <= BankSampleCheck::kMaxRate;
    };
    // Metadata without a frame count is treated as no metadata at all, so its rate, pan and loop
    // are ignored too.
    if (texts && !texts->frames.empty()) {
        facts.hasMetadata = true;
        facts.frames = libraryframes::fromMetadata(file, texts->frames, header);
        facts.rate = ValInt32(texts->rate);
        facts.pan = texts->pan.empty() ? 0 : std::clamp(ValInt32(texts->pan), -500, 500);
        facts.loopActive = texts->loopActive == "1";
    } else if (header) {
        facts.frames = toInt32(double(header->frames));
    }
    // A file without metadata (or with a rate of 0, or a rate no file can have) still has a
    // header that says what it holds.
    if (!rateUsable(facts.rate)) {
        // A file with only a header arrives here with its rate still 0 and gets the header's rate
        // in this step. The header's rate must pass the same bounds, otherwise 44100 is used.
        const int32_t rate = header && rateUsable(header->rate) ? int32_t(header->rate) : 44100;
        // No rate at all is not worth a line; a rate no file can have is.
        if (facts.hasMetadata && facts.rate != 0)
            libraryframes::noteMetadataValue(file, "sample rate", texts->rate, "out of range", Str(rate) + " Hz");
        facts.rate = rate;
    }
    if (facts.hasMetadata) {
        // Any frame a file can have when neither the file nor its metadata says how many it has.
        const double last = header || facts.frames > 0 ? double(facts.frames) : kMaxFrames;
        // The limit is the frame count itself, not the last frame's index, so a loop may end at
        // 1000 in a file of 1000 frames.
        facts.loopStart = loopPoint(file, "loop start", texts->loopStart, last);
        facts.loopEnd = loopPoint(file, "loop end", texts->loopEnd, last);
        // Equal points, such as 500 and 500, give no loop and no note; only reversed points are
        // noted.
        facts.loopValid = facts.loopStart < facts.loopEnd;
        if (facts.loopStart > facts.loopEnd)
            libraryframes::noteMetadataValue(file, "loop", texts->loopStart + " to " + texts->loopEnd, "reversed",
                                             "no loop");
    }
    return facts;
}

Document::NewSample newSample(const std::string& fileName, const std::filesystem::path& libraryFolder,
                              const std::optional<Automation>& automation)
{
    Document::NewSample s;
    s.sampleName = fileName;
    FileFacts facts;
    // Stands when the folder has no such child and readFileFacts is never called.
    facts.rate = 44100;
    if (const auto file = LibraryFolder(libraryFolder).child(fileName))
        facts = readFileFacts(*file);
    const KeyText keys = readKeyText(fileName, automation.has_value());
    const int32_t pan = keys.panGiven ? *keys.panGiven : facts.pan;
    int32_t low = keys.low, base = keys.base, high = keys.high;
    bool loop = facts.loopActive;
    if (automation) {
        // Each key is clamped by itself; their order is left as the caller gave it.
        low = clampTo(automation->low, 0, 127);
        base = clampTo(automation->base, 0, 127);
        high = clampTo(automation->high, 0, 127);
        loop = automation->loop;
    }
    s.lowKey = Str(low);
    s.highKey = Str(high);
    s.baseKey = Str(base);
    // The loop mode follows the flag alone. It can be "3" while both loop points below are "0",
    // because the points depend on loopValid.
    s.loopMode = loop ? "3" : "0";
    s.reverb = "0";
    s.chorus = "0";
    s.volumeAttack = "-12000";
    s.pan = Str(pan);
    s.volumeDecay = "-12000";
    s.volumeSustain = "0";
    s.volumeRelease = "-12000";
    s.spare1 = "-12000";
    s.spare2 = "0";
    s.spare3 = "0";
    s.loopStart = facts.loopValid ? Format(double(facts.loopStart), "##########", ZeroText::Digit) : "0";
    s.loopEnd = facts.loopValid ? Format(double(facts.loopEnd), "##########", ZeroText::Digit) : "0";
    s.numSampleFrames = facts.frames;
    s.sampleRate = facts.rate;
    s.velocityBottom = keys.velocityLow;
    s.velocityTop = keys.velocityHigh;
    return s;
}

std::string CreateLibraryName(std::string name)
{
    // `suffix` must be in capitals, since only the letters of the name are raised. `name` is
    // captured by reference, so each later test sees the name as already shortened.
    const auto endsWith = [&](std::string_view suffix) {
        if (name.size() < suffix.size())
            return false;
        for (size_t i = 0; i < suffix.size(); ++i) {
            char c = name[name.size() - suffix.size() + i];
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            if (c != suffix[i])
                return false;
        }
        return true;
    };
    // The three tests run one after another, so "Kick.aif.wav" loses both endings and becomes
    // "Kick.blib". An ending not listed stays: "Kick.mp3" gives "Kick.mp3.blib".
    if (endsWith(".WAV"))
        name.resize(name.size() - 4);
    if (endsWith(".AIF"))
        name.resize(name.size() - 4);
    if (endsWith(".AIFF"))
        name.resize(name.size() - 5);
    return name + ".blib";
}

}
