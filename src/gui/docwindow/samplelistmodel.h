#pragma once
// The sample list as an item model: one row per sample row of the document, in display order,
// with all 42 cells as columns (the view shows the first four) and the headings of the list.
#include "gui/docwindow/documentobserverscope.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>

#include <string>
#include <unordered_set>

class SampleListModel : public QAbstractTableModel, private DocumentObserver {
    Q_OBJECT
public:
    static constexpr int GuidRole = Qt::UserRole + 1;

    explicit SampleListModel(Document& document, QObject* parent = nullptr);

    // The 31 headings; columns 31 to 41 have none.
    static const QStringList& headings();

    void setLibraryFolder(std::filesystem::path folder) { m_library = std::move(folder); }
    // The row pictures once a usage check has run: `used` for the samples it found in an
    // instrument, `unused` for every other row (rows added since included).
    void setUsagePictures(QIcon unused, QIcon used, std::unordered_set<std::string> usedGuids);
    // The used-sample marks: the rows of these guids show their Name, Low and Base in italics and
    // the text of every cell in `colour`, or white while selected. Empty: no row is marked.
    void setUsedMarks(std::unordered_set<std::string> guids, QColor colour);
    bool isMarked(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

private:
    void rowsAboutToBeInserted(DocumentList list, int first, int last) override;
    void rowsInserted(DocumentList list, int first, int last) override;
    void rowsAboutToBeRemoved(DocumentList list, int first, int last) override;
    void rowsRemoved(DocumentList list, int first, int last) override;
    void rowsAboutToBeReset(DocumentList list) override;
    void rowsReset(DocumentList list) override;
    void rowsChanged(DocumentList list, int first, int last) override;

    Document& m_document;
    std::filesystem::path m_library;
    QIcon m_unusedIcon, m_usedIcon;
    std::unordered_set<std::string> m_usedGuids;
    bool m_usageChecked = false;
    std::unordered_set<std::string> m_marked;
    QColor m_markColour;
    DocumentObserverScope m_scope;
};
