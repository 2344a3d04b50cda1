#include "gui/reports/reportwindow.h"

#include "engine/core/alerts.h"
#include "engine/core/exceptions.h"
#include "engine/platform/services.h"
#include "engine/reports/reportcolors.h"
#include "engine/reports/reportexport.h"
#include "gui/docwindow/reporthost.h"
#include "gui/platform/qtfilechooser.h"
#include "gui/platform/qtwindowhandle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {

QPointer<ReportWindow>& instance()
{
    static QPointer<ReportWindow> window;
    return window;
}

enum Page { Window = -1, FormatPage = 0, SoundbankPage = 1, InstrumentsPage = 2, SamplesPage = 3 };
enum class Kind { Check, Radio, MenuButton, PushButton };

// The design of one control: where it stands in window coordinates, its caption, text size in
// pixels, boldness and its place in the focus order of its container.
struct Design {
    Page page;
    const char* name;
    int index; // -1 for a control that is no array member
    Kind kind;
    const char* caption;
    int left, top, width, height;
    int textSize;
    int focus;
};

constexpr int kNoIndex = -1;

// clang-format off
constexpr Design kDesign[] = {
    {Window, "PushButton1", kNoIndex, Kind::PushButton, "Export", 501, 360, 69, 20, 12, 1},
    {Window, "PushButton2", kNoIndex, Kind::PushButton, "Cancel", 420, 360, 69, 20, 12, 2},
    {FormatPage, "FormatRadio", 0, Kind::Radio, "HTML File", 220, 82, 190, 22, 11, 25},
    {FormatPage, "FormatRadio", 1, Kind::Radio, "Tab-Delimited Text File", 220, 146, 190, 20, 11, 26},
    {FormatPage, "FormatRadio", 2, Kind::Radio, "Comma-Delimited Text File", 220, 178, 190, 20, 11, 27},
    {FormatPage, "FormatRadio", 3, Kind::Radio, "Plain Text File", 220, 210, 190, 20, 11, 31},
    {FormatPage, "BevelButton1", kNoIndex, Kind::MenuButton, "Gray", 239, 112, 120, 22, 11, 33},
    {FormatPage, "BevelButton2", kNoIndex, Kind::MenuButton, "Large", 376, 112, 80, 22, 11, 34},
    {FormatPage, "CheckBox1", kNoIndex, Kind::Check, "Open File on Export", 220, 272, 180, 20, 11, 36},
    {SoundbankPage, "SoundbankCheckBox", 0, Kind::Check, "Include Soundbank Data", 220, 82, 200, 20, 12, 0},
    {SoundbankPage, "SoundbankCheckBox", 1, Kind::Check, "Engineer", 220, 114, 80, 20, 11, 1},
    {SoundbankPage, "SoundbankCheckBox", 2, Kind::Check, "Version", 220, 146, 80, 20, 11, 2},
    {SoundbankPage, "SoundbankCheckBox", 3, Kind::Check, "Comments", 220, 178, 80, 20, 11, 24},
    {InstrumentsPage, "InstrumentCheckBox", 0, Kind::Check, "Include Instrument Data", 220, 82, 200, 20, 12, 28},
    {InstrumentsPage, "InstrumentCheckBox", 1, Kind::Check, "Bank Number", 220, 114, 140, 20, 11, 29},
    {InstrumentsPage, "InstrumentCheckBox", 2, Kind::Check, "Preset Number", 220, 146, 140, 20, 11, 30},
    {SamplesPage, "SamplesCheckBox", 0, Kind::Check, "Include Sample Data", 220, 82, 160, 20, 12, 32},
    {SamplesPage, "SamplesCheckBox", 1, Kind::Check, "Sample Rate", 48, 114, 120, 20, 11, 3},
    {SamplesPage, "SamplesCheckBox", 2, Kind::Check, "Sample Frames", 48, 146, 120, 20, 11, 4},
    {SamplesPage, "SamplesCheckBox", 3, Kind::Check, "Keyboard Range Bottom", 48, 178, 160, 20, 11, 5},
    {SamplesPage, "SamplesCheckBox", 4, Kind::Check, "Keyboard Range Base", 48, 208, 160, 20, 11, 6},
    {SamplesPage, "SamplesCheckBox", 5, Kind::Check, "Keyboard Range Top", 48, 240, 160, 20, 11, 7},
    {SamplesPage, "SamplesCheckBox", 6, Kind::Check, "Velocity Range Bottom", 48, 272, 160, 20, 11, 16},
    {SamplesPage, "SamplesCheckBox", 7, Kind::Check, "Velocity Range Top", 48, 304, 160, 20, 11, 17},
    {SamplesPage, "SamplesCheckBox", 8, Kind::Check, "Loop", 220, 114, 120, 20, 11, 8},
    {SamplesPage, "SamplesCheckBox", 9, Kind::Check, "Loop Start", 220, 146, 120, 20, 11, 9},
    {SamplesPage, "SamplesCheckBox", 10, Kind::Check, "Loop End", 220, 178, 120, 20, 11, 10},
    {SamplesPage, "SamplesCheckBox", 11, Kind::Check, "Reverb", 220, 210, 160, 20, 11, 12},
    {SamplesPage, "SamplesCheckBox", 12, Kind::Check, "Mod LFO Frequency", 220, 242, 160, 20, 11, 13},
    {SamplesPage, "SamplesCheckBox", 13, Kind::Check, "Mod LFO Delay", 220, 274, 160, 20, 11, 14},
    {SamplesPage, "SamplesCheckBox", 14, Kind::Check, "Mod LFO Pitch Range", 220, 306, 160, 20, 11, 15},
    {SamplesPage, "SamplesCheckBox", 15, Kind::Check, "Delay", 392, 114, 67, 20, 11, 18},
    {SamplesPage, "SamplesCheckBox", 16, Kind::Check, "Attack", 392, 146, 120, 20, 11, 19},
    {SamplesPage, "SamplesCheckBox", 17, Kind::Check, "Decay", 392, 178, 120, 20, 11, 20},
    {SamplesPage, "SamplesCheckBox", 18, Kind::Check, "Hold", 392, 210, 160, 20, 11, 21},
    {SamplesPage, "SamplesCheckBox", 19, Kind::Check, "Sustain", 392, 240, 160, 20, 11, 22},
    {SamplesPage, "SamplesCheckBox", 20, Kind::Check, "Release", 392, 272, 160, 20, 11, 23},
    {SamplesPage, "SamplesCheckBox", 21, Kind::Check, "Pan", 392, 304, 160, 20, 11, 11},
    {SamplesPage, "SamplesCheckBox", 22, Kind::Check, "GUID", 485, 114, 67, 20, 11, 35},
};
// clang-format on

