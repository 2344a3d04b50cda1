// The instrument editor page: opening it for an instrument, its sample list's cell editing,
// and OK, Cancel and Apply. The list edits a working copy of the instrument's samples, which
// reaches the document's sample rows and records on Apply or OK only.
#include "gui/instruments/instrumentscontroller.h"

#include "engine/core/alerts.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/docwindow/bankpreset.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/instrumenteditsession.h"
#include "gui/docwindow/instrumentsamplesmodel.h"
#include "gui/docwindow/instrumentshost.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/instruments/presetpairs.h"
#include "gui/platform/qtwindowhandle.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>

#include <system_error>

// Tab and Shift-Tab in an open cell move the editing along the rows, as the list designs it.
class InstrumentsController::CellDelegate : public QStyledItemDelegate {
public:
    // The view handed in as parent owns the delegate, while the controller is kept by reference
    // for the queued editCell call made after a Tab.
    CellDelegate(InstrumentsController& owner, QObject* parent) : QStyledItemDelegate(parent), m_owner(owner) {}

    // Remembers where the editor opened and how many rows the list had, because eventFilter is
    // given only the editor widget and the event, never an index. The fields are mutable since Qt
    // declares this override const.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_row = index.row();
        m_column = index.column();
        m_rows = index.model()->rowCount();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        // Only a line edit can select its text this way. With the old value selected, the first
        // typed character replaces it.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
    }

protected:
    // Qt's view installs the delegate as event filter on each editor it opens, so this sees the
    // editor's keys first. Keys other than Tab and Backtab go on to the base class, which handles
    // Return, Escape and loss of focus.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Shift-Tab can arrive as Key_Backtab or as Key_Tab with Shift held, so both forms
            // count as going back.
            const bool back =
                key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                int row = m_row, column = m_column;
                // Steps run from Low to VelHigh and wrap at the ends. With five rows, Tab in
                // VelHigh of row 4 finds 4 + 1 not below 5 and goes to Low of row 0; Shift-Tab in
                // Low of row 0 goes to VelHigh of row 4. editCell opens nothing for a column that
                // isEditable refuses, so tabbing relies on each column of that span being
                // editable.
                if (!back) {
                    if (column < InstrumentEditSession::VelHigh) {
                        ++column;
                    } else {
                        column = InstrumentEditSession::Low;
                        row = row + 1 < m_rows ? row + 1 : 0;
                    }
                } else if (column > InstrumentEditSession::Low) {
                    --column;
                } else {
                    column = InstrumentEditSession::VelHigh;
                    row = row > 0 ? row - 1 : m_rows - 1;
                }
                // The text is committed before the editor closes, or the typed value would be
                // lost. NoHint keeps the view from choosing a next cell itself, as the queued call
                // does that.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // Queued so that the next editor opens only after this key event is finished and
                // the old editor has been closed. With the controller as context object, Qt drops
                // the call if the controller is destroyed first; row and column are captured by
                // value.
                QMetaObject::invokeMethod(
                    &m_owner, [owner = &m_owner, row, column] { owner->editCell(row, column); }, Qt::QueuedConnection);
                // Swallowing the key keeps the base class from also handling Tab with its own move
                // to the next item.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    InstrumentsController& m_owner;
    mutable int m_row = 0, m_column = 0, m_rows = 0;
};

namespace {

// Divides by 1024 twice: 1,572,864 bytes come to 1.5 before formatting.
std::string megabytes(uintmax_t bytes)
{
    return Format(double(bytes) / 1024.0 / 1024.0, "0.0") + " MB";
}

}

void InstrumentsController::showKeyLabels(int lowest, int highest)
{
    InstrumentEditorPage* p = w.editorPage();
    p->InstLowestKeyLabel->setText(QString::fromStdString(w.audition().DisplayKeyLabelText(lowest)));
    p->InstHighestKeyLabel->setText(QString::fromStdString(w.audition().DisplayKeyLabelText(highest)));
}

// Expects the caller to have stored the document's dirty state with setDirtyPriorToEdit, as
// editFromList and PreviewInstButton_Action do. Cancel puts that stored value back, so a new
// caller must store it too.
void InstrumentsController::SetupInstEditPanel()
{
    VNLogAction("SFDocWindow Method: SetupInstEditPanel");
    const QModelIndex selected = firstSelected();
    // Only an instrument row opens the page (every opener offers it for one only).
    if (!isInstrumentIndex(selected))
        return;
    openEditorFor(selected.row(), selected);
}

