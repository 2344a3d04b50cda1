/*
 * Builds and runs the document window: it creates the controls, routes their events to a set of
 * collaborators, and answers the document's requests for progress, alerts and checks. The
 * constructor makes the collaborators, then the controls, then the bindings, and open() later
 * raises the Open events and shows the window. Until then adoptDocument may swap the document.
 * Changes in the document come back through an observer scope and refresh the title. Closing asks
 * the shell first, stops playback and building, leaves the application and schedules deletion; the
 * destructor repeats the leaving only if it has not happened.
 */
#include "gui/docwindow/sfdocwindow.h"

#include "engine/core/alerts.h"
#include "engine/core/libraryfolder.h"
#include "gui/app/app.h"
#include "gui/app/menu.h"
#include "gui/controls/bundlepictures.h"
#include "gui/controls/drawerbutton.h"
#include "gui/controls/gradientheader.h"
#include "gui/controls/progresswindow.h"
#include "gui/controls/windowmanager.h"
#include "gui/docwindow/bindmacros.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/edgelocks.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/librarylistmodel.h"
#include "gui/docwindow/listdrag.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/paintcanvas.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/docwindow/smartsplitter.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/docwindow/updatesocket.h"
#include "gui/platform/qtwindowhandle.h"

#include "ui_helpbar.h"
#include "ui_listspage.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolBar>

namespace {

// One bit per edge, so a control's locks combine with |. Left, top and bottom give 1 + 2 + 8 = 13,
// and 13 & 4 is 0, so the right edge stays free.
constexpr int kLockLeft = 1, kLockTop = 2, kLockRight = 4, kLockBottom = 8;

} // namespace

SFDocWindow::SFDocWindow(std::unique_ptr<Document> document, Environment environment)
    : m_document(std::move(document)), m_env(std::move(environment))
{
    // A null document is replaced by an empty one, so the rest of the class can dereference
    // m_document without a test.
    if (!m_document)
        m_document = std::make_unique<Document>();
    // App::instance() may itself give null, and the window then works without an application:
    // later uses of m_env.app are guarded.
    if (!m_env.app)
        m_env.app = App::instance();
    m_appAlive = m_env.app;
    // A folder given by the caller wins, and the shared library is asked only when none was given.
    // The folder stays empty if there is no library either.
    if (m_env.libraryFolder.empty())
        if (const auto library = LibraryFolder::library())
            m_env.libraryFolder = library->path();
    if (m_env.resourcesFolder.empty() && m_env.app)
        m_env.resourcesFolder = m_env.app->resourcesFolder();
    // Made before the controls, so the collaborators find null control pointers while they are
    // constructed. They must exist before bindEvents, which copies their raw pointers into its
    // handlers.
    handlers = DocWindowCollaborators::make(*this);
    Layout();
    CreateControls();
    bindEvents();
    // Observing starts last, when the controls that documentStateChanged may touch through
    // SetupTitleBar are in place.
    m_stateScope = std::make_unique<DocumentObserverScope>(*m_document, static_cast<DocumentObserver*>(this));
    setWindowModified(false);
}

SFDocWindow::~SFDocWindow()
{
    // The collaborators and the document go before the controls do: no handler may run for an
    // event a control raises while it is being taken down, and the lists let go of the document.
    for (const Binding& binding : m_bindings)
        if (binding.sender)
            QObject::disconnect(binding.sender, nullptr, this, nullptr);
    m_bindings.clear();
    // The lists drop the models before these are deleted. The models are children of the window
    // and hold a reference to the document; left to the QObject base destructor, they would be
    // deleted after m_document is gone.
    InstrumentsLBox->setModel(nullptr);
    SamplesLBox->setModel(nullptr);
    delete instrumentModel;
    delete sampleModel;
    // closeEvent clears this flag once it has taken the window out of the application, so the
    // removal runs here only for a window destroyed without being closed.
    if (m_registeredWithApp && m_env.app) {
        if (m_env.app->FrontmostDocumentWindow == this)
            m_env.app->FrontmostDocumentWindow = nullptr;
        m_env.app->RemoveWindow(this);
    }
}

// ---------------------------------------------------------------------------------------------
// Construction

void SFDocWindow::Layout()
{
    // Deletion is left to closeEvent, which calls deleteLater itself after the closing steps.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Qt fills in a title from the file path while the title is empty. The single space counts as
    // a title, so setWindowFilePath in documentStateChanged does not put the file name there.
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
}

void SFDocWindow::registerControl(const QString& name, QObject* control, int index)
{
    m_controls.add(name, control, index);
}

void SFDocWindow::CreateControls()
{
    // The design size and the limits are the content's; the toolbar stands above it.
    m_content = new QWidget(this);
    m_content->setMinimumSize(kMinWidth, kMinHeight);
    m_content->setMaximumSize(kMaxWidth, kMaxHeight);
    m_content->resize(kWidth, kHeight);
    setCentralWidget(m_content);
    // The filter's resize branch uses TabPanel1, so createPages has to run before the content can
    // receive a resize event.
    m_content->installEventFilter(this);
    createPages();
    createToolbar();
    createTimers();
    createHelpBar();
    // The content is meant to get its full design height, so the toolbar's height is added on top.
    // This needs the toolbar to exist, hence its place at the end.
    resize(kWidth, kHeight + toolbar->sizeHint().height());
}

