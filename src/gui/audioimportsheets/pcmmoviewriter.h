#pragma once
// Writes 16-bit interleaved PCM as a QuickTime movie file (one sound track) through FFmpeg. The
// movie is written beside the target under a temporary name and renamed into place by finish():
// a movie that is not finished leaves no file and leaves an existing target as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

class PcmMovieWriter {
public:
    PcmMovieWriter(std::filesystem::path target, int32_t rate, int channels);
    ~PcmMovieWriter();
    PcmMovieWriter(const PcmMovieWriter&) = delete;
    PcmMovieWriter& operator=(const PcmMovieWriter&) = delete;

    // False once anything has failed.
    bool ok() const;
    bool write(const int16_t* interleaved, size_t frames);
    // Completes the movie and renames it into place; false (nothing left behind) on failure.
    bool finish();

private:
    struct Muxer;
    std::unique_ptr<Muxer> m;
};
