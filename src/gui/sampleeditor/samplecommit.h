#pragma once
// Writing the sample editor's values back into a sample: the snapshot taken when the editor
// opens on several samples, the test of whether the editor differs from the selected sample, the
// commit of one sample's record and list cells in each kind of editing.
#include "engine/document/document.h"
#include "gui/sampleeditor/editorvalues.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sampleedit {

enum class EditKind {
    OneSample,     // every parameter, the loop points included
    AllParameters, // several samples: every parameter but the loop points
    OnlyChanged,   // several samples: only what differs from the snapshot; no loop points
};

Snapshot takeSnapshot(const EditorValues& v);

// True when the editor no longer shows what the selected sample holds: its loop switch (a
// stored mode above 0 counts as on), keys (against the row's cells), pan, reverb (against the
// row's cell), loop points (as the fields read them, to three decimals) and volume envelope.
bool hasChanged(const EditorValues& v, const SampleSettings& record, const SampleRow& row);

// The list cells a commit writes: 1 low, 2 base, 3 high, 4 loop, 5 pan, 6 reverb.
struct RowCells {
    std::array<std::optional<std::string>, 7> cell;
    // The cells written, as the document takes them with the record.
    std::vector<Document::CellText> texts() const;
};

// The loop fields' texts as the loader left them, for a one-sample edit: a point is stored only
// when its field was changed since.
struct LoadedLoop {
    std::string startText, endText;
};

// Writes the editor's values into one sample's record and returns the cells of its row to
// write. A time field that held 0.001 or less (or no number) is set back to "0.001" in `v`.
RowCells commitSample(EditorValues& v, EditKind kind, const Snapshot& snap, const LoadedLoop& loaded,
                      SampleSettings& record);

}