void SFDocWindow::createPages()
{
    TabPanel1 = new QStackedWidget(m_content);
    TabPanel1->setGeometry(0, 0, kWidth, kHeight);
    // Stays hidden until Event_Open shows it, so the pages do not appear half set up.
    TabPanel1->hide();
    registerControl("TabPanel1", TabPanel1);

    listsPage = new QWidget;
    // The form object is local and only carries the pointers out. The widgets themselves are owned
    // by listsPage and live on after it.
    Ui::ListsPage form;
    form.setupUi(listsPage);
    InstrumentsLBox = form.InstrumentsLBox;
    SamplesLBox = form.SamplesLBox;
    LibraryListbox = form.LibraryListbox;
    Canvas11 = form.Canvas11;
    Canvas111 = form.Canvas111;
    Canvas112 = form.Canvas112;
    DragRectCanvas = form.DragRectCanvas;
    SmartSplitter1 = form.SmartSplitter1;
    SmartSplitter2 = form.SmartSplitter2;
    PreviewBBtn = form.PreviewBBtn;
    AddButton1 = form.AddButton1;
    ImportButton = form.ImportButton;
    RemoveButton1 = form.RemoveButton1;
    TabPanel1->addWidget(listsPage);
    // Resizes of the page reach eventFilter from here on, before m_listsLocks exists, which is why
    // the filter tests that pointer.
    listsPage->installEventFilter(this);

    // The three lists over the document.
    makeDocumentModels();
    libraryModel = new LibraryListModel(this);
    libraryModel->setLibraryFolder(m_env.libraryFolder);
    InstrumentsLBox->Hierarchical = true;
    InstrumentsLBox->setHeaderHidden(true);
    InstrumentsLBox->setColumnWidths({100});
    InstrumentsLBox->setDefaultRowHeight(18);
    InstrumentsLBox->EnableDragReorder = true;
    SamplesLBox->setRootIsDecorated(false);
    SamplesLBox->setItemsExpandable(false);
    SamplesLBox->setColumnWidths({70, 10, 10, 11});
    SamplesLBox->setAlternatingRowColors(false);
    LibraryListbox->setModel(libraryModel);
    LibraryListbox->setRootIsDecorated(false);
    LibraryListbox->setItemsExpandable(false);
    LibraryListbox->setHeaderHidden(true);
    LibraryListbox->setColumnWidths({100});
    for (DocListBox* list : {InstrumentsLBox, SamplesLBox, LibraryListbox}) {
        // The font is copied, changed and set back, so the family and the other attributes from
        // the form are kept.
        QFont f = list->font();
        f.setPointSize(11);
        f.setBold(false);
        list->setFont(f);
    }

    // Each row gives the registry name, the control and its locked edges. The three lists and the
    // splitters follow the page's height, the library list also its width (1 + 2 + 4 + 8 = 15),
    // and the four buttons keep to the lower right corner (4 + 8 = 12).
    const struct {
        const char* name;
        QWidget* control;
        int locks;
    } page1[] = {
        {"InstrumentsLBox", InstrumentsLBox, kLockLeft | kLockTop | kLockBottom},
        {"SamplesLBox", SamplesLBox, kLockLeft | kLockTop | kLockBottom},
        {"LibraryListbox", LibraryListbox, kLockLeft | kLockTop | kLockRight | kLockBottom},
        {"Canvas11", Canvas11, kLockLeft | kLockTop},
        {"Canvas111", Canvas111, kLockLeft | kLockTop},
        {"Canvas112", Canvas112, kLockLeft | kLockTop | kLockRight},
        {"DragRectCanvas", DragRectCanvas, kLockLeft | kLockTop},
        {"SmartSplitter1", SmartSplitter1, kLockLeft | kLockTop | kLockBottom},
        {"SmartSplitter2", SmartSplitter2, kLockLeft | kLockTop | kLockBottom},
        {"PreviewBBtn", PreviewBBtn, kLockRight | kLockBottom},
        {"AddButton1", AddButton1, kLockRight | kLockBottom},
        {"ImportButton", ImportButton, kLockRight | kLockBottom},
        {"RemoveButton1", RemoveButton1, kLockRight | kLockBottom},
    };
    for (const auto& entry : page1) {
        registerControl(entry.name, entry.control);
        // The locks are stored as dynamic properties on the control, and are set before the
        // EdgeLocks below is made, so they are there whenever it reads them.
        entry.control->setProperty("LockLeft", bool(entry.locks & kLockLeft));
        entry.control->setProperty("LockTop", bool(entry.locks & kLockTop));
        entry.control->setProperty("LockRight", bool(entry.locks & kLockRight));
        entry.control->setProperty("LockBottom", bool(entry.locks & kLockBottom));
    }
    // The splitter bars move the lists, so the lists page's locks follow the controls' present places.
    m_listsLocks = std::make_unique<EdgeLocks>(listsPage, EdgeLocks::Mode::FromPresentPlaces);
    QWidget::setTabOrder(InstrumentsLBox, SamplesLBox);
    QWidget::setTabOrder(SamplesLBox, LibraryListbox);

    // Splitter bars as designed.
    SmartSplitter1->MinLimit = 600;
    SmartSplitter1->MaxLimit = 878;
    SmartSplitter1->MinLimitOffset = 80;
    SmartSplitter1->MaxLimitOffset = 175;
    SmartSplitter1->StopAtMaxOffset = true;
    SmartSplitter2->MinLimit = 2;
    SmartSplitter2->MaxLimit = 300;
    SmartSplitter2->MinLimitOffset = 80;
    SmartSplitter2->MaxLimitOffset = 0;
    SmartSplitter2->StopAtMinOffset = true;

    // The two editor pages follow the lists page, which was added first and so has index 0.
    // SetupTitleBar relies on this order: 0 is the document, 1 the sample editor, anything else
    // the instrument editor.
    createEditorPages();
    // No Change handler runs for this, because the bindings are made after the controls.
    TabPanel1->setCurrentIndex(0);
}

// Makes the two models over the present document and puts them in place of the old ones. It serves
// both the construction, where the old pointers must be null, and adoptDocument. The caller keeps
// the old document alive until this returns, because the old models still refer to it while they
// are deleted.
void SFDocWindow::makeDocumentModels()
{
    auto* instruments = new InstrumentListModel(*m_document, this);
    instruments->setLibraryFolder(m_env.libraryFolder);
    // The picture for used samples comes from the application, so without one the rows keep the
    // model's default pictures.
    if (m_env.app)
        instruments->setRowPictures(QIcon(QPixmap::fromImage(*unusedInstPic())), QIcon(QPixmap::fromImage(*instPic())),
                                    QIcon(m_env.app->usedsample));
    auto* samples = new SampleListModel(*m_document, this);
    samples->setLibraryFolder(m_env.libraryFolder);
    // The views move to the new models before the old ones are deleted, so a view never points at
    // a deleted model.
    InstrumentsLBox->setModel(instruments);
    SamplesLBox->setModel(samples);
    delete instrumentModel;
    delete sampleModel;
    instrumentModel = instruments;
    sampleModel = samples;
    // A new model makes the header rebuild its sections, so each list's own widths are read back
    // and applied again.
    InstrumentsLBox->setColumnWidths(InstrumentsLBox->columnWidths());
    SamplesLBox->setColumnWidths(SamplesLBox->columnWidths());
}

// Replaces the document before the window is opened. A null document, or a call after open() has
// begun, is ignored, and the document passed in is then destroyed with the argument.
void SFDocWindow::adoptDocument(std::unique_ptr<Document> document)
{
    if (!document || m_opened)
        return;
    // The observer scope refers to the old document, so it is ended before that document is moved
    // away.
    m_stateScope.reset();
    // Held in a local until the function ends: the old models, deleted inside makeDocumentModels,
    // still need their document. Assigning straight to m_document would destroy it too early.
    auto old = std::move(m_document);
    m_document = std::move(document);
    makeDocumentModels();
    m_stateScope = std::make_unique<DocumentObserverScope>(*m_document, static_cast<DocumentObserver*>(this));
}

