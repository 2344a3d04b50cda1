#pragma once
// What the document readers learn about a sample's library file: whether it exists, its "BLup"
// metadata (loop start 128, loop end 129, frames 132, rate 134, as texts), and the frames it
// holds.
#include <cstdint>
#include <optional>
#include <string>

class LibraryMetadataSource {
public:
    enum class Status {
        Found,      // the file exists and its metadata was read
        NoMetadata, // the file exists but no metadata could be had for it
        Missing,    // no such file in the library
        InvalidName // the name can't be a library file's name
    };
    struct Info {
        Status status = Status::Missing;
        std::string loopStart, loopEnd, frames, rate;
    };

    virtual ~LibraryMetadataSource() = default;
    virtual Info lookup(const std::string& sampleName) = 0;
    // The frames the sample's library file holds by its own header; none when there is no such
    // file or it has no header to tell.
    virtual std::optional<int64_t> fileFrames(const std::string& /*sampleName*/) { return std::nullopt; }
};
