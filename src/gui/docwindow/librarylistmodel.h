#pragma once
// The library list as an item model: one row per audio file of the sample library, by name.
// Filling it is the library's business (fill()); dragging rows gives the private library drag.
#include <QAbstractListModel>

#include <filesystem>
#include <vector>

class LibraryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LibraryListModel(QObject* parent = nullptr);

    void setLibraryFolder(std::filesystem::path folder) { m_library = std::move(folder); }
    const std::filesystem::path& libraryFolder() const { return m_library; }
    // Replaces the rows with these file names.
    void setFiles(QStringList names);
    // The library folder's visible regular files, sorted by name without letter case.
    static QStringList listFolder(const std::filesystem::path& folder);
    QString fileName(int row) const { return m_names.value(row); }
    // Appends one row, keeping the others (and the view's selection of them).
    void appendFile(const QString& name);
    bool contains(const QString& name) const { return m_names.contains(name); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

private:
    QStringList m_names;
    std::filesystem::path m_library;
};