// Creates an item, appends it to the toolbar and registers it. The order of calls is therefore the
// order on screen, and the name serves both as object name and as registry key. Captions cannot
// identify an item, as two of them read "Edit".
ToolbarItem* SFDocWindow::makeItem(const char* name, const QString& caption, bool enabled)
{
    auto* item = new ToolbarItem(caption, enabled, this);
    item->setObjectName(name);
    toolbar->addAction(item);
    registerControl(name, item);
    return item;
}

StandardToolbarItem* SFDocWindow::makeStandardItem(const char* name)
{
    auto* item = new StandardToolbarItem(3, this);
    item->setObjectName(name);
    toolbar->addAction(item);
    registerControl(name, item);
    return item;
}

void SFDocWindow::createToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName("toolbar");
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    // A main window offers a popup for hiding its toolbars on a right click. This policy stops
    // that, and the click is not passed on to the window either.
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, toolbar);
    AddInstPBtnBevel = makeItem("AddInstPBtnBevel", "New", true);
    // Items created disabled wait for a collaborator to enable them, for example through the
    // sample list's host when the selection changes.
    PreviewInstButton = makeItem("PreviewInstButton", "Edit", false);
    RemoveInstPBtnBevel = makeItem("RemoveInstPBtnBevel", "Delete", false);
    RemoveSmplPBtnBevel = makeItem("RemoveSmplPBtnBevel", "Remove", false);
    ISStandardToolbarItem3 = makeStandardItem("ISStandardToolbarItem3");
    AddButton = makeItem("AddButton", "Import", true);
    AddButton2 = makeItem("AddButton2", "Auto Import", true);
    ToolbarEditSample = makeItem("ToolbarEditSample", "Edit", true);
    AddToInstButtonBevel = makeItem("AddToInstButtonBevel", "Add To Instrument", false);
    RemoveButton = makeItem("RemoveButton", "Remove Sample", true);
    StandardToolbarEditSample = makeStandardItem("StandardToolbarEditSample");
    StandardToolbarItem3 = makeStandardItem("StandardToolbarItem3");
    StandardToolbarItem4 = makeStandardItem("StandardToolbarItem4");
}

// The nine items that carry a command and a picture. The four standard items are left out, because
// open() raises Open on each item returned here. A new command item has to be added to this list
// as well as bound, or it gets no picture.
std::vector<ToolbarItem*> SFDocWindow::commandItems() const
{
    return {AddInstPBtnBevel, PreviewInstButton, RemoveInstPBtnBevel,  RemoveSmplPBtnBevel, AddButton,
            AddButton2,       ToolbarEditSample, AddToInstButtonBevel, RemoveButton};
}

// The timer is a child of the window and is registered under its name. Its handler is attached
// later by the bindings, so a timer must not be expected to do anything before bindEvents.
ModeTimer* SFDocWindow::makeTimer(const char* name, int period)
{
    auto* timer = new ModeTimer(period, this);
    timer->setObjectName(name);
    registerControl(name, timer);
    return timer;
}

void SFDocWindow::createTimers()
{
    PreviewTimer = makeTimer("PreviewTimer", 10);
    PreviewInstTimer = makeTimer("PreviewInstTimer", 5);
    RebuildTimer = makeTimer("RebuildTimer", 5);
    DragReceiveTimer = makeTimer("DragReceiveTimer", 50);
    DragSendTimer = makeTimer("DragSendTimer", 10);
    LoopUpdateTimer = makeTimer("LoopUpdateTimer", 58);
    SortTimer = makeTimer("SortTimer", 35);
    EnvelopeViewTimer = makeTimer("EnvelopeViewTimer", 1000);
    focusTimer = makeTimer("focusTimer", 1000);
    MaximizeTimer = makeTimer("MaximizeTimer", 10000);
    PreviewDismissalTimer = makeTimer("PreviewDismissalTimer", 1000);
    MIDITimer = makeTimer("MIDITimer", 1);
    LoopStartFocusTimer = makeTimer("LoopStartFocusTimer", 100);
    ADSRFocusTimer = makeTimer("ADSRFocusTimer", 10);
    InstPreviewChangeTimer1 = makeTimer("InstPreviewChangeTimer1", 1);

    TCPSocket1 = new UpdateSocket(this);
    registerControl("TCPSocket1", TCPSocket1);
    // The synth comes from the environment, so whoever creates the window decides what the library
    // preview plays through.
    PreviewPlayer = new LibraryPreviewPlayer(m_env.previewSynth, this);
    registerControl("PreviewPlayer", PreviewPlayer);
}

void SFDocWindow::createHelpBar()
{
    // Above the window's top edge: kept at their distance from the bottom edge, so they show only
    // in a window taller than 965 pixels.
    // The form's root is the content itself, at its design size.
    Ui::HelpBar form;
    form.setupUi(m_content);
    Rectangle1 = form.Rectangle1;
    Rectangle3 = form.Rectangle3;
    Rectangle2 = form.Rectangle2;
    HelpInfo3 = form.HelpInfo3;
    HelpInfo1 = form.HelpInfo1;
    HelpInfo2 = form.HelpInfo2;
    const std::pair<const char*, QWidget*> bar[] = {{"Rectangle1", Rectangle1}, {"Rectangle3", Rectangle3},
                                                    {"Rectangle2", Rectangle2}, {"HelpInfo3", HelpInfo3},
                                                    {"HelpInfo1", HelpInfo1},   {"HelpInfo2", HelpInfo2}};
    for (const auto& [name, control] : bar) {
        registerControl(name, control);
        // The place at design size is kept beside the control. eventFilter computes each new place
        // from it and not from the present one, so repeated resizing adds up no error.
        m_helpBarDesign.push_back({control, control->geometry()});
    }
}

// ---------------------------------------------------------------------------------------------
// Event bindings

