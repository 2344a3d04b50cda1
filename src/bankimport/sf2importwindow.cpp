#include "bankimport/sf2importwindow.h"

#include "app/app.h"
#include "controls/importprogresswindow.h"
#include "core/alerts.h"
#include "core/numbertext.h"
#include "core/vnglobals.h"
#include "core/wavebuilderclass.h"
#include "docwindow/sfdocwindow.h"
#include "platform/qt/qtwindowhandle.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include <system_error>

Q_LOGGING_CATEGORY(sf2ImportTrace, "zelvarachord.sf2import")

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = int(SF2SampleRow::kColumns);
constexpr int kNameColumn = 0;
constexpr int kRateColumn = 5;
constexpr int kMaxWidth = 500;
constexpr int kMinHeight = 64;
// At most this many samples are named in one message; the rest are counted.
constexpr size_t kNamedInMessage = 12;

QFont systemFont(int pixels, bool bold = false)
{
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// One message naming the samples of a list, the first few by name.
std::string listMessage(const std::string& opening, const std::vector<std::string>& lines)
{
    std::string text = opening;
    for (size_t i = 0; i < lines.size() && i < kNamedInMessage; ++i)
        text += "\n" + lines[i];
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
    setObjectName("SF2ImportWindow");
    setWindowTitle("SoundFont Sample Import");
    setWindowModality(Qt::ApplicationModal);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kMinHeight);
    setMaximumWidth(kMaxWidth);

    smplListBox = new QTreeWidget(this);
    smplListBox->setObjectName("smplListBox");
    smplListBox->setColumnCount(kColumns);
    smplListBox->setRootIsDecorated(false);
    smplListBox->setUniformRowHeights(true);
    smplListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    smplListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    smplListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    smplListBox->setAttribute(Qt::WA_MacShowFocusRect, false);
    smplListBox->setFont(systemFont(11, true));
    smplListBox->header()->setStretchLastSection(false);
    smplListBox->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    for (int c = 0; c < kColumns; ++c)
        smplListBox->setColumnHidden(c, c != kNameColumn && c != kRateColumn);

    CancelPBtn = new QPushButton("Cancel", this);
    CancelPBtn->setObjectName("CancelPBtn");
    CancelPBtn->setFont(systemFont(12));
    CancelPBtn->setAutoDefault(false);

    ImportPBtn = new QPushButton("Import", this);
    ImportPBtn->setObjectName("ImportPBtn");
    ImportPBtn->setFont(systemFont(12));
    ImportPBtn->setDefault(true);

    instListbox = new QTreeWidget(this);
    instListbox->setObjectName("instListbox");
    instListbox->setColumnCount(kColumns);
    instListbox->setHeaderHidden(true);
    instListbox->setFont(systemFont(10));
    instListbox->setEnabled(false);
    instListbox->hide();

    EditSelectAll = new QAction("Select All", this);
    EditSelectAll->setObjectName("EditSelectAll");
    EditSelectAll->setShortcut(QKeySequence::SelectAll);
    EditSelectAll->setShortcutContext(Qt::WindowShortcut);
    addAction(EditSelectAll);

    setTabOrder(smplListBox, CancelPBtn);
    setTabOrder(CancelPBtn, ImportPBtn);

    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
    connect(ImportPBtn, &QPushButton::clicked, this, [this] { ImportPBtn_Action(); });
    connect(EditSelectAll, &QAction::triggered, this, [this] { _EditSelectAll_Action(); });

    smplListBox_Open();
    VNLogAction("SF2ImportWindow Event: Open");
    if (App* app = App::instance())
        docWindow = dynamic_cast<SFDocWindow*>(app->FrontmostDocumentWindow);
    Event_EnableMenuItems();
}

SF2ImportWindow::~SF2ImportWindow() = default;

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
    const int w = width(), h = height();
    // The list keeps its distance to every edge; the buttons keep theirs to the right and bottom.
    smplListBox->setGeometry(12, 14, std::max(0, w - (kWidth - 350)), std::max(0, h - (kHeight - 369)));
    // The name takes three quarters, the rate the rest (the list's viewport is laid out later).
    smplListBox->setColumnWidth(kRateColumn, smplListBox->width() / 4);
    CancelPBtn->setGeometry(w - (kWidth - 208), h - (kHeight - 395), 69, 20);
    ImportPBtn->setGeometry(w - (kWidth - 289), h - (kHeight - 395), 69, 20);
    instListbox->setGeometry(w + (374 - kWidth), 46, 219, 308);
}

