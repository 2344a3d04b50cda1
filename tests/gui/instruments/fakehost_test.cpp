// The instruments controller over a fake of its window, with no document window and no
// application: the list's selection sets the toolbar items, adding and removing go to the
// document, and the environment answers for the removal warning and the menus.
#include "engine/document/document.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/instrumentshost.h"
#include "gui/docwindow/paintcanvas.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/instruments/instrumentscontroller.h"
#include "instrumentsfixture.h"

#include <QItemSelectionModel>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace instrumentstest {
namespace {

class FakeInstrumentsWindow final : public InstrumentsHost {
public:
    explicit FakeInstrumentsWindow(Document& doc)
        : doc(doc), instrumentModel(doc), sampleModel(doc), instruments(&shell), samplesBox(&shell), picture(&shell)
    {
        instruments.setModel(&instrumentModel);
        samplesBox.setModel(&sampleModel);
        for (Item item : {Item::PreviewInstrument, Item::AddToInstrument, Item::RemoveSample, Item::RemoveInstrument})
            items[item] = new ToolbarItem("item", true, &shell);
    }

    QWidget& window() override { return shell; }
    Document& document() override { return doc; }
    DocWindowState& state() override { return shared; }
    AuditionHandlers& audition() override { return auditionHandlers; }
    SampleListHandlers& samples() override { return sampleHandlers; }
    DocListBox& instrumentList() override { return instruments; }
    DocListBox& sampleList() override { return samplesBox; }
    void focusLibraryList() override {}
    void showInstrumentListFocused(bool) override {}
    InstrumentEditorPage* editorPage() override { return nullptr; }
    PaintCanvas& dragPicture() override { return picture; }
    ToolbarItem& toolbarItem(Item item) override { return *items.at(item); }
    void disableCommandItems() override {}
    void startTimer(Timer) override {}
    int currentPage() override { return kListsPage; }
    void showPage(int) override {}
    int pageWidth() override { return 800; }
    void repaint() override {}
    void setModifiedMark(bool modified) override { marked = modified; }
    void updateNewInstrumentItem() override { ++newItemUpdates; }
    void CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                             const std::string& names) override
    {
        doc.CreateNewPresetFull(name, bank, preset, guids, names);
    }
    std::filesystem::path libraryFolder() override { return {}; }

    void select(DocListBox& list, const std::vector<int>& rows)
    {
        QItemSelectionModel* s = list.selectionModel();
        s->clearSelection();
        for (int r : rows)
            s->select(list.model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    Document& doc;
    QWidget shell;
    InstrumentListModel instrumentModel;
    SampleListModel sampleModel;
    DocListBox instruments;
    DocListBox samplesBox;
    PaintCanvas picture;
    DocWindowState shared;
    AuditionHandlers auditionHandlers;
    SampleListHandlers sampleHandlers;
    std::map<Item, ToolbarItem*> items;
    bool marked = false;
    int newItemUpdates = 0;
};

TEST(InstrumentsOverAFakeWindow, SelectionSetsTheItemsAndCommandsChangeTheDocument)
{
    Document doc;
    addSamples(doc, 3);
    addInstruments(doc, {{"Piano", 0, 0, {0}}, {"Organ", 0, 1}});
    auto owned = std::make_unique<FakeInstrumentsWindow>(doc);
    FakeInstrumentsWindow& host = *owned;
    int menuPasses = 0;
    int warnings = 0;
    InstrumentsController::Environment env;
    env.removalWarning = [&] {
        ++warnings;
        return false;
    };
    env.updateMenus = [&] { ++menuPasses; };
    InstrumentsController controller(std::move(owned), env);

    // One instrument and two samples selected: every instrument item is there but removing a
    // sample from an instrument, and the name is the instrument's.
    host.select(host.samplesBox, {1, 2});
    host.select(host.instruments, {1});
    controller.InstrumentsLBox_Change();
    EXPECT_TRUE(host.toolbarItem(InstrumentsHost::Item::PreviewInstrument).isEnabled());
    EXPECT_TRUE(host.toolbarItem(InstrumentsHost::Item::RemoveInstrument).isEnabled());
    EXPECT_FALSE(host.toolbarItem(InstrumentsHost::Item::RemoveSample).isEnabled());
    EXPECT_EQ(host.shared.currentInstrumentName, "Organ");

    // The list's change cleared the sample selection; select the samples again and add them.
    host.select(host.samplesBox, {1, 2});
    controller.AddToInst();
    EXPECT_EQ(doc.instrument(1).guids(), "g1:g2");

    // With the warning off, removing asks nothing and goes straight to the document.
    controller.RemoveInstPBtnBevel_Action();
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(names(doc), std::vector<std::string>{"Piano"});
    EXPECT_TRUE(doc.dirty());
    EXPECT_GE(host.newItemUpdates, 1);

    // Focus asks the environment for a menu pass.
    const int before = menuPasses;
    controller.InstrumentsLBox_GotFocus();
    EXPECT_EQ(menuPasses, before + 1);
    EXPECT_TRUE(host.shared.instListBoxHasFocus);
}

}
}
