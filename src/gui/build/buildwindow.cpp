/*
 * Runs the Build Sound Bank dialog, from the form to the end of the writer's thread. Pressing
 * Build stores the form in the document, locks the controls, hands the document to a SoundFont or
 * DLS creator and keeps the thread it starts. The relay brings progress and the final report back
 * to the GUI thread, where buildFinished() waits for the thread, unlocks the controls and may
 * close the window. The enabled state of CancelButton marks a build under way, so a road that
 * starts no thread has to disable it again.
 */
#include "gui/build/buildwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

#include "engine/build/destinationchoice.h"
#include "engine/build/dlstransfer.h"
#include "engine/build/documentdls1rows.h"
#include "engine/build/soundfonttransfer.h"
#include "engine/core/alerts.h"
#include "engine/core/bankbuildobserver.h"
#include "engine/core/buildfailure.h"
#include "engine/core/exceptions.h"
#include "engine/core/vnglobals.h"
#include "engine/dls/dls1constants.h"
#include "engine/dls/dlscreator.h"
#include "engine/dls/dlssaverequest.h"
#include "engine/dls/dlsthreadmulti.h"
#include "engine/document/document.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/soundfontthreadmulti.h"
#include "gui/app/menu.h"
#include "gui/build/asciitext.h"
#include "gui/build/bankbuildrelay.h"
#include "gui/build/dialogbuildfrontend.h"
#include "gui/build/dls1progressbaradapter.h"
#include "gui/build/dls1verificationwindow.h"
#include "gui/docwindow/buildhost.h"
#include "gui/platform/qtwindowhandle.h"
#include "ui_buildwindow.h"

namespace {

// A QPointer, so latest() gives null after the window opened last is deleted, even if an older one
// is still open.
QPointer<BuildWindow> s_latest;

void logAction(const char* text)
{
    VNLogAction(text);
}

}

// The base class is initialised before the members, so callerHost still holds the host when its
// parent widget is read; it is moved into caller only after that.
BuildWindow::BuildWindow(std::shared_ptr<BuildHost> callerHost, platform::FileChooser* chooser)
    : QDialog(callerHost->buildParent()), caller(std::move(callerHost)), m_chooser(chooser)
{
    // close() also schedules the window's deletion, so pointers to it that outlast an event loop
    // turn have to be QPointers.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    createControls();

    // The relay is a child of the window and goes with it; an observer still held by a writer then
    // drops its reports.
    m_relay = new BankBuildRelay(this, this);
    connect(m_relay, &BankBuildRelay::progress, this, [this](int value, const QString& message) {
        // Init() leaves the bar without an amount, so the first report has to bring the range back
        // to 0 to 100 before its value can show.
        PB->setRange(0, 100);
        PB->setValue(value);
        StaticText1->setText(message);
    });
    connect(m_relay, &BankBuildRelay::finished, this, &BuildWindow::buildFinished);
    Event_Open();
}

BuildWindow::~BuildWindow()
{
    // A window going away never leaves a writer behind it.
    cancelAndWait();
}

BuildWindow* BuildWindow::latest()
{
    return s_latest.data();
}

void BuildWindow::createControls()
{
    Ui::BuildWindow ui;
    ui.setupUi(this);
    GroupBox5 = ui.GroupBox5;
    GroupBox1 = ui.GroupBox1;
    GroupBox6 = ui.GroupBox6;
    GroupBox2 = ui.GroupBox2;
    StaticText5 = ui.StaticText5;
    FontBankField = ui.FontBankField;
    StaticText3 = ui.StaticText3;
    EngineerField = ui.EngineerField;
    StaticText6 = ui.StaticText6;
    CommentsField = ui.CommentsField;
    DLSPopupMenu = ui.DLSPopupMenu;
    fileextensioncheckbox = ui.fileextensioncheckbox;
    CheckBox2 = ui.CheckBox2;
    PopupMenu1 = ui.PopupMenu1;
    StaticText1 = ui.StaticText1;
    PB = ui.PB;
    DismissCheckBox = ui.DismissCheckBox;
    DoneButton = ui.DoneButton;
    BuildButton = ui.BuildButton;
    CancelButton = ui.CancelButton;
    OutputRadioButton = {ui.OutputRadioButton_0, ui.OutputRadioButton_1};

    FontBankField->setMaxLength(kFieldLimit);
    EngineerField->setMaxLength(kFieldLimit);
    // The filter sees key presses before the text field does, which is how CommentsField_KeyDown()
    // gets the keypad's Enter.
    CommentsField->installEventFilter(this);
    connect(CommentsField, &QPlainTextEdit::textChanged, this, &BuildWindow::limitComments);
    for (int i = 0; i < 2; ++i)
        connect(OutputRadioButton[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OutputRadioButton_Action(i);
        });
    // Checked once connected, so that its action runs as the window opens.
    OutputRadioButton[0]->setChecked(true);
    for (const char* item : BuildForm::kDestinationItems)
        PopupMenu1->addItem(item);
    connect(DoneButton, &QPushButton::clicked, this, &BuildWindow::DoneButton_Action);
    connect(BuildButton, &QPushButton::clicked, this, &BuildWindow::BuildButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &BuildWindow::CancelButton_Action);

    // Runs once per window, started by Event_Open(). The delay leaves whoever opens the window
    // time to fill the form before Timer1_Action() takes the values that later changes are
    // measured against.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &BuildWindow::Timer1_Action);
}

