#pragma once
// The window of one sound-bank document. It owns the document, the window's state, its three
// pages (the lists, the sample editor, the instrument editor), its toolbar, timers, update socket,
// library preview player and help bar. Every control is registered by name (and index for the
// members of a control array) and its events are bound by name to the handler named after the
// control and the event; the handlers of later subsystems live in the window's collaborators.
#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/soundfont/sf2previewtarget.h"
#include "gui/app/documentwindow.h"
#include "gui/controls/keylabelowner.h"
#include "gui/controls/picture.h"
#include "gui/docwindow/controlregistry.h"
#include "gui/docwindow/documentobserverscope.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/editorstate.h"
#include "gui/docwindow/librarypreviewplayer.h"

#include <QMainWindow>
#include <QMetaMethod>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class App;
class Menu;
class DocListBox;
class DrawerButton;
class EdgeLocks;
class GradientHeader;
class InstrumentEditorPage;
class SampleEditorPage;
class InstrumentListModel;
class LibraryListModel;
class ModeTimer;
class PaintCanvas;
class ImportProgressWindow;
class ProgressWindow;
class QFrame;
class QLabel;
class QStackedWidget;
class QToolBar;
class SampleListModel;
class SmartSplitter;
class StandardToolbarItem;
class ToolbarItem;
class UpdateSocket;

