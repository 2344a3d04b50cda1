/*
 * Builds the build failures that name a file, choosing kind and sentence from what went wrong.
 */
#include "engine/core/buildfailure.h"

#include "engine/core/alerts.h"

BuildFailure BuildFailure::libraryFile(const std::filesystem::path& file, SampleDataCopier::Status status)
{
    using S = SampleDataCopier::Status;
    // Tested first: a cancel carries neither the file nor the copier status, so it must not reach
    // the general case below.
    if (status == S::Canceled)
        return cancelled();
    return BuildFailure(status == S::WriteError ? Kind::Output : Kind::LibraryFile,
                        SampleDataCopier::problemSentence(file, status), file, status);
}

BuildFailure BuildFailure::output(const std::filesystem::path& bank)
{
    return BuildFailure(Kind::Output,
                        "The bank " + Quote() + bank.filename().string() + EndQuote() +
                            " could not be written. The disk may be full or the folder not writable.",
                        bank);
}