// ---------------------------------------------------------------------------------------------
// The controls as values

BuildForm BuildWindow::form() const
{
    BuildForm f;
    f.bankName = FontBankField->text().toStdString();
    f.engineer = EngineerField->text().toStdString();
    f.comments = CommentsField->toPlainText().toStdString();
    f.soundFont = OutputRadioButton[0]->isChecked();
    f.dlsLevelIndex = DLSPopupMenu->currentIndex();
    f.appendExtension = fileextensioncheckbox->isChecked();
    f.setCreator = CheckBox2->isChecked();
    f.destination = PopupMenu1->currentIndex();
    f.dismiss = DismissCheckBox->isChecked();
    return f;
}

void BuildWindow::fill(const BuildForm& f)
{
    FontBankField->setText(QString::fromStdString(f.bankName));
    EngineerField->setText(QString::fromStdString(f.engineer));
    // This fires textChanged, so limitComments() also shortens comments that come from the
    // document.
    CommentsField->setPlainText(QString::fromStdString(f.comments));
    // Selecting a format from here enables or disables the level popup as a click does.
    OutputRadioButton[f.soundFont ? 0 : 1]->setChecked(true);
    DLSPopupMenu->setCurrentIndex(f.dlsLevelIndex);
    fileextensioncheckbox->setChecked(f.appendExtension);
    CheckBox2->setChecked(f.setCreator);
    PopupMenu1->setCurrentIndex(f.destination);
    DismissCheckBox->setChecked(f.dismiss);
}

// ---------------------------------------------------------------------------------------------
// Methods

void BuildWindow::SetupWindow()
{
    logAction("BuildWindow Method: SetupWindow");
    FontBankField->setFocus();
    FontBankField->selectAll();
}

void BuildWindow::Init()
{
    logAction("BuildWindow Method: Init");
    if (!IsSoundBankLittleEndian())
        return;
    // Maximum 0: the bar shows activity until the writer's first report gives it an amount.
    PB->setRange(0, max);
    PB->setValue(current);
    canceled = false;
}

bool BuildWindow::IsSoundBankLittleEndian()
{
    logAction("BuildWindow Method: IsSoundBankLittleEndian");
    return true;
}

void BuildWindow::ReEnableControls()
{
    logAction("BuildWindow Method: ReEnableControls");
    // CancelButton is not in this list, because it is enabled exactly when these are disabled.
    // Callers have to switch it off themselves, or isBuilding() stays true. DLSPopupMenu is absent
    // too: its state follows the chosen format, not the build.
    for (QWidget* c :
         std::initializer_list<QWidget*>{DoneButton, FontBankField, EngineerField, CommentsField, OutputRadioButton[0],
                                         OutputRadioButton[1], fileextensioncheckbox, CheckBox2, BuildButton})
        c->setEnabled(true);
    PB->setVisible(false);
    canceled = false;
}

void BuildWindow::DisableControls()
{
    logAction("BuildWindow Method: DisableControls");
    // The same widgets as in ReEnableControls(). A control added to one list belongs in the other
    // as well, or it stays locked after a build or open during one.
    for (QWidget* c :
         std::initializer_list<QWidget*>{DoneButton, FontBankField, EngineerField, CommentsField, OutputRadioButton[0],
                                         OutputRadioButton[1], fileextensioncheckbox, CheckBox2, BuildButton})
        c->setEnabled(false);
    PB->setVisible(true);
}

bool BuildWindow::BuildWindowChanged() const
{
    return form().changedFrom(openingValue);
}

