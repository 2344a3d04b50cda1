#pragma once
// The document window's event handlers that belong to later subsystems, one interface per
// subsystem, named as the window binds them (control, underscore, event). Every handler here does
// nothing until the subsystem that owns it derives from its interface and overrides it; the
// window reaches each through DocWindowCollaborators. The handlers that only give the window's
// controls their opening values are the window's own (SFDocWindow).
#include "engine/core/sampleautomationbundle.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Document;
class QAction;
class QMenu;
class QMimeData;
class QObject;
class QPainter;
class SFDocWindow;
class Menu;

// Window shell: page switching, headers, splitters, focus, update check, maximizing.
class ShellHandlers {
public:
    virtual ~ShellHandlers() = default;
    virtual void TabPanel1_Change() {}
    virtual void TCPSocket1_Error(int /*code*/) {}
    virtual void TCPSocket1_PageReceived(const QString& /*url*/, int /*status*/, const QString& /*headers*/,
                                         const QByteArray& /*content*/)
    {
    }
    virtual void MaximizeTimer_Action() {}
    virtual void focusTimer_Action() {}
    virtual void LoopStartFocusTimer_Action() {}
    virtual void ADSRFocusTimer_Action() {}
    // The window's own events and its menu commands.
    virtual void Event_Open() {}
    virtual void Event_Activate() {}
    // True keeps the window open.
    virtual bool Event_CancelClose() { return false; }
    virtual void Event_Close() {}
    virtual void Event_Resized() {}
    virtual bool Event_KeyDown(const QString& /*key*/) { return false; }
    virtual void Event_EnableMenuItems(Menu& /*bar*/) {}
    // False when the window binds no handler to the item.
    virtual bool runMenuHandler(const QString& /*item*/) { return false; }
};

// Build front end.
class BuildHandlers {
public:
    virtual ~BuildHandlers() = default;
    virtual void RebuildTimer_Action() {}
    virtual bool _FileBuildSoundBank_Action() { return false; }
    // The window is closing: a running build is cancelled and its worker waited for.
    virtual void windowClosing() {}
};

