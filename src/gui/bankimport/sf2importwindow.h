#pragma once
// "SoundFont Sample Import": lists the samples of a SoundFont 2 bank and turns the chosen ones into
// library files. Import writes each chosen sample as a
// 44.1 kHz 16-bit mono library file (points at that rate copied as they are, others converted
// through a temporary file in the process's private temporary folder), draws the file's waveform
// overview at the size of the document window that was in front when this window opened, marks
// the file as a library file, and closes the window. It adds nothing to any document.
//
// Samples the reader left out are named once after reading; samples that could not be written or
// converted are named once after the import. A library name that is taken is never replaced
// without the name-conflict prompt.
#include "engine/bankimport/vnsf2importclass.h"
#include "engine/core/workerrunner.h"
#include "gui/bankimport/sf2importwindowlibrary.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <vector>

class BackgroundImport;
class ImportProgressWindow;
class QAction;
class QPushButton;
class QTreeWidget;

class SF2ImportWindow final : public QDialog, public SF2ImportCaller {
    Q_OBJECT
public:
    static constexpr int kWidth = 372, kHeight = 439;

    // Opens a new window over the bank (the Library menu's "Import Samples From Sound Bank").
    static SF2ImportWindow* openBank(const std::filesystem::path& file);

    explicit SF2ImportWindow(QWidget* parent = nullptr);
    ~SF2ImportWindow() override;

    // The bank and the place of its sample data, set by the reader.
    std::filesystem::path theFile;
    uint64_t offset = 0;
    uint64_t samplePoints = 0;
    std::unique_ptr<VNSF2ImportClass> sf2import;
    QPointer<QWidget> docWindow;

    QTreeWidget* smplListBox = nullptr;
    QPushButton* CancelPBtn = nullptr;
    QPushButton* ImportPBtn = nullptr;
    QTreeWidget* instListbox = nullptr;
    QAction* EditSelectAll = nullptr;

    void ImportSF2File(const std::filesystem::path& file);
    // Cancel closes the window; during an import it stops the import after the samples under way.
    void CancelPBtn_Action();
    // The name questions, then the library files on a worker while the window stays live, then
    // the message about what failed; the window closes (importFinished just before).
    void ImportPBtn_Action();
    bool importRunning() const;
    void _EditSelectAll_Action();
    void Event_EnableMenuItems();

    // The sample of a list row.
    const SF2SampleRow& sampleAt(int row) const { return m_samples.at(size_t(row)); }

    // SF2ImportCaller
    void setBankFile(const std::filesystem::path& file) override;
    void setSampleData(uint64_t dataOffset, uint64_t points) override;
    void clearSampleRows() override;
    void addSampleRow(const SF2SampleRow& row) override;
    void addPresetRow(const std::string& name) override;

signals:
    void importFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void smplListBox_Open();
    void selectEveryRow();

    void finishImport(std::vector<std::string> failures, ImportProgressWindow* sheet);

    std::vector<SF2SampleRow> m_samples;
    std::unique_ptr<BackgroundImport> m_import;
};
