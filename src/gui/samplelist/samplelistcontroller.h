#pragma once
// The document window's sample list and instrument clipboard: the list's focus, selection, keys,
// context menu, in-place editing of the key cells and sorting; Remove Sample; Copy, Paste and
// Select All; the unused-sample check with its row pictures and the cross-highlighting of the two
// lists; and instrument-object texts dropped on the instrument list. One controller per window,
// made through the window's collaborator makers.
#include "engine/core/instrumentsettings.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/samplelisthost.h"

#include <QColor>
#include <QIcon>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class App;
class LibraryMetadataSource;

class SampleListController final : public QObject, public SampleListHandlers {
public:
    struct UsagePictures {
        QIcon unused, used;
    };
    // What the controller takes from the application; an empty member does nothing (no menus
    // refreshed, nothing copied, no pictures, the default mark colour).
    struct Environment {
        std::function<void()> updateMenus;
        // The instruments Copy keeps for Paste, shared by every window.
        std::function<std::vector<InstrumentSettings>*()> instrumentClipboard;
        std::function<UsagePictures()> usagePictures;
        // The preferences' colour of the used-sample marks; none before they are read.
        std::function<std::optional<QColor>()> usedTextColour;
    };

    SampleListController(std::unique_ptr<SampleListHost> host, Environment environment);
    ~SampleListController() override;

    // Every new window gets a controller with this environment.
    static void install(Environment environment);
    // The environment over the application's menus, clipboard, pictures and preferences.
    static Environment environmentFor(App& app);

    // Test seams: the held Shift key (none: the keyboard's), the tick counter and double-click
    // interval in sixtieths of a second (none: the clock's and the platform's), and where a
    // dropped text's samples find their library files (none: the window's library folder).
    std::function<bool()> shiftDown;
    // The held Option (Alt) key; none: the keyboard's.
    std::function<bool()> optionDown;
    std::function<int32_t()> ticks;
    std::function<int32_t()> doubleClickTicks;
    std::function<LibraryMetadataSource&()> library;

    // The height of the list's rows, as its last painted cell had it.
    int32_t samplesListRowHeight = 0;

    // ---- the list
    void SamplesLBox_GotFocus() override;
    void SamplesLBox_LostFocus() override;
    bool SamplesLBox_MouseDown(int x, int y) override;
    void SamplesLBox_MouseEnter() override;
    void SamplesLBox_MouseExit() override;
    bool SamplesLBox_CellBackgroundPaint(QPainter* g, int row, int column) override;
    bool SamplesLBox_CellTextPaint(QPainter* g, int row, int column, int x, int y) override;
    void SamplesLBox_Change() override;
    bool SamplesLBox_KeyDown(const QString& key) override;
    bool SamplesLBox_ConstructContextualMenu(QMenu* base, int x, int y) override;
    bool SamplesLBox_ContextualMenuAction(QAction* item) override;

    // ---- editing the key cells and sorting
    bool SamplesLBox_CellClick(int row, int column, int x, int y) override;
    bool SamplesLBox_CellKeyDown(int row, int column, const QString& key) override;
    void SamplesLBox_CellTextChange(int row, int column) override;
    void SamplesLBox_CellLostFocus(int row, int column) override;
    bool SamplesLBox_CompareRows(int row1, int row2, int column, int* result) override;
    bool SamplesLBox_SortColumn(int column) override;
    void SortTimer_Action() override;
    // Opens a Low, Base or High cell for typing; the editor, while one is open.
    void editCell(int row, int column);
    QLineEdit* cellEditor() const { return m_editor; }
    int editedRow() const { return m_editRow; }
    int editedColumn() const { return m_editColumn; }
    // Ends the editing of the open cell, committing it.
    void endEditing();

    // ---- removing samples
    void RemoveButton_Action() override;
    void RemoveSample() override;
    bool RemoveSampleNoWarning(int row) override;

    // ---- the clipboard and Select All
    bool _EditKopy_Action() override;
    bool _EditPaste_Action() override;
    bool _EditSelectAll_Action() override;
    void InstrumentsLBox_DropObject(const QMimeData* item, int action) override;
    // Whether a dropped text may be read into this window, and reading it.
    bool CheckIfOkayToPasteInstrumentObject(const std::string& text);
    bool ReadInstrumentObject(const std::string& text);
    // The text of the selected instrument rows and their samples.
    std::string CreateInstrumentObject();

    // ---- unused samples and cross-highlighting
    void CheckForUnusedSamples(Document& document) override;
    bool checkForUnusedSamples();
    void HiLiteSamplesLBoxSameSample() override;
    void HiLiteInstrumentsLBoxSample() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Document& doc() const;
    std::vector<int> selectedSampleRows() const;
    void selectOnly(int row);
    void updateMenus() const;
    bool shift() const;
    int32_t now() const;
    void closeEditor();
    void setDirtyAndMark();
    bool option() const;
    bool inHeading(int y) const;
    void setInstrumentKeyboard(const std::vector<int>& rows);
    void updateAddToInstrument();
    // The marks of both lists, as this controller keeps them, handed to the lists' models.
    void showMarks();
    void clearMarks();
    // Which arrow keys are held down, followed from the list's own press and release events.
    void trackArrowKeys();
    void noteArrowKey(QEvent* event);

    std::unique_ptr<SampleListHost> m_host;
    SampleListHost& w;
    Environment m_env;
    bool m_attached = false;
    QPointer<QLineEdit> m_editor;
    int m_editRow = -1;
    int m_editColumn = -1;
    bool m_committing = false;
    // The used-sample marks: the sample rows of the selected instruments, and the sample whose
    // instruments are marked in the instrument list (empty: none).
    std::unordered_set<std::string> m_markedSamples;
    std::string m_markedInstrumentGuid;
    bool m_tracksArrowKeys = false;
    bool m_downArrowHeld = false;
    bool m_upArrowHeld = false;
};
