#pragma once
// Writes an AudioMovie as a library WAV file: 16-bit mono PCM at 44100 Hz or a given rate, the
// movie's channels mixed (or one picked by its balance) and resampled. Each export returns 0 when
// the target now holds the converted sound, with file type "WAVE" and creator "vUdi" in its
// sidecar, and a positive status otherwise. The file is written beside the target under a
// temporary name and renamed into place when complete: a failed export leaves no file and leaves
// an existing target as it was.
//
// The progress forms report the fraction done (packet time over duration) through
// CallbackModule::MyMovieProgressProc, which moves the bar of the registered import sheet, or to
// the converter's own progress sink when it has one (conversions on a worker thread).
//
// A 16-bit mono PCM WAV source already at the rate asked for is copied frame for frame; another
// plain PCM WAV source is read by our own reader and only resampled through FFmpeg; every other
// source is decoded through FFmpeg.
#include "engine/audioimport/audiomovie.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DurableBatch;
class ResourceFork;
}

class VarnholtAudioConverter {
public:
    enum Status : int32_t {
        kConverted = 0,
        kRateRefused = 1,      // the rate is not a whole number of hertz between 1 and kHighestRate
        kSourceUnreadable = 2, // the movie's file can no longer be opened as audio
        kDecodeFailed = 3,     // its audio could not be decoded
        kSourceEmpty = 4,      // it decoded to no sample frames at all
        kMixFailed = 5,        // the channel mix or the resampling could not be set up or run
        kWriteFailed = 6,      // the file or its sidecar could not be written
        kTooLong = 7,          // the sound does not fit a WAV file (4 GB)
    };
    static std::string statusText(int32_t status);

    static constexpr int32_t kLibraryRate = 44100;

    // Where the progress forms report the fraction done (0 to 1, in whole-percent steps) instead
    // of the import sheet; none: the sheet.
    void setProgressSink(std::function<void(double)> sink) { m_progress = std::move(sink); }
    // With a batch, the file and its sidecar are staged there, unflushed, and are in place once the
    // batch is committed; none: each export is durable when it returns.
    void setDurableBatch(platform::DurableBatch* batch) { m_batch = batch; }
    // Adds to the new file's sidecar before its one write: `written` is where the converted sound
    // can be read at that moment (the staged temporary, in a batch).
    using SidecarFiller = std::function<void(platform::ResourceFork& fork, const std::filesystem::path& written)>;
    void setSidecarFiller(SidecarFiller fill) { m_sidecar = std::move(fill); }
    static constexpr int32_t kHighestRate = 768000;

    // 44100 Hz, with progress.
    int32_t VNConvertMovieToFile(AudioMovie& movie, const std::filesystem::path& target);
    // The given rate, with progress.
    int32_t VNConvertMovieToFileVary(AudioMovie& movie, const std::filesystem::path& target, double rate);
    int32_t VNConvertMovieToFileNoProgress(AudioMovie& movie, const std::filesystem::path& target);
    int32_t VNConvertMovieToFileNoProgressVary(AudioMovie& movie, const std::filesystem::path& target, double rate);

    // A rate in hertz as the whole number the file records (rounded to nearest); 0 when it is not
    // finite, not positive once rounded, or above kHighestRate.
    static int32_t wholeHertz(double rate);
    // 16-bit mono points at `fromRate` resampled to `rate`, the same samples a conversion of a
    // file holding them gives, to the bit. None when the resampler could not run.
    static std::optional<std::vector<int16_t>> resampledPoints(std::span<const int16_t> points, int32_t fromRate,
                                                               int32_t rate);
    // The movie's length in whole seconds.
    static int32_t VNGetMovieDuration(const AudioMovie& movie);
    // Four characters packed big-endian, the first in the most significant byte; -1 for any
    // text that is not exactly four bytes long.
    static int32_t VNOSTypeToLong(std::string_view code);
    // A name of at most 19 characters unchanged; otherwise its first 20 characters, keeping a
    // three-letter extension (".wav") after them.
    static std::string VNShortFilename(std::string_view name);

private:
    std::function<void(double)> m_progress;
    platform::DurableBatch* m_batch = nullptr;
    SidecarFiller m_sidecar;
    int32_t convert(AudioMovie& movie, const std::filesystem::path& target, int32_t rate, bool progress);
};
