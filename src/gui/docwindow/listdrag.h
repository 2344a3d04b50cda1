#pragma once
// What the document window's lists drag and accept. Drags between its own lists carry private
// MIME types; plain text from elsewhere is never taken for one of them. Library file names that
// arrive in a drag are resolved inside the library folder or refused as a whole.
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

class QMimeData;

namespace listdrag {

inline constexpr const char* kLibraryFilesMime = "application/x-zelvarachord-library-files";
inline constexpr const char* kSampleRowsMime = "application/x-zelvarachord-sample-rows";

// The audio files the sample list and the library list take from outside.
QStringList sampleListFileTypes(); // the library's types and "video/quicktime"
QStringList libraryListFileTypes();

QMimeData* libraryDrag(const QStringList& fileNames);
QMimeData* sampleRowsDrag(const QStringList& guids);

// The library files a drag names, every one inside `library`; none when the drag carries no
// library names or when any name is unsafe.
std::optional<std::vector<std::filesystem::path>> libraryFiles(const QMimeData* data,
                                                               const std::filesystem::path& library);
// The guids of dragged sample rows; empty when the drag is not one.
QStringList sampleRowGuids(const QMimeData* data);
// Local files of a drop whose type (by file name) is one of `types`; empty when there is none or
// when any dropped item is not such a file.
std::vector<std::filesystem::path> audioFiles(const QMimeData* data, const QStringList& types);

}
