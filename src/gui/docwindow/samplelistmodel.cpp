/*
 * Presents the document's sample rows to Qt views, reading each cell from the document on demand.
 * Over them it lays two kinds of decoration, the marks and the usage pictures, both keyed by
 * sample guid so that they stay with a sample when its row number changes. The document's change
 * notices are turned into Qt's begin and end calls, and each pair must enclose the actual change.
 * Drags carry guids as well.
 */
#include "gui/docwindow/samplelistmodel.h"

#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/listdrag.h"

#include <QFont>
#include <QMimeData>

#include <set>

SampleListModel::SampleListModel(Document& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_scope(document, this)
{
}

const QStringList& SampleListModel::headings()
{
    // Built at the first call and shared afterwards. The order must match the column numbers,
    // because headerData looks a title up by the same number that data() passes to cell().
    static const QStringList names{"Name",
                                   "Low",
                                   "Base",
                                   "High",
                                   "Loop",
                                   "Pan",
                                   "Reverb",
                                   "Chorus",
                                   "Attack",
                                   "Decay",
                                   "Sustain",
                                   "Release",
                                   "Vibrato Delay",
                                   "Vib Freq",
                                   "Vib LFO Freq",
                                   "Unique ID",
                                   "triAttack",
                                   "triDelay",
                                   "triSustain",
                                   "triRelease",
                                   "lastAttack",
                                   "lastDecay",
                                   "lastSustain",
                                   "lastRelease",
                                   "lastVibFreq",
                                   "triVibFreq",
                                   "loopStart",
                                   "loopEnd",
                                   "numSampleFrames",
                                   "sampleRate",
                                   "PitchBendRange"};
    return names;
}

int SampleListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells in a table have no children; any other answer would make
    // the model look like a tree.
    return parent.isValid() ? 0 : m_document.sampleRowCount();
}

int SampleListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : SampleRow::kColumns;
}

QVariant SampleListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const SampleRow& row = m_document.sampleRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The cell comes as bytes with a length, so the size is passed along instead of relying on
        // a closing zero.
        return QString::fromUtf8(row.cell(index.column()).data(), qsizetype(row.cell(index.column()).size()));
    case GuidRole:
        return QString::fromUtf8(row.guid().data(), qsizetype(row.guid().size()));
    case Qt::DecorationRole:
        // Until setUsagePictures has run there is no picture at all, so an unchecked sample does
        // not look unused.
        if (!m_usageChecked || index.column() != 0)
            return {};
        return m_usedGuids.count(std::string(row.guid())) ? m_usedIcon : m_unusedIcon;
    case Qt::TextAlignmentRole:
        // Columns 1 to 14, Low to Vib LFO Freq, are centred; the name and everything from Unique
        // ID on are aligned left.
        if (index.column() >= 1 && index.column() <= 14)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        // Italics stop at the Base column, whereas the mark's colour below applies whatever the
        // column.
        if (index.column() <= SampleRow::Base && isMarked(index.row())) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::ForegroundRole:
        // An empty QVariant leaves the choice of colour to the view.
        return isMarked(index.row()) ? QVariant(m_markColour) : QVariant();
    case DocListBox::SelectedTextRole:
        return isMarked(index.row()) ? QVariant(QColor(255, 255, 255)) : QVariant();
    default:
        return {};
    }
}

bool SampleListModel::isMarked(int row) const
{
    // The test for an empty set comes first because this runs for many cells at each paint, and it
    // spares them the row lookup and the string copy. The range test must precede sampleRow.
    return !m_marked.empty() && row >= 0 && row < rowCount() &&
           m_marked.count(std::string(m_document.sampleRow(row).guid())) > 0;
}