void SFDocWindow::bindEvents()
{
    auto* shell = handlers.shell.get();
    auto* instruments = handlers.instruments.get();
    auto* samples = handlers.samples.get();
    auto* library = handlers.library.get();
    auto* import = handlers.import.get();
    auto* audition = handlers.audition.get();
    auto* editor = handlers.sampleEditor.get();
    auto* build = handlers.build.get();

    // Bound by hand because the event's name, Change, differs from Qt's signal, currentChanged.
    // The new index is dropped; code that needs it asks the panel, as SetupTitleBar does.
    bindEvent(TabPanel1, "TabPanel1", ControlRegistry::kNoIndex, "Change", &QStackedWidget::currentChanged,
              [shell](int) { shell->TabPanel1_Change(); });

    // The instrument list.
    ZL_BIND(InstrumentsLBox, CellTextPaint, [instruments](QPainter* g, int r, int c, int x, int y, bool* done) {
        *done = instruments->InstrumentsLBox_CellTextPaint(g, r, c, x, y);
    });
    ZL_BIND(InstrumentsLBox, DragRow,
            [instruments](QMimeData* d, int r, bool* ok) { *ok = instruments->InstrumentsLBox_DragRow(d, r); });
    ZL_BIND(InstrumentsLBox, MouseUp, [instruments](int x, int y) { instruments->InstrumentsLBox_MouseUp(x, y); });
    ZL_BIND(InstrumentsLBox, LostFocus, [instruments] { instruments->InstrumentsLBox_LostFocus(); });
    ZL_BIND(InstrumentsLBox, MouseDown,
            [instruments](int x, int y, bool* done) { *done = instruments->InstrumentsLBox_MouseDown(x, y); });
    // A drop here goes to the samples collaborator, not to instruments as the list's other events
    // do.
    ZL_BIND(InstrumentsLBox, DropObject,
            [samples](const QMimeData* d, int a) { samples->InstrumentsLBox_DropObject(d, a); });
    ZL_BIND(InstrumentsLBox, MouseMove, [instruments](int x, int y) { instruments->InstrumentsLBox_MouseMove(x, y); });
    ZL_BIND(InstrumentsLBox, MouseExit, [instruments] { instruments->InstrumentsLBox_MouseExit(); });
    ZL_BIND(InstrumentsLBox, MouseEnter, [instruments] { instruments->InstrumentsLBox_MouseEnter(); });
    ZL_BIND(InstrumentsLBox, CollapseRow, [instruments](int r) { instruments->InstrumentsLBox_CollapseRow(r); });
    ZL_BIND(InstrumentsLBox, ExpandRow, [instruments](int r) { instruments->InstrumentsLBox_ExpandRow(r); });
    ZL_BIND(InstrumentsLBox, GotFocus, [instruments] { instruments->InstrumentsLBox_GotFocus(); });
    ZL_BIND(InstrumentsLBox, DoubleClick, [instruments] { instruments->InstrumentsLBox_DoubleClick(); });
    ZL_BIND(InstrumentsLBox, Open, [this] { InstrumentsLBox_Open(); });
    ZL_BIND(InstrumentsLBox, Change, [instruments] { instruments->InstrumentsLBox_Change(); });
    ZL_BIND(InstrumentsLBox, CellBackgroundPaint, [instruments](QPainter* g, int r, int c, bool* done) {
        *done = instruments->InstrumentsLBox_CellBackgroundPaint(g, r, c);
    });
    ZL_BIND(InstrumentsLBox, KeyDown,
            [instruments](const QString& k, bool* done) { *done = instruments->InstrumentsLBox_KeyDown(k); });
    ZL_BIND(InstrumentsLBox, DragReorderRows, [instruments](int p, int parent, bool* done) {
        *done = instruments->InstrumentsLBox_DragReorderRows(p, parent);
    });
    ZL_BIND(InstrumentsLBox, ConstructContextualMenu, [instruments](QMenu* m, int x, int y, bool* done) {
        *done = instruments->InstrumentsLBox_ConstructContextualMenu(m, x, y);
    });
    ZL_BIND(InstrumentsLBox, ContextualMenuAction,
            [instruments](QAction* a, bool* done) { *done = instruments->InstrumentsLBox_ContextualMenuAction(a); });

    // The sample list.
    ZL_BIND(SamplesLBox, GotFocus, [samples] { samples->SamplesLBox_GotFocus(); });
    ZL_BIND(SamplesLBox, CellTextChange, [samples](int r, int c) { samples->SamplesLBox_CellTextChange(r, c); });
    // Two answers go back: result carries the order of the two rows, and done tells whether the
    // handler compared them at all.
    ZL_BIND(SamplesLBox, CompareRows, [samples](int a, int b, int c, int* result, bool* done) {
        *done = samples->SamplesLBox_CompareRows(a, b, c, result);
    });
    ZL_BIND(SamplesLBox, CellTextPaint, [samples](QPainter* g, int r, int c, int x, int y, bool* done) {
        *done = samples->SamplesLBox_CellTextPaint(g, r, c, x, y);
    });
    ZL_BIND(SamplesLBox, CellBackgroundPaint, [samples](QPainter* g, int r, int c, bool* done) {
        *done = samples->SamplesLBox_CellBackgroundPaint(g, r, c);
    });
    ZL_BIND(SamplesLBox, MouseDown,
            [samples](int x, int y, bool* done) { *done = samples->SamplesLBox_MouseDown(x, y); });
    // Dragging out of the sample list is handled by the instruments collaborator.
    ZL_BIND(SamplesLBox, DragRow,
            [instruments](QMimeData* d, int r, bool* ok) { *ok = instruments->SamplesLBox_DragRow(d, r); });
    ZL_BIND(SamplesLBox, MouseExit, [samples] { samples->SamplesLBox_MouseExit(); });
    ZL_BIND(SamplesLBox, MouseEnter, [samples] { samples->SamplesLBox_MouseEnter(); });
    ZL_BIND(SamplesLBox, KeyDown, [samples](const QString& k, bool* done) { *done = samples->SamplesLBox_KeyDown(k); });
    // Drops on the sample list go to import, not to the samples collaborator.
    ZL_BIND(SamplesLBox, DropObject, [import](const QMimeData* d, int a) { import->SamplesLBox_DropObject(d, a); });
    ZL_BIND(SamplesLBox, LostFocus, [samples] { samples->SamplesLBox_LostFocus(); });
    ZL_BIND(SamplesLBox, Open, [this] { SamplesLBox_Open(); });
    ZL_BIND(SamplesLBox, Change, [samples] { samples->SamplesLBox_Change(); });
    ZL_BIND(SamplesLBox, CellClick,
            [samples](int r, int c, int x, int y, bool* done) { *done = samples->SamplesLBox_CellClick(r, c, x, y); });
    ZL_BIND(SamplesLBox, CellLostFocus, [samples](int r, int c) { samples->SamplesLBox_CellLostFocus(r, c); });
    ZL_BIND(SamplesLBox, CellKeyDown, [samples](int r, int c, const QString& k, bool* done) {
        *done = samples->SamplesLBox_CellKeyDown(r, c, k);
    });
    ZL_BIND(SamplesLBox, ConstructContextualMenu, [samples](QMenu* m, int x, int y, bool* done) {
        *done = samples->SamplesLBox_ConstructContextualMenu(m, x, y);
    });
    ZL_BIND(SamplesLBox, ContextualMenuAction,
            [samples](QAction* a, bool* done) { *done = samples->SamplesLBox_ContextualMenuAction(a); });
    ZL_BIND(SamplesLBox, SortColumn, [samples](int c, bool* done) { *done = samples->SamplesLBox_SortColumn(c); });

    // The library list.
    ZL_BIND(LibraryListbox, CellBackgroundPaint, [library](QPainter* g, int r, int c, bool* done) {
        *done = library->LibraryListbox_CellBackgroundPaint(g, r, c);
    });
    ZL_BIND(LibraryListbox, MouseDown,
            [library](int x, int y, bool* done) { *done = library->LibraryListbox_MouseDown(x, y); });
    ZL_BIND(LibraryListbox, LostFocus, [library] { library->LibraryListbox_LostFocus(); });
    ZL_BIND(LibraryListbox, GotFocus, [library] { library->LibraryListbox_GotFocus(); });
    ZL_BIND(LibraryListbox, MouseEnter, [library] { library->LibraryListbox_MouseEnter(); });
    ZL_BIND(LibraryListbox, DragRow,
            [library](QMimeData* d, int r, bool* ok) { *ok = library->LibraryListbox_DragRow(d, r); });
    ZL_BIND(LibraryListbox, Open, [this] { LibraryListbox_Open(); });
    ZL_BIND(LibraryListbox, DoubleClick, [library] { library->LibraryListbox_DoubleClick(); });
    ZL_BIND(LibraryListbox, Change, [library] { library->LibraryListbox_Change(); });
    ZL_BIND(LibraryListbox, KeyDown,
            [library](const QString& k, bool* done) { *done = library->LibraryListbox_KeyDown(k); });
    ZL_BIND(LibraryListbox, DropObject,
            [library](const QMimeData* d, int a) { library->LibraryListbox_DropObject(d, a); });
    ZL_BIND(LibraryListbox, ConstructContextualMenu, [library](QMenu* m, int x, int y, bool* done) {
        *done = library->LibraryListbox_ConstructContextualMenu(m, x, y);
    });
    ZL_BIND(LibraryListbox, ContextualMenuAction,
            [library](QAction* a, bool* done) { *done = library->LibraryListbox_ContextualMenuAction(a); });

    // Headers, drag picture, splitters, library buttons.
    ZL_BIND(Canvas11, Open, [this] { Canvas11_Open(); });
    ZL_BIND(Canvas111, Open, [this] { Canvas111_Open(); });
    ZL_BIND(Canvas112, Open, [this] { Canvas112_Open(); });
    ZL_BIND(DragRectCanvas, Paint, [instruments](QPainter& g) { instruments->DragRectCanvas_Paint(g); });
    ZL_BIND(SmartSplitter1, Open, [this] { SmartSplitter1_Open(); });
    ZL_BIND(SmartSplitter2, Open, [this] { SmartSplitter2_Open(); });
    ZL_BIND(PreviewBBtn, MouseUp, [library] { library->PreviewBBtn_MouseUp(); });
    ZL_BIND(PreviewBBtn, Open, [this] { PreviewBBtn_Open(); });
    ZL_BIND(AddButton1, Open, [this] { AddButton1_Open(); });
    ZL_BIND(AddButton1, MouseUp, [library] { library->AddButton1_MouseUp(); });
    ZL_BIND(ImportButton, MouseUp, [library] { library->ImportButton_MouseUp(); });
    ZL_BIND(ImportButton, Open, [this] { ImportButton_Open(); });
    ZL_BIND(RemoveButton1, MouseUp, [library] { library->RemoveButton1_MouseUp(); });
    ZL_BIND(RemoveButton1, Open, [this] { RemoveButton1_Open(); });

    // Timers, socket, player.
    ZL_BIND(PreviewTimer, Action, [audition] { audition->PreviewTimer_Action(); });
    ZL_BIND(PreviewInstTimer, Action, [audition] { audition->PreviewInstTimer_Action(); });
    ZL_BIND(RebuildTimer, Action, [build] { build->RebuildTimer_Action(); });
    ZL_BIND(DragReceiveTimer, Action, [instruments] { instruments->DragReceiveTimer_Action(); });
    ZL_BIND(DragSendTimer, Action, [instruments] { instruments->DragSendTimer_Action(); });
    ZL_BIND(LoopUpdateTimer, Action, [editor] { editor->LoopUpdateTimer_Action(); });
    ZL_BIND(SortTimer, Action, [samples] { samples->SortTimer_Action(); });
    ZL_BIND(EnvelopeViewTimer, Action, [editor] { editor->EnvelopeViewTimer_Action(); });
    ZL_BIND(focusTimer, Action, [shell] { shell->focusTimer_Action(); });
    ZL_BIND(MaximizeTimer, Action, [shell] { shell->MaximizeTimer_Action(); });
    ZL_BIND(PreviewDismissalTimer, Action, [instruments] { instruments->PreviewDismissalTimer_Action(); });
    ZL_BIND(MIDITimer, Action, [audition] { audition->MIDITimer_Action(); });
    ZL_BIND(LoopStartFocusTimer, Action, [shell] { shell->LoopStartFocusTimer_Action(); });
    ZL_BIND(ADSRFocusTimer, Action, [shell] { shell->ADSRFocusTimer_Action(); });
    ZL_BIND(TCPSocket1, Error, [shell](int code) { shell->TCPSocket1_Error(code); });
    ZL_BIND(TCPSocket1, PageReceived, [shell](const QString& u, int s, const QString& h, const QByteArray& c) {
        shell->TCPSocket1_PageReceived(u, s, h, c);
    });
    // The state is cleared before the library hears of the stop, so its handler already sees that
    // no preview is running.
    ZL_BIND(PreviewPlayer, Stop, [this, library] {
        state.libraryPreviewing = false;
        library->PreviewPlayer_Stop();
    });

    // The toolbar and the editor pages are bound in methods of their own. All of it must be done
    // before open(), or the Open events find no handler.
    bindToolbar();
    bindSampleEditorEvents();
    bindInstrumentEditorEvents();
}