// Audition and MIDI input.
class AuditionHandlers {
public:
    virtual ~AuditionHandlers() = default;
    virtual void PreviewTimer_Action() {}
    virtual void PreviewInstTimer_Action() {}
    virtual void MIDITimer_Action() {}
    // The sample editor's keyboard, its scroll bar, audition velocity and mode selector.
    virtual void VolumeSlider_Open() {}
    virtual void VolumeSlider_ValueChanged() {}
    virtual void SegmentedView1_Open() {}
    virtual void SegmentedView1_Action(int /*segment*/) {}
    virtual void SamplePreviewCheckBox_Action() {}
    virtual void SamplePreviewCheckBox_Open() {}
    // Every member of Label: true, so that MouseUp follows.
    virtual bool Label_MouseDown(int /*index*/, int /*x*/, int /*y*/) { return true; }
    virtual void Label_MouseUp(int /*index*/, int /*x*/, int /*y*/) {}
    virtual void KeyboardScroller_ValueChanged() {}
    virtual bool KeyboardScroller_MouseWheel(int /*x*/, int /*y*/, int /*dx*/, int /*dy*/) { return false; }
    virtual void TheKeyboard_ScrollChanged(int /*position*/) {}
    virtual void TheKeyboard_MouseDrag(int /*x*/, int /*y*/) {}
    virtual void TheKeyboard_MouseMove(int /*x*/, int /*y*/) {}
    virtual void TheKeyboard_UserClicked(int /*key*/) {}
    virtual void TheKeyboard_SelectionChanged(int /*low*/, int /*high*/, int /*base*/) {}
    virtual void TheKeyboard_MouseExit() {}
    virtual void TheKeyboard_MouseEnter() {}
    virtual void TheKeyboard_NoteUp(int /*key*/) {}
    virtual void TheKeyboard_NoteDown(int /*key*/) {}
    virtual void TheKeyboard_Open() {}
    virtual void TheKeyboard_MouseUp(int /*x*/, int /*y*/) {}
    virtual bool TheKeyboard_MouseWheel(int /*x*/, int /*y*/, int /*dx*/, int /*dy*/) { return false; }
    // The instrument editor's keyboard, its scroll bar, audition velocity and MIDI button.
    virtual void InstVolSlider_ValueChanged() {}
    virtual void InstVolSlider_Open() {}
    virtual void InstPreviewCheckBox_Action() {}
    virtual void InstPreviewCheckBox_Open() {}
    virtual void InstMidiButton_Action() {}
    virtual void InstKeyboardScroller_ValueChanged() {}
    virtual bool InstKeyboardScroller_MouseWheel(int /*x*/, int /*y*/, int /*dx*/, int /*dy*/) { return false; }
    virtual void TheInstKeyboard_ScrollChanged(int /*position*/) {}
    virtual void TheInstKeyboard_MouseDrag(int /*x*/, int /*y*/) {}
    virtual void TheInstKeyboard_MouseMove(int /*x*/, int /*y*/) {}
    virtual void TheInstKeyboard_MouseExit() {}
    virtual void TheInstKeyboard_MouseEnter() {}
    virtual void TheInstKeyboard_Open() {}
    virtual void TheInstKeyboard_NoteUp(int /*key*/) {}
    virtual void TheInstKeyboard_NoteDown(int /*key*/) {}
    virtual bool TheInstKeyboard_MouseWheel(int /*x*/, int /*y*/, int /*dx*/, int /*dy*/) { return false; }
    // The window's audition methods the other pages call.
    virtual void DoPreview() {}
    virtual void DoInstPreview() {}
    // Drops the sample player and asks for a new sample preview; `control` names the asker.
    virtual void ReloadThePlayer(QObject* /*control*/) {}
    virtual void UnloadThePlayer() {}
    virtual void ToggleMIDI() {}
    virtual void DisplayKeyLabels() {}
    virtual std::string DisplayKeyLabelText(int /*key*/) { return {}; }
    // The window is closing: relays stop and the players fall silent before it goes.
    virtual void windowClosing() {}
    // The preview banks the preview writers hand over.
    virtual void UnloadTheInstPlayer() {}
    virtual void LoadThePlayer(const std::string& /*bank*/, const std::string& /*instrument*/,
                               const std::filesystem::path& /*file*/)
    {
    }
    virtual void LoadTheInstPlayer(const std::string& /*bank*/, const std::string& /*instrument*/,
                                   const std::filesystem::path& /*file*/)
    {
    }
};

