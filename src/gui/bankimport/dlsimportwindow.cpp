/*
 * Lists the waves of a DLS bank and writes the selected ones into the sample library as .wav
 * files. Opening parses the bank on the GUI thread into rows that carry each wave's position.
 * Importing first settles the target names there, then a background job extracts the planned waves
 * in parallel and commits them as one batch. Its finishing callback gathers the failures, reports
 * them and closes the window. Plan, problems and counters are shared between job and callback
 * through shared pointers, and the callback reads them only after the job has ended.
 */
#include "gui/bankimport/dlsimportwindow.h"

#include "engine/bankimport/dlswaveextractor.h"
#include "engine/core/alerts.h"
#include "engine/core/exceptions.h"
#include "engine/core/handlerguard.h"
#include "engine/core/importfilenaming.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/modifierkeys.h"
#include "engine/core/usablecores.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/resourcestore.h"
#include "gui/app/menu.h"
#include "gui/bankimport/backgroundimport.h"
#include "gui/bankimport/importoverview.h"
#include "gui/bankimport/parallelsamples.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/bankimportwindowhost.h"
#include "gui/platform/qtwindowhandle.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include "ui_dlsimportwindow.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Distances of the bottom row and of the list's bottom edge from the window's bottom edge.
constexpr int kListTop = 56, kListBottomGap = DLSImportWindow::kHeight - (kListTop + 290);

const QString kOpeningText = QStringLiteral("Preparing Audio\u2026");

// A name counts as taken when either the file or its resource sidecar is there. symlink_status
// doesn't follow links, so a dangling link is taken too, and so is a path whose state can't be
// read, since only a clear "not found" frees the name.
bool occupied(const fs::path& file)
{
    std::error_code ec;
    const auto taken = [&](const fs::path& p) { return fs::symlink_status(p, ec).type() != fs::file_type::not_found; };
    return taken(file) || taken(platform::ResourceStore::sidecarPath(file));
}

std::string asciiLower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of UTF-8 names can be. The length doesn't change, so lengths measured on the result fit the
    // original text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

DLSImportWindow::DLSImportWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    createControls();
    Event_Open();
}

DLSImportWindow::~DLSImportWindow()
{
    // The import's worker reads the plan: it ends first.
    m_import.reset();
}

void DLSImportWindow::createControls()
{
    Ui::DLSImportWindow form;
    form.setupUi(this);
    ExplanationSText = form.ExplanationSText;
    smplListBox = form.smplListBox;
    ChasingArrows1 = form.ChasingArrows1;
    displayInfo = form.displayInfo;
    CancelPBtn = form.CancelPBtn;
    ImportPBtn = form.ImportPBtn;

    const std::string command = modifierkeys::platformName("Command");
    ExplanationSText->setText(QString::fromStdString(command +
                                                     "-click or Shift-click to select multiple samples. \n"
                                                     "Press " +
                                                     command + "-A to select all samples."));

    smplListBox->setColumnCount(kColumns);
    smplListBox->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Column 0 shows the names; column 1 keeps each wave's position, hidden like the others.
    const int inner = smplListBox->width() - 4;
    // With the list 476 wide, inner is 472: the names get 354 and column 5, the other one left
    // visible, gets 118.
    smplListBox->setColumnWidth(0, inner * 3 / 4);
    for (int c = 1; c < kColumns; ++c)
        smplListBox->setColumnHidden(c, c != 5);
    smplListBox->setColumnWidth(5, inner / 4);

    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
    connect(ImportPBtn, &QPushButton::clicked, this, [this] { ImportPBtn_Action(); });
}

void DLSImportWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int h = event->size().height();
    // How far the window is from its design height. At 0 the list is 290 high; a window 100 taller
    // gives a list of 390 and a bottom row 100 lower. The list's height stops at 0 when the window
    // is too short for it.
    const int moved = h - kHeight;
    smplListBox->setGeometry(12, kListTop, 476, std::max(0, h - kListTop - kListBottomGap));
    displayInfo->move(40, 358 + moved);
    CancelPBtn->move(334, 358 + moved);
    ImportPBtn->move(419, 358 + moved);
}

