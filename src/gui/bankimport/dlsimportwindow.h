#pragma once
// "DLS Import": lists the waves of a DLS bank by name; the user selects some and Import puts each
// into the sample library as a WAV file of its own, in the bank's own sample format, then has the
// document window that was in front when this window opened prepare its waveform overview.
// Cancel (or the close box) writes nothing. Import and Cancel both close the window.
//
// A library name taken already is asked about (Rename or Skip) before anything is written; a
// wave that can't be written (damaged in the bank, or the file can't be created) is skipped,
// leaves no file, and is named in one message at the end. The waves are written on a worker
// while the window stays live; Cancel on the progress sheet stops after the waves under way.
#include "engine/bankimport/vndlsimportclass.h"
#include "gui/app/menucommandtarget.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BackgroundImport;
class LibraryFolder;
class LibraryImportWrites;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class DLSImportWindow final : public QDialog, public MenuCommandTarget {
    Q_OBJECT
public:
    static constexpr int kWidth = 500, kHeight = 390;
    static constexpr int kColumns = 10;

    explicit DLSImportWindow(QWidget* parent = nullptr);
    ~DLSImportWindow() override;

    // The Library menu's road: a new window, shown, reading `bank`. It deletes itself when closed.
    static DLSImportWindow* open(const std::filesystem::path& bank);

    // ---- properties
    std::filesystem::path theFile;
    std::unique_ptr<VNDLSImportClass> DLSimport;
    // The document window in front when this window opened (gone if it closes meanwhile).
    QPointer<QWidget> docWindow;

    // ---- controls, named as designed
    QLabel* ExplanationSText = nullptr;
    QTreeWidget* smplListBox = nullptr;
    QProgressBar* ChasingArrows1 = nullptr;
    QLabel* displayInfo = nullptr;
    QPushButton* CancelPBtn = nullptr;
    QPushButton* ImportPBtn = nullptr;

    // ---- handlers and methods
    void ImportPBtn_Action();
    void CancelPBtn_Action();
    void Event_EnableMenuItems(Menu& bar);
    void Event_Open();
    void _EditSelectAll_Action();
    void ImportDLSFile(const std::filesystem::path& bank);
    // Writes the wave at `position` of `bank` as the library file `target` with its sidecar (on
    // the import's worker). Empty when written, else why not; nothing is left of a failure.
    static std::string CreateWaveFileFromDLS(const std::filesystem::path& bank, const std::filesystem::path& target,
                                             uint64_t position, const LibraryImportWrites& writes);
    // The library file for a listed name, asking when it is taken (by a file, a sidecar, or a wave
    // this import chose already); none on Skip.
    static std::optional<std::filesystem::path> chooseTarget(const LibraryFolder& library, const std::string& name,
                                                             std::set<std::filesystem::path>& chosen);
    bool importRunning() const;
    // "Piano", "Piano.w", "Piano.wa" and "Piano.WAV" all become "Piano.wav".
    static std::string NormalizeFileName(const std::string& text);
    // The library file name for a listed name: its safe form, ending in ".wav".
    static std::string libraryFileName(const std::string& listedName);

    // The waves the last import skipped because they could not be written, with the reason.
    const std::vector<std::string>& failedWaves() const { return m_failures; }

    // ---- MenuCommandTarget
    bool runMenuHandler(const QString& itemName) override;
    void enableMenuItems(Menu& bar) override { Event_EnableMenuItems(bar); }

signals:
    void importFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void reportFailures();

    std::vector<std::string> m_failures;
    std::unique_ptr<BackgroundImport> m_import;
};