// Sample editor page.
class SampleEditorHandlers {
public:
    virtual ~SampleEditorHandlers() = default;
    virtual void ToolbarEditSample_Action() {}
    virtual void EditSample() {}
    virtual void LoopUpdateTimer_Action() {}
    virtual void EnvelopeViewTimer_Action() {}
    // Keys, output, velocity range and exclusive class.
    virtual void PanSlider_MouseUp() {}
    virtual void PanSlider_Open() {}
    virtual void PanSlider_ValueChanged() {}
    virtual void SuperSlider1_MouseUp() {}
    virtual void SuperSlider1_ValueChanged() {}
    virtual void SuperSlider2_MouseUp() {}
    virtual void SuperSlider2_ValueChanged() {}
    virtual void SuperSlider3_MouseUp() {}
    virtual void SuperSlider3_ValueChanged() {}
    virtual void BevelButton3_Action() {}
    virtual void VelocityTopSlider_MouseUp() {}
    virtual void VelocityTopSlider_Open() {}
    virtual void VelocityTopSlider_ValueChanged() {}
    virtual void VelocityBottomSlider_MouseUp() {}
    virtual void VelocityBottomSlider_Open() {}
    virtual void VelocityBottomSlider_ValueChanged() {}
    virtual void ExclusiveSlider_MouseUp() {}
    virtual void ExclusiveSlider_Open() {}
    virtual void ExclusiveSlider_ValueChanged() {}
    // Volume envelope.
    virtual void ResolutionSlider_Open() {}
    virtual void ResolutionSlider_ValueChanged() {}
    virtual void EnvIcon2_Paint(int /*index*/, QPainter&) {}
    virtual void EnvelopeView1_MouseUp(int /*x*/, int /*y*/) {}
    virtual void EnvelopeView1_Open() {}
    virtual void ADSRField_LostFocus(int /*index*/) {}
    virtual bool ADSRField_MouseDown(int /*index*/, int /*x*/, int /*y*/) { return false; }
    virtual void ADSRField_Open(int /*index*/) {}
    virtual void ADSRField_TextChange(int /*index*/) {}
    virtual bool ADSRField_KeyDown(int /*index*/, const QString& /*key*/) { return false; }
    virtual void ADSRField_GotFocus(int /*index*/) {}
    // The page's buttons.
    virtual void SampleDefValPBtn1_MouseExit() {}
    virtual void SampleDefValPBtn1_MouseEnter() {}
    virtual void SampleDefValPBtn1_Action() {}
    virtual void SampleCancelPBtn1_MouseExit() {}
    virtual void SampleCancelPBtn1_MouseEnter() {}
    virtual void SampleCancelPBtn1_Action() {}
    virtual void SampleDonePBtn1_MouseExit() {}
    virtual void SampleDonePBtn1_MouseEnter() {}
    virtual void SampleDonePBtn1_Action() {}
    // Modulation LFO and loop.
    virtual void VibLFOSlider_Open(int /*index*/) {}
    virtual void VibLFOSlider_ValueChanged(int /*index*/) {}
    virtual void VibLFOSlider_MouseUp(int /*index*/) {}
    virtual void VibLFOTriSwitch2_MouseDown(int /*x*/, int /*y*/) {}
    virtual void VibLFOTriSwitch2_Open() {}
    virtual void VibLFOTriSwitch_MouseDown(int /*x*/, int /*y*/) {}
    virtual void waveDisplay_LoopEndChanged() {}
    virtual void waveDisplay_LoopStartChanged() {}
    virtual void CheckBox1_Action() {}
    virtual void loopStartField_ValueChanged() {}
    virtual void loopStartField_LostFocus() {}
    virtual void loopStartField_GotFocus() {}
    virtual void loopStartField_KeyUp(const QString& /*key*/) {}
    virtual void loopEndField_ValueChanged() {}
    virtual void loopEndField_LostFocus() {}
    virtual void loopEndField_GotFocus() {}
    virtual void loopEndField_KeyUp(const QString& /*key*/) {}
    virtual void LoopStartArrows_Down() {}
    virtual void LoopStartArrows_Up() {}
    virtual void LoopEndArrows_Down() {}
    virtual void LoopEndArrows_Up() {}
    // The window's editor methods other subsystems call: the Save question's "Don't Commit"
    // (the selected sample's stored values back into the controls) and "Commit", and the
    // instrument editor's write-back of one sample's key and velocity range.
    virtual void SetTheAudioParameterControls() {}
    virtual void DismissSampleEditor() {}
    virtual void UpdateSampleSettings(const std::string& /*guid*/, int /*low*/, int /*base*/, int /*high*/,
                                      int /*velocityLow*/, int /*velocityHigh*/)
    {
    }
};

