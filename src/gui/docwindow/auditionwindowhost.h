/*
 * Lets the audition work with a document window through AuditionHost alone, without knowing the
 * window's class. It keeps no state of its own beyond a reference to the window, so each call
 * reflects the window as it is at that moment.
 */
#pragma once
// The document window as its audition sees it.
#include "gui/docwindow/auditionhost.h"

class SFDocWindow;

class AuditionWindowHost final : public AuditionHost {
public:
    explicit AuditionWindowHost(SFDocWindow& window) : w(window) {}

    Document& auditionedDocument() override;
    QWidget* auditionWindow() override;
    SampleEditorPage* sampleEditorPage() override;
    InstrumentEditorPage* instrumentEditorPage() override;
    EditorValues editorValues() override;
    EditorState& editorHolders() override;
    SF2PreviewTarget& previewTarget() override;
    QLabel* keyLabel(int index) override;
    void showPreviewMessage(int item, const QString& text) override;
    int selectedSampleRow() const override;
    int selectedInstrumentRow() const override;
    void startPreviewTimer() override;
    void startInstrumentPreviewTimer() override;
    void startADSRFocusTimer() override;

private:
    // Not owned: the window must outlive this object.
    SFDocWindow& w;
};
