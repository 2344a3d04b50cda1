#include "soundfont/sf2writefailure.h"

#include "core/alerts.h"

SF2WriteFailure SF2WriteFailure::libraryFile(const std::filesystem::path& file, SampleDataCopier::Status status)
{
    using S = SampleDataCopier::Status;
    const std::string name = Quote() + file.filename().string() + EndQuote();
    std::string message;
    switch (status) {
    case S::Missing:
        message = "The file " + name + " could not be found.";
        break;
    case S::BadFormat:
        message = "The file " + name + " is not a PCM WAVE file and cannot be used.";
        break;
    case S::NoDataChunk:
        message = "The file " + name + " is not formatted as expected and may be corrupt.";
        break;
    case S::Changed:
        message = "The file " + name + " changed while the bank was being written.";
        break;
    case S::WriteError:
        message = "The bank could not be written while copying the file " + name + ". The disk may be full.";
        break;
    case S::Canceled:
        return canceled();
    default:
        message = "The file " + name + " could not be read.";
        break;
    }
    return SF2WriteFailure(status == S::WriteError ? Kind::Output : Kind::LibraryFile, message, file, status);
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