// Instruments and presets.
class InstrumentsHandlers {
public:
    virtual ~InstrumentsHandlers() = default;
    virtual bool InstrumentsLBox_CellTextPaint(QPainter*, int /*row*/, int /*column*/, int /*x*/, int /*y*/)
    {
        return false;
    }
    virtual bool InstrumentsLBox_DragRow(QMimeData*, int /*row*/) { return false; }
    virtual void InstrumentsLBox_MouseUp(int /*x*/, int /*y*/) {}
    virtual void InstrumentsLBox_LostFocus() {}
    virtual bool InstrumentsLBox_MouseDown(int /*x*/, int /*y*/) { return false; }
    virtual void InstrumentsLBox_MouseMove(int /*x*/, int /*y*/) {}
    virtual void InstrumentsLBox_MouseExit() {}
    virtual void InstrumentsLBox_MouseEnter() {}
    virtual void InstrumentsLBox_CollapseRow(int /*row*/) {}
    virtual void InstrumentsLBox_ExpandRow(int /*row*/) {}
    virtual void InstrumentsLBox_GotFocus() {}
    virtual void InstrumentsLBox_DoubleClick() {}
    virtual void InstrumentsLBox_Change() {}
    virtual bool InstrumentsLBox_CellBackgroundPaint(QPainter*, int /*row*/, int /*column*/) { return false; }
    virtual bool InstrumentsLBox_KeyDown(const QString& /*key*/) { return false; }
    virtual bool InstrumentsLBox_DragReorderRows(int /*newPosition*/, int /*parentRow*/) { return true; }
    virtual bool InstrumentsLBox_ConstructContextualMenu(QMenu*, int /*x*/, int /*y*/) { return false; }
    virtual bool InstrumentsLBox_ContextualMenuAction(QAction*) { return false; }
    virtual bool SamplesLBox_DragRow(QMimeData*, int /*row*/) { return false; }
    virtual void DragRectCanvas_Paint(QPainter&) {}
    virtual void DragReceiveTimer_Action() {}
    virtual void DragSendTimer_Action() {}
    virtual void PreviewDismissalTimer_Action() {}
    virtual void AddInstPBtnBevel_Action() {}
    virtual void PreviewInstButton_Action() {}
    virtual void RemoveInstPBtnBevel_Action() {}
    virtual void RemoveSmplPBtnBevel_Action() {}
    virtual void AddToInstButtonBevel_Action() {}
    virtual void AddInst() {}
    virtual void SetupInstEditPanel() {}
    virtual void AddToInst() {}
    virtual bool _InstrumentRemoveInst_Action() { return false; }
    virtual bool _InstrumentRemoveSample_Action() { return false; }
    // The instrument editor page.
    virtual void PreviewSampleListbox_Open() {}
    virtual void PreviewSampleListbox_MouseExit() {}
    virtual void PreviewSampleListbox_MouseEnter() {}
    virtual bool PreviewSampleListbox_CellClick(int /*row*/, int /*column*/, int /*x*/, int /*y*/) { return false; }
    virtual void PreviewSampleListbox_Change() {}
    virtual void InstPreviewNameField_MouseExit() {}
    virtual void InstPreviewNameField_MouseEnter() {}
    virtual void InstPreviewNameField_TextChange() {}
    virtual void InstCancelPBtn_Action() {}
    virtual void InstDonePBtn_Action() {}
    virtual void InstCancelPBtn1_Action() {}
};

// Sample list and clipboard.
class SampleListHandlers {
public:
    virtual ~SampleListHandlers() = default;
    virtual void InstrumentsLBox_DropObject(const QMimeData*, int /*action*/) {}
    virtual void SamplesLBox_GotFocus() {}
    virtual void SamplesLBox_CellTextChange(int /*row*/, int /*column*/) {}
    virtual bool SamplesLBox_CompareRows(int /*row1*/, int /*row2*/, int /*column*/, int* /*result*/) { return false; }
    virtual bool SamplesLBox_CellTextPaint(QPainter*, int /*row*/, int /*column*/, int /*x*/, int /*y*/)
    {
        return false;
    }
    virtual bool SamplesLBox_CellBackgroundPaint(QPainter*, int /*row*/, int /*column*/) { return false; }
    virtual bool SamplesLBox_MouseDown(int /*x*/, int /*y*/) { return false; }
    virtual void SamplesLBox_MouseExit() {}
    virtual void SamplesLBox_MouseEnter() {}
    virtual bool SamplesLBox_KeyDown(const QString& /*key*/) { return false; }
    virtual void SamplesLBox_LostFocus() {}
    virtual void SamplesLBox_Change() {}
    virtual bool SamplesLBox_CellClick(int /*row*/, int /*column*/, int /*x*/, int /*y*/) { return false; }
    virtual void SamplesLBox_CellLostFocus(int /*row*/, int /*column*/) {}
    virtual bool SamplesLBox_CellKeyDown(int /*row*/, int /*column*/, const QString& /*key*/) { return false; }
    virtual bool SamplesLBox_ConstructContextualMenu(QMenu*, int /*x*/, int /*y*/) { return false; }
    virtual bool SamplesLBox_ContextualMenuAction(QAction*) { return false; }
    virtual bool SamplesLBox_SortColumn(int /*column*/) { return false; }
    virtual void SortTimer_Action() {}
    virtual void RemoveButton_Action() {}
    virtual void RemoveSample() {}
    virtual bool _EditKopy_Action() { return false; }
    virtual bool _EditPaste_Action() { return false; }
    virtual bool _EditSelectAll_Action() { return true; }
    // After a document was read: mark used and unused samples and instruments.
    virtual void CheckForUnusedSamples(Document& /*document*/) {}
    // The used-sample marks: the samples of the selected instruments, and the instruments that
    // use the selected sample.
    virtual void HiLiteSamplesLBoxSameSample() {}
    virtual void HiLiteInstrumentsLBoxSample() {}
    // Removes one sample row with its record and its places in the instruments, asking nothing.
    // False when no sample list took it: the caller then removes the row and record itself.
    virtual bool RemoveSampleNoWarning(int /*row*/) { return false; }
};

