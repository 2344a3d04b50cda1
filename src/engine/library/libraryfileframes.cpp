/*
 * Settles how many frames a library file has by weighing its metadata text against its WAV header.
 * Callers read the header once with readHeader() and pass the result, or none, to fromMetadata(),
 * which returns a 32-bit count and logs a value it rejects.
 */
#include "engine/library/libraryfileframes.h"

#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/core/wavheader.h"

#include <cmath>
#include <limits>
#include <string>

namespace libraryframes {

std::optional<Header> readHeader(const std::filesystem::path& file)
{
    WavHeader header;
    if (!readWavHeader(file, header) || header.blockAlign == 0)
        return std::nullopt;
    return Header{int64_t(header.frames()), int64_t(header.sampleRate)};
}

int32_t fromMetadata(const std::filesystem::path& file, std::string_view text, const std::optional<Header>& header)
{
    constexpr double kMost = std::numeric_limits<int32_t>::max();
    // Text that does not begin with a number becomes NaN, not 0. NaN equals nothing, so the notice
    // is logged even when the header's own count is 0.
    const double value = beginsWithNumber(text) ? Val(text) : std::numeric_limits<double>::quiet_NaN();
    if (header) {
        const int32_t frames = toInt32(double(header->frames));
        if (value != double(header->frames))
            noteMetadataValue(file, "length", text, "not the file's own", Str(frames) + " frames");
        return frames;
    }
    if (!std::isfinite(value)) {
        noteMetadataValue(file, "length", text, "not a finite number", "0 frames");
        return 0;
    }
    // The fraction is dropped before the range test, so 100.7 gives 100 and -0.5 gives 0, both
    // without a notice.
    const double frames = std::trunc(value);
    if (frames < 0 || frames > kMost) {
        // Clamped to the nearer end: -5 becomes 0 and 3000000000 becomes 2147483647.
        const int32_t now = frames < 0 ? 0 : int32_t(kMost);
        noteMetadataValue(file, "length", text, "out of range", Str(now) + " frames");
        return now;
    }
    return int32_t(frames);
}

void noteMetadataValue(const std::filesystem::path& file, std::string_view field, std::string_view was,
                       std::string_view why, std::string_view now)
{
    std::string line = "Library file ";
    line += file.filename().string();
    line += ": its metadata gives a " + std::string(field) + " of " + std::string(was) + ", " + std::string(why) +
            "; " + std::string(now) + " is used.";
    VNLogNotice(line);
}

}