void BuildWindow::updateModifiedState()
{
    // The document keeps any earlier change; a change made here adds to it.
    if (caller && BuildWindowChanged())
        caller->buildDocument().setDirty(true);
}

void BuildWindow::ConcludeBuild()
{
    // Without the dismiss choice the window stays open, and the document is not marked as changed
    // from here.
    if (!DismissCheckBox->isChecked())
        return;
    updateModifiedState();
    close();
}

void BuildWindow::SetDocBuildPrefs()
{
    if (!caller)
        return;
    // Only the copy that goes to the document is made ASCII; the fields keep what the user typed.
    // A bank named "Café" is stored as "Cafe" and still reads "Café" in the window.
    BuildForm f = form();
    f.bankName = toAsciiText(FontBankField->text());
    f.engineer = toAsciiText(EngineerField->text());
    f.comments = toAsciiText(CommentsField->toPlainText());
    caller->buildDocument().setBuildSettings(f.toSettings());
}

bool BuildWindow::isBuilding() const
{
    // The threads alone don't cover the whole build: CancelButton is already enabled while the
    // document is being handed over, before a thread exists, and stays so after the thread has
    // ended until its report is handled.
    return (SFTM && SFTM->isRunning()) || (DLSTM && DLSTM->isRunning()) || CancelButton->isEnabled();
}

