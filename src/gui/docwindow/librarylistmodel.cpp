/*
 * Holds a flat list of file names and serves it to item views, one row per name, with the name as
 * display and edit text. Replacing the list is announced as a model reset and adding one name as a
 * row insertion, so attached views follow both. Rows dragged out leave as a list of names, while a
 * drag coming in is judged by the local audio files it carries.
 */
#include "gui/docwindow/librarylistmodel.h"

#include "gui/docwindow/listdrag.h"

#include <QCollator>
#include <QDir>
#include <QMimeData>

#include <algorithm>
#include <set>

LibraryListModel::LibraryListModel(QObject* parent) : QAbstractListModel(parent) {}

void LibraryListModel::setFiles(QStringList names)
{
    // The list may change only between these two calls; views drop their selection and persistent
    // indexes on a reset.
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void LibraryListModel::appendFile(const QString& name)
{
    // The new row's number is the count before the append: with 3 names, first and last are both
    // 3.
    const int row = int(m_names.size());
    beginInsertRows({}, row, row);
    m_names << name;
    endInsertRows();
}

QStringList LibraryListModel::listFolder(const std::filesystem::path& folder)
{
    // Hidden entries (the sidecars among them) never show; links are not followed.
    QStringList names =
        QDir(QString::fromStdString(folder.string())).entryList(QDir::Files | QDir::NoSymLinks, QDir::NoSort);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in letter case compare equal, and std::sort leaves their relative
    // order open.
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

int LibraryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant LibraryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names[index.row()];
    return {};
}

Qt::ItemFlags LibraryListModel::flags(const QModelIndex& index) const
{
    // An invalid index stands for the space outside the rows. Only that space takes drops; the
    // rows themselves can be dragged but not dropped on.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList LibraryListModel::mimeTypes() const
{
    return {"text/uri-list"};
}

QMimeData* LibraryListModel::mimeData(const QModelIndexList& indexes) const
{
    // The set removes repeats and sorts ascending, so indexes for rows 4, 1 and 4 give the names
    // of rows 1 and 4, in that order.
    std::set<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows.insert(index.row());
    QStringList names;
    for (int row : rows)
        names << m_names[row];
    return listdrag::libraryDrag(names);
}

bool LibraryListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return !listdrag::audioFiles(data, listdrag::libraryListFileTypes()).empty();
}

Qt::DropActions LibraryListModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions LibraryListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}
