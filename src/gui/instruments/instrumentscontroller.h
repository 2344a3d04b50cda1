#pragma once
// The document window's instruments and presets: the instrument list's events, keys and context
// menu, the New Instrument sheet, adding samples to instruments (the commands and the drag of
// sample rows onto an instrument row), reordering instruments by dragging them, removing
// instruments and samples from instruments, the instrument toolbar items and the instrument
// editor page. One controller per window, made through the window's collaborator makers over
// the window's InstrumentsHost; the changes themselves are made by the GUI-free rules
// (instrumentedits, presetpairs) on the window's document.
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/instruments/instrumentedits.h"
#include "gui/instruments/newpresetsheet.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QModelIndex;
class QStyledItemDelegate;
class InstrumentsHost;

class InstrumentsController final : public QObject, public InstrumentsHandlers {
public:
    struct Environment {
        // The removal warning preference; none: on.
        std::function<bool()> removalWarning;
        // Brings the menus up to date after the instruments changed what they show; none: nothing.
        std::function<void()> updateMenus;
    };

    InstrumentsController(std::unique_ptr<InstrumentsHost> host, Environment environment);
    ~InstrumentsController() override;

    // Every new window gets a controller with this environment.
    static void install(Environment environment = {});

    // Test seams: the removal warning preference (none: the environment's), and the held mouse
    // button of a drag (none: what the window's lists saw last).
    std::function<bool()> removalWarning;
    std::function<bool()> stillDown;

    // ---- the instrument list
    void InstrumentsLBox_Change() override;
    void InstrumentsLBox_GotFocus() override;
    void InstrumentsLBox_LostFocus() override;
    void InstrumentsLBox_MouseEnter() override;
    bool InstrumentsLBox_MouseDown(int x, int y) override;
    void InstrumentsLBox_MouseUp(int x, int y) override;
    void InstrumentsLBox_ExpandRow(int row) override;
    void InstrumentsLBox_CollapseRow(int row) override;
    void InstrumentsLBox_DoubleClick() override;
    bool InstrumentsLBox_CellBackgroundPaint(QPainter* g, int row, int column) override;
    bool InstrumentsLBox_CellTextPaint(QPainter* g, int row, int column, int x, int y) override;
    bool InstrumentsLBox_KeyDown(const QString& key) override;
    bool InstrumentsLBox_ConstructContextualMenu(QMenu* base, int x, int y) override;
    bool InstrumentsLBox_ContextualMenuAction(QAction* item) override;
    int NumberOfInstrumentsSelected() const;
    int NumberOfInstrumentSamplesSelected() const;

    // ---- creating instruments
    void AddInst() override;
    NewPresetSheet* sheet() const { return m_sheet; }

    // ---- adding samples
    void AddToInst() override;
    void AddToInst(const std::string& instrumentName);
    void AddSampleToSpecificInst(int instrument);

    // ---- dragging samples onto instruments, and instruments within their list
    bool SamplesLBox_DragRow(QMimeData* item, int row) override;
    void DragSendTimer_Action() override;
    void DragReceiveTimer_Action() override;
    void DragRectCanvas_Paint(QPainter& g) override;
    void InstrumentsLBox_MouseMove(int x, int y) override;
    void InstrumentsLBox_MouseExit() override;
    bool InstrumentsLBox_DragRow(QMimeData* item, int row) override;
    bool InstrumentsLBox_DragReorderRows(int newPosition, int parentRow) override;
    int whichRow() const { return m_whichRow; }
    bool sampleBeingDragged() const;
    // The displayed row marked as the drop target; -1 for none.
    int dropMark() const { return m_markRow; }

    // The mouse went down in the instrument list and has not come up since.
    bool instMouseTest = false;

    // ---- removing
    bool _InstrumentRemoveInst_Action() override;
    bool _InstrumentRemoveSample_Action() override;
    void RemoveInstToolbarButton();
    void RemoveSampleFromInstToolbarButton();
    void RemoveInstruments();
    void RemoveSampleFromInstrument();

    // ---- toolbar
    void AddInstPBtnBevel_Action() override;
    void PreviewInstButton_Action() override;
    void RemoveInstPBtnBevel_Action() override;
    void RemoveSmplPBtnBevel_Action() override;
    void AddToInstButtonBevel_Action() override;

    // ---- the instrument editor page
    void SetupInstEditPanel() override;
    void InstDonePBtn_Action() override;
    void InstCancelPBtn_Action() override;
    void InstCancelPBtn1_Action() override;
    void ApplyInstPreview();
    void PreviewDismissalTimer_Action() override;
    void InstPreviewNameField_TextChange() override;
    void InstPreviewNameField_MouseEnter() override;
    void InstPreviewNameField_MouseExit() override;
    void PreviewSampleListbox_Open() override;
    void PreviewSampleListbox_MouseEnter() override;
    void PreviewSampleListbox_MouseExit() override;
    bool PreviewSampleListbox_CellClick(int row, int column, int x, int y) override;
    void PreviewSampleListbox_Change() override;
    // The instrument the editor page shows; -1 while it shows none.
    int editedInstrument() const { return m_edited; }
    // Opens a cell of the editor's sample list for typing (columns 1 to 5 only).
    void editCell(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The instrument keyboard shows the keys of the list's selected row.
    void showSelectedRowOnKeyboard();
    class CellDelegate;

    Document& doc() const;
    // The instrument list as displayed, row by row (instrument rows and open child rows).
    QModelIndex displayedIndex(int row) const;
    int displayedCount() const;
    // The first selected row as displayed (-1 for none) and its index.
    QModelIndex firstSelected() const;
    int selectedIndex() const;
    int selectedCount() const;
    static bool isInstrumentIndex(const QModelIndex& index);
    std::vector<int> selectedInstruments() const;
    std::vector<instrumentedits::SampleRef> selectedSamples() const;
    std::vector<int> selectedSampleRows() const;
    void selectInstrument(int instrument);
    void syncExpansion(int first, int last);
    void watchInstrumentModel();
    bool warnBeforeRemoving() const;
    void updateMenus() const;
    void setToolbarForSelection();
    void checkUnusedSamples();
    // Asks (while the removal warning is on) and removes; `samples` chooses which command.
    void confirmAndRemove(bool samples);
    void editFromList();
    void keyTab(bool shift);
    void endSampleDrag();
    void restoreCursor();
    void resetMarks();
    bool buttonHeld() const;
    void trackSampleListMouse(QEvent* event);
    bool trackReorderMouse(QEvent* event);
    void openEditorFor(int instrument, const QModelIndex& selected);
    void showKeyLabels(int lowest, int highest);
    void SomethingChanged();

    std::unique_ptr<InstrumentsHost> m_host;
    InstrumentsHost& w;
    Environment m_env;
    // Sample rows are being dragged from the sample list.
    bool m_sampleBeingDragged = false;
    bool m_attached = false;
    QPointer<NewPresetSheet> m_sheet;
    // Drag of sample rows.
    bool m_buttonDown = false;
    bool m_overInstruments = false;
    bool m_cursorSet = false;
    QPoint m_pointer; // global position of the pointer during a drag
    int m_whichRow = -1;
    int m_markRow = -1;
    // Drag of instrument rows.
    bool m_reorderPressed = false;
    bool m_reordering = false;
    QPoint m_reorderStart;
    // Keys: the last key pressed in the instrument list and its modifiers.
    int m_lastKey = 0;
    Qt::KeyboardModifiers m_lastModifiers;
    // The editor page.
    int m_edited = -1;
    CellDelegate* m_cellDelegate = nullptr;
    qint64 m_clockStart = 0;
};
