#include "soundfont/sf2writefailure.h"

#include "core/alerts.h"

SF2WriteFailure SF2WriteFailure::libraryFile(const std::filesystem::path& file, SampleDataCopier::Status status)
{
    using S = SampleDataCopier::Status;
    if (status == S::Canceled)
        return canceled();
    return SF2WriteFailure(status == S::WriteError ? Kind::Output : Kind::LibraryFile,
                           SampleDataCopier::problemSentence(file, status), file, status);
}

SF2WriteFailure SF2WriteFailure::notMono16(const std::filesystem::path& file)
{
    return SF2WriteFailure(Kind::LibraryFile,
                           "The file " + Quote() + file.filename().string() + EndQuote() +
                               " does not hold 16-bit mono sound, the only kind a SoundFont 2 bank can carry.",
                           file, SampleDataCopier::Status::BadFormat);
}

SF2WriteFailure SF2WriteFailure::output(const std::filesystem::path& bank)
{
    return SF2WriteFailure(Kind::Output,
                           "The bank " + Quote() + bank.filename().string() + EndQuote() +
                               " could not be written. The disk may be full or the folder not writable.",
                           bank);
}
