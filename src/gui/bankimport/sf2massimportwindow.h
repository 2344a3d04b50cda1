#pragma once
// The SoundFont import window: the presets and the samples of one SoundFont 2 bank, and the
// Import button that turns the whole bank into a document. The target document is fixed when
// the window opens for a bank: the document the command made for it, or the front document the
// bank is imported into. A document the import made is named after the bank (and closed again
// when the bank has nothing to import); a document of the user's is never renamed or closed.
#include "engine/bankimport/sf2massimportclass.h"
#include "engine/core/workerrunner.h"
#include "gui/app/menucommandtarget.h"
#include "gui/bankimport/sf2documentimport.h"
#include "gui/docwindow/bankimporthost.h"

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>

class BackgroundImport;
class ImportProgressWindow;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class SF2MassImportWindow : public QDialog, public MenuCommandTarget {
    Q_OBJECT
public:
    static constexpr int kWidth = 608, kHeight = 437;

    // What the window takes from its surroundings; tests replace them.
    struct Environment {
        // A new empty document window (the application's New); null when none could be made.
        std::function<std::unique_ptr<BankImportHost>()> newDocument;
        // Replaces parts of the import run (conversion, name question); empty members: real ones.
        SF2DocumentImport::Environment import;
    };

    // `target`: the document to import into, or null to make one when Import is pressed.
    // `targetIsNew`: the target was made for this import (so it may be renamed and closed).
    SF2MassImportWindow(std::unique_ptr<BankImportHost> target, bool targetIsNew, Environment environment,
                        QWidget* parent = nullptr);
    ~SF2MassImportWindow() override;

    // Reads the bank into the two lists. Tells the user when the bank is no SoundFont bank or
    // is damaged. A bank that can't be read, or is damaged so that nothing of it can be imported,
    // closes the window again: false then. The target document is left as it is.
    bool LoadSF2File(const std::filesystem::path& file);

    // The Import button's action: the name questions, then the library files on a worker while
    // the window stays live (Cancel on the progress sheet stops after the samples under way),
    // then the document gets the samples written, its instruments and zones, and the window
    // closes (importFinished just before).
    void ImportPBtn_Action();
    bool importRunning() const;
    void CancelPBtn_Action();
    void _EditSelectAll_Action();

    bool runMenuHandler(const QString& itemName) override;
    void enableMenuItems(Menu& bar) override;

    std::filesystem::path theFile;
    int64_t offset = 0;
    // Shared with the import's worker while it reads the bank.
    std::shared_ptr<SF2MassImportClass> sf2import;
    // The target document's window (gone if it closes meanwhile).
    QPointer<QWidget> docWindow;

    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QTreeWidget* instListbox = nullptr;
    QTreeWidget* smplListBox = nullptr;
    QPushButton* ImportPBtn = nullptr;
    QPushButton* CancelPBtn = nullptr;
    QLabel* progressText = nullptr;
    QProgressBar* ChasingArrows1 = nullptr;

signals:
    void importFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finishImport(const WorkerRunner::Outcome& ran, const SF2DocumentImport::Plan& plan,
                      const SF2DocumentImport::Written& written, BankImportHost* target, ImportProgressWindow* sheet);

    void fillLists();
    // The bank lists no sample or no preset.
    bool nothingToImport() const;
    // The target document window, made now when the window was opened without one; null when
    // it is gone or none could be made.
    BankImportHost* targetDocument();
    // The target while its window is there.
    BankImportHost* target() const;

    std::unique_ptr<BankImportHost> m_target;
    Environment m_env;
    bool m_targetIsNew = false;
    bool m_targetGiven = false;
    std::unique_ptr<BackgroundImport> m_import;
};
