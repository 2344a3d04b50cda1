/*
 * Answers a view's questions from the live document and turns the document's change notices into
 * model signals. m_ids and m_children run parallel to the instrument rows. A top-level index
 * carries internal id 0 and a child carries its instrument's id, which is how parent() and
 * instrumentOf() find the way back. The vectors change only between the matching begin and end
 * calls, so each "about to" notice must be followed by its closing notice with the same range.
 */
#include "gui/docwindow/instrumentlistmodel.h"

#include "engine/document/guidlist.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/listdrag.h"

#include <QFont>
#include <QMimeData>

#include <algorithm>

InstrumentListModel::InstrumentListModel(Document& document, QObject* parent)
    : QAbstractItemModel(parent), m_document(document), m_scope(document, this)
{
    // No reset signals are needed, because nothing can be connected to the model before its
    // constructor returns.
    reload();
}

void InstrumentListModel::setRowPictures(QIcon emptyInstrument, QIcon instrument, QIcon sample)
{
    m_emptyInstrumentIcon = std::move(emptyInstrument);
    m_instrumentIcon = std::move(instrument);
    m_sampleIcon = std::move(sample);
    if (!m_ids.empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(m_ids.size()) - 1, 0), {Qt::DecorationRole});
}

// Counts the guids in the document as it stands now. This can differ from m_children, which holds
// what views were last told, and rowsChanged() compares the two.
int InstrumentListModel::samplesOf(int instrument) const
{
    return static_cast<int>(guidlist::count(m_document.instrument(instrument).guids()));
}

// Gives -1 once the id has left m_ids, as for an index kept after its instrument was removed.
int InstrumentListModel::rowOfId(quintptr id) const
{
    const auto at = std::find(m_ids.begin(), m_ids.end(), id);
    return at == m_ids.end() ? -1 : static_cast<int>(at - m_ids.begin());
}

QModelIndex InstrumentListModel::index(int row, int column, const QModelIndex& parent) const
{
    // A child row reports no rows and no columns, so nothing can be built below it. That keeps the
    // tree at two levels and means the parent row used below is an instrument row.
    if (column < 0 || column >= columnCount(parent) || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr{0});
    // The id stays right when rows move. With ids 1, 2, 3, a child of the third instrument carries
    // 3; after row 0 is removed, the same id is found at row 1.
    return createIndex(row, column, m_ids[static_cast<size_t>(parent.row())]);
}

QModelIndex InstrumentListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    const int row = rowOfId(child.internalId());
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr{0});
}

int InstrumentListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_ids.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    // The announced number, not samplesOf(). The document may already hold a different number of
    // samples, and a view must not see it before refreshChildren() has announced the change.
    return m_children[static_cast<size_t>(parent.row())];
}

int InstrumentListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.internalId() != 0)
        return 0;
    return InstrumentRow::kCells;
}

int InstrumentListModel::instrumentOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    return index.internalId() == 0 ? index.row() : rowOfId(index.internalId());
}

QVariant InstrumentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int instrument = instrumentOf(index);
    if (instrument < 0)
        return {};
    const InstrumentRow& row = m_document.instrument(instrument);
    const bool isChild = index.internalId() != 0;
    // Answered ahead of the switch, so a child row gives false here rather than an empty value.
    if (role == IsInstrumentRole)
        return !isChild && row.isInstrument();
    switch (role) {
    case Qt::FontRole:
        // Only the name cell turns italic, while the colours below apply to every cell of a marked
        // row.
        if (index.column() == 0 && isMarked(index)) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::ForegroundRole:
        return isMarked(index) ? QVariant(m_markColour) : QVariant();
    case DocListBox::SelectedTextRole:
        return isMarked(index) ? QVariant(QColor(255, 255, 255)) : QVariant();
    case DocListBox::UnfocusedSelectedTextRole:
        return isMarked(index) ? QVariant(QColor(0, 0, 0)) : QVariant();
    default:
        break;
    }
    if (isChild) {
        // The child's row number is its position in both the file list and the guid list, so the
        // two must keep the same order.
        const auto at = static_cast<size_t>(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (index.column() == 0)
                return QString::fromStdString(guidlist::field(row.files(), at));
            if (index.column() == 1)
                return QString::fromStdString(row.name());
            if (index.column() == 2)
                return QString::fromStdString(guidlist::field(row.guids(), at));
            return QString();
        case GuidRole:
            return QString::fromStdString(guidlist::field(row.guids(), at));
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(m_sampleIcon) : QVariant();
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(row.cells[static_cast<size_t>(index.column())]);
    case Qt::DecorationRole:
        if (index.column() != 0)
            return {};
        return row.guids().empty() ? m_emptyInstrumentIcon : m_instrumentIcon;
    default:
        return {};
    }
}

// An instrument row is marked when its list holds the guid anywhere, a child only when its own
// entry equals it. With guids A and B and B marked, the instrument and its second child are
// marked, the first child is not.
bool InstrumentListModel::isMarked(const QModelIndex& index) const
{
    if (m_markedGuid.empty() || !index.isValid())
        return false;
    const int instrument = instrumentOf(index);
    if (instrument < 0)
        return false;
    const std::string& guids = m_document.instrument(instrument).guids();
    if (index.internalId() == 0)
        return guidlist::contains(guids, m_markedGuid);
    return guidlist::field(guids, static_cast<size_t>(index.row())) == m_markedGuid;
}

