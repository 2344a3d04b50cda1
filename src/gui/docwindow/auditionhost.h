#pragma once
// What the audition sees of a document window: the document, the window (the alerts' parent,
// redrawn after a note from a MIDI key), the two editor pages whose keyboards and controls it
// drives, the sample editor's working values it shares with the sample editor, the editors'
// value holders, where preview banks are handed, the key labels, the help line's preview
// messages, the selections of the two lists, and the window's preview timers.
#include <cstdint>

class Document;
struct EditorState;
class InstrumentEditorPage;
class QLabel;
class QString;
class QWidget;
class SF2PreviewTarget;
class SampleEditorPage;

class AuditionHost {
public:
    // The sample editor's working values, shared with the sample editor.
    struct EditorValues {
        int32_t& sampleEditorLowKey;
        int32_t& sampleEditorHighKey;
        int32_t& sampleEditorBaseKey;
        int32_t& sampleEditorGMDrum;
        int32_t& sampleEditorLoopState;
        double& loopStartValue;
        double& loopEndValue;
        int32_t& triAttack;
        bool& SampleParametersNotYetSet;
        bool& DontModifyLoopValues;
        bool& isPlayerLoading;
    };

    virtual ~AuditionHost() = default;
    virtual Document& auditionedDocument() = 0;
    virtual QWidget* auditionWindow() = 0;
    // Null while the window has no such page.
    virtual SampleEditorPage* sampleEditorPage() = 0;
    virtual InstrumentEditorPage* instrumentEditorPage() = 0;
    virtual EditorValues editorValues() = 0;
    virtual EditorState& editorHolders() = 0;
    virtual SF2PreviewTarget& previewTarget() = 0;
    virtual QLabel* keyLabel(int index) = 0;
    // A message on the help line's item of a page's preview (2 the sample's, 3 the instrument's),
    // drawn at once.
    virtual void showPreviewMessage(int item, const QString& text) = 0;
    // The first selected sample row, and the first selected displayed row of the instrument
    // list; -1 for none.
    virtual int selectedSampleRow() const = 0;
    virtual int selectedInstrumentRow() const = 0;
    virtual void startPreviewTimer() = 0;
    virtual void startInstrumentPreviewTimer() = 0;
    virtual void startADSRFocusTimer() = 0;
};