void SF2ImportWindow::closeEvent(QCloseEvent* event)
{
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
    setWindowTitle(windowTitle() + " : " + QString::fromStdString(file.filename().string()));
    sf2import = std::make_unique<VNSF2ImportClass>();
    sf2import->caller = this;
    sf2import->traceSink = [](std::string_view line) {
        qCDebug(sf2ImportTrace).noquote() << QString::fromUtf8(line.data(), qsizetype(line.size()));
    };
    if (sf2import->ImportFile(file) == VNSF2ImportClass::Result::NotSoundFont)
        WarningBox(VNSF2ImportClass::kInvalidMessage);
    if (!sf2import->skippedSamples.empty()) {
        VNLogNotice("SoundFont sample import: " + Str(sf2import->skippedSamples.size()) +
                    " sample headers of the bank were left out");
        WarningBox(
            listMessage("These samples of the bank can't be imported and are not listed:", sf2import->skippedSamples),
            platformqt::windowHandle(this));
    }
    smplListBox->setFocus();
}

sf2importlibrary::Conversion SF2ImportWindow::DoWaveConversion(const fs::path& temp, const std::string& fileName)
{
    VNLogAction("SF2ImportWindow Method: DoWaveConversion");
    return sf2importlibrary::convertIntoLibrary(temp, fileName);
}

void SF2ImportWindow::CancelPBtn_Action()
{
    VNLogAction("SF2ImportWindow Control: CancelPBtn: Action");
    close();
}

void SF2ImportWindow::ImportPBtn_Action()
{
    VNLogAction("SF2ImportWindow Control: ImportPBtn: Action");
    if (smplListBox->selectedItems().isEmpty())
        selectEveryRow();

    std::vector<std::string> failures;
    const int rows = smplListBox->topLevelItemCount();
    if (rows > 0) {
        QPointer<ImportProgressWindow> sheet =
            ImportProgressWindow::open(this, QString::fromUtf8("Preparing Audio\u2026"));
        WaveBuilderClass builder;
        for (int i = 0; i < rows; ++i) {
            if (!smplListBox->topLevelItem(i)->isSelected() || theFile.empty())
                continue;
            const SF2SampleRow& row = sampleAt(i);
            if (sheet)
                sheet->setStatusText(QString::fromStdString("Preparing " + row.name + " waveform..."));

            WaveBuilderClass::Status written = WaveBuilderClass::Status::Ok;
            const fs::path temp = builder.CreateWaveFileInTemp(theFile, int32_t(row.sampleRate), int64_t(offset),
                                                               row.start, row.end, samplePoints, written);
            if (temp.empty()) {
                failures.push_back(row.name + ": " + WaveBuilderClass::statusMessage(written));
                continue;
            }
            const sf2importlibrary::Conversion conversion =
                DoWaveConversion(temp, sf2importlibrary::libraryFileName(row.name, size_t(i) + 1));
            std::error_code ec;
            fs::remove(temp, ec);
            if (conversion.kind == sf2importlibrary::Conversion::Kind::Failed)
                failures.push_back(row.name + ": " + conversion.problem);
            if (conversion.kind != sf2importlibrary::Conversion::Kind::Converted)
                continue;

            const fs::path& lib = conversion.libraryFile;
            if (!fs::exists(lib, ec))
                continue;
            if (docWindow) {
                docWindow->myImportProgressWindow = sheet;
                docWindow->CreateWaveform(lib);
            }
            sf2importlibrary::markAsLibraryFile(lib);
        }
        if (sheet)
            sheet->closeSheet();
    }
    if (!failures.empty()) {
        VNLogNotice("SoundFont sample import: " + Str(failures.size()) + " samples could not be imported");
        WarningBox(listMessage("These samples could not be imported:", failures), platformqt::windowHandle(this));
    }
    VNLogAction("SF2ImportWindow ImportBtn.Action: Closing");
    close();
}
