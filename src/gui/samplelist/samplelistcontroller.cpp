/*
 * Handles the sample list of a sound bank window: focus, clicks, keys, editing of key cells,
 * sorting, removal, and the copying and pasting of instruments. Handlers reach the views and the
 * document through a host, change the document, then mark the window modified and refresh the
 * menus as needed. Most bodies run inside HandlerGuard::run and pass their result out through a
 * captured local. At most one cell editor is open, and it is committed before samples are removed
 * or another cell is edited, because it knows its sample by row number. The selection in one list
 * decides the marks shown in the other.
 */
#include "gui/samplelist/samplelistcontroller.h"

#include "engine/core/alerts.h"
#include "engine/core/handlerguard.h"
#include "engine/core/vnglobals.h"
#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/guidlist.h"
#include "engine/document/instrumentobjecttext.h"
#include "engine/document/sampleremoval.h"
#include "engine/document/unusedsamples.h"
#include "engine/library/librarymetadata.h"
#include "gui/app/app.h"
#include "gui/app/vnprefsclass.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/palettethemecolors.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/platform/qtwindowhandle.h"
#include "gui/samplelist/samplelistrules.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleHints>

#include <optional>

namespace {

constexpr const char* kWindow = "SFDocWindow";
constexpr const char* kList = "SamplesLBox";

std::string label(const char* event)
{
    return HandlerGuard::controlEventLabel(kWindow, kList, event);
}

std::string methodLabel(const char* method)
{
    return std::string(kWindow) + " Method: " + method;
}

}

// w refers to the object that m_host owns, so m_host has to be declared before w in the class:
// members are initialised in declaration order, and the parameter is already empty after the move.
SampleListController::SampleListController(std::unique_ptr<SampleListHost> host, Environment environment)
    : m_host(std::move(host)), w(*m_host), m_env(std::move(environment))
{
}

SampleListController::~SampleListController() = default;

// Registers the maker of sample list handlers. The environment is captured by value and copied
// into each controller made, so controllers share the same hooks but not one environment object.
// It takes effect for handlers made after this call.
void SampleListController::install(Environment environment)
{
    DocWindowCollaborators::makers().samples =
        [environment =
             std::move(environment)](std::unique_ptr<SampleListHost> host) -> std::unique_ptr<SampleListHandlers> {
        return std::make_unique<SampleListController>(std::move(host), environment);
    };
}

// The hooks hold a reference to the App, so it has to outlive every controller that uses this
// environment. They read the App when called, not now, so preferences or pictures set later are
// picked up. The clipboard hook gives the address of the App's own list, which lets one window
// paste what another copied.
SampleListController::Environment SampleListController::environmentFor(App& app)
{
    Environment env;
    env.updateMenus = [&app] { app.updateMenus(); };
    env.instrumentClipboard = [&app] { return &app.instrumentsToCopy; };
    env.usagePictures = [&app] { return UsagePictures{QIcon(app.unusedsample), QIcon(app.usedsample)}; };
    env.usedTextColour = [&app]() -> std::optional<QColor> {
        // With no preferences object there is no colour to report; showMarks then falls back to
        // its own default.
        if (!app.thePrefs)
            return std::nullopt;
        return toQColor(app.thePrefs->sampleUsedTextColor);
    };
    return env;
}

Document& SampleListController::doc() const
{
    return w.listedDocument();
}

// Rows come in the order the list reports them. Several callers take the front row as the current
// sample, so a change of order here would change the sample name, the marks and the edited sample.
std::vector<int> SampleListController::selectedSampleRows() const
{
    std::vector<int> rows;
    for (int r : w.sampleList().selectedRows())
        rows.push_back(r);
    return rows;
}