void InstrumentListModel::setUsedMark(std::string guid, QColor colour)
{
    // Nothing was marked and nothing will be, so no repaint is due. The same guid given again does
    // go on, since its colour may have changed.
    if (guid.empty() && m_markedGuid.empty())
        return;
    m_markedGuid = std::move(guid);
    m_markColour = colour;
    const QVector<int> roles{Qt::FontRole, Qt::ForegroundRole, DocListBox::SelectedTextRole,
                             DocListBox::UnfocusedSelectedTextRole};
    const int last = static_cast<int>(m_ids.size()) - 1;
    if (last < 0)
        return;
    emit dataChanged(index(0, 0), index(last, InstrumentRow::kCells - 1), roles);
    // A dataChanged range must lie under one parent, so the children are announced instrument by
    // instrument, and those without children are skipped.
    for (int row = 0; row <= last; ++row)
        if (const int children = m_children[static_cast<size_t>(row)]; children > 0)
            emit dataChanged(index(0, 0, index(row, 0)), index(children - 1, 0, index(row, 0)), roles);
}

Qt::ItemFlags InstrumentListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the empty area of the list, which takes drops as well. Child
    // rows do not.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.internalId() == 0)
        f |= Qt::ItemIsDropEnabled;
    return f;
}

QStringList InstrumentListModel::mimeTypes() const
{
    return {listdrag::kLibraryFilesMime, listdrag::kSampleRowsMime};
}

Qt::DropActions InstrumentListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// The action and the position are ignored; only the content counts. Sample rows are tried first,
// then files checked against the library folder.
bool InstrumentListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    if (!listdrag::sampleRowGuids(data).isEmpty())
        return true;
    return listdrag::libraryFiles(data, m_library).has_value();
}

// Replaces all child rows instead of working out a difference: going from 3 to 5 announces the
// removal of rows 0 to 2, then the insertion of rows 0 to 4. Each count is set inside its begin
// and end pair so that rowCount() agrees with the signal. Indexes kept on the old children become
// invalid.
void InstrumentListModel::refreshChildren(int instrument)
{
    const auto at = static_cast<size_t>(instrument);
    const int now = samplesOf(instrument);
    const QModelIndex parent = index(instrument, 0);
    if (m_children[at] > 0) {
        beginRemoveRows(parent, 0, m_children[at] - 1);
        m_children[at] = 0;
        endRemoveRows();
    }
    if (now > 0) {
        beginInsertRows(parent, 0, now - 1);
        m_children[at] = now;
        endInsertRows();
    }
}

void InstrumentListModel::rowsAboutToBeInserted(DocumentList list, int first, int last)
{
    if (list == DocumentList::Instruments)
        beginInsertRows({}, first, last);
}

void InstrumentListModel::rowsInserted(DocumentList list, int first, int last)
{
    if (list != DocumentList::Instruments)
        return;
    // Runs upwards because each insert position must already exist: adding rows 2 and 3 to two
    // instruments, row 3 is reachable only after row 2 is in. The document already holds the new
    // rows, so their children are counted at once and need no signals of their own.
    for (int row = first; row <= last; ++row) {
        m_ids.insert(m_ids.begin() + row, m_nextId++);
        m_children.insert(m_children.begin() + row, samplesOf(row));
    }
    endInsertRows();
}

void InstrumentListModel::rowsAboutToBeRemoved(DocumentList list, int first, int last)
{
    if (list == DocumentList::Instruments)
        beginRemoveRows({}, first, last);
}

void InstrumentListModel::rowsRemoved(DocumentList list, int first, int last)
{
    if (list != DocumentList::Instruments)
        return;
    // `last` is inclusive and erase() stops before its end, hence the added 1.
    m_ids.erase(m_ids.begin() + first, m_ids.begin() + last + 1);
    m_children.erase(m_children.begin() + first, m_children.begin() + last + 1);
    endRemoveRows();
}

void InstrumentListModel::rowsAboutToBeReset(DocumentList list)
{
    if (list == DocumentList::Instruments)
        beginResetModel();
}

void InstrumentListModel::rowsReset(DocumentList list)
{
    if (list != DocumentList::Instruments)
        return;
    // Must come before endResetModel(), after which views ask for rows again.
    reload();
    endResetModel();
}

// m_nextId runs on instead of starting over, so an id from before a reset cannot match a new
// instrument, and none is ever 0, the mark of a top-level row.
void InstrumentListModel::reload()
{
    m_ids.clear();
    m_children.clear();
    for (int row = 0; row < m_document.instrumentCount(); ++row) {
        m_ids.push_back(m_nextId++);
        m_children.push_back(samplesOf(row));
    }
}

void InstrumentListModel::rowsChanged(DocumentList list, int first, int last)
{
    if (list != DocumentList::Instruments)
        return;
    // Child counts are settled first, since the ranges sent below are built from them. A sample
    // exchanged for another leaves the count unchanged and is covered by dataChanged alone.
    for (int row = first; row <= last; ++row)
        if (m_children[static_cast<size_t>(row)] != samplesOf(row))
            refreshChildren(row);
    emit dataChanged(index(first, 0), index(last, InstrumentRow::kCells - 1));
    for (int row = first; row <= last; ++row)
        if (m_children[static_cast<size_t>(row)] > 0)
            emit dataChanged(index(0, 0, index(row, 0)),
                             index(m_children[static_cast<size_t>(row)] - 1, 0, index(row, 0)));
}