// Gives each command item two handlers: Open loads its picture, and Action runs the command in the
// collaborator responsible. The Open handlers read the item pointer when the event comes, not when
// it is bound.
void SFDocWindow::bindToolbar()
{
    auto* instruments = handlers.instruments.get();
    auto* samples = handlers.samples.get();
    auto* import = handlers.import.get();
    auto* editor = handlers.sampleEditor.get();
    ZL_BIND(AddInstPBtnBevel, Open, [this] { openToolbarItem(AddInstPBtnBevel, "tooladdinst.png"); });
    ZL_BIND(AddInstPBtnBevel, Action, [instruments] { instruments->AddInstPBtnBevel_Action(); });
    ZL_BIND(PreviewInstButton, Open, [this] { openToolbarItem(PreviewInstButton, "tooleditinst.png"); });
    ZL_BIND(PreviewInstButton, Action, [instruments] { instruments->PreviewInstButton_Action(); });
    ZL_BIND(RemoveInstPBtnBevel, Open, [this] { openToolbarItem(RemoveInstPBtnBevel, "toolremoveinst.png"); });
    ZL_BIND(RemoveInstPBtnBevel, Action, [instruments] { instruments->RemoveInstPBtnBevel_Action(); });
    ZL_BIND(RemoveSmplPBtnBevel, Open, [this] { openToolbarItem(RemoveSmplPBtnBevel, "toolremoveinstsmpl.png"); });
    ZL_BIND(RemoveSmplPBtnBevel, Action, [instruments] { instruments->RemoveSmplPBtnBevel_Action(); });
    ZL_BIND(AddButton, Open, [this] { openToolbarItem(AddButton, "opensmpl.png"); });
    ZL_BIND(AddButton, Action, [import] { import->AddButton_Action(); });
    ZL_BIND(AddButton2, Open, [this] { openToolbarItem(AddButton2, "opensmplauto.png"); });
    ZL_BIND(AddButton2, Action, [import] { import->AddButton2_Action(); });
    ZL_BIND(ToolbarEditSample, Open, [this] { openToolbarItem(ToolbarEditSample, "editsound.png"); });
    ZL_BIND(ToolbarEditSample, Action, [editor] { editor->ToolbarEditSample_Action(); });
    ZL_BIND(AddToInstButtonBevel, Open, [this] { openToolbarItem(AddToInstButtonBevel, "addsmpltoinst.png"); });
    ZL_BIND(AddToInstButtonBevel, Action, [instruments] { instruments->AddToInstButtonBevel_Action(); });
    ZL_BIND(RemoveButton, Open, [this] { openToolbarItem(RemoveButton, "delsmpl.png"); });
    ZL_BIND(RemoveButton, Action, [samples] { samples->RemoveButton_Action(); });
}

