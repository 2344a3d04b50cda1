/*
 * Scans an AIFF file into public fields and passes them on to the metadata writer. ScanForLoops()
 * resets the loop state, lets walk() read the chunks, and then turns the marker identifiers of the
 * sustain loop into frame positions. walk() hands the marker and instrument chunks to
 * ParseLoopPoints(), which fills the marker lists and the INST fields. The outcome stays in
 * m_status, and WriteResources() refuses to write unless it is Ok.
 */
#include "engine/library/aifloopextractor.h"

#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"
#include "engine/library/extendedtodouble.h"

#include <algorithm>
#include <cmath>
#include <optional>

bool AIFLoopExtractor::ScanForLoops(const std::filesystem::path& file)
{
    VNLogAction("AIFLoopExtractor Method: ScanForLoops");
    if (file.empty()) {
        m_status = Status::NoFile;
        return false;
    }
    longFilename = file.filename().string();
    markerID.clear();
    markerPos.clear();
    INSTBeginLoop = INSTEndLoop = INSTPlayMode = 0;
    loopActive = false;
    m_status = walk(file);
    loopStart = 0;
    loopEnd = 0;
    // With play mode 0 the loop stays at 0 to 0 and inactive, and the scan still counts as good.
    if (m_status != Status::Ok || INSTPlayMode == 0)
        return m_status == Status::Ok;
    std::optional<int64_t> begin, end;
    for (size_t i = 0; i < markerID.size(); ++i) {
        // markerID and markerPos run in parallel. The search does not stop at a match, so of two
        // markers with the same identifier the later one wins.
        if (markerID[i] == INSTBeginLoop)
            begin = markerPos[i];
        if (markerID[i] == INSTEndLoop)
            end = markerPos[i];
    }
    if (begin && end) {
        // The end is cut to the frame count: markers at 1000 and 50000 in a sound of 44100 frames
        // give a loop from 1000 to 44100. A loop left empty or reversed stays inactive.
        const int64_t last = std::min(*end, numSampleFrames);
        if (*begin < last) {
            loopStart = *begin;
            loopEnd = last;
            loopActive = true;
        }
    }
    return true;
}

AIFLoopExtractor::Status AIFLoopExtractor::walk(const std::filesystem::path& file)
{
    RiffReader reader(RiffReader::ByteOrder::Big);
    if (!reader.openFile(file))
        return Status::Unreadable;
    const auto root = reader.root("FORM", {}, true);
    if (!root)
        return Status::NotAiff;
    // Copies are kept until the walk is over, because `chunk` is filled anew at each step. If a
    // kind of chunk comes twice, the last one is used.
    std::optional<RiffChunk> inst, mark;
    bool common = false;
    auto walker = reader.children(*root);
    RiffChunk chunk;
    while (walker.next(chunk)) {
        if (chunk.isIgnoringCase("INST")) {
            inst = chunk;
        } else if (chunk.isIgnoringCase("MARK")) {
            mark = chunk;
        } else if (chunk.isIgnoringCase("SSND")) {
            totalLength = chunk.size;
        } else if (chunk.isIgnoringCase("COMM")) {
            // Channels, frames, sample size and the 80-bit rate; AIFF-C's compression fields
            // follow and are passed over.
            uint8_t c[18];
            // A chunk with fewer than 18 readable bytes is passed over; if no other one is
            // complete, the result is NoCommon.
            if (!reader.readInChunk(chunk, 0, c, sizeof c))
                continue;
            numChannels = reader.u16(c);
            numSampleFrames = reader.u32(c + 2);
            sampleSize = reader.u16(c + 6);
            sampleRate = CoreMIDIModule::extendedBytesToDouble(c + 8);
            common = true;
        }
    }
    if (walker.status() == RiffReader::WalkStatus::ReadError)
        return Status::Unreadable;
    // Runs before the format checks, so the markers and INST fields are filled even when the scan
    // then fails on the common chunk.
    ParseLoopPoints(reader, inst ? &*inst : nullptr, mark ? &*mark : nullptr);
    if (!common)
        return Status::NoCommon;
    // isfinite() is needed beside the limits, because a NaN compares false with both and would
    // pass them.
    if (numChannels == 0 || sampleSize == 0 || !std::isfinite(sampleRate) || sampleRate < 1 || sampleRate > kMaxRate)
        return Status::BadFormat;
    return Status::Ok;
}