DLSImportWindow* DLSImportWindow::open(const fs::path& bank)
{
    auto* window = new DLSImportWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Shown before the bank is read, because the parsing runs on this thread and the busy arrows
    // need a visible window. The window deletes itself on closing, so a caller mustn't keep the
    // returned pointer beyond that.
    window->show();
    window->ImportDLSFile(bank);
    return window;
}

void DLSImportWindow::Event_Open()
{
    HandlerGuard::run("DLSImportWindow Event: Open", [&] {
        VNLogAction("DLSImportWindow Event: Open");
        const auto& front = importoverview::frontWindow();
        // The document window is remembered at opening and used at import to find the host that
        // receives the writes; without a front-window function it is null.
        docWindow = front ? front() : nullptr;
    });
}

void DLSImportWindow::Event_EnableMenuItems(Menu& bar)
{
    VNLogAction("DLSImportWindow Event: EnableMenuItems");
    // With an empty list the item keeps the state the menu bar already gave it.
    if (smplListBox->topLevelItemCount() > 0)
        bar.setItemEnabled(QStringLiteral("EditSelectAll"), true);
}

bool DLSImportWindow::runMenuHandler(const QString& itemName)
{
    // False tells the caller that the item isn't handled here.
    if (itemName != QLatin1String("EditSelectAll"))
        return false;
    _EditSelectAll_Action();
    return true;
}

void DLSImportWindow::_EditSelectAll_Action()
{
    VNLogAction("DLSImportWindow Menu Handler: EditSelectAll");
    smplListBox->selectAll();
}

std::string DLSImportWindow::NormalizeFileName(const std::string& text)
{
    std::string base = text;
    const std::string low = asciiLower(text);
    // Also repairs endings that were cut short: "Kick.WAV", "Kick.wa" and "Kick.w" all become
    // "Kick.wav". One ending at most is removed, so "a.wav.wav" stays as it is.
    for (const char* ending : {".wav", ".wa", ".w"}) {
        const std::string e(ending);
        if (low.size() >= e.size() && low.compare(low.size() - e.size(), e.size(), e) == 0) {
            base.resize(base.size() - e.size());
            break;
        }
    }
    return base + ".wav";
}

std::string DLSImportWindow::libraryFileName(const std::string& listedName)
{
    const std::string base = NormalizeFileName(listedName);
    // NormalizeFileName always ends the name in ".wav", so there are at least four characters to
    // take off. The stem is limited to four bytes below the maximum to leave room for the ending
    // added again at the end.
    const std::string stem = base.substr(0, base.size() - 4);
    std::string safe = LibraryFolder::safeFileName(stem, LibraryFolder::kMaxNameBytes - 4);
    // A name that would make a hidden file, or none at all.
    if (safe.empty() || safe.front() == '.')
        safe.insert(0, "-");
    return safe + ".wav";
}

void DLSImportWindow::ImportDLSFile(const fs::path& bank)
{
    HandlerGuard::run("DLSImportWindow Method: ImportDLSFile", [&] {
        VNLogAction("DLSImportWindow Method: ImportDLSFile");
        setWindowTitle(windowTitle() + QStringLiteral(" : ") + QString::fromStdString(bank.filename().string()));
        ChasingArrows1->setVisible(true);
        // Painted at once, since the event loop gets no turn while the bank is parsed.
        ChasingArrows1->repaint();

        DLSimport = std::make_unique<VNDLSImportClass>();
        DLSimport->ImportFile(bank);
        // Kept for the import, which opens the bank again to extract each wave.
        theFile = DLSimport->theFile;

        // Names and positions are parallel lists; the shorter one sets the row count, so no row
        // lacks either.
        const size_t waves = std::min(DLSimport->smplNames.size(), DLSimport->smplBininPosition.size());
        for (size_t k = 0; k < waves; ++k) {
            std::string name = DLSimport->smplNames[k];
            std::replace(name.begin(), name.end(), ':', '-');
            auto* row = new QTreeWidgetItem(smplListBox);
            row->setText(0, QString::fromStdString(NormalizeFileName(name)));
            // Stored as decimal text and parsed back at import, which lets a row find its wave
            // even though its shown name was changed.
            row->setText(1, QString::number(DLSimport->smplBininPosition[k]));
        }
        const QString status = QString::fromStdString(DLSimport->result().message);
        displayInfo->setText(status);
        displayInfo->setToolTip(status);
        smplListBox->setFocus();
        ChasingArrows1->setVisible(false);
    });
}

