/*
 * Takes one SoundFont bank from reading to a filled document. LoadSF2File comes first, because it
 * creates the bank object that the lists, the checks and the import all read. ImportPBtn_Action
 * then settles the target document, the library folder and the file names on the calling thread,
 * and hands the writing of the samples to a background worker. Plan, settings and result travel in
 * shared pointers, so they outlive that call. When the worker ends, finishImport puts the written
 * samples into the document and closes the window. Closing or cancelling during a run only
 * requests a stop, and the window goes through finishImport all the same.
 */
#include "gui/bankimport/sf2massimportwindow.h"

#include "engine/core/alerts.h"
#include "engine/core/exceptions.h"
#include "engine/core/folders.h"
#include "engine/core/importfilenaming.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "gui/app/menu.h"
#include "gui/bankimport/backgroundimport.h"
#include "gui/bankimport/importoverview.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/platform/qtwindowhandle.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include "ui_sf2massimportwindow.h"

namespace fs = std::filesystem;

namespace {

// Distances kept from the window's bottom edge as it grows: the lists' bottom and the buttons' top.
constexpr int kListsBottomGap = 54;
constexpr int kButtonsBottomGap = 40;
// Only the lists' heights are set on a resize, so this has to agree with their top edge in the
// form. At the height of 437 the lists get 437 - 46 - 54 = 337 and end at 383, which is 14 above
// the buttons at 397.
constexpr int kListTop = 46;

QString number(double value)
{
    return QString::fromStdString(Format(value, "############"));
}

} // namespace

// Members are initialised in the order the class declares them, so docWindow reads the window from
// `target` before the pointer is moved away. The two flags test m_target because the parameter is
// empty by then. m_targetGiven stays true after the document closes, which keeps targetDocument()
// from making a replacement for it.
SF2MassImportWindow::SF2MassImportWindow(std::unique_ptr<BankImportHost> target, bool targetIsNew,
                                         Environment environment, QWidget* parent)
    : QDialog(parent),
      docWindow(target ? &target->window() : nullptr),
      m_target(std::move(target)),
      m_env(std::move(environment)),
      m_targetIsNew(m_target && targetIsNew),
      m_targetGiven(m_target != nullptr)
{
    // Qt deletes the window after an accepted close, so it has to live on the heap and callers
    // must drop their pointer once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    Ui::SF2MassImportWindow form;
    form.setupUi(this);
    StaticText1 = form.StaticText1;
    StaticText2 = form.StaticText2;
    instListbox = form.instListbox;
    smplListBox = form.smplListBox;
    CancelPBtn = form.CancelPBtn;
    ImportPBtn = form.ImportPBtn;
    progressText = form.progressText;
    ChasingArrows1 = form.ChasingArrows1;

    // Ten columns match the ten strings fillLists() gives each sample row. Column 5 is the sample
    // rate there, so a change of that order must be repeated in the headings and the hiding here.
    instListbox->setColumnCount(10);
    smplListBox->setColumnCount(10);
    // smplListBox_Open: the two headings; only the name (three quarters) and the rate are shown.
    smplListBox->headerItem()->setText(0, tr("Sample"));
    smplListBox->headerItem()->setText(5, tr("Sample Rate"));
    for (int c = 1; c < 10; ++c)
        smplListBox->setColumnHidden(c, c != 5);
    smplListBox->setColumnWidth(0, 240);
    smplListBox->setColumnWidth(5, 90);
    for (int c = 1; c < 10; ++c)
        instListbox->setColumnHidden(c, true);

    connect(ImportPBtn, &QPushButton::clicked, this, [this] { ImportPBtn_Action(); });
    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
    VNLogAction("SF2MassImportWindow Event: Open");
}

SF2MassImportWindow::~SF2MassImportWindow()
{
    // The import's worker reads the bank: it ends before the bank goes.
    m_import.reset();
}

bool SF2MassImportWindow::importRunning() const
{
    // The object stays in place after a run has ended, so its presence alone does not mean that an
    // import is under way.
    return m_import && m_import->isRunning();
}