// ---------------------------------------------------------------------------------------------
// Opening

void SFDocWindow::open()
{
    // Makes a second call harmless, so the Open events are raised once in the window's life.
    if (m_opened)
        return;
    // Set before the events are raised, not after, so a nested call returns at once. From here on
    // adoptDocument refuses, and key presses, resizes and title updates reach their handlers.
    m_opened = true;
    // The controls' Open events, each once, now that every control exists.
    for (DocListBox* list : {InstrumentsLBox, SamplesLBox, LibraryListbox})
        list->open();
    for (GradientHeader* header : {Canvas11, Canvas111, Canvas112})
        header->open();
    for (SmartSplitter* bar : {SmartSplitter2, SmartSplitter1})
        bar->open();
    for (DrawerButton* button : {PreviewBBtn, AddButton1, ImportButton, RemoveButton1})
        button->open();
    // These items have their signal emitted from outside, where the other controls offer an open()
    // of their own. The handlers from bindToolbar load the pictures.
    for (ToolbarItem* item : commandItems())
        emit item->Open();
    sampleEditorPage->open();
    instrumentEditorPage->open();
    // Comes last, since it shows the window: by then the lists are filled, the buttons have their
    // pictures and both editor pages are open.
    Event_Open();
}

// Brings state, document, title, menu bar and application registration into their opening
// condition and then shows the window. It is reached through open(), after the controls' own Open
// events, so values set there may be replaced by applyOpenValues.
void SFDocWindow::Event_Open()
{
    App* app = m_env.app;
    state.applyOpenValues();
    // Reads the state, so applyOpenValues has to come first.
    editor.open(state.sampleEditorModLFOPitch);
    m_document->setDirty(false);
    m_document->setDirtyPriorToEdit(false);
    // A document that brings a title keeps it. Otherwise the title is made from the application's
    // count of new documents, or from 0 without an application.
    if (m_document->title().empty())
        m_document->setTitle(DocWindowState::firstTitle(app ? app->newDocCount : 0));
    // An empty bank name takes the document's title. This must follow the step above, which makes
    // sure an untitled document has been given one.
    if (m_document->buildSettings().docBuildFontBankName.empty()) {
        DocBuildSettings build = m_document->buildSettings();
        build.docBuildFontBankName = m_document->title();
        m_document->setBuildSettings(build);
    }
    // A width given in the environment wins over the real screen. With 800 the toolbar is hidden,
    // with 801 it stays, and a width of zero or less counts as unknown and leaves it alone.
    const int screenWidth = m_env.screenWidth > 0 ? m_env.screenWidth : WindowManager::mainScreenWidth();
    if (screenWidth > 0 && screenWidth < 801 && !toolbar->isHidden())
        toolbar->hide();
    TabPanel1->show();
    // Moved before they are hidden, and moved through the helper so that their stored design
    // places change too; a plain move would be undone by the next resize.
    for (QLabel* help : {HelpInfo1, HelpInfo2, HelpInfo3})
        moveHelpBarItem(help, QPoint(10, 37));
    for (QLabel* help : {HelpInfo1, HelpInfo2, HelpInfo3})
        help->hide();
    updateNewInstrumentItem();
    SetupTitleBar();
    // Without an application there is no menu bar and no registration, and closeEvent then also
    // skips the question whether to cancel.
    if (app) {
        setMenuBar(app->menuBar().createBar(this));
        app->AddWindow(this);
        // Set before show(), because showing the window can activate it and changeEvent passes an
        // activation on only for a registered window.
        m_registeredWithApp = true;
    }
    handlers.shell->Event_Open();
    show();
}

void SFDocWindow::moveHelpBarItem(QWidget* control, QPoint place)
{
    // Kept where it is put, as the bottom lock keeps it for the present window height.
    const QSize size = m_content->size();
    // The stored place is the one for the design height, so the height gained since is taken off.
    // In a content 100 pixels taller than kHeight, a place at y 37 is stored as -63; at 150 taller
    // the bottom lock gives -63 + 150 = 87. A control that is not in the list is only moved.
    for (auto& [item, design] : m_helpBarDesign)
        if (item == control)
            design.moveTopLeft(QPoint(place.x(), place.y() - (size.height() - kHeight)));
    control->move(place);
}

