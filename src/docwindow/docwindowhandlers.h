#pragma once
// The document window's event handlers that belong to later subsystems, one interface per
// subsystem, named as the window binds them (control, underscore, event). Every handler here does
// nothing until the subsystem that owns it derives from its interface and overrides it; the
// window reaches each through DocWindowCollaborators. The handlers that only give the window's
// controls their opening values are the window's own (SFDocWindow).
#include <QString>

#include <filesystem>
#include <string>

class Document;
class QAction;
class QMenu;
class QMimeData;
class QPainter;
class SFDocWindow;

// Window shell: page switching, headers, splitters, focus, update check, maximizing.
class ShellHandlers {
public:
    virtual ~ShellHandlers() = default;
    virtual void TabPanel1_Change() {}
    virtual void TCPSocket1_Error(int /*code*/) {}
    virtual void TCPSocket1_PageReceived(const QString& /*url*/, int /*status*/, const QString& /*headers*/,
                                         const QByteArray& /*content*/) {}
    virtual void MaximizeTimer_Action() {}
    virtual void focusTimer_Action() {}
    virtual void LoopStartFocusTimer_Action() {}
    virtual void ADSRFocusTimer_Action() {}
};

// Build front end.
class BuildHandlers {
public:
    virtual ~BuildHandlers() = default;
    virtual void RebuildTimer_Action() {}
};

// Audition and MIDI input.
class AuditionHandlers {
public:
    virtual ~AuditionHandlers() = default;
    virtual void PreviewTimer_Action() {}
    virtual void PreviewInstTimer_Action() {}
    virtual void MIDITimer_Action() {}
    // The preview banks the preview writers hand over.
    virtual void UnloadTheInstPlayer() {}
    virtual void LoadThePlayer(const std::string& /*bank*/, const std::string& /*instrument*/,
                               const std::filesystem::path& /*file*/) {}
    virtual void LoadTheInstPlayer(const std::string& /*bank*/, const std::string& /*instrument*/,
                                   const std::filesystem::path& /*file*/) {}
};

// Sample editor page.
class SampleEditorHandlers {
public:
    virtual ~SampleEditorHandlers() = default;
    virtual void ToolbarEditSample_Action() {}
    virtual void LoopUpdateTimer_Action() {}
    virtual void EnvelopeViewTimer_Action() {}
};

// Instruments and presets.
class InstrumentsHandlers {
public:
    virtual ~InstrumentsHandlers() = default;
    virtual bool InstrumentsLBox_CellTextPaint(QPainter*, int /*row*/, int /*column*/, int /*x*/, int /*y*/) { return false; }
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
};

// Sample list and clipboard.
class SampleListHandlers {
public:
    virtual ~SampleListHandlers() = default;
    virtual void InstrumentsLBox_DropObject(const QMimeData*, int /*action*/) {}
    virtual void SamplesLBox_GotFocus() {}
    virtual void SamplesLBox_CellTextChange(int /*row*/, int /*column*/) {}
    virtual bool SamplesLBox_CompareRows(int /*row1*/, int /*row2*/, int /*column*/, int* /*result*/) { return false; }
    virtual bool SamplesLBox_CellTextPaint(QPainter*, int /*row*/, int /*column*/, int /*x*/, int /*y*/) { return false; }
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
    // After a document was read: mark used and unused samples and instruments.
    virtual void CheckForUnusedSamples(Document& /*document*/) {}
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
    virtual bool LibraryListbox_KeyDown(const QString& /*key*/) { return false; }
    virtual void LibraryListbox_DropObject(const QMimeData*, int /*action*/) {}
    virtual bool LibraryListbox_ConstructContextualMenu(QMenu*, int /*x*/, int /*y*/) { return true; }
    virtual bool LibraryListbox_ContextualMenuAction(QAction*) { return true; }
    virtual void PreviewBBtn_MouseUp() {}
    virtual void AddButton1_MouseUp() {}
    virtual void ImportButton_MouseUp() {}
    virtual void RemoveButton1_MouseUp() {}
    virtual void PreviewPlayer_Stop() {}
};

// Audio import and conversion.
class ImportHandlers {
public:
    virtual ~ImportHandlers() = default;
    virtual void SamplesLBox_DropObject(const QMimeData*, int /*action*/) {}
    virtual void AddButton_Action() {}
    virtual void AddButton2_Action() {}
    // After a document was read: find or remove samples whose library file is missing.
    virtual void CheckForExistingSampleFiles(Document& /*document*/) {}
};
