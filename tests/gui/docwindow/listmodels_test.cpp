// The three item models over a document: consistent with the item-model protocol through every
// kind of change (checked by Qt's own model tester), showing the cells as designed, and taking
// only the drags they are meant to.
#include "gui/docwindow/dragautoscroll.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/librarylistmodel.h"
#include "gui/docwindow/listdrag.h"
#include "gui/docwindow/samplelistmodel.h"
#include "support/documentbuilder.h"
#include "support/testpaths.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Drives the instrument, sample and library list models through document changes and drags, then
// checks the scrolling step used while dragging. The instrument and sample models hold no rows of
// their own to set: the tests change the Document and expect the models to follow, with Qt's model
// tester attached first so that each change is checked as it happens. Drags go out through
// mimeData() and are read back through listdrag, and canDropMimeData() decides which list takes
// which kind. The library model is filled by setFiles() from a folder listing, and needs that
// folder again to turn dragged names into paths.
Document::NewSample sample(const std::string& guid, const std::string& name)
{
    return testsupport::newSample(guid, name);
}

TEST(InstrumentListModel, FollowsEveryChangeOfTheDocument)
{
    Document doc;
    // The model is made over an empty document, so its rows can only arrive through change
    // notices.
    InstrumentListModel model(doc);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The last two arguments are parallel lists split at colons: entry n of the guids belongs to
    // entry n of the file names.
    doc.CreateNewPresetFull("Piano", 0, 0, "g1:g2", "a.wav:b.wav");
    doc.CreateNewPresetFull("Empty", 0, 1, "", "");
    doc.CreateNewPresetFull("Strings", 0, 2, "g3", "c.wav");
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 7);
    // An instrument's child count is the number of guids in its list: "g1:g2" gives 2, and an
    // empty list gives none rather than one empty child.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 2);
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 0);

    // Children follow the guid list, also when it grows or shrinks in place.
    doc.setInstrumentCell(1, InstrumentRow::Guids, "g4:g5:g6");
    // Between these two calls the row has three guids and no file names. The model must stay
    // consistent while the lists differ in length, since the cells are set one at a time.
    doc.setInstrumentCell(1, InstrumentRow::Files, "d.wav:e.wav:f.wav");
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 3);
    doc.setInstrumentCell(0, InstrumentRow::Guids, "g2");
    doc.setInstrumentCell(0, InstrumentRow::Files, "b.wav");
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 1);

    // A child row keeps its parent through insertions and removals above it.
    QPersistentModelIndex strings = model.index(2, 0);
    QPersistentModelIndex child = model.index(0, 0, strings);
    // The new row pushes Strings from 2 to 3; removing row 1, which by now is Piano, brings it
    // back to 2. The persistent indexes follow only if the model announces both changes properly.
    doc.insertInstrument(0, InstrumentRow{{"New", "i", "", "", "", "0", "3"}, false});
    doc.removeInstruments(1, 1);
    EXPECT_EQ(strings.row(), 2);
    EXPECT_EQ(child.parent(), QModelIndex(strings));
    // Reading the cell through the child shows that it still leads to the same instrument, not
    // merely to a valid row.
    EXPECT_EQ(child.data().toString(), "c.wav");

    doc.clearRows();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(InstrumentListModel, ShowsNamesAndChildCells)
{
    Document doc;
    doc.CreateNewPresetFull("Piano", 1, 5, "g1:g2", "a.wav:b.wav");
    // Here the document is filled first, so the model must also pick up rows that were there
    // before it.
    InstrumentListModel model(doc);
    const QModelIndex piano = model.index(0, 0);
    EXPECT_EQ(piano.data().toString(), "Piano");
    EXPECT_EQ(model.index(0, 1).data().toString(), "i");
    EXPECT_EQ(model.index(0, 5).data().toString(), "1");
    EXPECT_EQ(model.index(0, 6).data().toString(), "5");
    EXPECT_TRUE(piano.data(InstrumentListModel::IsInstrumentRole).toBool());
    // Child row 1 takes the second entry of both lists, b.wav and g2. A child's columns differ
    // from an instrument's: file name, name of the parent instrument, guid.
    const QModelIndex second = model.index(1, 0, piano);
    EXPECT_EQ(second.data().toString(), "b.wav");
    EXPECT_EQ(model.index(1, 1, piano).data().toString(), "Piano");
    EXPECT_EQ(model.index(1, 2, piano).data().toString(), "g2");
    EXPECT_FALSE(second.data(InstrumentListModel::IsInstrumentRole).toBool());
    // For a child, instrumentOf() gives the row of its parent, not the child's own row, which is
    // 1.
    EXPECT_EQ(model.instrumentOf(second), 0);
}

