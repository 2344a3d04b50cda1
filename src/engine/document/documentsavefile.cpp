#include "engine/document/documentsavefile.h"

#include "engine/platform/atomicfile.h"
#include "engine/platform/savetarget.h"

namespace fs = std::filesystem;

namespace {

using Producer = std::function<void(const DocumentContentSink&)>;

DocumentSaveResult failed(DocumentSaveResult::Status status, fs::path target, std::string message)
{
    return {status, std::move(target), std::move(message)};
}

}

DocumentSaveResult resolveSaveTarget(const fs::path& file)
{
    const platform::SaveTarget target = platform::resolveSaveTarget(file);
    switch (target.status) {
    case platform::SaveTarget::Status::Ok:
        return {DocumentSaveResult::Status::Ok, target.path, {}};
    case platform::SaveTarget::Status::NotRegularFile:
        return failed(DocumentSaveResult::Status::NotRegularFile, target.path,
                      "A document can't be saved as \"" + target.path.string() + "\": it is not a regular file.");
    case platform::SaveTarget::Status::TooManyLinks:
        return failed(DocumentSaveResult::Status::TooManyLinks, file,
                      "A document can't be saved as \"" + file.string() + "\": its links lead nowhere.");
    case platform::SaveTarget::Status::Unreadable:
        break;
    }
    return failed(DocumentSaveResult::Status::WriteFailed, target.path, target.message);
}

DocumentSaveResult saveDocumentFile(const fs::path& file, std::string_view bytes)
{
    return saveDocumentFile(file, [bytes](const DocumentContentSink& sink) { sink(bytes); });
}

DocumentSaveResult saveDocumentFile(const fs::path& file, const Producer& produce)
{
    DocumentSaveResult result = resolveSaveTarget(file);
    if (!result)
        return result;
    if (result.target.filename().empty())
        return failed(DocumentSaveResult::Status::WriteFailed, result.target, "No file name was given.");
    platform::AtomicFile out(result.target);
    bool written = true;
    produce([&](std::string_view piece) { return written = written && out.write(piece); });
    if (!written || !out.commit())
        return failed(DocumentSaveResult::Status::WriteFailed, result.target,
                      "\"" + result.target.string() + "\" can't be written: " + out.error() + ".");
    return result;
}
