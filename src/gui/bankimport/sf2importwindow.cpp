/*
 * Lists a bank's samples and writes the selected ones as library files on a worker, then reports
 * the failures and closes. The reader fills the window through the SF2ImportCaller methods while
 * ImportSF2File runs. ImportPBtn_Action settles all file names on the window's thread and hands
 * the worker a finished plan; the completion function sorts the results back to list rows and ends
 * in finishImport. While the import runs, Cancel and the close box only ask it to stop, so the
 * window outlives its worker.
 */
#include "gui/bankimport/sf2importwindow.h"

#include "engine/core/alerts.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/core/wavebuilderclass.h"
#include "gui/bankimport/backgroundimport.h"
#include "gui/bankimport/importoverview.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/bankimportwindowhost.h"
#include "gui/docwindow/designvalues.h"
#include "gui/platform/qtwindowhandle.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include "ui_sf2importwindow.h"

#include <set>
#include <system_error>

// The bank trace is off unless asked for: QT_LOGGING_RULES="zelvarachord.sf2import.debug=true".
Q_LOGGING_CATEGORY(sf2ImportTrace, "zelvarachord.sf2import", QtInfoMsg)

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = int(SF2SampleRow::kColumns);
constexpr int kNameColumn = 0;
constexpr int kRateColumn = 5;
// At most this many samples are named in one message; the rest are counted.
constexpr size_t kNamedInMessage = 12;

// One message naming the samples of a list, the first few by name.
std::string listMessage(const std::string& opening, const std::vector<std::string>& lines)
{
    std::string text = opening;
    for (size_t i = 0; i < lines.size() && i < kNamedInMessage; ++i)
        text += "\n" + lines[i];
    // With 15 lines, the first 12 are named and the text ends with "... and 3 more."
    if (lines.size() > kNamedInMessage)
        text += "\n... and " + Str(lines.size() - kNamedInMessage) + " more.";
    return text;
}

} // namespace

SF2ImportWindow* SF2ImportWindow::openBank(const fs::path& file)
{
    auto* window = new SF2ImportWindow();
    window->show();
    window->ImportSF2File(file);
    return window;
}

SF2ImportWindow::SF2ImportWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The form is only needed during construction: setupUi makes the widgets children of this
    // dialog, which owns them, and the members keep plain pointers to them.
    Ui::SF2ImportWindow form;
    form.setupUi(this);
    designvalues::apply(this);
    smplListBox = form.smplListBox;
    CancelPBtn = form.CancelPBtn;
    ImportPBtn = form.ImportPBtn;
    instListbox = form.instListbox;

    smplListBox->setColumnCount(kColumns);
    smplListBox->setAttribute(Qt::WA_MacShowFocusRect, false);
    smplListBox->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    // The rows carry the cells of every column, but only the name and the rate are shown.
    for (int c = 0; c < kColumns; ++c)
        smplListBox->setColumnHidden(c, c != kNameColumn && c != kRateColumn);
    instListbox->setColumnCount(kColumns);

    EditSelectAll = new QAction("Select All", this);
    EditSelectAll->setObjectName("EditSelectAll");
    EditSelectAll->setShortcut(QKeySequence::SelectAll);
    EditSelectAll->setShortcutContext(Qt::WindowShortcut);
    addAction(EditSelectAll);

    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
    connect(ImportPBtn, &QPushButton::clicked, this, [this] { ImportPBtn_Action(); });
    connect(EditSelectAll, &QAction::triggered, this, [this] { _EditSelectAll_Action(); });

    smplListBox_Open();
    VNLogAction("SF2ImportWindow Event: Open");
    // Remembered now because another window may be in front by the time Import is pressed. The
    // guarded pointer turns null if the document window is closed before then.
    if (const auto& front = importoverview::frontWindow())
        docWindow = front();
    Event_EnableMenuItems();
}

SF2ImportWindow::~SF2ImportWindow()
{
    // The import's worker reads the bank file and the plan: it ends first.
    m_import.reset();
}

void SF2ImportWindow::smplListBox_Open()
{
    QStringList headings;
    for (int c = 0; c < kColumns; ++c)
        headings << QString();
    headings[kNameColumn] = "Sample";
    headings[kRateColumn] = "Sample Rate";
    smplListBox->setHeaderLabels(headings);
}

