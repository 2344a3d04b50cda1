#pragma once
// Reads an audio CD track as 44100 Hz 16-bit stereo sound. The real reader uses the drive
// through libcdio-paranoia (paranoiatrackreader); tests hand in a track of their own.
#include "gui/audioimportsheets/cdtrack.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CDTrackReader {
public:
    enum Status : int32_t {
        kRead = 0,
        kNoDrive = 1,     // no drive at the track's device, or no audio disc in it
        kNoSuchTrack = 2, // the disc has no audio track of that number
        kReadFailed = 3,  // the drive could not read part of the track
        kStopped = 4,     // the receiver of the sound refused more
        kNoLibrary = 5,   // the CD reading libraries could not be loaded
    };
    static std::string statusText(int32_t status);

    static constexpr int32_t kRate = 44100;
    static constexpr int kChannels = 2;

    virtual ~CDTrackReader() = default;
    // Reads the whole track, handing over its interleaved left/right frames in order; a false
    // answer of `sink` stops the read. `progress` hears the fraction read (0 to 1).
    virtual int32_t readTrack(const CDTrack& track, const std::function<bool(const int16_t*, size_t frames)>& sink,
                              const std::function<void(double)>& progress) = 0;
};