void InstrumentsController::openEditorFor(int instrument, const QModelIndex&)
{
    InstrumentEditorPage* p = w.editorPage();
    // The delegate pointer doubles as the mark that the one-time setup is done. Running this block
    // on each opening would add another dataChanged connection and another delegate every time.
    if (!m_cellDelegate) {
        m_cellDelegate = new CellDelegate(*this, p->PreviewSampleListbox);
        p->PreviewSampleListbox->setItemDelegate(m_cellDelegate);
        p->PreviewSampleListbox->setSelectionMode(QAbstractItemView::SingleSelection);
        p->PreviewSampleListbox->setSelectionBehavior(QAbstractItemView::SelectRows);
        // An edited key shows on the keyboard at once, not only when another row is chosen.
        connect(p->samplesModel(), &QAbstractItemModel::dataChanged, this, [this] { showSelectedRowOnKeyboard(); });
        m_clockStart = QDateTime::currentMSecsSinceEpoch();
    }
    m_edited = instrument;
    // Done before the session is made from the instrument, so a name list of the wrong length is
    // mended first.
    instrumentedits::repairNames(doc(), instrument);
    p->TheInstKeyboard->resize(w.pageWidth(), p->TheInstKeyboard->height());
    // A scroller 800 wide gets a maximum of 1200 - 800 = 400, and the value set after the page is
    // shown is half of that, 200, which starts the keyboard in the middle of its range.
    p->InstKeyboardScroller->setMaximum(1200 - p->InstKeyboardScroller->width());
    w.state().currentInstrumentName = doc().instrument(instrument).name();
    w.showPage(InstrumentsHost::kInstrumentEditorPage);
    p->InstKeyboardScroller->setValue(p->InstKeyboardScroller->maximum() / 2);

    InstrumentEditSession session(doc(), instrument);
    // Adds up the files found in the library folder. A sample without a file there adds nothing,
    // and neither does one whose size can't be read: the error_code overload reports the failure
    // instead of throwing. Two rows of the same name count their file twice.
    uintmax_t size = 0;
    const LibraryFolder library(w.libraryFolder());
    for (const auto& row : session.rows())
        if (const auto file = library.child(row.name)) {
            std::error_code ec;
            const uintmax_t bytes = std::filesystem::file_size(*file, ec);
            if (!ec)
                size += bytes;
        }
    p->samplesModel()->setSession(session);
    const InstrumentRow& row = doc().instrument(instrument);
    {
        // Holds back the field's signals while it is filled, so loading a name is not announced as
        // typing and cannot mark the document dirty. The inner braces end the block before the
        // field gets the focus.
        const QSignalBlocker quiet(p->InstPreviewNameField);
        p->InstPreviewNameField->setText(QString::fromStdString(row.name()));
    }
    p->InstPreviewNameField->setFocus();
    p->InstPreviewNameField->selectAll();
    // With no rows there is nothing to select, so the change handler is called directly; it clears
    // the keys that a previously opened instrument left marked on the keyboard.
    if (session.rowCount() > 0)
        p->PreviewSampleListbox->selectRow(0);
    else
        PreviewSampleListbox_Change();
    p->InstPreviewBankField->setText(QString::fromStdString(row.cells[InstrumentRow::Bank]));
    p->InstPreviewPresetField->setText(QString::fromStdString(row.cells[InstrumentRow::Preset]));
    p->InstCancelPBtn->setEnabled(true);
    // An instrument without samples has nothing to play, so preview mode and the player are left
    // alone. Otherwise the player is unloaded before the preview starts, the same order that
    // ApplyInstPreview uses.
    if (!row.guids().empty()) {
        p->TheInstKeyboard->previewMode = true;
        w.audition().UnloadTheInstPlayer();
        w.audition().DoInstPreview();
    }
    p->InstSmplSizeLabel->setText(QString::fromStdString(megabytes(size)));
    showKeyLabels(session.lowestKey(), session.highestKey());
    p->TheInstKeyboard->displayCKeys = true;
    p->TheInstKeyboard->update();
    w.disableCommandItems();
}