void SF2ImportWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The offsets are the layout at the design size of 372 by 439. The list is w - 22 wide, so 350
    // at the design width and 478 at a width of 500. A window narrower than 22 would give a
    // negative width, hence the clamp to 0.
    const int w = width(), h = height();
    // The list keeps its distance to every edge; the buttons keep theirs to the right and bottom.
    smplListBox->setGeometry(12, 14, std::max(0, w - (kWidth - 350)), std::max(0, h - (kHeight - 369)));
    // The name takes three quarters, the rate the rest (the list's viewport is laid out later).
    smplListBox->setColumnWidth(kRateColumn, smplListBox->width() / 4);
    CancelPBtn->setGeometry(w - (kWidth - 208), h - (kHeight - 395), 69, 20);
    ImportPBtn->setGeometry(w - (kWidth - 289), h - (kHeight - 395), 69, 20);
    // Starts 2 points beyond the right edge at every width, so the preset list is filled but stays
    // out of sight.
    instListbox->setGeometry(w + (374 - kWidth), 46, 219, 308);
}

void SF2ImportWindow::closeEvent(QCloseEvent* event)
{
    // The close box during an import stops it; the window closes once the finished files are in.
    if (importRunning()) {
        m_import->requestStop();
        event->ignore();
        return;
    }
    VNLogAction("SF2ImportWindow Event: Close");
    QDialog::closeEvent(event);
}

void SF2ImportWindow::Event_EnableMenuItems()
{
    EditSelectAll->setEnabled(smplListBox->topLevelItemCount() > 0);
}

void SF2ImportWindow::_EditSelectAll_Action()
{
    VNLogAction("SF2ImportWindow Menu Handler: EditSelectAll");
    selectEveryRow();
}

void SF2ImportWindow::selectEveryRow()
{
    if (smplListBox->topLevelItemCount() > 0)
        smplListBox->selectAll();
}

void SF2ImportWindow::setBankFile(const fs::path& file)
{
    theFile = file;
}

void SF2ImportWindow::setSampleData(uint64_t dataOffset, uint64_t points)
{
    offset = dataOffset;
    samplePoints = points;
}

void SF2ImportWindow::clearSampleRows()
{
    // The list and m_samples are emptied together because a row number is used as the index into
    // both.
    smplListBox->clear();
    m_samples.clear();
    Event_EnableMenuItems();
}

void SF2ImportWindow::addSampleRow(const SF2SampleRow& row)
{
    QStringList cells;
    for (const std::string& cell : row.cells())
        cells << QString::fromStdString(cell);
    smplListBox->addTopLevelItem(new QTreeWidgetItem(cells));
    // The sample's index here must equal its list row, as sampleAt relies on it. Sorting the list
    // or removing a row without the same change to m_samples would import the wrong sample.
    m_samples.push_back(row);
    Event_EnableMenuItems();
}

void SF2ImportWindow::addPresetRow(const std::string& name)
{
    instListbox->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(name)}));
}

void SF2ImportWindow::ImportSF2File(const fs::path& file)
{
    VNLogAction("SF2ImportWindow Method: ImportSF2File");
    // The file name is added to the present title, so this is meant to be called once per window.
    setWindowTitle(windowTitle() + " : " + QString::fromStdString(file.filename().string()));
    sf2import = std::make_unique<VNSF2ImportClass>();
    sf2import->caller = this;
    // The trace is made only while its logging category is on: a large bank has hundreds of
    // thousands of trace lines.
    if (sf2ImportTrace().isDebugEnabled())
        sf2import->traceSink = [](std::string_view line) {
            qCDebug(sf2ImportTrace).noquote() << QString::fromUtf8(line.data(), qsizetype(line.size()));
        };
    // During this call the reader calls back into the window, which sets the bank file and the
    // place of its sample data and adds the rows. The checks below therefore look at a finished
    // list.
    if (sf2import->ImportFile(file) == VNSF2ImportClass::Result::NotSoundFont)
        WarningBox(VNSF2ImportClass::kInvalidMessage);
    if (!sf2import->problems.empty())
        WarningBox(listMessage("The SoundFont bank " + file.filename().string() + " is damaged:", sf2import->problems),
                   platformqt::windowHandle(this));
    if (!sf2import->skippedSamples.empty()) {
        VNLogNotice("SoundFont sample import: " + Str(sf2import->skippedSamples.size()) +
                    " sample headers of the bank were left out");
        WarningBox(
            listMessage("These samples of the bank can't be imported and are not listed:", sf2import->skippedSamples),
            platformqt::windowHandle(this));
    }
    smplListBox->setFocus();
}

void SF2ImportWindow::CancelPBtn_Action()
{
    VNLogAction("SF2ImportWindow Control: CancelPBtn: Action");
    if (importRunning()) {
        m_import->requestStop();
        return;
    }
    close();
}

bool SF2ImportWindow::importRunning() const
{
    return m_import && m_import->isRunning();
}

