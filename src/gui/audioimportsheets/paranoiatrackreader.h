#pragma once
// The CD track reader over libcdio-paranoia: the track's sectors read with error correction
// (without endless retries), in order, from the drive at the track's device.
#include "gui/audioimportsheets/cdtrackreader.h"

class ParanoiaTrackReader final : public CDTrackReader {
public:
    int32_t readTrack(const CDTrack& track, const std::function<bool(const int16_t*, size_t frames)>& sink,
                      const std::function<void(double)>& progress) override;
};
