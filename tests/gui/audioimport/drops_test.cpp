// Drops on the sample list: files (with or without the text a file manager adds), library rows,
// and Shift sending either to the automated sheet.
#include "importfixture.h"

#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/librarylistmodel.h"
#include "gui/docwindow/listdrag.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

class Drops : public ImportFixture {
protected:
    // Builds the payload of a file drop, which the caller owns. With text it also carries each
    // path on a line of its own, so the handler sees both URLs and text and has to prefer the
    // URLs.
    static std::unique_ptr<QMimeData> filesDrop(const std::vector<fs::path>& files, bool withText)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        QString text;
        for (const fs::path& f : files) {
            urls << QUrl::fromLocalFile(QString::fromStdString(f.string()));
            text += QString::fromStdString(f.string()) + "\n";
        }
        data->setUrls(urls);
        if (withText)
            data->setText(text);
        return data;
    }
    // Replaces the list's selection with the given rows. The rows must exist in the library model,
    // so check its row count first.
    void selectLibraryRows(SFDocWindow& w, std::initializer_list<int> rows)
    {
        w.LibraryListbox->clearSelection();
        for (int row : rows)
            w.LibraryListbox->selectionModel()->select(w.libraryModel->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(Drops, DroppedFilesTakeTheFileRoadEvenWithText)
{
    const std::vector<fs::path> files = {source("Kick.wav", 0.1, 44100, 60), source("Bell.aif", 0.1, 44100, 880)};
    auto w = openWindow();
    for (bool withText : {false, true}) {
        SCOPED_TRACE(withText);
        // The second pass drops the same two files, so those of the first must be gone or their
        // names would already be taken in the library.
        for (const fs::path& f : platform::ResourceStore::list(libraryFolder))
            platform::ResourceStore::removeFile(f);
        w->document().clearRows();
        recorded = {};
        const auto drop = filesDrop(files, withText);
        w->handlers.import->SamplesLBox_DropObject(drop.get(), Qt::CopyAction);
        settle();
        // Each file imported and added in the drop's order, each under a sheet of its own.
        ASSERT_EQ(recorded.added.size(), 2u);
        EXPECT_EQ(recorded.added[0].name, "Kick.wav");
        // The library file takes the .wav extension: Bell.aif comes in as Bell.wav.
        EXPECT_EQ(recorded.added[1].name, "Bell.wav");
        EXPECT_TRUE(recorded.added[0].sheetVisible);
        EXPECT_TRUE(recorded.added[1].sheetVisible);
        EXPECT_NE(recorded.added[0].sheet, recorded.added[1].sheet);
        EXPECT_TRUE(sheetGone(*w));
        EXPECT_EQ(w->document().sampleRowCount(), 2);
        settle();
    }
}

TEST_F(Drops, ShiftCollectsDroppedFilesForTheAutomatedSheet)
{
    // Neither path is written to disk, so the batch has to be collected from the paths alone.
    const std::vector<fs::path> files = {outside / "b.wav", outside / "a.wav"};
    auto w = openWindow();
    modifiers = Qt::ShiftModifier;
    const auto drop = filesDrop(files, true);
    w->handlers.import->SamplesLBox_DropObject(drop.get(), Qt::CopyAction);
    EXPECT_EQ(recorded.automationSheets, std::vector<bool>{false});
    EXPECT_EQ(w->state.droppedSamples, files);
    // Two orders are kept: the samples stay as dropped (b, a) while the path strings are sorted
    // (a, b).
    EXPECT_EQ(w->state.droppedSamplesPaths,
              (std::vector<std::string>{(outside / "a.wav").string(), (outside / "b.wav").string()}));
    EXPECT_TRUE(recorded.added.empty());
}

TEST_F(Drops, LibraryRowsAddTheRowsSelectedInTheLibraryList)
{
    auto w = openWindow();
    w->handlers.import->ImportFilesIntoLibrary(
        {source("a.wav", 0.1, 44100, 440), source("b.wav", 0.1, 44100, 440), source("c.wav", 0.1, 44100, 440)});
    settle();
    // Rows 0 and 2 are selected below, so all three files must be listed before going on.
    ASSERT_EQ(w->libraryModel->rowCount(), 3);
    // Forgets whatever filling the library recorded, so the counts below belong to the drops
    // alone.
    recorded = {};
    // Selected bottom row first, so getting a.wav before c.wav shows that the row order counts and
    // not the order of selection.
    selectLibraryRows(*w, {2, 0});
    // The drag names b.wav only: the list's selection decides, top to bottom.
    std::unique_ptr<QMimeData> drag(listdrag::libraryDrag({"b.wav"}));
    drag->setText("****VNSample,b.wav");
    w->handlers.import->SamplesLBox_DropObject(drag.get(), Qt::CopyAction);
    // There is no settle() before this check: the files are already in the library, so the rows
    // are expected as soon as the drop returns.
    ASSERT_EQ(recorded.added.size(), 2u);
    EXPECT_EQ(recorded.added[0].name, "a.wav");
    EXPECT_EQ(recorded.added[1].name, "c.wav");
    EXPECT_TRUE(w->document().dirty());

    // With Shift: the selected files go to the sheet as library files.
    modifiers = Qt::ShiftModifier;
    w->handlers.import->SamplesLBox_DropObject(drag.get(), Qt::CopyAction);
    // The flag is true here, where files dropped from outside the library give false.
    EXPECT_EQ(recorded.automationSheets, std::vector<bool>{true});
    EXPECT_EQ(w->state.droppedSamples, (std::vector<fs::path>{libraryFolder / "a.wav", libraryFolder / "c.wav"}));

    // Plain text without the library mark: nothing added; with Shift an empty batch.
    QMimeData plain;
    plain.setText("hello");
    w->handlers.import->SamplesLBox_DropObject(&plain, Qt::CopyAction);
    // The record is not reset between the two Shift drops, so the second true belongs to the plain
    // text.
    EXPECT_EQ(recorded.automationSheets, (std::vector<bool>{true, true}));
    // The batch of the previous drag has been replaced with an empty one and not left for the
    // sheet to pick up again.
    EXPECT_TRUE(w->state.droppedSamples.empty());
    modifiers = Qt::NoModifier;
    w->handlers.import->SamplesLBox_DropObject(&plain, Qt::CopyAction);
    // Still the two rows of the first library drag: neither the Shift drops nor the plain text
    // added more.
    EXPECT_EQ(recorded.added.size(), 2u);
}

}