void BuildWindow::cancelAndWait()
{
    // Both threads are kept after their builds end, so this also meets ended ones; only a running
    // one sets canceled. The stop request has to come before wait(), or the GUI thread would sit
    // through the whole build. The relay queues its reports without waiting for the GUI thread, so
    // blocking here does not hold up a writer that is reporting.
    if (SFTM) {
        if (SFTM->isRunning())
            canceled = true;
        SFTM->ShutDown();
        SFTM->wait();
    }
    if (DLSTM) {
        if (DLSTM->isRunning())
            canceled = true;
        DLSTM->Cancel();
        DLSTM->wait();
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

void BuildWindow::Event_Open()
{
    logAction("BuildWindow Event: Open");
    s_latest = this;
    openingValue.assign(1, FontBankField->text().toStdString());
    Timer1->start();
}

bool BuildWindow::_FileClose_Action()
{
    logAction("BuildWindow Menu Handler: FileClose");
    close();
    return false;
}

void BuildWindow::Event_EnableMenuItems(Menu& bar)
{
    logAction("BuildWindow Event: EnableMenuItems");
    if (DoneButton->isEnabled())
        bar.setItemEnabled("FileClose", true);
}

bool BuildWindow::runMenuHandler(const QString& itemName)
{
    if (itemName != QLatin1String("FileClose"))
        return false;
    // While a build runs Close is not offered; the item is taken all the same, so the document
    // window behind does not close.
    if (DoneButton->isEnabled())
        _FileClose_Action();
    return true;
}

void BuildWindow::Timer1_Action()
{
    openingValue = form().snapshot();
}

void BuildWindow::OutputRadioButton_Action(int index)
{
    // Button 1 is DLS, the only format with a level to choose. createControls() and fill() get
    // here too, through the toggled signal.
    DLSPopupMenu->setEnabled(index == 1);
}

bool BuildWindow::CommentsField_KeyDown(int key)
{
    // Enter (not Return) builds; Return starts a new line.
    if (key != Qt::Key_Enter)
        return false;
    // click() does nothing on a disabled button, so Enter can't start a second build. Returning
    // true makes eventFilter() swallow the key, and no line break gets into the comments.
    BuildButton->click();
    return true;
}

void BuildWindow::limitComments()
{
    const QString text = CommentsField->toPlainText();
    if (text.size() <= kCommentsLimit)
        return;
    // Without the block, setPlainText() would fire textChanged and call this method again from
    // within itself.
    QSignalBlocker block(CommentsField);
    // The cut is made at the end, so a paste into the middle of a full field pushes out the last
    // characters, not the pasted ones. Setting the text sends the cursor to the start, hence the
    // move to the end below.
    CommentsField->setPlainText(text.left(kCommentsLimit));
    QTextCursor end = CommentsField->textCursor();
    end.movePosition(QTextCursor::End);
    CommentsField->setTextCursor(end);
}

void BuildWindow::BuildButton_Action()
{
    logAction("BuildWindow Control: BuildButton: Action");
    if (!BuildButton->isEnabled())
        return;
    // The writers are given the document, not the form, so the form's values have to be in it
    // before anything is handed over. They stay there even if the build then fails or is never
    // started.
    SetDocBuildPrefs();
    StaticText1->clear();
    PB->setVisible(true);
    DoneButton->setEnabled(false);
    // From here isBuilding() is true and Escape means Cancel. Each way out that leaves no writer
    // running has to disable this button again.
    CancelButton->setEnabled(true);
    DisableControls();

    if (appendFileExtension)
        appendFileExtension(fileextensioncheckbox->isChecked());
    if (OutputRadioButton[0]->isChecked()) {
        CreateSoundFontForBuild();
        if (caller)
            caller->buildDocument().setDirty(true);
        return;
    }

    // The popup's row is not the level: row 1 asks for level 1, which has to pass the check below
    // first, and any other row builds level 2 unchecked.
    int32_t level = 2;
    if (DLSPopupMenu->currentIndex() == 1) {
        std::string errors;
        DLS1ProgressBarAdapter bar(PB);
        // The check runs here on the GUI thread, before a thread or a creator exists, so a bank
        // that fails it needs only its controls back.
        if (!DLS1Constants::IsValidDLS1Bank(DocumentDLS1Rows(caller->buildDocument()), errors, &bar)) {
            DLS1VerificationWindow::showReport(this, QString::fromStdString(errors));
            for (QWidget* c : findChildren<QWidget*>())
                c->setEnabled(true);
            // Nothing runs that Cancel Build could stop.
            CancelButton->setEnabled(false);
            return;
        }
        level = 1;
    }
    CreateDLSThreaded(level);
}

void BuildWindow::DoneButton_Action()
{
    logAction("BuildWindow Control: DoneButton: Action");
    // Storing comes before the comparison with the opening values. Closing by the title bar skips
    // both steps, since closeEvent() does not come through here.
    SetDocBuildPrefs();
    updateModifiedState();
    close();
}

void BuildWindow::CancelButton_Action()
{
    logAction("BuildWindow Control: CancelButton: Action");
    // The format buttons are locked during a build, so the checked one still tells which writer is
    // running. CancelButton stays enabled until the final report arrives.
    canceled = true;
    // The worker stops at its next step, removes its partial file and reports; the window is
    // re-enabled when that report arrives.
    if (OutputRadioButton[0]->isChecked() && SFTM)
        SFTM->ShutDown();
    else if (OutputRadioButton[1]->isChecked() && DLSTM)
        DLSTM->Cancel();
}

// ---------------------------------------------------------------------------------------------
// The two roads

int32_t BuildWindow::destinationIndex()
{
    // The chosen destination can differ from the popup's row; the note then tells the user, and
    // stays in the status line until the next message replaces it.
    const DestinationChoice choice = chooseDestination(PopupMenu1->currentIndex());
    if (!choice.note.empty()) {
        StaticText1->setText(QString::fromStdString(choice.note));
        VNLogNote(choice.note);
    }
    return choice.index;
}

// Fills a creator from the document, then has it start its thread. A BuildFailure is shown with
// its own text, while a RuntimeException is logged by name and shown as a fixed sentence. Every
// way out without a thread passes through buildNotStarted(), which unlocks the form and leaves
// SFTM as it was.
void BuildWindow::CreateSoundFontForBuild()
{
    auto creator = std::make_shared<SF2Creator>();
    try {
        transferSoundFont(caller->buildDocument(), *creator);
    } catch (const BuildFailure& failure) {
        transferFailed(failure.what());
        return;
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("SFDocWindow Method: CreateSoundFontForBuild ") + e.name());
        transferFailed("The document could not be handed to the SoundFont writer.");
        return;
    }
    SF2Creator::BuildRequest request;
    request.destinationIndex = destinationIndex();
    request.appendFileExtension = fileextensioncheckbox->isChecked();
    // The front end lives on this stack frame and the request holds a bare pointer to it, so it
    // may be used only until the start call returns, never from the writer's thread.
    DialogBuildFrontEnd frontEnd(m_chooser, platformqt::windowHandle(this));
    request.frontEnd = &frontEnd;
    request.observer = m_relay->observer(workerProgressTap);
    SF2Creator::BuildStart start;
    try {
        start = creator->CreateASoundFont2FileWithThread(request);
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("SFDocWindow Method: CreateSoundFontForBuild ") + e.name());
        transferFailed("The SoundFont bank could not be started.");
        return;
    }
    if (start.outcome != BankBuildStart::Outcome::Started) {
        buildNotStarted();
        return;
    }
    // Kept so that cancelling, closing and buildFinished() can reach the thread. Queued reports
    // are not handled between here and the end of the method, so the busy bar set by Init() can't
    // overwrite an amount they bring.
    SFTM = start.thread;
    max = 0;
    current = 0;
    Init();
}

