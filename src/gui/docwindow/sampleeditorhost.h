#pragma once
// What the sample editor needs of its document window, and no more: the page it works on, the
// document, the window state it shares with the audition and the sample list, the audition's
// handlers, the sample list's selection and focus, page switching, the narrow-screen toolbar and
// maximising, its timers, the modified mark, the help line and the drum key window. The window
// implements it (SampleEditorWindowHost); tests give a fake.
#include "engine/platform/windowhandle.h"

#include <filesystem>
#include <vector>

class AuditionHandlers;
class Document;
class QObject;
class QWidget;
class SampleEditorPage;
struct DocWindowState;
struct EditorState;

class SampleEditorHost {
public:
    // The window's pages as the page panel numbers them.
    static constexpr int kListsPage = 0;
    static constexpr int kSampleEditorPage = 1;
    // The window's timers the editor starts.
    enum class Timer { Sort, Maximize, LoopUpdate, EnvelopeView };

    virtual ~SampleEditorHost() = default;

    // The window itself, as the owner of the waveform's key labels.
    virtual QWidget& window() = 0;
    virtual Document& document() = 0;
    // The sample editor page; null until the window has made it.
    virtual SampleEditorPage* page() = 0;
    // The state the editor shares with the window's other subsystems (the edited keys, the loop,
    // the commit's marks), and the hidden value holders of the page.
    virtual DocWindowState& state() = 0;
    virtual EditorState& editor() = 0;
    virtual AuditionHandlers& audition() = 0;

    // The sample list's selected rows, as the list gives them; throws NilObjectException when
    // the window has no sample list.
    virtual std::vector<int> selectedSampleRows() = 0;
    virtual void focusSampleList() = 0;

    // The page panel: the page shown, showing another, and its width.
    virtual int currentPage() = 0;
    virtual void showPage(int page) = 0;
    virtual int pageWidth() = 0;

    // While the editor is open: the add and remove toolbar items, then every command item,
    // disabled.
    virtual void disableAddAndRemoveItems() = 0;
    virtual void disableCommandItems() = 0;
    // Narrow screens: the toolbar hidden and the window maximised.
    virtual bool toolbarVisible() = 0;
    virtual void hideToolbar() = 0;
    virtual void showMaximized() = 0;

    // Starts one of the window's timers (nothing when the window has none); the loop update
    // timer also names itself to the player's reload.
    virtual void startTimer(Timer timer) = 0;
    virtual QObject* loopUpdateTimer() = 0;

    virtual void setModifiedMark(bool modified) = 0;
    // The window as the parent of an alert: none while it is hidden.
    virtual platform::WindowHandle alertParent() = 0;
    virtual void clearHelpLine() = 0;
    // The window's library folder; empty for the user's own library.
    virtual std::filesystem::path libraryFolder() = 0;
    // "Assign Drum Key": the drum key window for this window.
    virtual void showDrumKeyWindow() = 0;
};
