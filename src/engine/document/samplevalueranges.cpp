#include "engine/document/samplevalueranges.h"

#include "engine/core/banksamplecheck.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/document/documentnumbers.h"

#include <algorithm>
#include <cmath>

namespace samplevalueranges {

namespace {

constexpr int32_t kUnknownRate = 44100;

struct Notes {
    std::string_view document;
    const std::string& sample;
    std::vector<std::string> lines;

    void changed(std::string_view field, std::string_view was, std::string_view now)
    {
        std::string line = "Document ";
        line += document;
        line += ": the sample \"" + sample + "\" has " +
                (std::string_view("aeiou").find(field.front()) != std::string_view::npos ? "an " : "a ") +
                std::string(field) + " of " + std::string(was) + ", out of range; it reads as " + std::string(now) +
                ".";
        VNLogNotice(line);
        lines.push_back(std::move(line));
    }
};

// An integer field held as text: brought into low..high.
void integerText(std::string& text, int32_t low, int32_t high, std::string_view field, Notes& notes)
{
    const double value = docnum::val(text);
    if (!std::isfinite(value) || (value >= low && value <= high))
        return;
    const std::string was(docnum::trimmed(text));
    text = Str(value < low ? low : high);
    notes.changed(field, was, text);
}

// A frame position held as text: brought into 0..kMaxFrames.
void frameText(std::string& text, std::string_view field, Notes& notes)
{
    const double value = docnum::val(text);
    if (!std::isfinite(value) || (value >= 0 && value <= kMaxFrames))
        return;
    const std::string was(docnum::trimmed(text));
    text = docnum::whole(std::clamp(value, 0.0, kMaxFrames));
    notes.changed(field, was, text);
}

}

std::vector<std::string> bringIntoRange(Document::OpenDocSample& v, std::string_view documentName)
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
        const std::string was(docnum::trimmed(v.loop));
        v.loop = "0";
        notes.changed("loop mode", was, v.loop);
    }
    frameText(v.loopStart, "loop start", notes);
    frameText(v.loopEnd, "loop end", notes);
    if (v.numSampleFrames < 0) {
        notes.changed("length", Str(v.numSampleFrames), "0");
        v.numSampleFrames = 0;
    }
    // No rate at all is taken as the library's own; another one outside what banks carry as the
    // nearest they do.
    if (v.sampleRate < BankSampleCheck::kMinRate || v.sampleRate > BankSampleCheck::kMaxRate) {
        const int32_t rate = v.sampleRate <= 0                          ? kUnknownRate
                             : v.sampleRate < BankSampleCheck::kMinRate ? int32_t(BankSampleCheck::kMinRate)
                                                                        : int32_t(BankSampleCheck::kMaxRate);
        notes.changed("sample rate", Str(v.sampleRate) + " Hz", Str(rate) + " Hz");
        v.sampleRate = rate;
    }
    return std::move(notes.lines);
}

}
