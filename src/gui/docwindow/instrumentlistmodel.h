#pragma once
// The instrument list as an item model: one top-level row per instrument (seven columns, only
// the name shown), and under each one child row per sample it holds (cells: 0 the sample's name,
// 1 the instrument's name, 2 its guid). Reads the document; stores nothing of its own but the
// number of child rows last announced for each instrument and a stable id per instrument row.
#include "gui/docwindow/documentobserverscope.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>

#include <cstdint>
#include <string>
#include <vector>

class InstrumentListModel : public QAbstractItemModel, private DocumentObserver {
    Q_OBJECT
public:
    // The role under which a child row's sample guid and a row's kind are given.
    static constexpr int GuidRole = Qt::UserRole + 1;
    static constexpr int IsInstrumentRole = Qt::UserRole + 2;

    explicit InstrumentListModel(Document& document, QObject* parent = nullptr);

    // The row pictures: an instrument without samples, one with samples, a sample row.
    void setRowPictures(QIcon emptyInstrument, QIcon instrument, QIcon sample);
    // The used-sample mark: the rows whose guid list holds this guid (instrument rows that use
    // the sample, and that sample's child rows) show their name in italics and their text in
    // `colour`, or white while selected in the focused list and black in an unfocused one.
    // Empty: no row is marked.
    void setUsedMark(std::string guid, QColor colour);
    bool isMarked(const QModelIndex& index) const;
    // The library folder that library drags must name files of.
    void setLibraryFolder(std::filesystem::path folder) { m_library = std::move(folder); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    Qt::DropActions supportedDropActions() const override;

    // The instrument an index stands for (its own row, or the parent of a child row); -1 for none.
    int instrumentOf(const QModelIndex& index) const;

private:
    void rowsAboutToBeInserted(DocumentList list, int first, int last) override;
    void rowsInserted(DocumentList list, int first, int last) override;
    void rowsAboutToBeRemoved(DocumentList list, int first, int last) override;
    void rowsRemoved(DocumentList list, int first, int last) override;
    void rowsAboutToBeReset(DocumentList list) override;
    void rowsReset(DocumentList list) override;
    void rowsChanged(DocumentList list, int first, int last) override;

    int rowOfId(quintptr id) const;
    int samplesOf(int instrument) const;
    void refreshChildren(int instrument);
    void reload();

    Document& m_document;
    std::vector<quintptr> m_ids; // stable id of each instrument row (top-level internal id 0)
    std::vector<int> m_children; // child rows announced per instrument row
    quintptr m_nextId = 1;
    std::filesystem::path m_library;
    QIcon m_emptyInstrumentIcon, m_instrumentIcon, m_sampleIcon;
    std::string m_markedGuid;
    QColor m_markColour;
    DocumentObserverScope m_scope;
};
