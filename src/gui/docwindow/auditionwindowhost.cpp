/*
 * Answers the audition's requests from the document window's own members. The pages, the editor
 * state and the working values are handed out as pointers or references to the window's own
 * objects, so what the audition writes is seen by the window at once. The selection queries give
 * the first row or -1, and throw when their list doesn't exist.
 */
#include "gui/docwindow/auditionwindowhost.h"

#include "engine/core/exceptions.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/sfdocwindow.h"

#include <QItemSelectionModel>
#include <QLabel>

Document& AuditionWindowHost::auditionedDocument()
{
    return w.document();
}

QWidget* AuditionWindowHost::auditionWindow()
{
    return &w;
}

SampleEditorPage* AuditionWindowHost::sampleEditorPage()
{
    return w.sampleEditorPage;
}

InstrumentEditorPage* AuditionWindowHost::instrumentEditorPage()
{
    return w.instrumentEditorPage;
}

AuditionHost::EditorValues AuditionWindowHost::editorValues()
{
    DocWindowState& s = w.state;
    // The values are bound by position, so this order must follow the fields of EditorValues. Two
    // neighbours of the same type could be swapped without the compiler noticing.
    return {s.sampleEditorLowKey,        s.sampleEditorHighKey,  s.sampleEditorBaseKey, s.sampleEditorGMDrum,
            s.sampleEditorLoopState,     s.loopStartValue,       s.loopEndValue,        s.triAttack,
            s.SampleParametersNotYetSet, s.DontModifyLoopValues, s.isPlayerLoading};
}

EditorState& AuditionWindowHost::editorHolders()
{
    return w.editor;
}

SF2PreviewTarget& AuditionWindowHost::previewTarget()
{
    return w;
}

QLabel* AuditionWindowHost::keyLabel(int index)
{
    return w.KeyLabel(index);
}

void AuditionWindowHost::showPreviewMessage(int item, const QString& text)
{
    // Items other than 2 and 3 have no line here and are ignored.
    QLabel* line = item == 2 ? w.HelpInfo2 : item == 3 ? w.HelpInfo3 : nullptr;
    if (!line)
        return;
    line->setText(text);
    // repaint() draws before returning, so the message is visible even if the caller then keeps
    // the GUI thread busy.
    line->repaint();
}

int AuditionWindowHost::selectedSampleRow() const
{
    if (!w.SamplesLBox)
        throw NilObjectException("SamplesLBox");
    const QList<int> rows = w.SamplesLBox->selectedRows();
    return rows.isEmpty() ? -1 : rows.front();
}

int AuditionWindowHost::selectedInstrumentRow() const
{
    if (!w.InstrumentsLBox)
        throw NilObjectException("InstrumentsLBox");
    // The selection model doesn't promise row order, so the smallest displayed row is searched
    // for. Rows 5, -1 and 2 give 2: the -1 is skipped, then 2 replaces 5.
    int first = -1;
    if (QItemSelectionModel* selection = w.InstrumentsLBox->selectionModel())
        for (const QModelIndex& index : selection->selectedRows()) {
            const int row = w.InstrumentsLBox->displayedRow(index);
            if (row >= 0 && (first < 0 || row < first))
                first = row;
        }
    return first;
}

void AuditionWindowHost::startPreviewTimer()
{
    w.PreviewTimer->setMode(1);
}

void AuditionWindowHost::startInstrumentPreviewTimer()
{
    w.PreviewInstTimer->setMode(1);
}

void AuditionWindowHost::startADSRFocusTimer()
{
    // Without this timer the call does nothing.
    if (w.ADSRFocusTimer)
        w.ADSRFocusTimer->setMode(1);
}