// Runs on worker threads, several at a time, so it touches no widget and hands its result back as
// text: empty for success, otherwise the reason the wave was skipped.
std::string DLSImportWindow::CreateWaveFileFromDLS(const fs::path& bank, const fs::path& target, uint64_t position,
                                                   const LibraryImportWrites& writes)
{
    VNLogAction("DLSImportWindow Method: CreateWaveFileFromDLS");
    if (bank.empty() || target.empty())
        return DLSWaveExtractor::statusMessage(DLSWaveExtractor::Status::TargetError);
    // Written straight into its place in the library's batch: no temporary copy on the way.
    std::string problem = writes.stageWave(target, [&](DurableBatch& batch) {
        // Passing the batch ties this file to the others of the import; the job's commit comes
        // after all the waves.
        const DLSWaveExtractor::Status status = DLSWaveExtractor::write(bank, position, target, &batch);
        return status == DLSWaveExtractor::Status::Ok ? std::string() : DLSWaveExtractor::statusMessage(status);
    });
    if (!problem.empty())
        VNLogNotice("DLS import skipped " + target.filename().string() + ": " + problem);
    return problem;
}

// Gives a free path for the wave, or nothing when it is to be skipped. It may ask the user, so it
// has to run on the GUI thread.
std::optional<fs::path> DLSImportWindow::chooseTarget(const LibraryFolder& library, const std::string& name,
                                                      std::set<fs::path>& chosen)
{
    auto target = library.child(libraryFileName(name));
    if (!target)
        return std::nullopt;
    // Files planned in this run aren't on disk yet, so the disk check alone would miss them. With
    // two waves both called "Kick", the second finds Kick.wav in `chosen` and leads to the
    // question.
    const auto taken = [&](const fs::path& p) { return chosen.count(p) > 0 || occupied(p); };
    if (taken(*target)) {
        const std::string answer = VNGetImportFileName(target->filename().string());
        if (answer.empty())
            return std::nullopt; // Skip
        target = library.child(answer);
        // A new name taken as well is skipped too: nothing existing is replaced.
        if (!target || taken(*target))
            return std::nullopt;
    }
    chosen.insert(*target);
    return target;
}

bool DLSImportWindow::importRunning() const
{
    return m_import && m_import->isRunning();
}