void SampleListModel::setUsedMarks(std::unordered_set<std::string> guids, QColor colour)
{
    // Returns only when both sets are empty: an empty new set still has to erase the marks on
    // show.
    if (guids.empty() && m_marked.empty())
        return;
    m_marked = std::move(guids);
    m_markColour = colour;
    // In an empty list the last row would be -1 and give no valid corner. The marks are stored all
    // the same and show once matching rows arrive.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, SampleRow::High),
                         {Qt::FontRole, Qt::ForegroundRole, DocListBox::SelectedTextRole});
}

void SampleListModel::setUsagePictures(QIcon unused, QIcon used, std::unordered_set<std::string> usedGuids)
{
    m_unusedIcon = std::move(unused);
    m_usedIcon = std::move(used);
    m_usedGuids = std::move(usedGuids);
    // From here on a sample missing from the set is drawn as unused, including one added later,
    // until a new set is given.
    m_usageChecked = true;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QVariant SampleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= SampleRow::kColumns)
        return {};
    // Tested against the list of titles too, so a column beyond the last one gets an empty title
    // instead of a read past the end.
    if (role == Qt::DisplayRole)
        return section < headings().size() ? headings()[section] : QString();
    return {};
}

Qt::ItemFlags SampleListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the list itself, and it alone accepts drops; a drop therefore
    // goes between or below rows, not onto one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList SampleListModel::mimeTypes() const
{
    return {listdrag::kLibraryFilesMime, "text/uri-list"};
}

QMimeData* SampleListModel::mimeData(const QModelIndexList& indexes) const
{
    // A view passes one index per selected cell, so a row can turn up several times. The set keeps
    // each row once, in list order: cells in rows 4, 2 and 4 give 2, 4.
    std::set<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows.insert(index.row());
    QStringList guids;
    for (int row : rows) {
        // The guid still names the same sample if rows shift during the drag; a row number would
        // not.
        const std::string_view guid = m_document.sampleRow(row).guid();
        guids << QString::fromUtf8(guid.data(), qsizetype(guid.size()));
    }
    return listdrag::sampleRowsDrag(guids);
}

Qt::DropActions SampleListModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions SampleListModel::supportedDragActions() const
{
    // With a move, Qt's view would remove the dragged rows from this list after the drop.
    return Qt::CopyAction;
}

bool SampleListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    // Library files are tried first; failing that, one audio file of an accepted type is enough.
    // The action and the position play no part.
    if (listdrag::libraryFiles(data, m_library))
        return true;
    return !listdrag::audioFiles(data, listdrag::sampleListFileTypes()).empty();
}

void SampleListModel::rowsAboutToBeInserted(DocumentList list, int first, int last)
{
    // Notices name the list they concern, so the handlers here let other lists pass. Qt must hear
    // of an insertion before the row count changes, and its end must follow the change.
    if (list == DocumentList::Samples)
        beginInsertRows({}, first, last);
}

void SampleListModel::rowsInserted(DocumentList list, int, int)
{
    if (list == DocumentList::Samples)
        endInsertRows();
}

void SampleListModel::rowsAboutToBeRemoved(DocumentList list, int first, int last)
{
    // Both ends are included: first 3 and last 4 remove two rows.
    if (list == DocumentList::Samples)
        beginRemoveRows({}, first, last);
}

void SampleListModel::rowsRemoved(DocumentList list, int, int)
{
    if (list == DocumentList::Samples)
        endRemoveRows();
}

void SampleListModel::rowsAboutToBeReset(DocumentList list)
{
    // A reset makes views drop their selection and indexes, unlike the row notices above.
    if (list == DocumentList::Samples)
        beginResetModel();
}

void SampleListModel::rowsReset(DocumentList list)
{
    if (list == DocumentList::Samples)
        endResetModel();
}

void SampleListModel::rowsChanged(DocumentList list, int first, int last)
{
    // No roles are named, so views refresh everything in these rows, marks and pictures included,
    // which matters when a guid has changed.
    if (list == DocumentList::Samples)
        emit dataChanged(index(first, 0), index(last, SampleRow::kColumns - 1));
}