TEST(SampleListModel, FollowsTheDocumentAndNamesItsColumns)
{
    Document doc;
    SampleListModel model(doc);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    doc.AddSampleToDoc(sample("g1", "b.wav"));
    doc.AddSampleToDoc(sample("g2", "a.wav"));
    doc.AddSampleToDoc(sample("g3", "c.wav"));
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 42);
    // Before sorting, the rows stand in the order they were added, so row 1 is g2.
    EXPECT_EQ(model.index(1, 15).data().toString(), "g2");
    EXPECT_EQ(model.index(1, 2).data().toString(), "60");
    doc.setSortState(0, Document::kSortAscending);
    // Setting the sort state and sorting are separate steps. Ascending by name puts a.wav (g2)
    // first, then b.wav (g1) and c.wav (g3).
    doc.sortSampleRows();
    EXPECT_EQ(model.index(0, 0).data().toString(), "a.wav");
    doc.setSampleCell(0, 1, "12");
    EXPECT_EQ(model.index(0, 1).data().toString(), "12");
    // The rows to remove are not next to each other, so they can't go as one range; b.wav is left.
    doc.removeSamples({0, 2});
    EXPECT_EQ(model.rowCount(), 1);

    // The model has more columns than headings: 31 and 41, the last, are valid but have an empty
    // heading.
    const struct {
        int column;
        const char* heading;
    } headings[] = {{0, "Name"}, {3, "High"}, {12, "Vibrato Delay"}, {15, "Unique ID"}, {30, "PitchBendRange"},
                    {31, ""},    {41, ""}};
    for (const auto& h : headings)
        EXPECT_EQ(model.headerData(h.column, Qt::Horizontal).toString(), h.heading) << h.column;
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_NE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

TEST(SampleListModel, DragsItsRowsUnderThePrivateType)
{
    Document doc;
    doc.AddSampleToDoc(sample("g1", "a.wav"));
    doc.AddSampleToDoc(sample("g2", "b.wav"));
    SampleListModel model(doc);
    // The indexes come out of order and name row 1 twice, through columns 0 and 3. The drag must
    // hold each row once and in list order: g1, then g2.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(1, 0), model.index(1, 3), model.index(0, 0)}));
    EXPECT_FALSE(data->hasText());
    EXPECT_EQ(listdrag::sampleRowGuids(data.get()), QStringList({"g1", "g2"}));
}

TEST(LibraryListModel, ListsVisibleFilesByName)
{
    testsupport::TempDir dir;
    for (const char* name : {"b.wav", "A.wav", ".b.wav.rsrc", "c.aif"})
        std::ofstream(dir / name) << "x";
    // The folder and the symbolic link must be left out of the listing, as the dot file is. The
    // files hold a single letter, so being listed doesn't depend on their contents.
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "b.wav", dir / "link.wav");
    EXPECT_EQ(LibraryListModel::listFolder(dir.path()), QStringList({"A.wav", "b.wav", "c.aif"}));

    LibraryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setFiles(LibraryListModel::listFolder(dir.path()));
    // Rows 2 and 0 are c.aif and A.wav; they come back in list order, as full paths below the
    // folder.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(2, 0), model.index(0, 0)}));
    const auto files = listdrag::libraryFiles(data.get(), dir.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (std::vector<std::filesystem::path>{dir / "A.wav", dir / "c.aif"}));
}