void DLSImportWindow::ImportPBtn_Action()
{
    if (importRunning())
        return;
    // Still false when the block below returns before the start, as it does for an empty list; the
    // window then closes at the end instead of waiting for a callback that won't come.
    bool started = false;
    HandlerGuard::run("DLSImportWindow Control: ImportPBtn: Action", [&] {
        VNLogAction("DLSImportWindow Control: ImportPBtn: Action");
        m_failures.clear();
        if (smplListBox->topLevelItemCount() == 0)
            return;
        // Held weakly because the callback runs much later, when the sheet may be gone.
        QPointer<ImportProgressWindow> sheet = ImportProgressWindow::open(this, kOpeningText);
        const auto library = LibraryFolder::library();
        if (!library)
            throw NilObjectException("no library folder");

        // Every name question is asked here, in list order, before anything is written.
        struct Planned {
            std::string name;
            fs::path target;
            uint64_t position = 0;
        };
        auto planned = std::make_shared<std::vector<Planned>>();
        std::set<fs::path> chosen;
        for (int i = 0; i < smplListBox->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = smplListBox->topLevelItem(i);
            if (!row->isSelected())
                continue;
            const std::string name = NormalizeFileName(row->text(0).toStdString());
            bool numberOk = false;
            const qulonglong position = row->text(1).toULongLong(&numberOk);
            // A row without a readable position is passed over and doesn't show up among the
            // failures.
            if (!numberOk)
                continue;
            if (auto target = chooseTarget(*library, name, chosen))
                planned->push_back({name, *target, position});
        }

        m_import = std::make_unique<BackgroundImport>();
        // The sheet gets just the bar; the wave names go to this window's own line through the
        // connection below.
        m_import->showOn(sheet, false);
        connect(m_import.get(), &BackgroundImport::progressed, this, [this](int, const QString& text) {
            if (!text.isEmpty())
                displayInfo->setText(text);
        });
        // Copied so that the worker doesn't read a member of the window.
        const fs::path bank = theFile;
        auto writes = std::make_shared<LibraryImportWrites>(
            importoverview::forWindow(BankImportWindowHost::forWindow(docWindow.data()).get()));
        // One slot per planned wave, made beforehand: parallel tasks write to different elements
        // and the vector never grows, so no lock is needed.
        auto problems = std::make_shared<std::vector<std::string>>(planned->size());
        auto commitFailed = std::make_shared<bool>(false);
        // Stays 0 if the job fails before the parallel run returns.
        auto reached = std::make_shared<size_t>(0);
        started = m_import->start(
            [bank, planned, writes, problems, commitFailed, reached](WorkerContext& context) {
                const size_t count = std::max<size_t>(planned->size(), 1);
                *reached = parallelsamples::run(planned->size(), usableCoreCount(), context.stopFlag(), [&](size_t i) {
                    const Planned& wave = (*planned)[i];
                    // With four waves, the second reports (1 + 1) * 100 / 4 = 50. The figure comes
                    // from the wave's index and is sent before its extraction, so it isn't a count
                    // of finished waves.
                    context.finalReport(int32_t((i + 1) * 100 / count), "Extracting " + wave.name);
                    (*problems)[i] = CreateWaveFileFromDLS(bank, wave.target, wave.position, *writes);
                });
                *commitFailed = !writes->commit();
            },
            [this, sheet, planned, problems, commitFailed, reached](const WorkerRunner::Outcome& ran) {
                if (ran.kind == WorkerRunner::Outcome::Kind::Failed)
                    VNLogNotice("DLS import stopped: " + ran.message);
                for (size_t i = 0; i < planned->size(); ++i) {
                    std::string problem = (*problems)[i];
                    // A failed commit loses the waves that had no problem of their own, so each of
                    // those gets the target error. Waves from `reached` on, as after a cancel,
                    // were not attempted and aren't listed as failures.
                    if (problem.empty() && *commitFailed && i < *reached)
                        problem = DLSWaveExtractor::statusMessage(DLSWaveExtractor::Status::TargetError);
                    if (!problem.empty())
                        m_failures.push_back((*planned)[i].target.filename().string() + ": " + problem);
                }
                if (sheet)
                    sheet->closeSheet();
                displayInfo->clear();
                // The report and the signal come before close(), because closing sets off the
                // window's deletion.
                reportFailures();
                emit importFinished();
                close();
            });
    });
    if (!started)
        close();
}

void DLSImportWindow::reportFailures()
{
    if (m_failures.empty())
        return;
    std::string text = m_failures.size() == 1
                           ? "One wave could not be imported and was skipped:"
                           : std::to_string(m_failures.size()) + " waves could not be imported and were skipped:";
    // One line per skipped wave, in the order of the list, as the failures were gathered by plan
    // index and not by finishing time.
    for (const std::string& failure : m_failures)
        text += "\n" + failure;
    VNAlert("Caution", text, "", "", "OK", "", false, false, platformqt::windowHandle(this));
}

void DLSImportWindow::CancelPBtn_Action()
{
    VNLogAction("DLSImportWindow Control: CancelPBtn: Action");
    if (importRunning()) {
        // The job still commits what it extracted before the stop, and its callback closes the
        // window.
        m_import->requestStop();
        return;
    }
    close();
}

void DLSImportWindow::closeEvent(QCloseEvent* event)
{
    // The close box during an import stops it; the window closes once the finished waves are in.
    if (importRunning()) {
        m_import->requestStop();
        // Accepting the close would delete the window, and its destructor would wait for the
        // worker and drop the callback that reports the failures.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