void SF2MassImportWindow::closeEvent(QCloseEvent* event)
{
    // The close box during an import stops it; the window closes once the finished samples are in.
    if (importRunning()) {
        m_import->requestStop();
        // An accepted close would delete the window, and the destructor would end the import
        // before finishImport could hand the finished samples to the document.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SF2MassImportWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int h = event->size().height();
    // Below a height of 100 (46 + 54) the difference would be negative, so the lists shrink to 0
    // instead.
    const int listHeight = std::max(0, h - kListTop - kListsBottomGap);
    instListbox->resize(instListbox->width(), listHeight);
    smplListBox->resize(smplListBox->width(), listHeight);
    ImportPBtn->move(ImportPBtn->x(), h - kButtonsBottomGap);
    CancelPBtn->move(CancelPBtn->x(), h - kButtonsBottomGap);
}

bool SF2MassImportWindow::LoadSF2File(const fs::path& file)
{
    VNLogAction("SF2MassImportWindow Method: LoadSF2File");
    setWindowTitle(windowTitle() + " : " + QString::fromStdString(file.filename().string()));
    sf2import = std::make_shared<SF2MassImportClass>();
    theFile = file;
    setWindowTitle("Importing " + QString::fromStdString(file.filename().string()) + "...");
    ChasingArrows1->setVisible(true);
    // ImportFile runs on this thread and holds up the event loop, so the indicator has to be
    // painted at once or it would not appear before the reading is over.
    ChasingArrows1->repaint();
    const SF2MassImportClass::Outcome outcome = sf2import->ImportFile(file);
    ChasingArrows1->setVisible(false);
    bool read = false;
    switch (outcome) {
    case SF2MassImportClass::Outcome::Invalid:
        WarningBox(SF2MassImportClass::kInvalidMessage, platformqt::windowHandle(this));
        break;
    case SF2MassImportClass::Outcome::CannotOpen:
        WarningBox("The SoundFont bank " + file.filename().string() + " could not be opened.",
                   platformqt::windowHandle(this));
        break;
    // No message here: `read` stays false, and the window just closes.
    case SF2MassImportClass::Outcome::NoFile:
        break;
    case SF2MassImportClass::Outcome::Read:
        offset = sf2import->iSDTAPosition;
        fillLists();
        if (!sf2import->problems.empty()) {
            std::string text = "The SoundFont bank " + file.filename().string() + " is damaged:";
            for (const std::string& p : sf2import->problems)
                text += "\n" + p;
            VNAlert("Caution", text, "", "", "OK", "", false, false, platformqt::windowHandle(this));
        }
        // A sound bank without samples or presets stays listed: Import then says why nothing
        // comes of it. A damaged one that lists nothing to import is done with here.
        read = sf2import->problems.empty() || !nothingToImport();
        break;
    }
    // A damaged bank with, say, 5 samples and no presets also ends here, after its alert. The
    // close leads to the window's deletion, so a caller that gets false must not go on using it.
    if (!read) {
        close();
        return false;
    }
    smplListBox->setFocus();
    return true;
}

void SF2MassImportWindow::fillLists()
{
    instListbox->clear();
    for (const std::string& name : sf2import->presetRows)
        new QTreeWidgetItem(instListbox, {QString::fromStdString(name)});
    smplListBox->clear();
    // The rows are built without a parent and added in one call, which passes their ownership to
    // the list. Samples that can't be used are listed too, with the reason as a tooltip.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(int(sf2import->samples.size()));
    for (const SF2BankSample& s : sf2import->samples) {
        rows.push_back(new QTreeWidgetItem(QStringList{
            QString::fromStdString(s.name), number(s.start), number(s.end), number(s.loopStart), number(s.loopEnd),
            number(s.sampleRate), QString::number(s.originalPitch), QString::number(s.pitchCorrection),
            QString::number(s.sampleLink), QString::number(s.sampleType)}));
        if (!s.usable)
            rows.back()->setToolTip(0, QString::fromStdString(s.problem));
    }
    smplListBox->addTopLevelItems(rows);
}

bool SF2MassImportWindow::nothingToImport() const
{
    return !sf2import || sf2import->samples.empty() || sf2import->presetRows.empty();
}

BankImportHost* SF2MassImportWindow::target() const
{
    // docWindow becomes null by itself when the document's window is destroyed, while m_target
    // still holds its host object. Testing docWindow keeps a host without a window from being
    // handed out.
    return docWindow ? m_target.get() : nullptr;
}

BankImportHost* SF2MassImportWindow::targetDocument()
{
    // A document is made only when none was given at the start. Marking it as new is what later
    // allows it to be named after the bank, or closed when there is nothing to import.
    if (!docWindow && !m_targetGiven && m_env.newDocument) {
        m_target = m_env.newDocument();
        docWindow = m_target ? &m_target->window() : nullptr;
        m_targetIsNew = docWindow != nullptr;
    }
    return target();
}

void SF2MassImportWindow::ImportPBtn_Action()
{
    VNLogAction("SF2MassImportWindow Control: ImportPBtn Action");
    if (!sf2import)
        return;
    const SF2MassImportClass& bank = *sf2import;
    const bool nothing = nothingToImport();
    // Tested before targetDocument(), so that an empty bank does not cause a document to be made
    // just to be closed again.
    if (nothing && !docWindow && !m_targetGiven) {
        VNAlert("Caution", "The SoundFont bank holds no samples or no presets: there is nothing to import.", "", "",
                "OK", "", false, false, platformqt::windowHandle(this));
        return;
    }
    BankImportHost* target = targetDocument();
    if (!target) {
        VNAlert("Stop", "The document for the SoundFont bank is no longer open.", "", "", "OK", "", false, false,
                platformqt::windowHandle(this));
        return;
    }
    const std::string name = SF2DocumentImport::documentName(theFile);
    if (m_targetIsNew)
        target->nameAfterBank(name);
    if (nothing) {
        if (m_targetIsNew)
            target->window().close();
        VNAlert("Caution", "The SoundFont bank holds no samples or no presets: there is nothing to import.", "", "",
                "OK", "", false, false, platformqt::windowHandle(this));
        return;
    }
    const auto library = fiLibraryFolder();
    if (!library) {
        VNAlert("Stop", "The sample library folder can't be found or made, so the bank can't be imported.", "", "",
                "OK", "", false, false, platformqt::windowHandle(this));
        return;
    }
    raise();

    // The sheet can be gone before the worker ends. The guarded pointer then turns null, and
    // finishImport tests for that.
    QPointer<ImportProgressWindow> sheet = ImportProgressWindow::open(this, QStringLiteral("Preparing Audio…"));
    // A copy of the window's settings, in which only empty members are filled in below, so
    // replacements passed to the constructor stay in force.
    auto env = std::make_shared<SF2DocumentImport::Environment>(m_env.import);
    env->libraryFolder = *library;
    if (!env->chooseOtherName)
        env->chooseOtherName = [](const std::string& taken) { return VNGetImportFileName(taken); };
    // One supplied overview function is enough to leave both members as they are.
    if (!env->overviewOfPoints && !env->overviewOfFile) {
        LibraryImportWrites::Overview overview = importoverview::forWindow(target);
        env->overviewOfPoints = std::move(overview.ofPoints);
        env->overviewOfFile = std::move(overview.ofFile);
    }
    // Asked here, before any file is written: the name questions.
    auto plan = std::make_shared<const SF2DocumentImport::Plan>(SF2DocumentImport::plan(bank, *env));

    m_import = std::make_unique<BackgroundImport>();
    m_import->showOn(sheet);

    // The worker fills this and the completion function reads it afterwards. Both hold a share,
    // since this method returns while the worker is still writing.
    auto written = std::make_shared<SF2DocumentImport::Written>();
    const std::shared_ptr<const SF2MassImportClass> shared = sf2import;
    m_import->start(
        [shared, plan, env, written](WorkerContext& context) {
            // At least 1, because the progress divides by it. Progress counts samples begun, not
            // finished: the third of 8 reports 3 * 100 / 8 = 37, and the eighth reports 100 while
            // it is still being written.
            const size_t count = std::max<size_t>(shared->samples.size(), 1);
            std::atomic<size_t> started{0};
            // The status function refers to the local counter and context, so it goes into a local
            // copy and not into the shared settings, where it would outlive them. The counter is
            // atomic so that samples begun on different threads can each count.
            SF2DocumentImport::Environment e = *env;
            e.status = [&context, &started, count](const std::string& text) {
                context.finalReport(int32_t(++started * 100 / count), text);
            };
            *written = SF2DocumentImport::writeSamples(*shared, *plan, e, context.stopFlag());
        },
        [this, sheet, plan, written](const WorkerRunner::Outcome& ran) {
            // The target is looked up when the worker is done, so a document closed during the
            // writing arrives as null.
            finishImport(ran, *plan, *written, this->target(), sheet);
        });
}

void SF2MassImportWindow::finishImport(const WorkerRunner::Outcome& ran, const SF2DocumentImport::Plan& plan,
                                       const SF2DocumentImport::Written& written, BankImportHost* window,
                                       ImportProgressWindow* sheet)
{
    if (sheet)
        sheet->closeSheet();
    SF2DocumentImport::Outcome outcome;
    std::string failure = ran.kind == WorkerRunner::Outcome::Kind::Failed ? ran.message : std::string();
    // A failed worker skips the document step. Any other ending, including one after a requested
    // stop, applies what was written. Without a document window nothing is applied, and the window
    // still signals and closes.
    if (failure.empty() && window) {
        const auto progress = [this](const std::string& text) { progressText->setText(QString::fromStdString(text)); };
        try {
            outcome = SF2DocumentImport::apply(*sf2import, plan, written, window->document(), progress);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Done after a failure as well, because some library files may have been written before it.
    if (window)
        window->refreshLibraryList();

    if (!failure.empty()) {
        VNAlert("Stop", "The SoundFont bank could not be imported completely: " + failure, "", "", "OK", "", false,
                false, platformqt::windowHandle(this));
    } else if (!outcome.skipped.empty()) {
        // With 12 skipped samples the text gives the full number 12, then the first ten entries
        // and an ellipsis line.
        std::string text = std::to_string(outcome.skipped.size()) + " of the bank's samples could not be imported:";
        for (size_t i = 0; i < outcome.skipped.size() && i < 10; ++i)
            text += "\n" + outcome.skipped[i];
        if (outcome.skipped.size() > 10)
            text += "\n…";
        VNAlert("Note", text, "", "", "OK", "", false, false, platformqt::windowHandle(this));
    }
    // Sent before close(), while the window still exists for its listeners. The close passes
    // closeEvent only if the import no longer counts as running at this point.
    emit importFinished();
    close();
}

void SF2MassImportWindow::CancelPBtn_Action()
{
    VNLogAction("SF2MassImportWindow Control: CancelPBtn Action");
    if (importRunning()) {
        m_import->requestStop();
        return;
    }
    close();
}

void SF2MassImportWindow::_EditSelectAll_Action()
{
    VNLogAction("SF2MassImportWindow Menu Handler: EditSelectAll");
    // selectAll() needs a mode that allows several rows. The mode stays set, so later clicks
    // toggle single rows. The selection has no effect on the import, which takes the whole bank.
    smplListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    smplListBox->selectAll();
}

bool SF2MassImportWindow::runMenuHandler(const QString& itemName)
{
    if (itemName != QLatin1String("EditSelectAll"))
        return false;
    _EditSelectAll_Action();
    return true;
}

void SF2MassImportWindow::enableMenuItems(Menu& bar)
{
    VNLogAction("SF2MassImportWindow Event: EnableMenuItems");
    if (smplListBox->topLevelItemCount() > 0)
        bar.setItemEnabled("EditSelectAll", true);
}