// Sample library.
class LibraryHandlers {
public:
    virtual ~LibraryHandlers() = default;
    virtual bool LibraryListbox_CellBackgroundPaint(QPainter*, int /*row*/, int /*column*/) { return false; }
    virtual bool LibraryListbox_MouseDown(int /*x*/, int /*y*/) { return false; }
    virtual void LibraryListbox_LostFocus() {}
    virtual void LibraryListbox_GotFocus() {}
    virtual void LibraryListbox_MouseEnter() {}
    virtual bool LibraryListbox_DragRow(QMimeData*, int /*row*/) { return true; }
    virtual void LibraryListbox_DoubleClick() {}
    virtual void LibraryListbox_Change() {}
    // The library's toolbar items (Import, Auto Import, Edit, Remove Sample) from the page shown
    // and the sample list's selection.
    virtual void LibraryListboxChange() {}
    virtual bool LibraryListbox_KeyDown(const QString& /*key*/) { return false; }
    virtual void LibraryListbox_DropObject(const QMimeData*, int /*action*/) {}
    virtual bool LibraryListbox_ConstructContextualMenu(QMenu*, int /*x*/, int /*y*/) { return true; }
    virtual bool LibraryListbox_ContextualMenuAction(QAction*) { return true; }
    virtual void PreviewBBtn_MouseUp() {}
    virtual void AddButton1_MouseUp() {}
    virtual void ImportButton_MouseUp() {}
    virtual void RemoveButton1_MouseUp() {}
    virtual void PreviewPlayer_Stop() {}
    // Lists the library's files of a kind (1 audio files) after starting an audit.
    virtual void PopulateSampleList(int /*kind*/) {}
    virtual void ButtonPreview() {}
    virtual void ButtonRemove() {}
    virtual void ButtonAddSampleToSampleList() {}
    virtual void ButtonAddSampleToSampleListAutomated() {}
    virtual void ExportLibrarySamples() {}
    // Adds one library file as a sample: keys from its name's key text, or (the automated form)
    // the keys and loop flag given; `instrument` is not read.
    virtual void ButtonAddSample(const std::string& /*fileName*/) {}
    virtual void ButtonAddSample(const std::string& /*fileName*/, int /*low*/, int /*base*/, int /*high*/,
                                 bool /*loop*/, const std::string& /*instrument*/)
    {
    }
    // Asks for a library audit (merged with one that is running).
    virtual void AuditLibrary() {}
};

