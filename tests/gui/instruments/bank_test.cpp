// Instruments made, filled and edited through the window's commands come out of a SoundFont 2
// bank with their bank, program and name, as FluidSynth and libinstpatch read it.
#include "engine/platform/filechooser.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/soundfontthreadmulti.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/instruments/newpresetsheet.h"
#include "support/chooserfrontend.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/recordingbuildobserver.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <fluidsynth.h>

#include <set>
#include <tuple>

namespace instrumentstest {
namespace {

using Preset = std::tuple<int, int, std::string>;

// Every preset of the bank as FluidSynth lists it: bank, program, name.
std::set<Preset> fluidPresets(const fs::path& bank)
{
    // The pairs are held in a set, so the order FluidSynth lists them in does not matter and a
    // test can compare the whole bank at once.
    std::set<Preset> presets;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    const int id = fluid_synth_sfload(synth, bank.c_str(), 0);
    // A failed load leaves sfont null, the loop is skipped and the empty set is returned, so a
    // broken bank shows up as a mismatch at the caller.
    if (fluid_sfont_t* sfont = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(synth, id)) {
        fluid_sfont_iteration_start(sfont);
        while (fluid_preset_t* p = fluid_sfont_iteration_next(sfont)) {
            // Preset names are stored padded with blanks.
            std::string name = fluid_preset_get_name(p);
            // "Kit" followed by blanks has its last other character at position 2, so erasing
            // starts at 3. A name of blanks alone finds npos, and npos + 1 wraps to 0, which
            // empties it.
            name.erase(name.find_last_not_of(' ') + 1);
            presets.insert({fluid_preset_get_banknum(p), fluid_preset_get_num(p), name});
        }
    }
    // The synth was built on the settings, so it has to go first. The names were copied into
    // std::string above and outlive both.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return presets;
}

// The document's instruments and samples handed to the bank writer as the Build command hands
// them over: one preset per instrument, one zone per sample it lists.
std::shared_ptr<SF2Creator> creatorFor(const Document& doc)
{
    auto c = std::make_shared<SF2Creator>();
    c->SetSoundFontBankName(doc.title());
    c->SetSoundEngineer("");
    c->SetSoundComment("");
    c->SetSoundcard("EMU8000");
    for (int i = 0; i < doc.instrumentCount(); ++i) {
        const InstrumentRow& row = doc.instrument(i);
        // The cells are text and std::stoi throws on one without a leading number, so every
        // instrument needs a numeric bank and preset before this is called.
        c->SetBankAndPreset(std::stoi(row.cells[InstrumentRow::Bank]), std::stoi(row.cells[InstrumentRow::Preset]));
        // The name becomes 19 characters and a closing zero, filling the 20-byte preset name field
        // of a SoundFont. "Piano" gets 14 blanks, a longer name is cut, and the 25 blanks added
        // first mean that even an empty name reaches 19.
        std::string name = (row.name() + std::string(25, ' ')).substr(0, 19);
        name.push_back('\0');
        c->SetPresetArray(name);
        // Zones follow the order of the document's sample rows, not the order inside the
        // instrument's own list, because the rows are walked and each guid is looked up in that
        // list.
        std::vector<int> zones;
        for (int r = 0; r < doc.sampleRowCount(); ++r)
            if (row.guids().find(std::string(doc.sampleRow(r).guid())) != std::string::npos)
                zones.push_back(r);
        // The count goes in just before its indexes. For the test below, Piano gives 2 and then
        // rows 0 and 1, Kit gives 1 and then row 2. An instrument without samples gives 0 and no
        // index.
        c->SetPresetInstCountArray(int32_t(zones.size()));
        for (int z : zones)
            c->SetPresetIndexArray(z);
    }
    // Every row is handed over, used by an instrument or not, so the zone index r pushed above is
    // also the place of its file name and settings here.
    for (int r = 0; r < doc.sampleRowCount(); ++r) {
        c->SetBlibFileArray(std::string(doc.sampleRow(r).name()));
        // The settings are copied, so what the writer does to them cannot reach the document's
        // record. The record is dereferenced and therefore has to exist for each row.
        c->currentSamplesSettings.push_back(std::make_shared<SampleSettings>(*doc.recordForRow(r)));
    }
    return c;
}

class BankTest : public WindowTest {
protected:
    // Goes through the sheet as a user would: open it, fill in the name and the drum box, press
    // OK. The ASSERT leaves this helper alone, so a missing sheet is reported but the calling test
    // runs on.
    void newInstrument(const char* title, bool drums)
    {
        controller().AddInst();
        NewPresetSheet* sheet = controller().sheet();
        ASSERT_NE(sheet, nullptr);
        sheet->ComboBox1->setEditText(title);
        sheet->CheckBox2->setChecked(drums);
        sheet->OKPBtn->click();
    }
    // Both selections have to stand before the command runs, since it takes the instrument from
    // one list and the samples from the other.
    void addSamplesTo(int instrument, const std::vector<int>& samples)
    {
        selectInstruments({instrumentIndex(instrument)});
        selectSamples(samples);
        w().AddToInstButtonBevel->trigger();
    }
};

TEST_F(BankTest, FluidSynthListsTheInstrumentsWithTheirBankProgramAndName)
{
    open(documentWith(3, {}), 44100);
    newInstrument("Piano", false);
    newInstrument("Kit", true);
    addSamplesTo(0, {0, 1});
    addSamplesTo(1, {2});
    // Renamed and moved to bank 3, preset 5 in the editor.
    selectInstruments({instrumentIndex(0)});
    w().PreviewInstButton->trigger();
    InstrumentEditorPage& page = *w().instrumentEditorPage;
    // The fields are just text until OK is clicked, which checks the pair and writes name, bank
    // and preset to the instrument.
    page.InstPreviewNameField->setText("Grand Piano");
    page.InstPreviewBankField->setText("3");
    page.InstPreviewPresetField->setText("5");
    page.InstDonePBtn->click();
    // The edits themselves have to raise this flag; nothing in the test sets it.
    ASSERT_TRUE(doc().timetobuild());

    const fs::path out = testsupport::artifactDir("instruments") / "FluidSynthListsTheInstruments";
    // A bank left by an earlier run would let the exists check below pass without anything having
    // been written.
    fs::remove_all(out);
    fs::create_directories(out);
    platform::FakeFileChooser chooser;
    // The queued answer stands in for the user picking a file, and the same path is read back once
    // the build is over.
    chooser.answers.push_back(out / "Instruments.sf2");
    testsupport::RecordingBuildObserver observer;
    SF2Creator::BuildRequest request;
    testsupport::ChooserFrontEnd frontEnd(chooser);
    request.frontEnd = &frontEnd;
    // The observer lives on this function's stack, so the shared_ptr gets a deleter that does
    // nothing. The request also holds a plain pointer to frontEnd, so both locals have to outlive
    // the build thread.
    request.observer = std::shared_ptr<BankBuildObserver>(&observer, [](BankBuildObserver*) {});
    auto creator = creatorFor(doc());
    auto start = creator->CreateASoundFont2FileWithThread(request);
    ASSERT_TRUE(start.thread) << start.message;
    // The file is opened by other libraries below, so the test first waits for the observer's
    // report and then for the thread itself.
    ASSERT_TRUE(observer.waitFinished());
    start.thread->wait();
    const fs::path bank = out / "Instruments.sf2";
    ASSERT_TRUE(fs::exists(bank)) << observer.message;

    // Comparing whole sets also catches a preset too many. The drum box put Kit in bank 128,
    // FluidSynth's percussion bank, at program 0.
    EXPECT_EQ(fluidPresets(bank), (std::set<Preset>{{3, 5, "Grand Piano"}, {128, 0, "Kit"}}));
    const auto load = testsupport::loadWithFluid(bank);
    EXPECT_TRUE(load.loaded);
    for (const auto& m : load.messages)
        EXPECT_NE(m.find("No preset found on channel"), std::string::npos)
            << "the bank has no bank 0, program 0: " << m;
    const auto parsed = testsupport::parseWithInstpatch(bank);
    EXPECT_TRUE(parsed.parsed);
    for (const auto& m : parsed.messages)
        ADD_FAILURE() << "libinstpatch: " << m;

    testsupport::FluidNote note;
    note.bank = 3;
    note.preset = 5;
    // Key 60 lies inside the range 36 to 72 that the fixture gives sample 0, one of the two
    // samples in this instrument.
    note.key = 60;
    note.seconds = 0.3;
    const auto sound = testsupport::renderWithFluid(bank, note);
    EXPECT_GT(testsupport::rms(sound.left), 0.002) << "the renamed instrument sounds at its new bank and program";
    note.bank = 0;
    note.preset = 0;
    // The limit for silence is a twentieth of the level asked for above (0.0001 against 0.002), so
    // a faint remainder cannot pass for the instrument.
    EXPECT_LT(testsupport::rms(testsupport::renderWithFluid(bank, note).left), 0.0001)
        << "nothing is left at its old place";
}

}
}