// Marks the document dirty as soon as the typed name differs from the stored one. Typing the old
// name back does not clear the mark; Cancel does that by restoring the earlier state. The range
// test covers m_edited being -1 while no instrument is open.
void InstrumentsController::InstPreviewNameField_TextChange()
{
    VNLogAction("SFDocWindow Control: InstPreviewNameField: TextChange");
    if (m_edited >= 0 && m_edited < doc().instrumentCount() &&
        w.editorPage()->InstPreviewNameField->text().toStdString() != doc().instrument(m_edited).name())
        doc().setDirty(true);
    updateMenus();
}

void InstrumentsController::InstPreviewNameField_MouseEnter()
{
    VNLogAction("SFDocWindow Method: HelpTextOn");
}

void InstrumentsController::InstPreviewNameField_MouseExit()
{
    VNLogAction("SFDocWindow Method: HelpTextOff");
}

void InstrumentsController::PreviewSampleListbox_MouseEnter()
{
    VNLogAction("SFDocWindow Method: HelpTextOn");
}

void InstrumentsController::PreviewSampleListbox_MouseExit()
{
    VNLogAction("SFDocWindow Method: HelpTextOff");
}

// Validates first and writes afterwards: a bank and preset pair that can't be read raises an
// alert, a pair used by another instrument beeps, and both return with the page still open and no
// cell written. An empty name also leaves the cells unwritten and the page open.
void InstrumentsController::InstDonePBtn_Action()
{
    VNLogAction("SFDocWindow Control: InstDonePBtn: Action");
    InstrumentEditorPage* p = w.editorPage();
    if (m_edited < 0 || m_edited >= doc().instrumentCount())
        return;
    const BankPreset pair = BankPreset::read(p->InstPreviewBankField->text().toStdString(),
                                             p->InstPreviewPresetField->text().toStdString());
    if (!pair.ok) {
        VNAlert("Stop", pair.message, "", "", "OK", "", true, false, platformqt::windowHandle(&w.window()));
        return;
    }
    if (presetpairs::takenByAnother(doc(), m_edited, pair.bank, pair.preset)) {
        platform::alertPresenter()->beep();
        return;
    }
    const std::string name = p->InstPreviewNameField->text().toStdString();
    if (!name.empty()) {
        // If a cell is still being edited, taking the focus from it makes Qt's delegate commit its
        // text, ahead of the applyTo call below.
        p->PreviewSampleListbox->setFocus();
        p->TheInstKeyboard->previewMode = false;
        w.audition().UnloadTheInstPlayer();
        if (name != doc().instrument(m_edited).name()) {
            VNLogAction("SFDocWindow Method: EditPresetName");
            doc().setInstrumentCell(m_edited, InstrumentRow::Name, name);
            doc().setDirty(true);
            updateMenus();
        }
        // The parsed numbers are stored, not the field text, so the cells hold plain decimal
        // digits.
        doc().setInstrumentCell(m_edited, InstrumentRow::Bank, std::to_string(pair.bank));
        doc().setInstrumentCell(m_edited, InstrumentRow::Preset, std::to_string(pair.preset));
        p->samplesModel()->session().applyTo(doc());
        // The page is not left here. PreviewDismissalTimer_Action switches back to the lists once
        // the timer fires, and Cancel takes the same way out.
        w.startTimer(InstrumentsHost::Timer::PreviewDismissal);
    }
    SomethingChanged();
}

// The session's unapplied cell edits need no undoing, since they have not reached the document.
// What has to be put back is the dirty flag, which typing in the name field may have set.
void InstrumentsController::InstCancelPBtn_Action()
{
    VNLogAction("SFDocWindow Control: InstCancelPBtn: Action");
    InstrumentEditorPage* p = w.editorPage();
    p->PreviewSampleListbox->setFocus();
    p->TheInstKeyboard->previewMode = false;
    w.audition().UnloadTheInstPlayer();
    doc().setDirty(doc().dirtyPriorToEdit());
    w.startTimer(InstrumentsHost::Timer::PreviewDismissal);
}

// After an Apply the edits are in the document, where Cancel could not take them back and would
// still restore the old dirty flag. Cancel is therefore disabled until openEditorFor enables it
// for the next opening.
void InstrumentsController::InstCancelPBtn1_Action()
{
    ApplyInstPreview();
    w.editorPage()->InstCancelPBtn->setEnabled(false);
}

