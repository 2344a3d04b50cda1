/*
 * Turns one scan's values into text resources in a file's sidecar and reads part of them back as
 * text. write() checks the file, then passes the resource store a callback that runs addTo() on
 * the fork, so the codes and resources go in with one update. Reading goes by type and id alone,
 * so a sidecar written under either set of names reads back alike. read() hands the texts out
 * unparsed, which leaves number and range checks to its callers.
 */
#include "engine/library/blupmetadata.h"

#include "engine/platform/durablebatch.h"

#include "engine/core/numbertext.h"
#include "engine/platform/filetyperegistry.h"
#include "engine/platform/resourcestore.h"

#include <system_error>

namespace blup {

std::string numberText(double value)
{
    return Format(value, "-#", ZeroText::Digit);
}

void addTo(platform::ResourceFork& fork, const Values& v, Names names)
{
    // Four of the ten names depend on the reader, while the ids do not. The space that ends "loop
    // start " and "loop end " is part of the written name.
    const bool wave = names == Names::Wave;
    fork.addText(kType, kLoopStart, wave ? "loop start " : "loopStart", numberText(double(v.loopStart)));
    fork.addText(kType, kLoopEnd, wave ? "loop end " : "loopEnd", numberText(double(v.loopEnd)));
    fork.addText(kType, kTotalLength, wave ? "totalLength" : "totalLen", numberText(double(v.totalLength)));
    fork.addText(kType, kChannels, "numChannels", numberText(double(v.channels)));
    fork.addText(kType, kFrames, "numSampleFrames", numberText(double(v.frames)));
    fork.addText(kType, kSampleSize, "sampleSize", numberText(double(v.sampleSize)));
    fork.addText(kType, kRate, "sampleRate", numberText(v.rate));
    fork.addText(kType, kLongName, wave ? "longfileName" : "longFilename", v.longName);
    fork.addText(kType, kPan, "pan", numberText(v.pan));
    fork.addText(kType, kLoopActive, "loop active", v.loopActive ? "1" : "0");
}

bool write(const std::filesystem::path& file, const Values& v, Names names, platform::DurableBatch* batch)
{
    std::error_code ec;
    // A file written into a batch is not in place until the batch is committed.
    if (!std::filesystem::is_regular_file(file, ec) && !(batch && batch->staged(file)))
        return false;
    const auto kind = platform::FileTypeRegistry::instance().byName(kLibraryFileKind);
    return platform::ResourceStore::update(
        file,
        [&](platform::ResourceFork& fork) {
            // The codes are filled in only where no type is recorded, so a sidecar that has a type
            // keeps its type and creator. When the kind is not registered, the resources are still
            // added, without codes.
            if (kind && fork.finderType.empty()) {
                fork.finderType = kind->macType;
                fork.finderCreator = kind->macCreator;
            }
            addTo(fork, v, names);
        },
        batch);
}

std::optional<Texts> read(const std::filesystem::path& file)
{
    const auto fork = platform::ResourceStore::open(file);
    // No fork gives no value at all, whereas a fork that lacks these resources gives a Texts with
    // empty members.
    if (!fork)
        return std::nullopt;
    Texts t;
    t.loopStart = fork->text(kType, kLoopStart);
    t.loopEnd = fork->text(kType, kLoopEnd);
    t.frames = fork->text(kType, kFrames);
    t.sampleSize = fork->text(kType, kSampleSize);
    t.rate = fork->text(kType, kRate);
    t.pan = fork->text(kType, kPan);
    t.loopActive = fork->text(kType, kLoopActive);
    return t;
}

}