constexpr const char* kPageNames[] = {"Format", "Soundbank", "Instruments", "Samples"};
constexpr const char* kSizeNames[] = {"Large", "Medium", "Small"};

QFont designFont(const QFont& base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

ReportWindow::Environment& ReportWindow::environment()
{
    static Environment env;
    return env;
}

ReportWindow& ReportWindow::shared()
{
    QPointer<ReportWindow>& window = instance();
    if (!window) {
        window = new ReportWindow();
        window->show();
    }
    return *window;
}

ReportWindow* ReportWindow::existing()
{
    return instance().data();
}

ReportWindow::ReportWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ReportWindow");
    setWindowTitle("Report Export Options");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(591, 400);
    buildControls();
    runOpenHandlers();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::buildControls()
{
    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName("TabPanel1");
    TabPanel1->setGeometry(20, 14, 550, 334);
    TabPanel1->setFont(designFont(font(), 12, false));
    for (const char* name : kPageNames) {
        auto* page = new QWidget;
        page->installEventFilter(this);
        TabPanel1->addTab(page, name);
        m_pages.push_back(page);
    }
    TabPanel1->setCurrentIndex(FormatPage);

    auto* formats = new QButtonGroup(this);
    std::vector<std::pair<int, QWidget*>> focusOrder[5];
    for (const Design& d : kDesign) {
        QWidget* parent = d.page == Window ? static_cast<QWidget*>(this) : m_pages[size_t(d.page)];
        QWidget* control = nullptr;
        switch (d.kind) {
        case Kind::PushButton: {
            auto* b = new QPushButton(d.caption, parent);
            (std::string_view(d.name) == "PushButton1" ? PushButton1 : PushButton2) = b;
            control = b;
            break;
        }
        case Kind::Radio: {
            auto* r = new QRadioButton(d.caption, parent);
            formats->addButton(r, d.index);
            FormatRadio[size_t(d.index)] = r;
            control = r;
            break;
        }
        case Kind::MenuButton: {
            auto* b = new QToolButton(parent);
            b->setText(d.caption);
            b->setPopupMode(QToolButton::InstantPopup);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setFocusPolicy(Qt::NoFocus);
            (std::string_view(d.name) == "BevelButton1" ? BevelButton1 : BevelButton2) = b;
            control = b;
            break;
        }
        case Kind::Check: {
            auto* c = new QCheckBox(d.caption, parent);
            c->setChecked(true);
            const std::string_view name(d.name);
            if (name == "CheckBox1")
                CheckBox1 = c;
            else if (name == "SoundbankCheckBox")
                SoundbankCheckBox[size_t(d.index)] = c;
            else if (name == "InstrumentCheckBox")
                InstrumentCheckBox[size_t(d.index)] = c;
            else
                SamplesCheckBox[size_t(d.index)] = c;
            control = c;
            break;
        }
        }
        control->setObjectName(d.index == kNoIndex ? QString(d.name) : QString("%1_%2").arg(d.name).arg(d.index));
        if (d.index != kNoIndex)
            control->setProperty("Index", d.index);
        control->setFont(designFont(font(), d.textSize, d.kind != Kind::PushButton));
        // A caption laid out for a narrower system font that would be cut at its design width is
        // set condensed, at the same size.
        if (control->sizeHint().width() > d.width) {
            QFont condensed = control->font();
            condensed.setStretch(QFont::Condensed);
            control->setFont(condensed);
        }
        const QRect rect(d.left, d.top, d.width, d.height);
        if (d.page == Window)
            control->setGeometry(rect);
        else
            m_placed.push_back({control, rect});
        if (control->focusPolicy() != Qt::NoFocus)
            focusOrder[d.page + 1].emplace_back(d.focus, control);
    }
    FormatRadio[0]->setChecked(true);
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(false);
    PushButton2->setAutoDefault(false);

    for (auto& chain : focusOrder) {
        std::stable_sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < chain.size(); ++i)
            setTabOrder(chain[i - 1].second, chain[i].second);
    }

    m_colourMenu = new QMenu(BevelButton1);
    BevelButton1->setMenu(m_colourMenu);
    m_sizeMenu = new QMenu(BevelButton2);
    BevelButton2->setMenu(m_sizeMenu);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    for (int i = 0; i < int(FormatRadio.size()); ++i)
        connect(FormatRadio[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                FormatRadio_Action(i);
        });
    for (int i = 0; i < int(SoundbankCheckBox.size()); ++i)
        connect(SoundbankCheckBox[size_t(i)], &QCheckBox::toggled, this, [this, i] { SoundbankCheckBox_Action(i); });
}

