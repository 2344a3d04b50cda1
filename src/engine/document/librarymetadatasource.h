#pragma once
// What the reader of older documents learns about a sample's library file: whether it exists
// and its "BLup" metadata (loop start 128, loop end 129, frames 132, rate 134, as texts).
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
};
