#include "gui/audioimportsheets/paranoiatrackreader.h"

#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstdio>
#include <memory>

std::string CDTrackReader::statusText(int32_t status)
{
    switch (status) {
    case kRead:
        return "The track was read.";
    case kNoDrive:
        return "No audio CD could be read at the track's drive.";
    case kNoSuchTrack:
        return "The disc has no audio track of that number.";
    case kReadFailed:
        return "The drive could not read the whole track.";
    case kStopped:
        return "The track could not be written.";
    default:
        return "The track could not be read (status " + std::to_string(status) + ").";
    }
}

namespace {

struct DriveCloser {
    void operator()(cdrom_drive_t* d) const { cdio_cddap_close(d); }
};
struct ParanoiaFree {
    void operator()(cdrom_paranoia_t* p) const { cdio_paranoia_free(p); }
};

}

int32_t ParanoiaTrackReader::readTrack(const CDTrack& track,
                                       const std::function<bool(const int16_t*, size_t frames)>& sink,
                                       const std::function<void(double)>& progress)
{
    std::unique_ptr<cdrom_drive_t, DriveCloser> drive(
        cdio_cddap_identify(track.device.c_str(), CDDA_MESSAGE_FORGETIT, nullptr));
    if (!drive || cdio_cddap_open(drive.get()) != 0)
        return kNoDrive;
    if (track.number < 1 || track.number > int32_t(cdio_cddap_tracks(drive.get())) ||
        !cdio_cddap_track_audiop(drive.get(), track_t(track.number)))
        return kNoSuchTrack;
    const lsn_t first = cdio_cddap_track_firstsector(drive.get(), track_t(track.number));
    const lsn_t last = cdio_cddap_track_lastsector(drive.get(), track_t(track.number));
    if (first < 0 || last < first)
        return kNoSuchTrack;

    std::unique_ptr<cdrom_paranoia_t, ParanoiaFree> paranoia(cdio_paranoia_init(drive.get()));
    if (!paranoia)
        return kNoDrive;
    cdio_paranoia_modeset(paranoia.get(), PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio_paranoia_seek(paranoia.get(), first, SEEK_SET);
    constexpr size_t kFramesPerSector = CDIO_CD_FRAMESIZE_RAW / (2 * kChannels);
    const double sectors = double(last - first + 1);
    for (lsn_t s = first; s <= last; ++s) {
        const int16_t* data = cdio_paranoia_read(paranoia.get(), nullptr);
        if (!data)
            return kReadFailed;
        if (!sink(data, kFramesPerSector))
            return kStopped;
        if (progress)
            progress(double(s - first + 1) / sectors);
    }
    return kRead;
}