// Audio import and conversion.
class ImportHandlers {
public:
    virtual ~ImportHandlers() = default;
    virtual void SamplesLBox_DropObject(const QMimeData*, int /*action*/) {}
    virtual void AddButton_Action() {}
    virtual void AddButton2_Action() {}
    virtual void ImportSample(bool /*fromSampleMenu*/, bool /*automated*/) {}
    // The library panel's import: into the library only, or (Shift held when the dialog closes)
    // the automated road.
    virtual void ButtonInput() {}
    // Find or remove samples whose library file is missing, then go on from `then`: a file found
    // elsewhere is converted on a worker, so `then` may run after this returns.
    virtual void CheckForExistingSampleFiles(Document& /*document*/, const std::function<void()>& then)
    {
        if (then)
            then();
    }
    // Audio files dropped on the library list: converted into the library under one progress
    // sheet, none added to the document.
    virtual void ImportFilesIntoLibrary(const std::vector<std::filesystem::path>& /*files*/) {}
    // The sample automation sheet for the library files in the window's droppedSamples.
    virtual void ShowSampleAutomationSheetForLibrary() {}
    // The import of one audio file that every import road ends in: one or two new library files
    // (a stereo AIFF or WAV source is split), each added to the document when asked, or with the
    // bundle's keys when one is given; quiet leaves out the "Importing" line of the sheet.
    virtual void ImportSingleSample(const std::filesystem::path& /*file*/, bool /*addToDocument*/,
                                    bool /*auditLibrary*/, const SampleAutomationBundlePtr& /*bundle*/, bool /*quiet*/)
    {
    }

    // One file of ImportSamples, with the arguments of ImportSingleSample.
    struct SampleImport {
        std::filesystem::path file;
        bool addToDocument = false;
        bool auditLibrary = false;
        SampleAutomationBundlePtr bundle;
        bool quiet = false;
    };
    struct ImportContinuation {
        // After the samples of file `index` were added (on the GUI thread, in the files' order).
        std::function<void(size_t index)> fileDone;
        // Once the import has ended, finished or cancelled, its sheet closed and its failures named.
        std::function<void()> finished;
    };
    // Imports the files in their order under one progress sheet: the files are converted on a
    // worker, and each one's samples are added to the document on the GUI thread. Returns at
    // once; the caller goes on from `then`.
    virtual void ImportSamples(const std::vector<SampleImport>& /*files*/, const ImportContinuation& then)
    {
        if (then.finished)
            then.finished();
    }
};

// The import sheets: the automated sample import sheet, the drum assignment sheet, and the
// import of audio CD tracks.
class ImportSheetHandlers {
public:
    virtual ~ImportSheetHandlers() = default;
    // Shows the automated sample import sheet over the window for the files in its
    // droppedSamples and droppedSamplesPaths.
    virtual void ShowSampleAutomationSheet(bool /*dragDropFromLibrary*/) {}
    // Shows the drum assignment sheet for the sample being edited.
    virtual void ShowDrumAutomationSheet() {}
    // An audio CD track becomes a library file; `finished` runs once that has ended (at once when
    // nothing was started), told whether the import sheet's Cancel stopped it.
    virtual void ImportCDFile(const std::filesystem::path& /*file*/,
                              const std::function<void(bool stopped)>& finished = {})
    {
        if (finished)
            finished(false);
    }
    // Whether a file is a track of an audio CD, for ImportCDFile.
    virtual bool isCDTrack(const std::filesystem::path& /*file*/) const { return false; }
};

// Document saving: Save, Save As and the save dialog of the close prompt.
class SavingHandlers {
public:
    virtual ~SavingHandlers() = default;
    virtual bool _FileSaveDocument_Action() { return false; }
    virtual bool _FileSaveAs_Action() { return false; }
    // The save dialog, then the write; true when a file was chosen and written.
    virtual bool SaveSoundBankDocument() { return false; }
    // The write to the document's own file, for the close prompt: true when written; nothing
    // when no saving layer is installed (the prompt then writes by itself).
    virtual std::optional<bool> ReSaveSoundBankDocument() { return std::nullopt; }
};

// Reports: the report options window with a format chosen (0 HTML, 1 tab, 2 comma, 3 plain).
class ReportHandlers {
public:
    virtual ~ReportHandlers() = default;
    virtual void showReportWindow(int /*format*/) {}
};
