/*
 * Shows an InstrumentEditSession held by value: cell texts come from its cellText(), and typed
 * text goes back through its editCell(). The document is not touched here; that is left to the
 * session's applyTo(). setSession() swaps the whole copy inside a model reset, so views drop their
 * old indexes.
 */
#include "gui/docwindow/instrumentsamplesmodel.h"

InstrumentSamplesModel::InstrumentSamplesModel(const QStringList& headings, QObject* parent)
    : QAbstractTableModel(parent), m_headings(headings.mid(0, InstrumentEditSession::kColumns))
{
    // Together with the cut to seven above, this fixes the length at seven: five headings gain two
    // blank ones, nine lose the last two.
    while (m_headings.size() < InstrumentEditSession::kColumns)
        m_headings.append(QString());
    m_alignment.fill(Qt::AlignLeft | Qt::AlignVCenter);
}

void InstrumentSamplesModel::setSession(InstrumentEditSession session)
{
    beginResetModel();
    m_session = std::move(session);
    endResetModel();
}

void InstrumentSamplesModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= InstrumentEditSession::kColumns)
        return;
    m_alignment[size_t(column)] = alignment;
    // An empty list has no last row to name; the stored alignment is used when rows arrive.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

int InstrumentSamplesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_session.rowCount();
}

int InstrumentSamplesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : InstrumentEditSession::kColumns;
}

QVariant InstrumentSamplesModel::data(const QModelIndex& index, int role) const
{
    // checkIndex() also turns away a row beyond the present session, such as an index kept from a
    // longer one.
    if (!index.isValid() || !checkIndex(index))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(m_session.cellText(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignment[size_t(index.column())]);
    return {};
}

QVariant InstrumentSamplesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headings[section];
    return {};
}

Qt::ItemFlags InstrumentSamplesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (InstrumentEditSession::isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool InstrumentSamplesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index) ||
        !InstrumentEditSession::isEditable(index.column()))
        return false;
    m_session.editCell(index.row(), index.column(), value.toString().toStdString());
    // The cell shows the value stored, which may differ from what was typed.
    emit dataChanged(index, index);
    // True even when the session refused the value: typing 200 as a base leaves the old base, and
    // the signal above makes the view show it again.
    return true;
}
