/*
 * Builds the one report options window from its form, keeps dependent controls in step and turns
 * its choices into an exported file. The constructor takes the controls from the form, then runs
 * the Open handlers that fill the menus and set the enabled states. setCaller() must name a
 * document's host before an export, or the export only closes the window. The Export button picks
 * a writer by format, and each writer goes through exportReport(), which builds the report, asks
 * for a file, writes it and closes. Closing deletes the window, so the next shared() starts from
 * fresh controls.
 */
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

#include "ui_reportwindow.h"

#include <algorithm>

namespace {

// The pointer clears itself when the window is deleted, so after a close shared() builds a new one
// instead of returning a dead object.
QPointer<ReportWindow>& instance()
{
    static QPointer<ReportWindow> window;
    return window;
}

constexpr const char* kSizeNames[] = {"Large", "Medium", "Small"};

QFont designFont(const QFont& base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The control's text size and weight from its form. A caption laid out for a narrower system
// font that would be cut at its design width is set condensed, at the same size.
void setDesignFont(QWidget* control)
{
    control->setFont(designFont(control->parentWidget()->window()->font(), control->property("TextSize").toInt(),
                                control->property("Bold").toBool()));
    // The hint is read after the new font is set, as it depends on that font; 120 pixels wanted in
    // a width of 100 gives the condensed face.
    if (control->sizeHint().width() > control->width()) {
        QFont condensed = control->font();
        condensed.setStretch(QFont::Condensed);
        control->setFont(condensed);
    }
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    buildControls();
    runOpenHandlers();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::buildControls()
{
    Ui::ReportWindow form;
    form.setupUi(this);
    TabPanel1 = form.TabPanel1;
    PushButton1 = form.PushButton1;
    PushButton2 = form.PushButton2;
    FormatRadio = {form.FormatRadio_0, form.FormatRadio_1, form.FormatRadio_2, form.FormatRadio_3};
    BevelButton1 = form.BevelButton1;
    BevelButton2 = form.BevelButton2;
    CheckBox1 = form.CheckBox1;
    SoundbankCheckBox = {form.SoundbankCheckBox_0, form.SoundbankCheckBox_1, form.SoundbankCheckBox_2,
                         form.SoundbankCheckBox_3};
    InstrumentCheckBox = {form.InstrumentCheckBox_0, form.InstrumentCheckBox_1, form.InstrumentCheckBox_2};
    SamplesCheckBox = {
        form.SamplesCheckBox_0,  form.SamplesCheckBox_1,  form.SamplesCheckBox_2,  form.SamplesCheckBox_3,
        form.SamplesCheckBox_4,  form.SamplesCheckBox_5,  form.SamplesCheckBox_6,  form.SamplesCheckBox_7,
        form.SamplesCheckBox_8,  form.SamplesCheckBox_9,  form.SamplesCheckBox_10, form.SamplesCheckBox_11,
        form.SamplesCheckBox_12, form.SamplesCheckBox_13, form.SamplesCheckBox_14, form.SamplesCheckBox_15,
        form.SamplesCheckBox_16, form.SamplesCheckBox_17, form.SamplesCheckBox_18, form.SamplesCheckBox_19,
        form.SamplesCheckBox_20, form.SamplesCheckBox_21, form.SamplesCheckBox_22};
    TabPanel1->setFont(designFont(font(), TabPanel1->property("TextSize").toInt(), false));

    auto* formats = new QButtonGroup(this);
    for (int i = 0; i < int(FormatRadio.size()); ++i)
        formats->addButton(FormatRadio[size_t(i)], i);

    // The window's own controls first, then each page's, each in its design focus order.
    std::vector<QWidget*> focusChain;
    // Takes one container's direct children that carry a TabIndex, sets their fonts and adds the
    // focusable ones to the chain. Children without the property are left alone.
    const auto takeControls = [&](QWidget* container) {
        std::vector<QWidget*> controls;
        for (QWidget* control : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->property("TabIndex").isValid())
                controls.push_back(control);
        std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
            return a->property("TabIndex").toInt() < b->property("TabIndex").toInt();
        });
        for (QWidget* control : controls) {
            setDesignFont(control);
            if (control->focusPolicy() != Qt::NoFocus)
                focusChain.push_back(control);
            // Only page controls are recorded, with their form geometry before any move;
            // placeOnPage() works from this copy. The window's own controls already sit in window
            // coordinates.
            if (container != this)
                m_placed.push_back({control, control->geometry()});
        }
    };
    takeControls(this);
    for (int page = 0; page < TabPanel1->count(); ++page) {
        QWidget* tab = TabPanel1->widget(page);
        tab->installEventFilter(this);
        m_pages.push_back(tab);
        takeControls(tab);
    }
    for (size_t i = 1; i < focusChain.size(); ++i)
        setTabOrder(focusChain[i - 1], focusChain[i]);

    m_colourMenu = new QMenu(BevelButton1);
    BevelButton1->setMenu(m_colourMenu);
    m_sizeMenu = new QMenu(BevelButton2);
    BevelButton2->setMenu(m_sizeMenu);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // The signal also fires for the radio being unticked; acting just on the ticked one keeps the
    // old format's index from setting the buttons.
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
    // Sets the two menu buttons for format 0 without ticking a radio; later changes come through
    // the toggled signal.
    FormatRadio_Action(0);
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // A page's offset in the window can change around these events, so its controls are placed
    // again. The event itself still goes on to the base class.
    if (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize)
        for (QWidget* page : m_pages)
            if (watched == page)
                placeOnPage(page);
    return QDialog::eventFilter(watched, event);
}

// Controls are designed in window coordinates; a page shows them at that place less its own.
void ReportWindow::placeOnPage(QWidget* page)
{
    // With the page's corner at (20, 40), a control designed at (50, 100) goes to (30, 60) on the
    // page. Each pass starts from the stored window rectangle, so repeated calls do not add up.
    const QPoint origin = page->mapTo(this, QPoint(0, 0));
    for (const Placed& p : m_placed)
        if (p.control->parentWidget() == page)
            p.control->setGeometry(p.windowRect.translated(-origin));
}

void ReportWindow::keyPressEvent(QKeyEvent* event)
{
    // No key is bound to Cancel: Escape does not close the window.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape, so the event is consumed here rather than passed on.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportWindow::setCaller(std::shared_ptr<ReportHost> host)
{
    // The old link is cut first, otherwise the previous document window's destruction would still
    // close this one. The host's window is read before the host is moved from, and a null host
    // leaves no caller and no link.
    disconnect(m_callerGone);
    QWidget* window = host ? host->reportingWindow() : nullptr;
    m_caller = std::move(host);
    // Sharing ownership of the host does not keep its window alive; this guarded pointer is what
    // lets caller() return null once the window is gone.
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
    // The scheme travels as the button's caption, which paintSwatch() sets to the menu name, while
    // the size travels as a row number, 0 Large to 2 Small.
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
        // Box 0 is tested as well because it is read on each pass. Disabling leaves the ticks
        // alone, so ticking box 0 again brings back the earlier choices.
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
    // Clearing first lets the handler run again without doubling the rows; the menu deletes its
    // own actions, and their connections go with them.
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
    // The pixels run row by row: x 3, y 2 is entry 2 * kSwatchWidth + 3. The OR fills the top
    // byte, so 0x336699 is stored as opaque 0xFF336699.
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
    // The writer that was called decides the format, even if a different radio is ticked.
    chosen.format = format;
    const Environment& env = environment();
    // Built before the dialog opens because the suggested name comes from the report; cancelling
    // just drops the bytes.
    const ReportFile report = reportexport::build(document->reportedDocument(), chosen, env.webSite);

    platform::SaveFileRequest request;
    request.title = "Save Report";
    request.suggestedName = report.suggestedName;
    request.parent = platformqt::windowHandle(this);
    platformqt::QtFileChooser qtChooser;
    platform::FileChooser& chooser = env.fileChooser ? *env.fileChooser : qtChooser;
    // The dialog can run an event loop in which the document window goes and this window is closed
    // and deleted. The guard shows that, and no member is touched after the dialog until it has
    // been tested.
    QPointer<ReportWindow> self(this);
    const auto file = chooser.chooseSaveFile(request);
    if (!file || !self)
        return;
    // A problem text means the write failed: the window stays open with its choices, and neither
    // the opening nor the close below takes place.
    if (const auto problem = reportexport::write(*file, report.bytes)) {
        VNAlert("Stop", *problem, "", "", "OK", "", false, false, platformqt::windowHandle(this));
        return;
    }
    if (chosen.openOnExport) {
        // The path is percent-encoded, so a space in a file name reaches the opener as %20.
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file->string()));
        platform::urlOpener()->openUrl(url.toEncoded().toStdString());
    }
    close();
}