void AIFLoopExtractor::ParseLoopPoints(const RiffReader& reader, const RiffChunk* inst, const RiffChunk* mark)
{
    VNLogAction("AIFLoopExtractor Method: ParseLoopPoints");
    if (mark) {
        uint8_t n[2];
        if (reader.readInChunk(*mark, 0, n, 2)) {
            const unsigned count = reader.u16(n);
            uint64_t at = 2;
            for (unsigned i = 0; i < count; ++i) {
                // Identifier, position, then the name as a counted text padded to an even length.
                uint8_t m[7];
                // Seven bytes reach as far as the length of the name. A marker cut off by the
                // chunk's end stops the list, whatever `count` says, and those before it are kept.
                if (!reader.readInChunk(*mark, at, m, sizeof m))
                    break;
                markerID.push_back(reader.u16(m));
                markerPos.push_back(reader.u32(m + 2));
                // The length byte counts towards the even size. A name of 3 characters takes 4
                // bytes and the marker 10; a name of 4 takes 5 and a pad byte, and the marker 12.
                const uint64_t nameBytes = 1u + m[6];
                at += 6 + nameBytes + (nameBytes & 1u);
            }
        }
    }
    if (inst) {
        // Base note, detune, key and velocity ranges, gain; then the sustain loop.
        uint8_t s[14];
        if (reader.readInChunk(*inst, 0, s, sizeof s)) {
            // Six one-byte fields and a two-byte gain put the play mode at offset 8. The two
            // values after it are marker identifiers, not positions, and ScanForLoops() looks them
            // up.
            INSTPlayMode = reader.u16(s + 8);
            INSTBeginLoop = reader.u16(s + 10);
            INSTEndLoop = reader.u16(s + 12);
        }
    }
}

// Writes the values of the last scan, so ScanForLoops() has to have run on the same file before.
bool AIFLoopExtractor::WriteResources(const std::filesystem::path& file, int32_t pan)
{
    VNLogAction("AIFLoopExtractor Method: WriteResources");
    if (file.empty() || m_status != Status::Ok)
        return false;
    blup::Values v;
    v.loopStart = loopStart;
    // A sound without a loop has 0 for both ends here, and its frame count is written as the end:
    // 44100 frames give 0 to 44100, with loopActive still false. The field itself keeps its value.
    v.loopEnd = (loopStart == 0 && (loopEnd == 0 || loopEnd == 100)) ? numSampleFrames : loopEnd;
    v.totalLength = totalLength;
    v.channels = numChannels;
    v.frames = numSampleFrames;
    v.sampleSize = sampleSize;
    v.rate = sampleRate;
    v.longName = longFilename;
    v.pan = pan;
    v.loopActive = loopActive;
    return blup::write(file, v, blup::Names::Aiff);
}

double AIFLoopExtractor::getSampleRate()
{
    VNLogAction("AIFLoopExtractor Method: getSampleRate");
    return sampleRate;
}

// Gives an empty text after a good scan. Before the first scan the status is NoFile, so its
// message is given.
std::string AIFLoopExtractor::failureMessage() const
{
    switch (m_status) {
    case Status::Ok:
        return {};
    case Status::NoFile:
        return "No file was given.";
    case Status::Unreadable:
        return "The file could not be read.";
    case Status::NotAiff:
        return "The file is not an AIFF file.";
    case Status::NoCommon:
        return "The file has no complete common chunk.";
    case Status::BadFormat:
        return "The file's common chunk describes no playable sound.";
    }
    return {};
}