void ReportWindow::runOpenHandlers()
{
    for (int i = 0; i < int(SoundbankCheckBox.size()); ++i)
        SoundbankCheckBox_Open(i);
    BevelButton1_Open();
    BevelButton2_Open();
    FormatRadio_Action(0);
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize)
        for (QWidget* page : m_pages)
            if (watched == page)
                placeOnPage(page);
    return QDialog::eventFilter(watched, event);
}

// Controls are designed in window coordinates; a page shows them at that place less its own.
void ReportWindow::placeOnPage(QWidget* page)
{
    const QPoint origin = page->mapTo(this, QPoint(0, 0));
    for (const Placed& p : m_placed)
        if (p.control->parentWidget() == page)
            p.control->setGeometry(p.windowRect.translated(-origin));
}

void ReportWindow::keyPressEvent(QKeyEvent* event)
{
    // No key is bound to Cancel: Escape does not close the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportWindow::setCaller(std::shared_ptr<ReportHost> host)
{
    disconnect(m_callerGone);
    QWidget* window = host ? host->reportingWindow() : nullptr;
    m_caller = std::move(host);
    m_callerAlive = window;
    if (window)
        m_callerGone = connect(window, &QObject::destroyed, this, [this] { close(); });
}

ReportOptions ReportWindow::options() const
{
    ReportOptions o;
    o.format = FormatRadio[0]->isChecked()   ? ReportFormat::Html
               : FormatRadio[1]->isChecked() ? ReportFormat::TabDelimited
               : FormatRadio[2]->isChecked() ? ReportFormat::CommaDelimited
                                             : ReportFormat::PlainText;
    for (size_t i = 0; i < SoundbankCheckBox.size(); ++i)
        o.soundbank[i] = SoundbankCheckBox[i]->isChecked();
    for (size_t i = 0; i < InstrumentCheckBox.size(); ++i)
        o.instrument[i] = InstrumentCheckBox[i]->isChecked();
    for (size_t i = 0; i < SamplesCheckBox.size(); ++i)
        o.samples[i] = SamplesCheckBox[i]->isChecked();
    o.colourScheme = BevelButton1->text().toStdString();
    o.sizeVariant = m_sizeMenuValue;
    o.openOnExport = CheckBox1->isChecked();
    return o;
}

QImage ReportWindow::swatch() const
{
    return BevelButton1->icon().pixmap(reportcolors::kSwatchWidth, reportcolors::kSwatchHeight).toImage();
}

// ---- handlers

void ReportWindow::SoundbankCheckBox_Open(int)
{
    EnableSoundbankCheckboxes();
}

void ReportWindow::SoundbankCheckBox_Action(int)
{
    EnableSoundbankCheckboxes();
}

void ReportWindow::EnableSoundbankCheckboxes()
{
    for (size_t i = 1; i < SoundbankCheckBox.size(); ++i) {
        if (!SoundbankCheckBox[i] || !SoundbankCheckBox[0])
            throw NilObjectException("SoundbankCheckBox");
        SoundbankCheckBox[i]->setEnabled(SoundbankCheckBox[0]->isChecked());
    }
}

void ReportWindow::FormatRadio_Action(int index)
{
    BevelButton1->setEnabled(index == 0);
    BevelButton2->setEnabled(index == 0);
}

void ReportWindow::BevelButton1_Open()
{
    m_colourMenu->clear();
    for (int i = 0; i < int(reportcolors::kMenuNames.size()); ++i)
        connect(m_colourMenu->addAction(reportcolors::kMenuNames[size_t(i)]), &QAction::triggered, this,
                [this, i] { BevelButton1_Action(i); });
    m_colourMenuValue = 0;
    paintSwatch();
}

void ReportWindow::BevelButton1_Action(int item)
{
    if (item < 0 || item >= int(reportcolors::kMenuNames.size()))
        return;
    m_colourMenuValue = item;
    paintSwatch();
}

void ReportWindow::paintSwatch()
{
    const QString name = reportcolors::kMenuNames[size_t(m_colourMenuValue)];
    BevelButton1->setText(name);
    const auto pixels = reportcolors::swatch(name.toStdString());
    QImage picture(reportcolors::kSwatchWidth, reportcolors::kSwatchHeight, QImage::Format_RGB32);
    if (picture.isNull())
        return;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, 0xFF000000u | pixels[size_t(y) * reportcolors::kSwatchWidth + size_t(x)]);
    BevelButton1->setIconSize(picture.size());
    BevelButton1->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void ReportWindow::BevelButton2_Open()
{
    m_sizeMenu->clear();
    for (int i = 0; i < int(std::size(kSizeNames)); ++i)
        connect(m_sizeMenu->addAction(kSizeNames[i]), &QAction::triggered, this, [this, i] { BevelButton2_Action(i); });
    m_sizeMenuValue = 0;
}

void ReportWindow::BevelButton2_Action(int item)
{
    if (item < 0 || item >= int(std::size(kSizeNames)))
        return;
    m_sizeMenuValue = item;
    BevelButton2->setText(kSizeNames[item]);
}

void ReportWindow::PushButton1_Action()
{
    if (FormatRadio[0]->isChecked())
        ExportToHTML();
    else if (FormatRadio[1]->isChecked())
        ExportToTSV('\t');
    else if (FormatRadio[2]->isChecked())
        ExportToTSV(',');
    else
        ExportToPlainText();
}

void ReportWindow::PushButton2_Action()
{
    close();
}

// ---- writers

void ReportWindow::ExportToHTML()
{
    exportReport(ReportFormat::Html);
}

void ReportWindow::ExportToTSV(char separator)
{
    exportReport(separator == ',' ? ReportFormat::CommaDelimited : ReportFormat::TabDelimited);
}

void ReportWindow::ExportToPlainText()
{
    exportReport(ReportFormat::PlainText);
}

void ReportWindow::exportReport(ReportFormat format)
{
    // A window whose document has gone has nothing left to report.
    ReportHost* document = caller();
    if (!document) {
        close();
        return;
    }
    ReportOptions chosen = options();
    chosen.format = format;
    const Environment& env = environment();
    const ReportFile report = reportexport::build(document->reportedDocument(), chosen, env.webSite);

    platform::SaveFileRequest request;
    request.title = "Save Report";
    request.suggestedName = report.suggestedName;
    request.parent = platformqt::windowHandle(this);
    platformqt::QtFileChooser qtChooser;
    platform::FileChooser& chooser = env.fileChooser ? *env.fileChooser : qtChooser;
    QPointer<ReportWindow> self(this);
    const auto file = chooser.chooseSaveFile(request);
    if (!file || !self)
        return;
    if (const auto problem = reportexport::write(*file, report.bytes)) {
        VNAlert("Stop", *problem, "", "", "OK", "", false, false, platformqt::windowHandle(this));
        return;
    }
    if (chosen.openOnExport) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file->string()));
        platform::urlOpener()->openUrl(url.toEncoded().toStdString());
    }
    close();
}