// The DLS counterpart of CreateSoundFontForBuild(), with the same failure paths; here the observer
// is a separate argument, not part of the request. The level is 1 or 2, and level 1 has already
// passed its check in BuildButton_Action().
void BuildWindow::CreateDLSThreaded(int32_t level)
{
    auto creator = std::make_shared<DLSCreator>();
    try {
        transferDLS(caller->buildDocument(), *creator, level, platformqt::windowHandle(caller->buildParent()));
    } catch (const BuildFailure& failure) {
        transferFailed(failure.what());
        return;
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("SFDocWindow Method: CreateDLSThreaded ") + e.name());
        transferFailed("The document could not be handed to the DLS writer.");
        return;
    }
    DLSSaveRequest request;
    DialogBuildFrontEnd frontEnd(m_chooser, platformqt::windowHandle(this));
    request.frontEnd = &frontEnd;
    request.destinationIndex = destinationIndex();
    request.appendFileExtension = fileextensioncheckbox->isChecked();
    DLSCreator::BuildStart start;
    try {
        start = creator->CreateADLSFileWithThread(request, m_relay->observer(workerProgressTap));
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("SFDocWindow Method: CreateDLSThreaded ") + e.name());
        transferFailed("The DLS bank could not be started.");
        return;
    }
    if (start.outcome != BankBuildStart::Outcome::Started) {
        buildNotStarted();
        return;
    }
    DLSTM = start.thread;
    max = 0;
    current = 0;
    Init();
}

void BuildWindow::transferFailed(const std::string& message)
{
    // The alert comes first and the form is unlocked after it, through the same path as a dialog
    // the user dismissed.
    VNAlert("Stop", message, "", "", "OK", "", true, false, platformqt::windowHandle(this));
    buildNotStarted();
}

void BuildWindow::buildNotStarted()
{
    // The writers showed their own message (file in use, a bank that can't be built); a
    // dismissed dialog needs none.
    ReEnableControls();
    CancelButton->setEnabled(false);
}

void BuildWindow::buildFinished(int outcome, const QString& message, const QString& bank)
{
    // The report is sent from the writer's side and can arrive before its thread has quite ended.
    // Waiting here makes sure that it has before the controls allow another build. Either pointer
    // may be left from an earlier build, so both are checked.
    if (SFTM)
        SFTM->wait();
    if (DLSTM)
        DLSTM->wait();
    const auto ended = BankBuildObserver::Outcome(outcome);
    ReEnableControls();
    CancelButton->setEnabled(false);
    // A range that is not 0 to 0 ends the busy display, and value 0 leaves the bar empty for the
    // next build.
    PB->setRange(0, 1);
    PB->setValue(0);
    // The status line has room for the first line only: "Done\nDetails" would show as "Done".
    if (ended == BankBuildObserver::Outcome::Completed)
        StaticText1->setText(message.section(QLatin1Char('\n'), 0, 0));
    else if (ended == BankBuildObserver::Outcome::Canceled)
        StaticText1->setText("The build was cancelled.");
    else
        StaticText1->setText("The build failed.");
    // Emitted before ConcludeBuild(), so listeners are told while the window is still open. A
    // cancelled build goes on to ConcludeBuild() as well, so with DismissCheckBox checked it
    // closes the window too.
    emit buildEnded(outcome, message, bank);
    // A failed build keeps the window open so the user can try again.
    if (ended != BankBuildObserver::Outcome::Failed)
        ConcludeBuild();
}

// ---------------------------------------------------------------------------------------------
// Window events

void BuildWindow::closeEvent(QCloseEvent* event)
{
    // QDialog's own closeEvent() would call reject(), which here means Cancel or Done, so it is
    // not called. Closing stops the writer, waits for its thread and then always goes through,
    // without storing the form.
    cancelAndWait();
    event->accept();
}

// QDialog::reject() is not called either, so with both buttons disabled Escape does nothing.
void BuildWindow::reject()
{
    // Escape: Cancel Build while a build runs, otherwise Close.
    if (CancelButton->isEnabled())
        CancelButton_Action();
    else if (DoneButton->isEnabled())
        DoneButton_Action();
}

bool BuildWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A false result lets the key go on to the text field, so ordinary typing is not affected.
    if (watched == CommentsField && event->type() == QEvent::KeyPress)
        return CommentsField_KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}
