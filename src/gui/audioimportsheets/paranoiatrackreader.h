#pragma once
// The CD track reader over libcdio-paranoia: the track's sectors read with error correction
// (without endless retries), in order, from the drive at the track's device. The program is not
// linked against the CD libraries: they are opened the first time a track is read, so a program
// that reads no CD never loads them, and a missing library answers kNoLibrary.
#include "gui/audioimportsheets/cdtrackreader.h"

namespace platform {
class LazyLibrary;
}

class ParanoiaTrackReader final : public CDTrackReader {
public:
    // The CD libraries of the system.
    ParanoiaTrackReader();
    // Other libraries in their place (a test's missing one).
    ParanoiaTrackReader(platform::LazyLibrary& cdda, platform::LazyLibrary& paranoia);

    int32_t readTrack(const CDTrack& track, const std::function<bool(const int16_t*, size_t frames)>& sink,
                      const std::function<void(double)>& progress) override;

private:
    platform::LazyLibrary& m_cdda;
    platform::LazyLibrary& m_paranoia;
};
