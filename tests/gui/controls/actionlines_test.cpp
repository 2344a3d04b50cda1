// Action lines of the routines whose logging lives in the controls' models, with the texts the
// rest of the program reads in the session log.
#include "engine/core/vnglobals.h"
#include "gui/controls/loopfieldmodel.h"
#include "gui/controls/pianokeyboardmodel.h"
#include "gui/controls/waveformmarkermodel.h"
#include "gui/controls/zlspecificglobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Each case is proved by position in the session log, not by mere presence: a marker is logged,
// the routine runs, and its line is looked for only after that marker.
TEST(ActionLines, RoutinesRecordTheirClassAndName)
{
    struct Case {
        std::function<void()> run;
        std::string line;
    };
    WaveformMarkerModel markers;
    // The cases share these three objects and run in order, so each one starts from the state the
    // earlier ones left behind.
    markers.gSelEnd = 200;
    LoopFieldModel field;
    PianoKeyboardModel keyboard;
    keyboard.buildKeys();
    const Case cases[] = {
        {[&] { markers.drag(50, 264); }, "waveformDisplayClass Method: SetSelectionRegion"},
        {[&] { markers.SetSelectionRegion(10, 20, 264); }, "waveformDisplayClass Method: SetSelectionRegion"},
        {[&] { field.SetValue(7); }, "VNSampleEditField Method: SetValue"},
        {[&] { field.keyDown(LoopFieldModel::Key::Up); }, "VNSampleEditField Event: KeyDown"},
        {[&] { keyboard.DoMultiSelection(); }, "KeyboardCanvas Method: DoSelection"},
        {[&] { keyboard.mouseUp(10, 60); }, "KeyboardCanvas Event: MouseUp"},
        {[&] {
             namespace G = ZLSpecificGlobals;
             G::InitKeyPictures(G::defaultBlackKeySelColor(), G::defaultWhiteKeySelColor(), G::defaultBaseKeyColor());
         },
         "ZLSpecificGlobals Method: InitKeyPictures"},
    };
    for (const Case& c : cases) {
        VNLogAction("ActionLines marker");
        c.run();
        const std::string list = VNGlobals::instance().actionList();
        // The last marker is the one just logged. Two cases expect the same SetSelectionRegion
        // line, so a search from the start of the list would let the second pass on the first
        // one's entry.
        const size_t marker = list.rfind("Action: ActionLines marker |");
        ASSERT_NE(marker, std::string::npos);
        EXPECT_NE(list.find("Action: " + c.line + " |", marker), std::string::npos) << c.line;
    }
}
