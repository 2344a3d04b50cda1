#pragma once
// The instrument editor's sample list as an item model over its working copy: one row per
// sample of the instrument, seven columns (name, low, base, high, lowest and highest velocity,
// and the guid, which is never shown). Edits of columns 1 to 5 go into the working copy.
#include "gui/docwindow/instrumenteditsession.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>

class InstrumentSamplesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // headings: the list's heading texts, of which the first seven head its columns.
    explicit InstrumentSamplesModel(const QStringList& headings, QObject* parent = nullptr);

    // Shows another working copy (an empty one empties the list).
    void setSession(InstrumentEditSession session);
    const InstrumentEditSession& session() const { return m_session; }
    InstrumentEditSession& session() { return m_session; }

    // How a column's cells are aligned (left unless set).
    void setColumnAlignment(int column, Qt::Alignment alignment);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    InstrumentEditSession m_session;
    QStringList m_headings;
    std::array<Qt::Alignment, InstrumentEditSession::kColumns> m_alignment{};
};