// Makes one row both the current row and the whole selection. A row outside the model is ignored,
// so callers may pass a neighbour's number without checking it first.
void SampleListController::selectOnly(int row)
{
    QAbstractItemModel* model = w.sampleList().model();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row, 0);
    w.sampleList().selectionModel()->setCurrentIndex(index,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SampleListController::updateMenus() const
{
    if (m_env.updateMenus)
        m_env.updateMenus();
}

// A supplied shiftDown hook takes precedence. Without it the keyboard is asked for its state at
// this moment, so the answer does not depend on which event is being handled.
bool SampleListController::shift() const
{
    if (shiftDown)
        return shiftDown();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Time in sixtieths of a second: 1500 ms gives 1500 * 60 / 1000 = 90. The product is worked out in
// 64 bits, and the remainder brings it into 0 to 2147483646, so the cast to 32 bits cannot turn it
// negative.
int32_t SampleListController::now() const
{
    if (ticks)
        return ticks();
    return static_cast<int32_t>(QDateTime::currentMSecsSinceEpoch() * 60 / 1000 % 0x7FFFFFFF);
}

// The document's dirty flag and the window's modified mark are separate states, so an edit made
// through the list sets both here.
void SampleListController::setDirtyAndMark()
{
    doc().setDirty(true);
    w.listWindow()->setWindowModified(true);
}

// ---------------------------------------------------------------------------------------------
// The list

void SampleListController::SamplesLBox_GotFocus()
{
    HandlerGuard::run(label("GotFocus"), [this] {
        trackArrowKeys();
        // The struct is const yet its members are assigned, so they refer to flags kept by the
        // host, not to copies. Setting all three together leaves this list as the one that counts
        // as focused.
        const SampleListHost::ListFocus focus = w.listFocus();
        focus.smplListBoxHasFocus = true;
        focus.instListBoxHasFocus = false;
        focus.libraryHasFocus = false;
        updateMenus();
        w.setSampleHeadingFocused(true);
        updateMenus();
    });
}

void SampleListController::SamplesLBox_LostFocus()
{
    HandlerGuard::run(label("LostFocus"), [this] {
        // Clears this list's flag alone; the flags of the other two lists stay as they are.
        w.listFocus().smplListBoxHasFocus = false;
        updateMenus();
        w.setSampleHeadingFocused(false);
    });
}

bool SampleListController::option() const
{
    if (optionDown)
        return optionDown();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

// The heading band is the list's heading itself: everything above its rows.
bool SampleListController::inHeading(int y) const
{
    // Here y is measured from the top of the list widget, not of its viewport. If the viewport
    // starts at 22, then 21 is in the heading and 22 is in the rows. A hidden heading has no band
    // at all.
    return !w.sampleList().isHeaderHidden() && y < w.sampleList().viewport()->geometry().top();
}

// Returns true just for the Option press on the heading that sorts the rows here. An empty list, a
// press on a row and a plain press on the heading return false.
bool SampleListController::SamplesLBox_MouseDown(int, int y)
{
    bool handled = false;
    HandlerGuard::run(label("MouseDown"), [&] {
        if (doc().sampleRowCount() == 0)
            return;
        w.listFocus().smplListBoxHasFocus = true;
        updateMenus();
        if (!inHeading(y))
            return;
        setDirtyAndMark();
        if (!option())
            return;
        // Option on the heading: the rows by their guid, whichever heading was pressed.
        endEditing();
        // The open editor had to be committed before this point: once the rows are sorted, its row
        // number could name another sample.
        doc().setSortState(SampleRow::Guid, Document::kSortAscending);
        doc().sortSampleRows();
        handled = true;
    });
    return handled;
}

void SampleListController::SamplesLBox_MouseEnter()
{
    HandlerGuard::run(label("MouseEnter"),
                      [this] { w.helpTextOn(w.sampleList().isEnabled(), "Samples in this sound bank."); });
}

void SampleListController::SamplesLBox_MouseExit()
{
    w.helpTextOff();
}

bool SampleListController::SamplesLBox_CellBackgroundPaint(QPainter* g, int row, int)
{
    HandlerGuard::run(label("CellBackgroundPaint"), [&] {
        QAbstractItemModel* model = w.sampleList().model();
        if (!g || !model || row < 0 || row >= model->rowCount())
            return;
        const QRect cell = w.sampleList().visualRect(model->index(row, 0));
        if (!cell.isValid())
            return;
        // The band is as wide as the viewport, not the cell, so the stripe also covers the space
        // to the right of the last column. Rows count from 0, so the first, third and fifth are
        // striped.
        const QRect line(0, cell.top(), w.sampleList().viewport()->width(), cell.height());
        // Even rows striped while unselected; the last row closed by a pale line.
        if (row % 2 == 0 && !w.sampleList().selectionModel()->isRowSelected(row, {}))
            g->fillRect(line, QColor(237, 243, 254));
        // The pale line replaces the bottom pixel row of the last line and is drawn after the
        // stripe, which would otherwise cover it.
        if (row + 1 == model->rowCount())
            g->fillRect(QRect(line.left(), line.bottom(), line.width(), 1), QColor(245, 245, 245));
    });
    return false;
}

bool SampleListController::SamplesLBox_CellTextPaint(QPainter*, int row, int column, int, int)
{
    VNLogAction("SFDocWindow Control: SamplesLBox: CellTextPaint");
    HandlerGuard::run(label("CellTextPaint"), [&] {
        // The text's colour and italics come from the list's model (the used-sample marks).
        if (QAbstractItemModel* model = w.sampleList().model())
            samplesListRowHeight = w.sampleList().visualRect(model->index(row, column)).height();
    });
    return false;
}

// Brings everything that depends on the sample selection up to date: the marks in the instrument
// list, the library, the remove and add buttons, the keyboard and the current name. With several
// rows selected, the name and the marks follow the first one.
void SampleListController::SamplesLBox_Change()
{
    VNLogAction("SFDocWindow Control: SamplesLBox: Change");
    HandlerGuard::run(label("Change"), [this] {
        HiLiteInstrumentsLBoxSample();
        w.libraryListChanged();
        const std::vector<int> rows = selectedSampleRows();
        w.enableRemoveSample(!rows.empty());
        setInstrumentKeyboard(rows);
        if (rows.empty()) {
            w.setCurrentSampleName({});
            w.enableAddToInstrument(false);
        } else {
            // Selecting a sample counts as focusing the list, so the menus are refreshed with the
            // flag already set.
            w.listFocus().smplListBoxHasFocus = true;
            updateMenus();
            w.setCurrentSampleName(std::string(doc().sampleRow(rows.front()).name()));
            updateAddToInstrument();
        }
        updateMenus();
    });
}

// The instrument editor's keyboard shows the keys of the last selected sample, or none.
void SampleListController::setInstrumentKeyboard(const std::vector<int>& rows)
{
    KeyboardCanvas* keyboard = w.instrumentKeyboard();
    if (!keyboard)
        return;
    // The old keys are cleared with -1 and applied before the selection is looked at, so an empty
    // selection leaves the keyboard without marked keys.
    keyboard->loSelectedKey = -1;
    keyboard->hiSelectedKey = -1;
    keyboard->SetBaseKey(-1);
    keyboard->DoSelection();
    if (rows.empty())
        return;
    // These point straight into the document's rows, so no row may be added, removed or moved
    // until keyboardKeys has returned.
    std::vector<const SampleRow*> selected;
    selected.reserve(rows.size());
    for (int row : rows)
        selected.push_back(&doc().sampleRow(row));
    const samplelistrules::KeyboardKeys keys = samplelistrules::keyboardKeys(selected);
    keyboard->loSelectedKey = keys.low;
    keyboard->hiSelectedKey = keys.high;
    keyboard->SetBaseKey(keys.base);
}

// "Add To Instrument" follows the instrument list while a sample is selected: one instrument
// row selected and nothing else. With nothing selected there, it keeps its state.
void SampleListController::updateAddToInstrument()
{
    QItemSelectionModel* selection = w.instrumentList().selectionModel();
    QAbstractItemModel* model = w.instrumentList().model();
    // Returning here leaves the button as it was, which is how an empty instrument selection keeps
    // the earlier state.
    if (!w.hasAddToInstrument() || !selection || !model || !selection->hasSelection())
        return;
    QModelIndex first;
    // Walks the rows from top to bottom as displayed, child rows included, and stops at the first
    // selected one. The order in which selectedRows reports them need not be the order on screen.
    for (QModelIndex at = model->index(0, 0); at.isValid() && !first.isValid(); at = w.instrumentList().indexBelow(at))
        if (selection->isRowSelected(at.row(), at.parent()))
            first = at;
    const bool instrument = first.isValid() && first.data(InstrumentListModel::IsInstrumentRole).toBool();
    // Both conditions are needed. An instrument selected together with one of its child rows
    // passes the first test but has two selected rows, so the button is disabled.
    w.enableAddToInstrument(instrument && selection->selectedRows().size() == 1);
}

// Returns true when the key has been used up here. The tests run in order: Tab, Backspace, Return,
// a held arrow, then typing to select. The order matters because a held arrow takes precedence
// over a typed character.
bool SampleListController::SamplesLBox_KeyDown(const QString& key)
{
    VNLogAction("SFDocWindow Control: SamplesLBox: KeyDown");
    bool handled = false;
    HandlerGuard::run(label("KeyDown"), [&] {
        // The arrows give no text; what they do depends on which is held, not on the key's text.
        const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
        if (code == 9) {
            // Tab goes on to the library and Shift-Tab back to the instruments. The flags of both
            // target lists are set by hand so that the menu refresh below already sees the new
            // focus.
            if (shift()) {
                w.instrumentList().setFocus(Qt::TabFocusReason);
                w.listFocus().libraryHasFocus = false;
                w.listFocus().instListBoxHasFocus = true;
            } else {
                w.libraryList().setFocus(Qt::TabFocusReason);
                w.listFocus().libraryHasFocus = true;
                w.listFocus().instListBoxHasFocus = false;
            }
            updateMenus();
            handled = true;
            return;
        }
        if (code == 8) {
            RemoveSample();
            setDirtyAndMark();
        }
        if (code == 13 || code == 3) {
            // While editing is not enabled the key is not used up and goes on to the tests below.
            if (w.editSampleEnabled()) {
                w.editSample();
                handled = true;
                return;
            }
        }
        const QList<int> selected = w.sampleList().selectedRows();
        const int index = selected.isEmpty() ? -1 : selected.front();
        // With nothing selected the index is -1, so Down selects row 0 if the list has rows. With
        // five rows, index 3 moves to 4, and index 4 stops because 4 is greater than 5 - 2. For an
        // empty list -1 is greater than -2, so nothing happens.
        if (m_downArrowHeld && index <= doc().sampleRowCount() - 2) {
            selectOnly(index + 1);
            handled = true;
            return;
        }
        // Up needs an index above 0, so it does nothing on the first row or without a selection.
        if (m_upArrowHeld && index > 0) {
            selectOnly(index - 1);
            handled = true;
            return;
        }
        // Type to select: the first sample whose name begins with the typed character, brought
        // to the top. The list's own key handling runs as well.
        if (code < 32 || code == 127)
            return;
        // A character outside the basic plane takes two UTF-16 units. Both are taken together, as
        // half a pair would not convert to valid UTF-8.
        const std::string typed = key.left(key.at(0).isHighSurrogate() ? 2 : 1).toStdString();
        for (int row = 0; row < doc().sampleRowCount(); ++row) {
            if (asciicase::startsWith(doc().sampleRow(row).name(), typed)) {
                selectOnly(row);
                w.sampleList().scrollTo(w.sampleList().model()->index(row, 0), QAbstractItemView::PositionAtTop);
                break;
            }
        }
    });
    return handled;
}

bool SampleListController::SamplesLBox_ConstructContextualMenu(QMenu* base, int, int)
{
    HandlerGuard::run(label("ConstructContextualMenu"), [&] {
        if (!base)
            return;
        // The texts double as identifiers: SamplesLBox_ContextualMenuAction recognises an item by
        // its text, so a wording changed here has to be changed there too.
        base->addAction(QStringLiteral("Import Samples"));
        base->addAction(QStringLiteral("Import Samples with Automation"));
        // Without a selection the menu offers the two imports alone. The singular and plural items
        // lead to the same actions.
        const size_t selected = selectedSampleRows().size();
        if (selected == 1) {
            base->addAction(QString::fromUtf8("Edit Sample\u2026"));
            base->addAction(QStringLiteral("Remove Sample"));
            base->addAction(QStringLiteral("Add Sample to Instrument"));
        } else if (selected > 1) {
            base->addAction(QString::fromUtf8("Edit Samples\u2026"));
            base->addAction(QStringLiteral("Remove Samples"));
            base->addAction(QStringLiteral("Add Samples to Instrument"));
        }
    });
    return false;
}

bool SampleListController::SamplesLBox_ContextualMenuAction(QAction* item)
{
    HandlerGuard::run(label("ContextualMenuAction"), [&] {
        if (!item)
            return;
        // The text is compared as UTF-8, which is why the ellipsis appears below as its three
        // bytes.
        const std::string text = item->text().toStdString();
        auto is = [&](const char* s) { return asciicase::equal(text, s); };
        if (is("Import Samples")) {
            // The second argument is what the automation item sets to true, so holding Shift makes
            // the plain import act like that item.
            w.importSample(true, shift());
        } else if (is("Import Samples with Automation")) {
            w.importSample(true, true);
        } else if (is("Edit Sample\xE2\x80\xA6") || is("Edit Samples\xE2\x80\xA6")) {
            w.editSample();
        } else if (is("Remove Sample") || is("Remove Samples")) {
            RemoveSample();
            setDirtyAndMark();
        } else if (is("Add Sample to Instrument") || is("Add Samples to Instrument")) {
            w.addToInstrument();
            setDirtyAndMark();
            bool instrument = false;
            if (w.instrumentList().selectionModel()) {
                const QModelIndexList selected = w.instrumentList().selectionModel()->selectedRows();
                // A row without a valid parent is an instrument, not one of its samples. The
                // preview is enabled only if the first selected row is such a row.
                instrument = !selected.isEmpty() && !selected.front().parent().isValid();
            }
            w.enablePreviewInstrument(instrument);
        }
    });
    return false;
}

// ---------------------------------------------------------------------------------------------
// Editing the key cells

bool SampleListController::SamplesLBox_CellClick(int row, int column, int, int)
{
    bool handled = false;
    HandlerGuard::run(label("CellClick"), [&] {
        // As with the focus flags, the members refer to the host's stored click, so assigning to
        // them is what carries the state over to the next click.
        const SampleListHost::LastClick s = w.lastClick();
        const int32_t t = now();
        // Zero stands for no click so far, so the first click is measured against itself.
        if (s.LastClick == 0)
            s.LastClick = t;
        // The system's interval is converted from milliseconds to the sixtieths that now() counts:
        // 400 ms gives 400 * 60 / 1000 = 24. Both sides of the comparison below must use this
        // unit.
        const int32_t interval = doubleClickTicks
                                     ? doubleClickTicks()
                                     : QGuiApplication::styleHints()->mouseDoubleClickInterval() * 60 / 1000;
        // A second click counts only in the same cell and strictly within the interval: with 24
        // ticks, a gap of 23 is a double click and a gap of 24 starts a new pair.
        const bool twice = t - s.LastClick < interval && s.LastClickCell == column && s.LastClickRow == row;
        if (twice && column > 0) {
            editCell(row, column);
            // No row has number -1, so a quick third click starts a new pair instead of counting
            // as another double click.
            s.LastClickRow = -1;
            handled = true;
        } else if (twice && column == 0) {
            const std::vector<int> rows = selectedSampleRows();
            if (!rows.empty())
                w.setCurrentSampleName(std::string(doc().sampleRow(rows.front()).name()));
            w.editSample();
            s.LastClickRow = -1;
            handled = true;
        } else {
            s.LastClick = t;
            s.LastClickCell = column;
            s.LastClickRow = row;
        }
    });
    return handled;
}

// Opens a line edit over one key cell. Rows outside the document and columns outside Low to High
// are ignored, so a double click on another column opens nothing. An editor already open is
// committed first, since the members below can describe just one.
void SampleListController::editCell(int row, int column)
{
    if (row < 0 || row >= doc().sampleRowCount() || column < SampleRow::Low || column > SampleRow::High)
        return;
    endEditing();
    QAbstractItemModel* model = w.sampleList().model();
    const QModelIndex index = model->index(row, column);
    QLineEdit* editor = new QLineEdit(w.sampleList().viewport());
    m_editor = editor;
    m_editRow = row;
    m_editColumn = column;
    // The text is filled in before textChanged is connected, so showing the stored value does not
    // run the check on typed text.
    editor->setText(QString::fromStdString(std::string(doc().sampleRow(row).cell(column))));
    editor->setAlignment(Qt::AlignCenter);
    // visualRect gives viewport coordinates, which fit because the viewport is the editor's
    // parent.
    editor->setGeometry(w.sampleList().visualRect(index));
    editor->installEventFilter(this);
    // A closed editor lives on until its deferred deletion. The comparison ignores a signal from
    // such an editor, which would otherwise be taken for a change in the current cell.
    connect(editor, &QLineEdit::textChanged, this, [this, editor] {
        if (editor == m_editor)
            SamplesLBox_CellTextChange(m_editRow, m_editColumn);
    });
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
}

void SampleListController::closeEditor()
{
    if (QLineEdit* editor = m_editor.data()) {
        // The member is cleared and the filter removed before hiding, because hiding a focused
        // editor makes it lose the focus and eventFilter would try to commit again. Deletion is
        // deferred since this can run inside one of the editor's own events.
        m_editor = nullptr;
        editor->removeEventFilter(this);
        editor->hide();
        editor->deleteLater();
    }
    m_editRow = m_editColumn = -1;
}

// Commits the open editor and closes it. The commit reads the editor's text, so it has to come
// before closeEditor. The flag stops a second entry when something during the commit or the
// closing takes the focus away.
void SampleListController::endEditing()
{
    if (!m_editor || m_committing)
        return;
    m_committing = true;
    const int row = m_editRow, column = m_editColumn;
    SamplesLBox_CellLostFocus(row, column);
    closeEditor();
    m_committing = false;
}

void SampleListController::trackArrowKeys()
{
    // Keys reach the list only while it holds the focus, so watching from its first focus on
    // sees every press and release.
    if (m_tracksArrowKeys)
        return;
    m_tracksArrowKeys = true;
    w.sampleList().installEventFilter(this);
}

void SampleListController::noteArrowKey(QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // The release would go to the control that takes the focus.
        m_downArrowHeld = false;
        m_upArrowHeld = false;
        return;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return;
    const auto* key = static_cast<QKeyEvent*>(event);
    // While a key is held, auto-repeat can send releases as well as presses. Ignoring both keeps
    // the flag set until the real release.
    if (key->isAutoRepeat())
        return;
    const bool held = event->type() == QEvent::KeyPress;
    if (key->key() == Qt::Key_Down)
        m_downArrowHeld = held;
    else if (key->key() == Qt::Key_Up)
        m_upArrowHeld = held;
}

// Serves two watched objects, the list and the current editor. Returning true keeps the event from
// its target; what is not used up goes on to the base class.
bool SampleListController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &w.sampleList()) {
        noteArrowKey(event);
        // Tab and Shift-Tab would move the focus along the window's chain before the list sees them.
        if (event->type() == QEvent::KeyPress) {
            // Qt reports Shift-Tab as a key of its own, Backtab. Both are passed on as a tab
            // character, and the handler reads the direction from shift().
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                return SamplesLBox_KeyDown(QStringLiteral("\t"));
        }
    }
    // With no editor open the pointer is null, which no watched object equals.
    if (watched == m_editor.data()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                return SamplesLBox_CellKeyDown(m_editRow, m_editColumn, QStringLiteral("\t"));
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The value is committed before the focus moves, so the focus loss that follows
                // finds no editor left to commit.
                endEditing();
                w.sampleList().setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not used up, so the line edit still gets its own focus handling. It
            // still exists at that point because closeEditor defers the deletion.
            endEditing();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool SampleListController::SamplesLBox_CellKeyDown(int row, int column, const QString& key)
{
    bool handled = false;
    HandlerGuard::run(label("CellKey"), [&] {
        if (key.isEmpty() || key.at(0).unicode() != 9)
            return;
        const int last = doc().sampleRowCount() - 1;
        // Tab runs through the key columns from Low to High and on to the next row, wrapping at
        // the ends. With three rows, Tab from High in row 2 goes to Low in row 0, and Shift-Tab
        // from there goes back to High in row 2.
        int toRow = row, toColumn = column;
        if (shift()) {
            if (column == SampleRow::Low) {
                toRow = row - 1 >= 0 ? row - 1 : last;
                toColumn = SampleRow::High;
            } else {
                toColumn = column - 1;
            }
        } else {
            if (column == SampleRow::High) {
                toRow = row + 1 <= last ? row + 1 : 0;
                toColumn = SampleRow::Low;
            } else {
                toColumn = column + 1;
            }
        }
        // The value of the cell being left is stored here as well, since editCell commits the open
        // editor before it opens the next.
        editCell(toRow, toColumn);
        handled = true;
    });
    return handled;
}

void SampleListController::SamplesLBox_CellTextChange(int, int)
{
    HandlerGuard::run(label("CellTextChange"), [&] {
        QLineEdit* editor = m_editor.data();
        if (!editor)
            return;
        // Setting a different text raises textChanged and so enters this method again. That ends
        // once clampTyped returns nothing or returns the text already shown.
        if (const auto shown = samplelistrules::clampTyped(editor->text().toStdString()))
            editor->setText(QString::fromStdString(*shown));
    });
}

void SampleListController::SamplesLBox_CellLostFocus(int row, int column)
{
    HandlerGuard::run(label("CellLostFocus"), [&] {
        if (row < 0 || row >= doc().sampleRowCount())
            return;
        // While an editor is open its text is the new value; otherwise the cell's own text is
        // committed again.
        const std::string text =
            m_editor ? m_editor->text().toStdString() : std::string(doc().sampleRow(row).cell(column));
        const SampleSettingsConstPtr record = doc().recordForRow(row);
        if (!record)
            throw OutOfBoundsException("no record for the sample row");
        // The stored record is read-only, so the key is set in a copy, and changeSample gets that
        // copy together with the cell's text.
        SampleSettings updated = *record;
        const samplelistrules::KeyCommit commit = samplelistrules::commitKey(updated, column, text);
        // The cell shows the text commitKey supplies, if it gives one, and otherwise what was
        // typed. This runs even when commit.changed is false, but only a real change marks the
        // document modified.
        doc().changeSample(row, updated, {{column, commit.cellText ? *commit.cellText : text}});
        if (commit.changed) {
            setDirtyAndMark();
            updateMenus();
        }
    });
}

bool SampleListController::SamplesLBox_CompareRows(int row1, int row2, int column, int* result)
{
    bool handled = false;
    HandlerGuard::run(label("CompareRows"), [&] {
        if (!result)
            return;
        *result = samplelistrules::compareRows(doc().sampleRow(row1), doc().sampleRow(row2), column);
        handled = true;
    });
    return handled;
}

bool SampleListController::SamplesLBox_SortColumn(int column)
{
    HandlerGuard::run(label("SortColumn"), [&] {
        if (column < 0 || column >= SampleRow::kColumns)
            return;
        // Another press on a column sorted in ascending order turns it to descending; everything
        // else starts in ascending order. Three presses on one column therefore give ascending,
        // descending, ascending. The state is kept in the document and has to be set before the
        // sort.
        const int direction = doc().sortColumn() == column && doc().sortDirection() == Document::kSortAscending
                                  ? Document::kSortDescending
                                  : Document::kSortAscending;
        doc().setSortState(column, direction);
        doc().sortSampleRows();
        setDirtyAndMark();
    });
    return false;
}

void SampleListController::SortTimer_Action()
{
    // With two or more samples selected the rows stay in their present order; the focus and the
    // menus are updated either way.
    if (selectedSampleRows().size() < 2)
        doc().sortSampleRows();
    w.sampleList().setFocus(Qt::OtherFocusReason);
    updateMenus();
}

// ---------------------------------------------------------------------------------------------
// Removing samples

void SampleListController::RemoveButton_Action()
{
    VNLogAction("SFDocWindow Control: RemoveSampleButtonBevel: Action");
    RemoveSample();
    setDirtyAndMark();
}

// Removes the selected samples one after another and asks first about those still used by
// instruments. A refusal skips that sample alone and goes on with the others.
void SampleListController::RemoveSample()
{
    VNLogAction(methodLabel("RemoveSample"));
    HandlerGuard::run(methodLabel("RemoveSample"), [this] {
        // An open editor is committed while its row number still names the right sample, before
        // removals move the rows.
        endEditing();
        // The whole plan is made before the first removal, because the selection and the row
        // numbers change as rows disappear.
        const std::vector<sampleremoval::Step> steps = sampleremoval::plan(doc(), selectedSampleRows());
        for (const sampleremoval::Step& step : steps) {
            if (step.users > 0) {
                const std::string message =
                    "This Sample is used in " + std::to_string(step.users) +
                    (step.users > 1 ? " instruments. Are you sure you want to remove it from the sound bank document?"
                                    : " instrument. Are you sure you want to remove it from the sound bank document?");
                // 2 stands for the second button, Remove. Every other answer keeps the sample.
                if (VNAlert("Caution", message, "", "Don't Remove", "Remove", "", false, false,
                            platformqt::windowHandle(w.listWindow())) != 2)
                    continue;
            }
            sampleremoval::remove(doc(), step, step.users > 0);
        }
        doc().setDirty(true);
        doc().updateBuildState();
        checkForUnusedSamples();
    });
}

// The library's removal of a deleted file's rows: no question, the instruments stripped of it.
bool SampleListController::RemoveSampleNoWarning(int row)
{
    bool removed = false;
    HandlerGuard::run(methodLabel("RemoveSampleNoWarning"), [&] {
        endEditing();
        const std::vector<sampleremoval::Step> steps = sampleremoval::plan(doc(), {row});
        // False goes back to the caller when there is no step for the row or the removal fails,
        // and the document is then not marked dirty here.
        if (steps.empty() || !sampleremoval::remove(doc(), steps.front(), steps.front().users > 0))
            return;
        removed = true;
        doc().setDirty(true);
        doc().updateBuildState();
    });
    return removed;
}

// ---------------------------------------------------------------------------------------------
// The clipboard and Select All

bool SampleListController::_EditKopy_Action()
{
    HandlerGuard::run(HandlerGuard::menuHandlerLabel(kWindow, "EditKopy"), [this] {
        std::vector<InstrumentSettings>* clipboard = m_env.instrumentClipboard ? m_env.instrumentClipboard() : nullptr;
        // These tests come before the clearing, so a copy made while another list has the focus
        // keeps the earlier clipboard.
        if (!clipboard || !w.listFocus().instListBoxHasFocus || doc().instrumentCount() == 0)
            return;
        clipboard->clear();
        const QModelIndexList selected = w.instrumentList().selectionModel()
                                             ? w.instrumentList().selectionModel()->selectedRows()
                                             : QModelIndexList();
        // Selected child rows are left out; an instrument is copied as a whole through its own
        // row.
        std::vector<int> rows;
        for (const QModelIndex& index : selected)
            if (!index.parent().isValid())
                rows.push_back(index.row());
        // Sorting puts the copies in list order, whatever order the rows were selected in, and a
        // paste then creates them in that order.
        std::sort(rows.begin(), rows.end());
        for (int i : rows) {
            const InstrumentRow& row = doc().instrument(i);
            if (!row.isInstrument())
                continue;
            InstrumentSettings copy;
            copy.name = row.name();
            copy.uids = row.guids();
            copy.filenames = row.files();
            copy.bank = docnum::toInt(row.cells[InstrumentRow::Bank]);
            copy.preset = docnum::toInt(row.cells[InstrumentRow::Preset]);
            // Walks the guids held in copy.uids, so that string has to stay in place until the
            // loop ends; the move into the clipboard comes after it. A guid without a record adds
            // no sample but stays in the uids.
            guidlist::Cursor fields(copy.uids);
            while (const auto guid = fields.next())
                if (const SampleSettingsConstPtr record = doc().recordForGuid(std::string(*guid)))
                    copy.samples.push_back(record);
            clipboard->push_back(std::move(copy));
        }
    });
    return false;
}

// Recreates the copied instruments in this document. The samples of an instrument are added before
// the instrument itself, so that the guids it lists already have their records here.
bool SampleListController::_EditPaste_Action()
{
    HandlerGuard::run(HandlerGuard::menuHandlerLabel(kWindow, "EditPaste"), [this] {
        const std::vector<InstrumentSettings>* copied =
            m_env.instrumentClipboard ? m_env.instrumentClipboard() : nullptr;
        if (!copied || copied->empty())
            return;
        // Copy may run again while we paste (never, on one thread); take what is there now.
        const std::vector<InstrumentSettings> clipboard = *copied;
        for (const InstrumentSettings& e : clipboard) {
            for (const SampleSettingsConstPtr& s : e.samples) {
                // A null record is skipped, and so is a guid for which the document already gives
                // an index, so pasting into the source document does not add its samples twice.
                if (!s || doc().GetInstIndex(s->guid) >= 0)
                    continue;
                // The document gets its own copy, because the clipboard holds pointers to records
                // that another document may be using.
                auto record = std::make_shared<SampleSettings>(*s);
                SampleRow row;
                row.setCell(SampleRow::Name, record->sampleName);
                row.setCell(SampleRow::Low, std::to_string(record->keyboardLow));
                row.setCell(SampleRow::Base, std::to_string(record->keyboardBase));
                row.setCell(SampleRow::High, std::to_string(record->keyboardHigh));
                // The same test as for the loop switch in the sample editor: a value above 0 means
                // on.
                row.setCell(SampleRow::Loop, record->loopEnabled > 0 ? "ON" : "OFF");
                row.setCell(SampleRow::Guid, record->guid);
                doc().appendSample(std::move(record), std::move(row));
            }
            doc().CreateNewPresetFull(e.name, e.bank, e.preset, e.uids, e.filenames);
        }
        doc().updateBuildState();
        setDirtyAndMark();
        // Selects the last instrument row and makes it current; with no instruments the selection
        // is left alone.
        const int last = doc().instrumentCount() - 1;
        if (last >= 0 && w.instrumentList().model())
            w.instrumentList().selectionModel()->setCurrentIndex(w.instrumentList().model()->index(last, 0),
                                                                 QItemSelectionModel::ClearAndSelect |
                                                                     QItemSelectionModel::Rows);
        checkForUnusedSamples();
        updateMenus();
    });
    return false;
}

bool SampleListController::_EditSelectAll_Action()
{
    VNLogAction("SFDocWindow Menu Handler: EditSelectAll");
    HandlerGuard::run(HandlerGuard::menuHandlerLabel(kWindow, "EditSelectAll"), [this] {
        // The three flags are tested one by one, so each list whose flag is set is selected.
        const SampleListHost::ListFocus focus = w.listFocus();
        if (focus.smplListBoxHasFocus)
            w.sampleList().selectAll();
        if (focus.libraryHasFocus && w.libraryList().model() && w.libraryList().model()->rowCount() > 0)
            w.libraryList().selectAll();
        if (focus.instListBoxHasFocus && w.instrumentList().model() && w.instrumentList().model()->rowCount() > 0) {
            QItemSelectionModel* selection = w.instrumentList().selectionModel();
            QAbstractItemModel* model = w.instrumentList().model();
            // The first selected row as displayed decides: a child row selects every child row,
            // anything else every instrument row.
            std::optional<bool> children;
            // The optional stays empty until a selected row is found, which also ends the walk. If
            // none is found, value_or(false) below chooses the instrument rows.
            for (QModelIndex at = model->index(0, 0); at.isValid() && !children; at = w.instrumentList().indexBelow(at))
                if (selection->isRowSelected(at.row(), at.parent()))
                    children = at.parent().isValid();
            QItemSelection all;
            // indexBelow steps through displayed rows, so children of a collapsed instrument are
            // not reached and stay unselected.
            for (QModelIndex at = model->index(0, 0); at.isValid(); at = w.instrumentList().indexBelow(at))
                if (at.parent().isValid() == children.value_or(false))
                    all.select(at, at.siblingAtColumn(model->columnCount(at.parent()) - 1));
            // The rows are gathered first and selected in one call that replaces the old
            // selection. Selecting during the walk would report a change for each row.
            selection->select(all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    });
    return true;
}

void SampleListController::InstrumentsLBox_DropObject(const QMimeData* item, int)
{
    if (!item || !item->hasText())
        return;
    const std::string text = item->text().toStdString();
    // Text with the sample marker is not an instrument object and is ignored before any parsing.
    if (text.find("****VNSample") != std::string::npos)
        return;
    // The check leaves the document alone and the read changes it, so the read runs only after the
    // text was accepted. Each of them parses the text for itself.
    if (CheckIfOkayToPasteInstrumentObject(text))
        ReadInstrumentObject(text);
}

// Writes the selected instruments as text. Child rows are left out, and without a selection model
// the writer is given an empty list of rows.
std::string SampleListController::CreateInstrumentObject()
{
    std::string text;
    HandlerGuard::run(methodLabel("CreateInstrumentObject"), [&] {
        std::vector<int> rows;
        if (w.instrumentList().selectionModel())
            for (const QModelIndex& index : w.instrumentList().selectionModel()->selectedRows())
                if (!index.parent().isValid())
                    rows.push_back(index.row());
        text = instrumentobject::write(doc(), rows);
    });
    return text;
}

// Accepts text only if it can be parsed and the document agrees to the object. Text that cannot be
// parsed is logged with the parser's message.
bool SampleListController::CheckIfOkayToPasteInstrumentObject(const std::string& text)
{
    bool ok = false;
    HandlerGuard::run(methodLabel("CheckIfOkayToPasteInstrumentObject"), [&] {
        const instrumentobject::ParseResult parsed = instrumentobject::parse(text);
        if (!parsed) {
            VNLogAction("SFDocWindow: a dropped instrument object was refused: " + parsed.result.message);
            return;
        }
        ok = instrumentobject::acceptable(doc(), parsed.object);
    });
    return ok;
}

bool SampleListController::ReadInstrumentObject(const std::string& text)
{
    HandlerGuard::run(methodLabel("ReadInstrumentObject"), [&] {
        const instrumentobject::ParseResult parsed = instrumentobject::parse(text);
        if (!parsed)
            return;
        // Declared outside the branch because source may point into it: the metadata has to live
        // until instrumentobject::read has finished. It is filled only when no library hook
        // supplies a source.
        std::optional<LibraryMetadata> own;
        LibraryMetadataSource* source = nullptr;
        if (library) {
            source = &library();
        } else {
            own.emplace(w.libraryFolder());
            source = &*own;
        }
        instrumentobject::read(doc(), parsed.object, *source);
        w.listWindow()->setWindowModified(true);
        checkForUnusedSamples();
        updateMenus();
    });
    return false;
}

// ---------------------------------------------------------------------------------------------
// Unused samples and cross-highlighting

void SampleListController::CheckForUnusedSamples(Document&)
{
    // The argument is not used; the check covers the document this list shows.
    checkForUnusedSamples();
}

// Compares the document's samples with their use and passes both sets of guids to the list,
// whatever the outcome. The return value is that of check.ok(). Without the pictures hook the list
// gets empty icons.
bool SampleListController::checkForUnusedSamples()
{
    VNLogAction(methodLabel("CheckForUnusedSamples"));
    bool clean = false;
    HandlerGuard::run(methodLabel("CheckForUnusedSamples"), [&] {
        const UnusedSamples check = findUnusedSamples(doc());
        const UsagePictures pictures = m_env.usagePictures ? m_env.usagePictures() : UsagePictures{};
        w.showUsage(check.unusedGuids, doc().usedGuids(), pictures.unused, pictures.used);
        clean = check.ok();
        if (clean)
            w.listWindow()->update();
    });
    return clean;
}

void SampleListController::HiLiteSamplesLBoxSameSample()
{
    HandlerGuard::run(methodLabel("HiLiteSamplesLBoxSameSample"), [this] {
        QItemSelectionModel* selection = w.instrumentList().selectionModel();
        const QModelIndexList selected = selection ? selection->selectedRows() : QModelIndexList();
        // An empty selection clears the marks in both lists, not just those of the samples.
        if (selected.isEmpty()) {
            clearMarks();
            return;
        }
        // Takes the guid cell of each selected row, so several selected rows together decide which
        // samples are marked.
        std::vector<std::string> guidCells;
        guidCells.reserve(static_cast<size_t>(selected.size()));
        for (const QModelIndex& index : selected)
            guidCells.push_back(index.siblingAtColumn(InstrumentRow::Guids).data().toString().toStdString());
        m_markedSamples = samplelistrules::markedSamples(guidCells);
        showMarks();
    });
}

// Marks the use of one sample in the instrument list. With several selected, only the first row's
// guid counts. It is kept as a copy, so the mark does not depend on the row staying where it is.
void SampleListController::HiLiteInstrumentsLBoxSample()
{
    HandlerGuard::run(methodLabel("HiLiteInstrumentsLBoxSample"), [this] {
        const std::vector<int> rows = selectedSampleRows();
        if (rows.empty()) {
            clearMarks();
            return;
        }
        m_markedInstrumentGuid = std::string(doc().sampleRow(rows.front()).guid());
        showMarks();
    });
}

// Empty marks still have to be sent to the models, as they would otherwise go on showing the
// previous ones.
void SampleListController::clearMarks()
{
    m_markedSamples.clear();
    m_markedInstrumentGuid.clear();
    showMarks();
}

void SampleListController::showMarks()
{
    // Without preferences (no application yet) the preference's default colour.
    const std::optional<QColor> chosen = m_env.usedTextColour ? m_env.usedTextColour() : std::nullopt;
    const QColor colour = chosen.value_or(QColor(0, 75, 255));
    // Both models get their marks on each call, even if just one side changed, so a new preference
    // colour reaches both. Either model may be absent and is then skipped.
    if (SampleListModel* samples = w.sampleModel())
        samples->setUsedMarks(m_markedSamples, colour);
    if (InstrumentListModel* instruments = w.instrumentModel())
        instruments->setUsedMark(m_markedInstrumentGuid, colour);
}
