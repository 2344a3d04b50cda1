/*
 * Packs names and guids into drag data, unpacks them again, and picks local audio files out of a
 * drop from outside. Both private formats are UTF-8 text with one entry per line, written by
 * joinLines and read by splitLines, so those two must change together. The readers that yield
 * files are all or nothing: one refused entry discards the whole drag.
 */
#include "gui/docwindow/listdrag.h"

#include "engine/core/libraryfolder.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace listdrag {

namespace {

QByteArray joinLines(const QStringList& items)
{
    // The line break is the separator, so an entry must not contain one itself.
    return items.join(QLatin1Char('\n')).toUtf8();
}

QStringList splitLines(const QByteArray& bytes)
{
    // Skipping empty parts makes an empty payload give no entries instead of one empty entry.
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The type by which a dropped file is accepted, with the aliases a desktop may report.
bool hasAcceptedType(const QString& path, const QStringList& types)
{
    static const QMimeDatabase db;
    // MatchExtension goes by the file name alone; the file is not opened, so its content may still
    // be something else.
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (types.contains(type.name()))
        return true;
    for (const QString& alias : type.aliases())
        if (types.contains(alias))
            return true;
    // Only direct parents are tried, so a type further up the inheritance does not count.
    for (const QString& parent : type.parentMimeTypes())
        if (types.contains(parent))
            return true;
    return false;
}

} // namespace

QStringList libraryListFileTypes()
{
    return {"audio/x-wav", "audio/aiff", "audio/wav", "audio/x-aiff", "audio/mpeg", "audio/x-sd2", "audio/x-mp3"};
}

QStringList sampleListFileTypes()
{
    QStringList types{"video/quicktime"};
    types += libraryListFileTypes();
    return types;
}

QMimeData* libraryDrag(const QStringList& fileNames)
{
    // Created without an owner, so the caller must take it over or delete it.
    auto* data = new QMimeData;
    data->setData(kLibraryFilesMime, joinLines(fileNames));
    return data;
}

QMimeData* sampleRowsDrag(const QStringList& guids)
{
    auto* data = new QMimeData;
    data->setData(kSampleRowsMime, joinLines(guids));
    return data;
}

std::optional<std::vector<std::filesystem::path>> libraryFiles(const QMimeData* data,
                                                               const std::filesystem::path& library)
{
    if (!data || !data->hasFormat(kLibraryFilesMime))
        return std::nullopt;
    const LibraryFolder folder(library);
    std::vector<std::filesystem::path> files;
    for (const QString& name : splitLines(data->data(kLibraryFilesMime))) {
        // A name the folder does not resolve refuses the whole drag, so the caller does not get a
        // silently shortened list.
        const auto file = folder.child(name.toStdString());
        if (!file)
            return std::nullopt;
        files.push_back(*file);
    }
    // The format can be present with no names in it. That counts as no library drag, so a returned
    // list has at least one file.
    if (files.empty())
        return std::nullopt;
    return files;
}

QStringList sampleRowGuids(const QMimeData* data)
{
    if (!data || !data->hasFormat(kSampleRowsMime))
        return {};
    return splitLines(data->data(kSampleRowsMime));
}

std::vector<std::filesystem::path> audioFiles(const QMimeData* data, const QStringList& types)
{
    std::vector<std::filesystem::path> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // One WAV file dropped together with a text file gives an empty result, not the WAV file
        // alone; a URL that is not local has the same effect.
        if (!url.isLocalFile() || !hasAcceptedType(url.toLocalFile(), types))
            return {};
        files.emplace_back(url.toLocalFile().toStdString());
    }
    return files;
}

}