class SFDocWindow : public QMainWindow,
                    public DocumentWindow,
                    public DocumentHost,
                    public SF2PreviewTarget,
                    public KeyLabelOwner,
                    private DocumentObserver {
    Q_OBJECT
public:
    // What a window takes from its surroundings; empty members take the application's.
    struct Environment {
        App* app = nullptr;
        std::filesystem::path libraryFolder;
        std::filesystem::path resourcesFolder;
        // The synthesizer the library preview plays through; none: the one the application
        // installed (LibraryPreviewPlayer::defaultSource).
        LibraryPreviewPlayer::SynthSource previewSynth;
        // The main screen's width (the narrow-screen toolbar rule); 0: the real one.
        int screenWidth = 0;
    };

    // One binding of a control's event to the window's handler of that name.
    struct Binding {
        QString control;
        int index = ControlRegistry::kNoIndex;
        QString event;
        QString handler;
        // The object that raises it: the control, or the control's event tap.
        QPointer<QObject> sender;
        QMetaMethod signal;
    };

    // Design size and limits of the window.
    static constexpr int kWidth = 800, kHeight = 590, kMinWidth = 800, kMinHeight = 600, kMaxWidth = 1200,
                         kMaxHeight = 1620;

    // Constructs the window and every control, hidden; open() then runs the Open events.
    SFDocWindow(std::unique_ptr<Document> document, Environment environment);
    ~SFDocWindow() override;

    // Runs the controls' Open events, then the window's own; shows the window.
    void open();
    // Takes a document read from a file in place of the empty one, before the window opens.
    void adoptDocument(std::unique_ptr<Document> document);

    Document& document() { return *m_document; }
    const Document& document() const { return *m_document; }
    DocWindowState state;
    // The sample editor's value holders that no page shows.
    EditorState editor;
    DocWindowCollaborators handlers;
    const ControlRegistry& controls() const { return m_controls; }
    const std::vector<Binding>& bindings() const { return m_bindings; }
    // Told the handler's name and the sending member's index each time a bound handler runs.
    std::function<void(const QString& handler, int index)> handlerTrace;

    // ---- the page panel and the lists page
    QStackedWidget* TabPanel1 = nullptr;
    QWidget* listsPage = nullptr;
    SampleEditorPage* sampleEditorPage = nullptr;
    InstrumentEditorPage* instrumentEditorPage = nullptr;
    DocListBox* InstrumentsLBox = nullptr;
    DocListBox* SamplesLBox = nullptr;
    DocListBox* LibraryListbox = nullptr;
    GradientHeader* Canvas11 = nullptr;
    GradientHeader* Canvas111 = nullptr;
    GradientHeader* Canvas112 = nullptr;
    PaintCanvas* DragRectCanvas = nullptr;
    SmartSplitter* SmartSplitter1 = nullptr;
    SmartSplitter* SmartSplitter2 = nullptr;
    DrawerButton* PreviewBBtn = nullptr;
    DrawerButton* AddButton1 = nullptr;
    DrawerButton* ImportButton = nullptr;
    DrawerButton* RemoveButton1 = nullptr;
    InstrumentListModel* instrumentModel = nullptr;
    SampleListModel* sampleModel = nullptr;
    LibraryListModel* libraryModel = nullptr;

    // ---- toolbar
    QToolBar* toolbar = nullptr;
    ToolbarItem* AddInstPBtnBevel = nullptr;
    ToolbarItem* PreviewInstButton = nullptr;
    ToolbarItem* RemoveInstPBtnBevel = nullptr;
    ToolbarItem* RemoveSmplPBtnBevel = nullptr;
    StandardToolbarItem* ISStandardToolbarItem3 = nullptr;
    ToolbarItem* AddButton = nullptr;
    ToolbarItem* AddButton2 = nullptr;
    ToolbarItem* ToolbarEditSample = nullptr;
    ToolbarItem* AddToInstButtonBevel = nullptr;
    ToolbarItem* RemoveButton = nullptr;
    StandardToolbarItem* StandardToolbarEditSample = nullptr;
    StandardToolbarItem* StandardToolbarItem3 = nullptr;
    StandardToolbarItem* StandardToolbarItem4 = nullptr;
    // The nine command items in toolbar order.
    std::vector<ToolbarItem*> commandItems() const;

    // ---- timers, socket, player, help bar
    ModeTimer* PreviewTimer = nullptr;
    ModeTimer* PreviewInstTimer = nullptr;
    ModeTimer* RebuildTimer = nullptr;
    ModeTimer* DragReceiveTimer = nullptr;
    ModeTimer* DragSendTimer = nullptr;
    ModeTimer* LoopUpdateTimer = nullptr;
    ModeTimer* SortTimer = nullptr;
    ModeTimer* EnvelopeViewTimer = nullptr;
    ModeTimer* focusTimer = nullptr;
    ModeTimer* MaximizeTimer = nullptr;
    ModeTimer* PreviewDismissalTimer = nullptr;
    ModeTimer* MIDITimer = nullptr;
    ModeTimer* LoopStartFocusTimer = nullptr;
    ModeTimer* ADSRFocusTimer = nullptr;
    ModeTimer* InstPreviewChangeTimer1 = nullptr;
    UpdateSocket* TCPSocket1 = nullptr;
    LibraryPreviewPlayer* PreviewPlayer = nullptr;
    QFrame* Rectangle1 = nullptr;
    QFrame* Rectangle3 = nullptr;
    QFrame* Rectangle2 = nullptr;
    QLabel* HelpInfo3 = nullptr;
    QLabel* HelpInfo1 = nullptr;
    QLabel* HelpInfo2 = nullptr;

    // ---- the window's own Open handlers: the opening values of its controls
    void Canvas11_Open();
    void Canvas111_Open();
    void Canvas112_Open();
    void SmartSplitter1_Open();
    void SmartSplitter2_Open();
    void InstrumentsLBox_Open();
    void SamplesLBox_Open();
    void LibraryListbox_Open();
    void PreviewBBtn_Open();
    void AddButton1_Open();
    void ImportButton_Open();
    void RemoveButton1_Open();
    void Event_Open();

    // ---- methods the later subsystems share
    // Titles the window by the page shown.
    void SetupTitleBar();
    // A window title for `title` with Qt's modified mark "[*]" after it; a "[*]" inside the
    // title itself is escaped so that it shows as written.
    static QString titleWithModifiedMark(const std::string& title);
    // "New" follows the number of instrument rows only: enabled up to 128.
    void updateNewInstrumentItem();
    // Appends an instrument row and selects it in the instrument list.
    void CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                             const std::string& names);
    // The library list refilled from the library folder.
    void refreshLibraryList();
    const std::filesystem::path& libraryFolder() const { return m_env.libraryFolder; }
    // The application the window belongs to; null without one, or once it has gone.
    App* app() const;
    const std::filesystem::path& resourcesFolder() const { return m_env.resourcesFolder; }

    // ---- what every import shares
    // The progress sheet of this window's own imports, or the one a bank import lends it while
    // the window prepares waveforms; may name a sheet that has closed since.
    QPointer<ImportProgressWindow> myImportProgressWindow;
    // The latest waveform overview drawn for an import.
    Picture waveformPic;
    // Opens a new progress sheet over the window: "Preparing Audio...", the bar at 0 of 100.
    void ProgressWindowDisplay();
    // Closes the sheet ProgressWindowDisplay opened, when it is still open.
    void ProgressWindowHide();
    // Draws a new library file's waveform overview the size of the sample editor's display and
    // keeps it with the file, moving the bar of myImportProgressWindow; a missing file: nothing.
    void CreateWaveform(const std::filesystem::path& file);

    // ---- DocumentWindow
    QWidget* widget() override { return this; }
    std::filesystem::path alreadySavedFolderItem() const override { return m_document->file(); }
    bool runMenuHandler(const QString& itemName) override;
    void enableMenuItems(Menu& bar) override;

    // ---- DocumentHost
    void progressShow() override;
    void progressSetMaximum(int maximum) override;
    void progressSetValue(int value) override;
    void progressSetText(const std::string& text) override;
    void progressClose() override;
    void alert(platform::AlertIcon icon, const std::string& message, bool beep) override;
    void addToRecentItemsMenu(const std::filesystem::path& file) override;
    void handleRecentMenuItems(const std::filesystem::path& file) override;
    void checkForExistingSampleFiles(Document& document) override;
    void checkForExistingSampleFilesThen(Document& document, const std::function<void()>& then) override;
    void checkForUnusedSamples(Document& document) override;

    // ---- SF2PreviewTarget
    void UnloadTheInstPlayer() override;
    void LoadThePlayer(const std::string& bankName, const std::string& instrumentName,
                       const std::filesystem::path& file) override;
    void LoadTheInstPlayer(const std::string& bankName, const std::string& instrumentName,
                           const std::filesystem::path& file) override;

    // ---- KeyLabelOwner
    QLabel* KeyLabel(int index) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void createPages();
    void makeDocumentModels();
    void createToolbar();
    void createTimers();
    void createHelpBar();
    void bindEvents();
    void bindToolbar();
    void createEditorPages();
    void bindSampleEditorEvents();
    void bindInstrumentEditorEvents();
    void registerControl(const QString& name, QObject* control, int index = ControlRegistry::kNoIndex);
    ToolbarItem* makeItem(const char* name, const QString& caption, bool enabled);
    StandardToolbarItem* makeStandardItem(const char* name);
    ModeTimer* makeTimer(const char* name, int period);
    void openToolbarItem(ToolbarItem* item, const char* picture);
    void loadDrawerPictures(DrawerButton* button, const char* normal, const char* down, const char* dim);
    void documentStateChanged() override;
    void moveHelpBarItem(QWidget* control, QPoint place);

    // Binds one event: the handler runs `call` with the signal's arguments.
    template <class Sender, class Signal, class Call>
    void bindEvent(Sender* sender, const char* control, int index, const char* event, Signal signal, Call call)
    {
        const QString handler = QString::fromLatin1(control) + QLatin1Char('_') + QString::fromLatin1(event);
        m_bindings.push_back({QString::fromLatin1(control), index, QString::fromLatin1(event), handler, sender,
                              QMetaMethod::fromSignal(signal)});
        connect(sender, signal, this, [this, handler, index, call](auto&&... args) {
            if (handlerTrace)
                handlerTrace(handler, index);
            call(std::forward<decltype(args)>(args)...);
        });
    }

    std::unique_ptr<Document> m_document;
    Environment m_env;
    ControlRegistry m_controls;
    std::vector<Binding> m_bindings;
    std::unique_ptr<EdgeLocks> m_listsLocks;
    std::vector<std::pair<QWidget*, QRect>> m_helpBarDesign;
    QWidget* m_content = nullptr;
    QPointer<ProgressWindow> m_progress;
    bool m_opened = false;
    bool m_registeredWithApp = false;
    QPointer<QObject> m_appAlive;
    std::unique_ptr<DocumentObserverScope> m_stateScope;
};