void SFDocWindow::Canvas11_Open()
{
    Canvas11->label = "Instruments";
    Canvas11->update();
}
void SFDocWindow::Canvas111_Open()
{
    Canvas111->label = "Samples";
    Canvas111->update();
}
void SFDocWindow::Canvas112_Open()
{
    Canvas112->label = "Library";
    Canvas112->update();
}
void SFDocWindow::SmartSplitter1_Open()
{
    SmartSplitter1->setHandleType(3);
}
void SFDocWindow::SmartSplitter2_Open()
{
    SmartSplitter2->setHandleType(3);
    // Done at opening, when the lists and headings next to the bar have been created and placed.
    SmartSplitter2->attachNearbyControls();
}

void SFDocWindow::InstrumentsLBox_Open()
{
    // Replaces the height of 18 set in createPages.
    InstrumentsLBox->setDefaultRowHeight(22);
    InstrumentsLBox->setDragDropMode(QAbstractItemView::DragDrop);
}

void SFDocWindow::SamplesLBox_Open()
{
    // No row has the number -1, so a test against a real row fails until the first click.
    state.LastClickRow = -1;
    SamplesLBox->setDefaultRowHeight(22);
    SamplesLBox->setDragDropMode(QAbstractItemView::DragDrop);
    // Sets sections 0 to 4, so the user cannot drag their widths. Qt requires the sections to
    // exist, which means the model has to be set before the list is opened.
    for (int column = 0; column <= 4; ++column)
        SamplesLBox->header()->setSectionResizeMode(column, QHeaderView::Fixed);
}

// Fills the library list and brings the two import items into line with its selection. They are
// created enabled, so without this they would stay enabled with no library row selected.
void SFDocWindow::LibraryListbox_Open()
{
    refreshLibraryList();
    handlers.library->PopulateSampleList(1);
    const bool selected = LibraryListbox->selectionModel() && LibraryListbox->selectionModel()->hasSelection();
    AddButton->setEnabled(selected);
    AddButton2->setEnabled(selected);
    LibraryListbox->setDefaultRowHeight(22);
    LibraryListbox->setDragDropMode(QAbstractItemView::DragDrop);
}

void SFDocWindow::refreshLibraryList()
{
    // An empty path means that no library folder is known. The list is then emptied, and the path
    // is not passed to listFolder.
    libraryModel->setFiles(m_env.libraryFolder.empty() ? QStringList()
                                                       : LibraryListModel::listFolder(m_env.libraryFolder));
}

// Loads the three pictures of a button, for its normal, pressed and dimmed look, from the
// resources folder. It is called from the Open handlers, when that folder has long been settled by
// the constructor.
void SFDocWindow::loadDrawerPictures(DrawerButton* button, const char* normal, const char* down, const char* dim)
{
    button->normalpic = resourcePicture(m_env.resourcesFolder, normal);
    button->downpic = resourcePicture(m_env.resourcesFolder, down);
    button->dimpic = resourcePicture(m_env.resourcesFolder, dim);
    button->update();
}

void SFDocWindow::PreviewBBtn_Open()
{
    loadDrawerPictures(PreviewBBtn, "libBtnPlay.png", "libBtnPlayDown.png", "libBtnPlayDim.png");
}

void SFDocWindow::AddButton1_Open()
{
    loadDrawerPictures(AddButton1, "libBtnAddDocNormal.png", "libBtnAddDocDown.png", "libBtnAddDocDim.png");
    AddButton1->setMode(2);
}

void SFDocWindow::ImportButton_Open()
{
    loadDrawerPictures(ImportButton, "libBtnAdd.png", "libBtnAddDown.png", "libBtnAddDim.png");
}

void SFDocWindow::RemoveButton1_Open()
{
    loadDrawerPictures(RemoveButton1, "libBtnRemove.png", "libBtnRemoveDown.png", "libBtnRemoveDim.png");
    RemoveButton1->setMode(2);
}

void SFDocWindow::openToolbarItem(ToolbarItem* item, const char* picture)
{
    item->setPicture(m_env.resourcesFolder, picture);
}

// ---------------------------------------------------------------------------------------------
// Shared methods

void SFDocWindow::SetupTitleBar()
{
    std::string title = m_document->title();
    switch (TabPanel1->currentIndex()) {
    case 0:
        title += " : Document Editor";
        break;
    case 1:
        title += state.editingMultipleSamples ? " : Sample Editor : Multiple Samples"
                                              : " : Sample Editor : " + state.currentSampleName;
        break;
    default:
        title += " : Instrument Editor : " + state.currentInstrumentName;
        break;
    }
    setWindowTitle(titleWithModifiedMark(title));
}

QString SFDocWindow::titleWithModifiedMark(const std::string& title)
{
    // Qt shows "[*][*]" as a literal "[*]"; the last, unpaired "[*]" is where the mark shows.
    return QString::fromStdString(title).replace(QLatin1String("[*]"), QLatin1String("[*][*]")) + QStringLiteral("[*]");
}

// The enabled state is computed only when this is called, so it must follow a change in the number
// of instruments.
void SFDocWindow::updateNewInstrumentItem()
{
    AddInstPBtnBevel->setEnabled(m_document->instrumentCount() <= 128);
}