// Writes the sample rows only; name, bank and preset stay in their fields until OK. The player is
// reloaded after the write so that the preview starts from the applied values, and the labels are
// renewed because the lowest or highest key may have moved.
void InstrumentsController::ApplyInstPreview()
{
    InstrumentSamplesModel* model = w.editorPage()->samplesModel();
    model->session().applyTo(doc());
    w.audition().UnloadTheInstPlayer();
    w.audition().DoInstPreview();
    showKeyLabels(model->session().lowestKey(), model->session().highestKey());
}

// Setting m_edited to -1 first makes the range tests in the name field and OK handlers turn away
// events that come after the page has closed.
void InstrumentsController::PreviewDismissalTimer_Action()
{
    m_edited = -1;
    w.showPage(InstrumentsHost::kListsPage);
    w.instrumentList().setFocus();
    w.repaint();
    w.updateNewInstrumentItem();
    setToolbarForSelection();
    updateMenus();
}

// Recognises a double click itself, by comparing time, column and row with the previous click kept
// in the window state.
bool InstrumentsController::PreviewSampleListbox_CellClick(int row, int column, int, int)
{
    // Time is counted in sixtieths of a second from the first opening of the editor. Clicks at
    // 1000 and 1400 ms give 61 and 85; their distance of 24 is below the 30 that an interval of
    // 500 ms yields, so they make a double click. Adding 1 keeps the count from being 0, which
    // stands for no click stored yet.
    const auto now = int32_t((QDateTime::currentMSecsSinceEpoch() - m_clockStart) * 60 / 1000 + 1);
    const int32_t interval = QApplication::doubleClickInterval() * 60 / 1000;
    if (w.state().LastClick == 0)
        w.state().LastClick = now;
    const bool doubleClick =
        now - w.state().LastClick < interval && w.state().LastClickCell == column && w.state().LastClickRow == row;
    if (doubleClick) {
        if (InstrumentEditSession::isEditable(column)) {
            // Opened once the press's events are through: the list's own handling of the press
            // that follows this handler would close an editor opened now.
            QMetaObject::invokeMethod(
                this, [this, row, column] { editCell(row, column); }, Qt::QueuedConnection);
            // No row has the number -1, so a third quick click starts a new count instead of being
            // taken for another double click.
            w.state().LastClickRow = -1;
        }
    } else {
        w.state().LastClick = now;
        w.state().LastClickCell = column;
        w.state().LastClickRow = row;
    }
    return false;
}

// Usually reached through a queued call, by which time the row may be gone; an invalid index or a
// column that can't be edited is ignored.
void InstrumentsController::editCell(int row, int column)
{
    QTableView* list = w.editorPage()->PreviewSampleListbox;
    const QModelIndex index = list->model()->index(row, column);
    if (!index.isValid() || !InstrumentEditSession::isEditable(column))
        return;
    list->setCurrentIndex(index);
    list->edit(index);
}

void InstrumentsController::PreviewSampleListbox_Change()
{
    VNLogAction("SFDocWindow Control: PreviewSampleListbox: Change");
    showSelectedRowOnKeyboard();
}

// Runs both when another row is chosen and when a cell's data changes. Without a selected row, or
// with one past the session's end, -1 clears the keys and the base key. DoSelection comes last,
// after all three values are set.
void InstrumentsController::showSelectedRowOnKeyboard()
{
    InstrumentEditorPage* p = w.editorPage();
    KeyboardCanvas* keyboard = p->TheInstKeyboard;
    const QModelIndexList rows = p->PreviewSampleListbox->selectionModel()
                                     ? p->PreviewSampleListbox->selectionModel()->selectedRows()
                                     : QModelIndexList();
    const auto& session = p->samplesModel()->session();
    if (rows.isEmpty() || rows.front().row() >= session.rowCount()) {
        keyboard->loSelectedKey = -1;
        keyboard->hiSelectedKey = -1;
        keyboard->SetBaseKey(-1);
    } else {
        const InstrumentEditSession::Row& r = session.rows()[size_t(rows.front().row())];
        keyboard->loSelectedKey = r.low;
        keyboard->SetBaseKey(r.base);
        keyboard->hiSelectedKey = r.high;
    }
    keyboard->DoSelection();
}
