#pragma once
// The library panel of one document window: listing the library (with an audit), the list's
// focus, painting, selection, keys, drags, drops and context menu, adding library files to the
// document, removal, preview and export. One controller per window, made through the window's
// collaborator makers; it reaches the window only through its LibraryHost.
#include "engine/library/librarysample.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/libraryhost.h"
#include "gui/library/libraryexportdialog.h"

#include <QObject>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Document;
class LibraryAuditService;

class LibraryController final : public QObject, public LibraryHandlers {
public:
    struct Environment {
        // The modifier keys held now; none: the keyboard's live state.
        std::function<Qt::KeyboardModifiers()> modifiers;
        // The audit every listing starts; none: the application's.
        LibraryAuditService* audit = nullptr;
        // Asks how and where to export one file; none: the export settings dialog.
        std::function<std::optional<LibraryExportDialog::Choice>(const std::string& fileName)> askExport;
        // The documents of every open window, this one's among them; none: only this one.
        std::function<std::vector<const Document*>()> openDocuments;
        // Asks for the menus to be brought up to date; none: nothing.
        std::function<void()> updateMenus;
        // Whether a removal asks first (the preference); none: it asks.
        std::function<bool()> removalWarning;
    };

    LibraryController(std::unique_ptr<LibraryHost> host, Environment environment);

    // Every new window gets a controller with this environment.
    static void install(Environment environment);

    // ---- listing and the list's events
    void PopulateSampleList(int kind) override;
    void AuditLibrary() override;
    bool LibraryListbox_CellBackgroundPaint(QPainter* g, int row, int column) override;
    bool LibraryListbox_MouseDown(int x, int y) override;
    void LibraryListbox_LostFocus() override;
    void LibraryListbox_GotFocus() override;
    void LibraryListbox_MouseEnter() override;
    bool LibraryListbox_DragRow(QMimeData* item, int row) override;
    void LibraryListbox_DoubleClick() override;
    void LibraryListbox_Change() override;
    bool LibraryListbox_KeyDown(const QString& key) override;
    void LibraryListbox_DropObject(const QMimeData* item, int action) override;
    bool LibraryListbox_ConstructContextualMenu(QMenu* base, int x, int y) override;
    bool LibraryListbox_ContextualMenuAction(QAction* item) override;
    // The toolbar's import, edit and sample-removal items after the page and the sample selection.
    void LibraryListboxChange() override;

    // ---- the panel's buttons and the player
    void PreviewBBtn_MouseUp() override;
    void AddButton1_MouseUp() override;
    void ImportButton_MouseUp() override;
    void RemoveButton1_MouseUp() override;
    void PreviewPlayer_Stop() override;

    // ---- operations
    void ButtonPreview() override;
    void ButtonRemove() override;
    int32_t RemovalWarning(const std::string& name);
    void ButtonAddSample(const std::string& fileName) override;
    void ButtonAddSample(const std::string& fileName, int low, int base, int high, bool loop,
                         const std::string& instrument) override;
    void ButtonAddSampleToSampleList() override;
    void ButtonAddSampleToSampleListAutomated() override;
    void ExportLibrarySamples() override;
    void ButtonInput();

    // The file names of the library list's rows.
    QStringList rowNames() const;

private:
    bool shift() const;
    void requestMenuPass();
    QList<int> selectedRows() const;
    int currentRow() const;
    std::optional<std::filesystem::path> libraryFile(const std::string& name) const;
    void addSample(const std::string& fileName, const std::optional<librarysample::Automation>& automation);
    bool usedByOtherDocuments(const std::vector<std::string>& names) const;
    bool usedByThisDocument(const std::string& name) const;
    // Deletes one library file (the preview let go first); false, with a message, when it stays.
    bool deleteFile(const std::filesystem::path& file);
    void removeRowsOf(const std::string& name);
    void fileAudited(const QString& folder, const QString& name);
    void auditProgress(int done, int total);

    std::unique_ptr<LibraryHost> m_host;
    LibraryHost& w;
    Environment m_env;
    int m_kind = 1;
};