void SFDocWindow::CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                                      const std::string& names)
{
    m_document->CreateNewPresetFull(name, bank, preset, guids, names);
    // Relies on the document appending the new instrument and on the model having its row by now:
    // with five instruments after the call, row 4 is selected. An insertion elsewhere would select
    // the wrong row.
    const QModelIndex added = instrumentModel->index(m_document->instrumentCount() - 1, 0);
    InstrumentsLBox->selectionModel()->select(added, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    InstrumentsLBox->setCurrentIndex(added);
    InstrumentsLBox->scrollTo(added);
    updateNewInstrumentItem();
}

// Called when the document's state changes. The modified flag and the file path are always passed
// to Qt, but the title waits for open(), since it is only composed once the document has its
// opening title.
void SFDocWindow::documentStateChanged()
{
    setWindowModified(m_document->dirty());
    setWindowFilePath(QString::fromStdString(m_document->file().string()));
    if (m_opened)
        SetupTitleBar();
}

bool SFDocWindow::runMenuHandler(const QString& itemName)
{
    return handlers.shell->runMenuHandler(itemName);
}

void SFDocWindow::enableMenuItems(Menu& bar)
{
    handlers.shell->Event_EnableMenuItems(bar);
}

// Gives null once m_appAlive no longer holds, although the plain pointer in m_env is still set.
// Callers have to test the result.
App* SFDocWindow::app() const
{
    return m_appAlive ? m_env.app : nullptr;
}

QLabel* SFDocWindow::KeyLabel(int index) const
{
    // The key labels share one registry name and are told apart by their index.
    return m_controls.get<QLabel>("KeyLabel", index);
}

// ---------------------------------------------------------------------------------------------
// Document host

void SFDocWindow::progressShow()
{
    // The pointer is kept until progressClose and marks the time in which the setters below have
    // an effect.
    m_progress = ProgressWindow::current();
    m_progress->show();
}

// The progress window is reached only while this window has it up, so a late call never makes
// a new one appear.
void SFDocWindow::progressSetMaximum(int maximum)
{
    if (m_progress)
        m_progress->ProgressBar1->setMaximum(maximum);
}

void SFDocWindow::progressSetValue(int value)
{
    if (m_progress)
        m_progress->ProgressBar1->setValue(value);
}

void SFDocWindow::progressSetText(const std::string& text)
{
    if (m_progress)
        m_progress->StaticText1->setText(QString::fromStdString(text));
}

void SFDocWindow::progressClose()
{
    if (m_progress)
        m_progress->close();
    // Cleared even if nothing was shown. Later progress calls then do nothing until progressShow
    // is called again.
    m_progress = nullptr;
}

void SFDocWindow::alert(platform::AlertIcon icon, const std::string& message, bool beep)
{
    // The alert takes its kind as text. Any icon other than Stop or Note is shown as Caution.
    const char* kind = icon == platform::AlertIcon::Stop   ? "Stop"
                       : icon == platform::AlertIcon::Note ? "Note"
                                                           : "Caution";
    // The alert is attached to this window only while it is visible. Before opening, or when
    // hidden, an empty handle is passed, so the alert does not depend on a window the user cannot
    // see.
    VNAlert(kind, message, "", "", "OK", "", beep, false,
            isVisible() ? platformqt::windowHandle(this) : platform::WindowHandle());
}

void SFDocWindow::addToRecentItemsMenu(const std::filesystem::path& file)
{
    // Does nothing if this window's file is already marked as added. handleRecentMenuItems below
    // does the same work without asking for that mark.
    if (addedToRecentItemsMenu || !m_env.app)
        return;
    m_env.app->HandleRecentMenuItems(file, this);
}

void SFDocWindow::handleRecentMenuItems(const std::filesystem::path& file)
{
    if (m_env.app)
        m_env.app->HandleRecentMenuItems(file, this);
}

void SFDocWindow::checkForExistingSampleFiles(Document& document)
{
    // The empty function means that nothing is to follow the check. The variant below passes on
    // the caller's next step instead.
    handlers.import->CheckForExistingSampleFiles(document, {});
}

void SFDocWindow::checkForExistingSampleFilesThen(Document& document, const std::function<void()>& then)
{
    handlers.import->CheckForExistingSampleFiles(document, then);
}

void SFDocWindow::checkForUnusedSamples(Document& document)
{
    // The document is passed on as given, so the check works on the caller's document and not
    // necessarily on the one the window holds.
    handlers.samples->CheckForUnusedSamples(document);
}

// ---------------------------------------------------------------------------------------------
// Preview players

void SFDocWindow::UnloadTheInstPlayer()
{
    // The player calls are all passed to the audition collaborator, which holds the players; the
    // window keeps none of this state.
    handlers.audition->UnloadTheInstPlayer();
}

void SFDocWindow::LoadThePlayer(const std::string& bankName, const std::string& instrumentName,
                                const std::filesystem::path& file)
{
    handlers.audition->LoadThePlayer(bankName, instrumentName, file);
}

void SFDocWindow::LoadTheInstPlayer(const std::string& bankName, const std::string& instrumentName,
                                    const std::filesystem::path& file)
{
    handlers.audition->LoadTheInstPlayer(bankName, instrumentName, file);
}

// ---------------------------------------------------------------------------------------------
// Window events

void SFDocWindow::resizeEvent(QResizeEvent* event)
{
    // Nothing is laid out here, because the window's size includes the menu bar and toolbar. The
    // layout follows the content's own resize, seen in eventFilter.
    QMainWindow::resizeEvent(event);
}

// Lays out the content when it is resized. The content's resize sets the size of TabPanel1, the
// stack then resizes the lists page, and that second event comes back here for the edge locks.
// Events are only watched, not consumed.
bool SFDocWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_content) {
            TabPanel1->setGeometry(m_content->rect());
            // The help bar is locked to the left, right and bottom edges.
            const EdgeLocks::Locks locks{true, false, true, true};
            // Worked out from the design place and the two sizes: the distance to the left, right
            // and bottom edges is kept, so an item grows with the width and moves with the height.
            for (const auto& [control, design] : m_helpBarDesign)
                control->setGeometry(EdgeLocks::placed(design, locks, QSize(kWidth, kHeight), m_content->size()));
            // Before open() the shell is not told, as the pages have not had their Open events.
            if (m_opened)
                handlers.shell->Event_Resized();
        } else if (watched == listsPage && m_listsLocks) {
            m_listsLocks->apply();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void SFDocWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Activation changes come both when the window gains and when it loses focus; only the gain is
    // passed on. The registration test keeps a window that is closing, or has no application, out
    // of it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_env.app && m_registeredWithApp)
        handlers.shell->Event_Activate();
}

void SFDocWindow::keyPressEvent(QKeyEvent* event)
{
    // The shell sees the key first and returns true if it used it. Otherwise Qt's normal handling
    // goes on. The text is empty for keys such as Shift, so the handler must cope with an empty
    // string.
    if (m_opened && handlers.shell->Event_KeyDown(event->text()))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void SFDocWindow::closeEvent(QCloseEvent* event)
{
    if (m_opened && m_registeredWithApp) {
        // Asked before anything is stopped or released, so a cancelled close leaves the window
        // fully working.
        if (handlers.shell->Event_CancelClose()) {
            event->ignore();
            return;
        }
        handlers.shell->Event_Close();
    }
    // Playback and building are stopped while the controls and the document still exist. This also
    // happens for a window that was never opened or registered, for which the steps above are
    // skipped.
    PreviewPlayer->stop();
    handlers.audition->windowClosing();
    handlers.build->windowClosing();
    if (m_registeredWithApp && m_env.app) {
        if (m_env.app->FrontmostDocumentWindow == this)
            m_env.app->FrontmostDocumentWindow = nullptr;
        m_env.app->RemoveWindow(this);
        // Keeps the destructor from removing the window a second time, and lets a further close
        // event before the deletion pass without asking again.
        m_registeredWithApp = false;
    }
    event->accept();
    // Deletes the window only when control is back in the event loop, so code further up the call
    // stack, perhaps a handler of this very window, can still finish.
    deleteLater();
}
