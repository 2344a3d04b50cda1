/*
 * Reads an audio CD track through libcdio-paranoia, whose two libraries are looked up at run time,
 * so a system without them gets a status and not a program that fails to start. readTrack() finds
 * the functions, opens the drive, checks the track, then passes it sector by sector to the sink.
 * The handles are held by unique_ptr, so each early return releases what was acquired. The status
 * texts shared by all readers are here too.
 */
#include "gui/audioimportsheets/paranoiatrackreader.h"

#include "engine/platform/lazylibrary.h"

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
        // kStopped means that the receiver refused the sound, hence a text about writing and not
        // about the drive.
        return "The track could not be written.";
    case kNoLibrary:
        return "The CD reading library (libcdio-paranoia) could not be loaded.";
    default:
        return "The track could not be read (status " + std::to_string(status) + ").";
    }
}

namespace {

platform::LazyLibrary& systemCdda()
{
    // Made on the first call and shared by the readers built with the default constructor.
    static platform::LazyLibrary library(ZL_SONAME_CDIO_CDDA);
    return library;
}

platform::LazyLibrary& systemParanoia()
{
    static platform::LazyLibrary library(ZL_SONAME_CDIO_PARANOIA);
    return library;
}

// The library functions the reader calls, looked up by name; complete() is false when a library
// or one of its functions is missing.
struct CdioFunctions {
    // decltype takes each signature from the library's header without calling the function, so
    // nothing here has to be linked against it.
    decltype(&cdio_cddap_identify) identify = nullptr;
    decltype(&cdio_cddap_open) open = nullptr;
    decltype(&cdio_cddap_close) close = nullptr;
    decltype(&cdio_cddap_tracks) tracks = nullptr;
    decltype(&cdio_cddap_track_audiop) trackIsAudio = nullptr;
    decltype(&cdio_cddap_track_firstsector) firstSector = nullptr;
    decltype(&cdio_cddap_track_lastsector) lastSector = nullptr;
    decltype(&cdio_paranoia_init) paranoiaInit = nullptr;
    decltype(&cdio_paranoia_free) paranoiaFree = nullptr;
    decltype(&cdio_paranoia_modeset) paranoiaMode = nullptr;
    decltype(&cdio_paranoia_seek) paranoiaSeek = nullptr;
    decltype(&cdio_paranoia_read) paranoiaRead = nullptr;

    bool complete() const
    {
        return identify && open && close && tracks && trackIsAudio && firstSector && lastSector && paranoiaInit &&
               paranoiaFree && paranoiaMode && paranoiaSeek && paranoiaRead;
    }
};

template <typename F>
void find(F& function, platform::LazyLibrary& library, const char* name)
{
    // The cast trusts the caller: the name must belong to the same function as the field, as the
    // compiler cannot compare them.
    function = reinterpret_cast<F>(library.function(name));
}

CdioFunctions lookUp(platform::LazyLibrary& cdda, platform::LazyLibrary& paranoia)
{
    CdioFunctions f;
    // The functions all stay null here, so complete() is false and readTrack() answers kNoLibrary.
    if (!cdda.available() || !paranoia.available())
        return f;
    find(f.identify, cdda, "cdio_cddap_identify");
    find(f.open, cdda, "cdio_cddap_open");
    find(f.close, cdda, "cdio_cddap_close");
    find(f.tracks, cdda, "cdio_cddap_tracks");
    find(f.trackIsAudio, cdda, "cdio_cddap_track_audiop");
    find(f.firstSector, cdda, "cdio_cddap_track_firstsector");
    find(f.lastSector, cdda, "cdio_cddap_track_lastsector");
    find(f.paranoiaInit, paranoia, "cdio_paranoia_init");
    find(f.paranoiaFree, paranoia, "cdio_paranoia_free");
    find(f.paranoiaMode, paranoia, "cdio_paranoia_modeset");
    find(f.paranoiaSeek, paranoia, "cdio_paranoia_seek");
    find(f.paranoiaRead, paranoia, "cdio_paranoia_read");
    return f;
}

}

ParanoiaTrackReader::ParanoiaTrackReader() : ParanoiaTrackReader(systemCdda(), systemParanoia()) {}

ParanoiaTrackReader::ParanoiaTrackReader(platform::LazyLibrary& cdda, platform::LazyLibrary& paranoia)
    : m_cdda(cdda), m_paranoia(paranoia)
{
}

int32_t ParanoiaTrackReader::readTrack(const CDTrack& track,
                                       const std::function<bool(const int16_t*, size_t frames)>& sink,
                                       const std::function<void(double)>& progress)
{
    // Has to outlive drive and paranoia below, whose deleters refer to it; locals are destroyed in
    // reverse order.
    const CdioFunctions cdio = lookUp(m_cdda, m_paranoia);
    if (!cdio.complete())
        return kNoLibrary;
    const auto closeDrive = [&cdio](cdrom_drive_t* d) { cdio.close(d); };
    std::unique_ptr<cdrom_drive_t, decltype(closeDrive)> drive(
        cdio.identify(track.device.c_str(), CDDA_MESSAGE_FORGETIT, nullptr), closeDrive);
    // A drive that was identified but would not open is still closed by its deleter.
    if (!drive || cdio.open(drive.get()) != 0)
        return kNoDrive;
    // The range is tested before the cast to the narrow track_t, where a number such as 257 would
    // wrap round to 1.
    if (track.number < 1 || track.number > int32_t(cdio.tracks(drive.get())) ||
        !cdio.trackIsAudio(drive.get(), track_t(track.number)))
        return kNoSuchTrack;
    const lsn_t first = cdio.firstSector(drive.get(), track_t(track.number));
    const lsn_t last = cdio.lastSector(drive.get(), track_t(track.number));
    if (first < 0 || last < first)
        return kNoSuchTrack;

    const auto freeParanoia = [&cdio](cdrom_paranoia_t* p) { cdio.paranoiaFree(p); };
    // Declared after drive and so freed before it, as the paranoia state works on the open drive.
    std::unique_ptr<cdrom_paranoia_t, decltype(freeParanoia)> paranoia(cdio.paranoiaInit(drive.get()), freeParanoia);
    if (!paranoia)
        return kNoDrive;
    // FULL includes the NEVERSKIP bit and the exclusive or takes it out: reads are checked and
    // repaired, but a spot that cannot be recovered is skipped and not retried without end.
    cdio.paranoiaMode(paranoia.get(), PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio.paranoiaSeek(paranoia.get(), first, SEEK_SET);
    // A raw sector has 2352 bytes and a stereo frame 4, which makes 588 frames; at 75 sectors a
    // second that is 44100.
    constexpr size_t kFramesPerSector = CDIO_CD_FRAMESIZE_RAW / (2 * kChannels);
    // The last sector belongs to the track: sectors 100 to 199 make 100, and the progress runs
    // from 0.01 to exactly 1.
    const double sectors = double(last - first + 1);
    for (lsn_t s = first; s <= last; ++s) {
        // Each call returns the next sector in a buffer that the library owns and reuses, so the
        // sink must write or copy the frames before it returns.
        const int16_t* data = cdio.paranoiaRead(paranoia.get(), nullptr);
        if (!data)
            return kReadFailed;
        if (!sink(data, kFramesPerSector))
            return kStopped;
        // Reported after the sink has accepted the sector, so the fraction counts only sound
        // handed over.
        if (progress)
            progress(double(s - first + 1) / sectors);
    }
    return kRead;
}