void SF2ImportWindow::ImportPBtn_Action()
{
    VNLogAction("SF2ImportWindow Control: ImportPBtn: Action");
    // A second press during an import must not get through: it would replace m_import and the plan
    // of the run under way.
    if (importRunning())
        return;
    // No selection means the whole list.
    if (smplListBox->selectedItems().isEmpty())
        selectEveryRow();

    const int rows = smplListBox->topLevelItemCount();
    // With nothing to write, the window still ends the usual way: importFinished is emitted and it
    // closes.
    if (rows == 0 || theFile.empty()) {
        finishImport({}, nullptr);
        return;
    }
    QPointer<ImportProgressWindow> sheet = ImportProgressWindow::open(this, QString::fromUtf8("Preparing Audio\u2026"));

    // Every name question is asked here, in list order, before anything is written.
    auto planned = std::make_shared<std::vector<sf2importlibrary::Planned>>();
    // Leads from a place in the plan back to its list row. If rows 0, 2 and 5 are selected and row
    // 2 is skipped at the name question, this holds {0, 5}, and a problem with planned sample 1 is
    // reported for row 5.
    std::vector<int> rowOfPlanned;
    std::vector<std::string> failures; // per row, in list order
    failures.resize(size_t(rows));
    const std::optional<LibraryFolder> library = LibraryFolder::library();
    // Names given out in this run. Their files don't exist yet, so the disk alone would not show
    // that two samples want the same name.
    std::set<fs::path> chosen;
    for (int i = 0; i < rows; ++i) {
        if (!smplListBox->topLevelItem(i)->isSelected())
            continue;
        const SF2SampleRow& row = sampleAt(i);
        // A sample without a usable name is numbered by its place in the list, counted from 1,
        // whether or not the rows above it are selected.
        const sf2importlibrary::Target target =
            sf2importlibrary::chooseTarget(library, sf2importlibrary::libraryFileName(row.name, size_t(i) + 1), chosen);
        if (target.kind == sf2importlibrary::Target::Kind::Failed)
            failures[size_t(i)] = row.name + ": " + target.problem;
        // A skipped sample leaves its failure line empty: the user declined it, so it is not
        // reported.
        if (target.kind != sf2importlibrary::Target::Kind::Chosen)
            continue;
        planned->push_back({row.name, row.start, row.end, row.sampleRate, target.libraryFile});
        rowOfPlanned.push_back(i);
    }

    m_import = std::make_unique<BackgroundImport>();
    m_import->showOn(sheet);

    // The worker gets copies of the bank's values and never reads the window's members.
    const sf2importlibrary::Bank bank{theFile, offset, samplePoints};
    // The overview is set up here because docWindow is a widget and belongs to this thread.
    auto writes = std::make_shared<LibraryImportWrites>(
        importoverview::forWindow(BankImportWindowHost::forWindow(docWindow.data()).get()));
    auto written = std::make_shared<sf2importlibrary::Written>();
    m_import->start(
        [bank, planned, writes, written](WorkerContext& context) {
            const size_t count = std::max<size_t>(planned->size(), 1);
            *written = sf2importlibrary::writeAll(bank, *planned, *writes, 0, context.stopFlag(), [&](size_t i) {
                VNLogAction("SF2ImportWindow Method: DoWaveConversion");
                context.finalReport(int32_t((i + 1) * 100 / count), "Preparing " + (*planned)[i].name + " waveform...");
            });
        },
        [this, sheet, planned, written, rowOfPlanned, failures](const WorkerRunner::Outcome& ran) mutable {
            // Added after the per-row entries, so the row indices used below still hold. If
            // writeAll threw, nothing was assigned to written, the loop has nothing to do and this
            // is the only new line.
            if (ran.kind == WorkerRunner::Outcome::Kind::Failed)
                failures.push_back(theFile.filename().string() + ": " + ran.message);
            for (size_t k = 0; k < written->problem.size() && k < rowOfPlanned.size(); ++k) {
                if (!written->problem[k].empty())
                    failures[size_t(rowOfPlanned[k])] = (*planned)[k].name + ": " + written->problem[k];
                else if (written->commitFailed && k < written->reached)
                    failures[size_t(rowOfPlanned[k])] = (*planned)[k].name + ": Its library file could not be written.";
            }
            finishImport(std::move(failures), sheet);
        });
}

void SF2ImportWindow::finishImport(std::vector<std::string> failures, ImportProgressWindow* sheet)
{
    if (sheet)
        sheet->closeSheet();
    // Empty entries are rows that were not selected, were skipped, succeeded or were not reached.
    std::erase_if(failures, [](const std::string& line) { return line.empty(); });
    if (!failures.empty()) {
        VNLogNotice("SoundFont sample import: " + Str(failures.size()) + " samples could not be imported");
        WarningBox(listMessage("These samples could not be imported:", failures), platformqt::windowHandle(this));
    }
    VNLogAction("SF2ImportWindow ImportBtn.Action: Closing");
    // Emitted before close(), since closing deletes the window. closeEvent turns a close away
    // while importRunning() is true, so the import must already count as finished here.
    emit importFinished();
    close();
}