// What each list takes from a drop.
TEST(ListDrops, TakeOnlyTheirOwnDragsAndAudioFiles)
{
    testsupport::TempDir library;
    Document doc;
    InstrumentListModel instruments(doc);
    // Library drags carry names relative to this folder, so each model is given it before any drop
    // is tried.
    instruments.setLibraryFolder(library.path());
    SampleListModel samples(doc);
    samples.setLibraryFolder(library.path());
    LibraryListModel files;
    files.setLibraryFolder(library.path());

    // Both helpers return an object the caller must delete; the loop below takes ownership of
    // each.
    auto text = [](const char* t) {
        auto* d = new QMimeData;
        d->setText(t);
        return d;
    };
    auto urls = [](std::initializer_list<const char*> paths) {
        auto* d = new QMimeData;
        QList<QUrl> list;
        for (const char* p : paths)
            list << QUrl::fromLocalFile(p);
        d->setUrls(list);
        return d;
    };
    // The three flags are the answers of the instrument, sample and library lists, in that order.
    // A drag is taken whole or not at all: one name outside the folder, or one text file beside a
    // wave file, refuses the rest too.
    const struct {
        const char* what;
        QMimeData* data;
        bool instruments, samples, library;
    } cases[] = {
        {"foreign text", text("a.wav"), false, false, false},
        {"foreign text looking like a sample drag", text("****VNSample a.wav"), false, false, false},
        {"library drag", listdrag::libraryDrag({"a.wav", "b.wav"}), true, true, false},
        {"library drag leaving the folder", listdrag::libraryDrag({"a.wav", "../b.wav"}), false, false, false},
        {"library drag of a sidecar", listdrag::libraryDrag({".a.wav.rsrc"}), false, false, false},
        {"library drag of an absolute path", listdrag::libraryDrag({"/etc/passwd"}), false, false, false},
        {"sample rows", listdrag::sampleRowsDrag({"g1"}), true, false, false},
        {"wave files", urls({"/tmp/x.wav", "/tmp/y.mp3"}), false, true, true},
        {"a movie", urls({"/tmp/x.mov"}), false, true, false},
        {"a wave file with a text file", urls({"/tmp/x.wav", "/tmp/notes.txt"}), false, false, false},
        {"a remote file", nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        // The remote case is built here because urls() makes only local file addresses.
        std::unique_ptr<QMimeData> data(c.data ? c.data : new QMimeData);
        if (!c.data)
            data->setUrls({QUrl("https://example.test/x.wav")});
        // Row and column -1 with an invalid parent is how Qt reports a drop on the list as a
        // whole, not between or on rows.
        EXPECT_EQ(instruments.canDropMimeData(data.get(), Qt::CopyAction, -1, -1, {}), c.instruments) << c.what;
        EXPECT_EQ(samples.canDropMimeData(data.get(), Qt::CopyAction, -1, -1, {}), c.samples) << c.what;
        EXPECT_EQ(files.canDropMimeData(data.get(), Qt::CopyAction, -1, -1, {}), c.library) << c.what;
    }
}

}

namespace {

TEST(DragAutoScroll, BandsFollowTheListsViewport)
{
    // -1 scrolls up, 1 down and 0 not at all. At height 560 the upper band covers y 0 to 29 and
    // the lower one 530 to 559. A pointer outside the viewport gives 0, as at x 250 in a width of
    // 250. At height 40 two bands of 30 would overlap, so y 10 scrolls up and y 25 down.
    const struct {
        QSize viewport;
        QPoint pointer;
        int step;
    } cases[] = {
        {{250, 560}, {100, 5}, -1},  {{250, 560}, {100, 29}, -1}, {{250, 560}, {100, 30}, 0},
        {{250, 560}, {100, 300}, 0}, {{250, 560}, {100, 530}, 1}, {{250, 560}, {100, 559}, 1},
        {{250, 560}, {-1, 5}, 0},    {{250, 560}, {250, 5}, 0},   {{250, 560}, {100, 560}, 0},
        {{250, 900}, {100, 880}, 1},                            // a taller list scrolls at its own bottom
        {{250, 40}, {100, 10}, -1},  {{250, 40}, {100, 25}, 1}, // a short list splits in two
    };
    for (const auto& c : cases)
        EXPECT_EQ(dragautoscroll::step(c.viewport, c.pointer), c.step)
            << c.viewport.height() << " " << c.pointer.x() << "," << c.pointer.y();
}

}
