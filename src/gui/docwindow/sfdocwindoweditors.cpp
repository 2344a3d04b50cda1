// The document window's two editor pages: their controls registered by name (and index for the
// members of a control array), and their events bound to the handlers of the subsystems that
// own them.
#include "gui/docwindow/sfdocwindow.h"

#include "gui/controls/envelopeview.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/docwindow/bindmacros.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/paintcanvas.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/updownarrows.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

// Builds both pages, then registers their controls in two ways: controls with a name of their own
// go through a table of name and pointer, members of control arrays through loops that add an
// index. It has to run before bindSampleEditorEvents() and bindInstrumentEditorEvents(), because
// those dereference the page pointers set here without testing them. Names and indexes must stay
// in step with the ones used in the bindings.
void SFDocWindow::createEditorPages()
{
    // The page is created without a parent, so adding it to TabPanel1 is what makes it part of the
    // window. The sample page is added before the instrument page, which fixes their order in the
    // panel.
    sampleEditorPage = new SampleEditorPage;
    TabPanel1->addWidget(sampleEditorPage);
    instrumentEditorPage = new InstrumentEditorPage;
    TabPanel1->addWidget(instrumentEditorPage);

    SampleEditorPage& p = *sampleEditorPage;
    // The controls have different classes, so the table holds them as QObject pointers. That
    // conversion needs the full class definition of each control, which is why headers are
    // included even for controls that get no binding below.
    const std::pair<const char*, QObject*> samplePage[] = {
        {"TheKeyboard", p.TheKeyboard},
        {"KeyboardScroller", p.KeyboardScroller},
        {"SampleDefValPBtn1", p.SampleDefValPBtn1},
        {"SampleCancelPBtn1", p.SampleCancelPBtn1},
        {"SampleDonePBtn1", p.SampleDonePBtn1},
        {"KeyboardGBox", p.KeyboardGBox},
        {"PanDisplay", p.PanDisplay},
        {"PanSlider", p.PanSlider},
        {"SuperSlider1", p.SuperSlider1},
        {"SuperSlider2", p.SuperSlider2},
        {"SuperSlider3", p.SuperSlider3},
        {"VolumeSlider", p.VolumeSlider},
        {"VelDisplay", p.VelDisplay},
        {"BevelButton3", p.BevelButton3},
        {"SegmentedView1", p.SegmentedView1},
        {"SamplePreviewCheckBox", p.SamplePreviewCheckBox},
        {"GroupBox2", p.GroupBox2},
        {"VelocityTopDisplay", p.VelocityTopDisplay},
        {"VelocityTopSlider", p.VelocityTopSlider},
        {"VelocityBottomDisplay", p.VelocityBottomDisplay},
        {"VelocityBottomSlider", p.VelocityBottomSlider},
        {"ExclusiveDisplay", p.ExclusiveDisplay},
        {"ExclusiveSlider", p.ExclusiveSlider},
        {"GroupBoxVolume", p.GroupBoxVolume},
        {"StaticText54", p.StaticText54},
        {"StaticText55", p.StaticText55},
        {"StaticText56", p.StaticText56},
        {"StaticText57", p.StaticText57},
        {"StaticText58", p.StaticText58},
        {"StaticText59", p.StaticText59},
        {"ResolutionSliderLabel", p.ResolutionSliderLabel},
        {"ResolutionLabel", p.ResolutionLabel},
        {"ResolutionSlider", p.ResolutionSlider},
        {"EnvelopeView1", p.EnvelopeView1},
        {"Rectangle4", p.Rectangle4},
        {"GroupBoxVibLFO", p.GroupBoxVibLFO},
        {"VibLFOTriSwitch", p.VibLFOTriSwitch},
        {"VibLFOTriSwitch2", p.VibLFOTriSwitch2},
        {"LoopGBox", p.LoopGBox},
        {"waveDisplay", p.waveDisplay},
        {"TotalSamplesSText", p.TotalSamplesSText},
        {"CheckBox1", p.CheckBox1},
        {"loopStartField", p.loopStartField},
        {"loopEndField", p.loopEndField},
        {"LoopStartArrows", p.LoopStartArrows},
        {"LoopEndArrows", p.LoopEndArrows},
    };
    // Plain controls are registered without an index. Their bindings match this by passing
    // ControlRegistry::kNoIndex where a name is given explicitly.
    for (const auto& [name, control] : samplePage)
        registerControl(name, control);
    // Members of an array share one name and are told apart by the index, here 0 and 1.
    for (int i = 0; i < 2; ++i)
        registerControl("MultiSampleEditRadio", p.MultiSampleEditRadio[size_t(i)], i);
    // The Label indexes have gaps: 6, 8, 10 to 14 and 17 are not used by this page. The highest is
    // 18, so the page's array needs at least 19 elements. The event loop in
    // bindSampleEditorEvents() visits the same eleven indexes in another order, so a label added
    // here needs adding there too if it should react to the mouse.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 9, 15, 16, 18})
        registerControl("Label", p.Label[size_t(i)], i);
    // Four parallel arrays of three: index 1, for example, names one slider together with its
    // label and its units label, besides the second KeyLabel.
    for (int i = 0; i < 3; ++i) {
        registerControl("KeyLabel", p.KeyLabel[size_t(i)], i);
        registerControl("VibLFOSlider", p.VibLFOSlider[size_t(i)], i);
        registerControl("VibLFOLabel", p.VibLFOLabel[size_t(i)], i);
        registerControl("VibLFOUnitsLabel", p.VibLFOUnitsLabel[size_t(i)], i);
    }
    // Label and field with the same index are registered together. The bound of 6 is repeated in
    // the loop that binds the ADSRField events, so the two have to change together.
    for (int i = 0; i < 6; ++i) {
        registerControl("ADSRLabel", p.ADSRLabel[size_t(i)], i);
        registerControl("ADSRField", p.ADSRField[size_t(i)], i);
    }
    // Five icons, with the same bound as the loop that connects their Paint events.
    for (int i = 0; i < 5; ++i)
        registerControl("EnvIcon2", p.EnvIcon2[size_t(i)], i);

    // The instrument page has no control arrays, so the table alone covers it.
    InstrumentEditorPage& q = *instrumentEditorPage;
    const std::pair<const char*, QObject*> instrumentPage[] = {
        {"TheInstKeyboard", q.TheInstKeyboard},
        {"InstKeyboardScroller", q.InstKeyboardScroller},
        {"InstKeyboardGBox", q.InstKeyboardGBox},
        {"InstVolSlider", q.InstVolSlider},
        {"InstPreviewCheckBox", q.InstPreviewCheckBox},
        {"InstVelDisplay", q.InstVelDisplay},
        {"InstMidiButton", q.InstMidiButton},
        {"InstSettingsGBox", q.InstSettingsGBox},
        {"PreviewSampleListbox", q.PreviewSampleListbox},
        {"GroupBox1", q.GroupBox1},
        {"InstNameLabel", q.InstNameLabel},
        {"StaticText1", q.StaticText1},
        {"StaticText2", q.StaticText2},
        {"InstPreviewNameField", q.InstPreviewNameField},
        {"InstPreviewBankField", q.InstPreviewBankField},
        {"InstPreviewPresetField", q.InstPreviewPresetField},
        {"GroupBox3", q.GroupBox3},
        {"StaticText71", q.StaticText71},
        {"InstSmplSizeLabel", q.InstSmplSizeLabel},
        {"InstLowestKeyLabel", q.InstLowestKeyLabel},
        {"InstHighestKeyLabel", q.InstHighestKeyLabel},
        {"StaticText61", q.StaticText61},
        {"StaticText72", q.StaticText72},
        {"InstCancelPBtn", q.InstCancelPBtn},
        {"InstDonePBtn", q.InstDonePBtn},
        {"InstCancelPBtn1", q.InstCancelPBtn1},
    };
    // Both pages register through the same call, so a name has to be distinct across the two
    // tables. This is why the controls that have a counterpart on the sample page carry a prefix,
    // as InstKeyboardScroller does beside KeyboardScroller.
    for (const auto& [name, control] : instrumentPage)
        registerControl(name, control);
}

// Connects the sample page's events to two receivers: the audition handlers take the keyboards,
// the preview and the playing volume, the sample editor handlers take the values being edited.
// Each lambda only forwards, adding the array index where there is one and dropping signal
// arguments the handler does not take. createEditorPages() must have run, and both handler objects
// must exist already.
void SFDocWindow::bindSampleEditorEvents()
{
    // The lambdas below never capture this reference; they hold the handler pointer and, for
    // arrays, the index, so they stay valid after the function returns.
    SampleEditorPage& p = *sampleEditorPage;
    // These are plain pointers taken from their owner and copied into the lambdas. The handler
    // objects must therefore live as long as the controls can send events, and replacing one in
    // handlers later would leave the lambdas calling the old object.
    auto* audition = handlers.audition.get();
    auto* editor = handlers.sampleEditor.get();

    // Frame and keyboard.
    QScrollBar* KeyboardScroller = p.KeyboardScroller;
    // The local repeats the control's registered name because the binding macros receive a single
    // identifier for both the control and its name. Renaming the local would break that match.
    KeyboardCanvas* TheKeyboard = p.TheKeyboard;
    // Qt sends valueChanged for a change made by code as well as one made by the user, so the
    // handler can also run in answer to a setValue() call. The new value is dropped here.
    bindEvent(KeyboardScroller, "KeyboardScroller", ControlRegistry::kNoIndex, "ValueChanged",
              &QScrollBar::valueChanged, [audition](int) { audition->KeyboardScroller_ValueChanged(); });
    // A scroll bar has no wheel signal of its own, so the event is taken by a tap. The handler's
    // bool result is written to *taken, which is how it reports whether it used the event.
    ZL_BIND_TAP(KeyboardScroller, MouseWheel, [audition](int x, int y, int dx, int dy, bool* taken) {
        *taken = audition->KeyboardScroller_MouseWheel(x, y, dx, dy);
    });
    // ScrollChanged runs the opposite way to the scroll bar's ValueChanged: the keyboard reports
    // its own position and the audition handlers get it. Code that moves one control from the
    // other's handler has to allow for the echo.
    ZL_BIND(TheKeyboard, ScrollChanged, [audition](int position) { audition->TheKeyboard_ScrollChanged(position); });
    ZL_BIND(TheKeyboard, MouseDrag, [audition](int x, int y) { audition->TheKeyboard_MouseDrag(x, y); });
    ZL_BIND(TheKeyboard, MouseMove, [audition](int x, int y) { audition->TheKeyboard_MouseMove(x, y); });
    ZL_BIND(TheKeyboard, UserClicked, [audition](int key) { audition->TheKeyboard_UserClicked(key); });
    // The selection arrives as three key numbers, lo, hi and base, and they are passed on in that
    // order. They are plain ints, so a swap would compile without complaint.
    ZL_BIND(TheKeyboard, SelectionChanged,
            [audition](int lo, int hi, int base) { audition->TheKeyboard_SelectionChanged(lo, hi, base); });
    // Entering and leaving go through the tap form even on this custom control, while its drag,
    // move and note events use the direct form. The choice follows the event, not the class.
    ZL_BIND_TAP(TheKeyboard, MouseExit, [audition] { audition->TheKeyboard_MouseExit(); });
    ZL_BIND_TAP(TheKeyboard, MouseEnter, [audition] { audition->TheKeyboard_MouseEnter(); });
    ZL_BIND(TheKeyboard, NoteUp, [audition](int key) { audition->TheKeyboard_NoteUp(key); });
    ZL_BIND(TheKeyboard, NoteDown, [audition](int key) { audition->TheKeyboard_NoteDown(key); });
    ZL_BIND(TheKeyboard, Open, [audition] { audition->TheKeyboard_Open(); });
    ZL_BIND(TheKeyboard, MouseUp, [audition](int x, int y) { audition->TheKeyboard_MouseUp(x, y); });
    ZL_BIND_TAP(TheKeyboard, MouseWheel, [audition](int x, int y, int dx, int dy, bool* taken) {
        *taken = audition->TheKeyboard_MouseWheel(x, y, dx, dy);
    });
    QPushButton* SampleDefValPBtn1 = p.SampleDefValPBtn1;
    QPushButton* SampleCancelPBtn1 = p.SampleCancelPBtn1;
    QPushButton* SampleDonePBtn1 = p.SampleDonePBtn1;
    // The three buttons share one pattern. QPushButton has no signals for the mouse entering or
    // leaving, so those are tapped, while the press uses Qt's own clicked signal.
    ZL_BIND_TAP(SampleDefValPBtn1, MouseExit, [editor] { editor->SampleDefValPBtn1_MouseExit(); });
    ZL_BIND_TAP(SampleDefValPBtn1, MouseEnter, [editor] { editor->SampleDefValPBtn1_MouseEnter(); });
    // The clicked signal carries the checked state, which a push button of this kind does not
    // need, so the bool is dropped. Unlike a value signal, clicked is not sent when code merely
    // changes the checked state.
    bindEvent(SampleDefValPBtn1, "SampleDefValPBtn1", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [editor](bool) { editor->SampleDefValPBtn1_Action(); });
    ZL_BIND_TAP(SampleCancelPBtn1, MouseExit, [editor] { editor->SampleCancelPBtn1_MouseExit(); });
    ZL_BIND_TAP(SampleCancelPBtn1, MouseEnter, [editor] { editor->SampleCancelPBtn1_MouseEnter(); });
    bindEvent(SampleCancelPBtn1, "SampleCancelPBtn1", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [editor](bool) { editor->SampleCancelPBtn1_Action(); });
    ZL_BIND_TAP(SampleDonePBtn1, MouseExit, [editor] { editor->SampleDonePBtn1_MouseExit(); });
    ZL_BIND_TAP(SampleDonePBtn1, MouseEnter, [editor] { editor->SampleDonePBtn1_MouseEnter(); });
    bindEvent(SampleDonePBtn1, "SampleDonePBtn1", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [editor](bool) { editor->SampleDonePBtn1_Action(); });

    // Keys and output; the captions that switch the audition velocity.
    for (int i : {9, 0, 3, 4, 5, 7, 18, 15, 16, 1, 2}) {
        // The widget is fetched by index and handed to the macro beside the array name, since the
        // array name alone does not say which member is meant.
        QLabel* member = p.Label[size_t(i)];
        // The index is captured by value because the loop variable is gone by the time the mouse
        // is pressed. A press on Label 9 thus reaches Label_MouseDown(9, x, y), and one handler
        // serves the whole array.
        ZL_BIND_MEMBER_TAP(Label, i, member, MouseDown,
                           [audition, i](int x, int y, bool* taken) { *taken = audition->Label_MouseDown(i, x, y); });
        // The release has no taken flag, so unlike the press its handler cannot report the event
        // as used.
        ZL_BIND_MEMBER_TAP(Label, i, member, MouseUp,
                           [audition, i](int x, int y) { audition->Label_MouseUp(i, x, y); });
    }
    SuperSlider* PanSlider = p.PanSlider;
    // MouseUp is bound beside ValueChanged, so the editor hears of the release as well as of the
    // changes before it. Neither passes a value, and the handler has to read the slider itself.
    ZL_BIND(PanSlider, MouseUp, [editor] { editor->PanSlider_MouseUp(); });
    ZL_BIND(PanSlider, Open, [editor] { editor->PanSlider_Open(); });
    ZL_BIND(PanSlider, ValueChanged, [editor] { editor->PanSlider_ValueChanged(); });
    SuperSlider* SuperSlider1 = p.SuperSlider1;
    SuperSlider* SuperSlider2 = p.SuperSlider2;
    SuperSlider* SuperSlider3 = p.SuperSlider3;
    // SuperSlider1 to SuperSlider3 are separate controls, not an array, so each has its own pair
    // of handlers. None of them has an Open binding here, so their starting values cannot be set
    // from an Open handler as for PanSlider.
    ZL_BIND(SuperSlider1, MouseUp, [editor] { editor->SuperSlider1_MouseUp(); });
    ZL_BIND(SuperSlider1, ValueChanged, [editor] { editor->SuperSlider1_ValueChanged(); });
    ZL_BIND(SuperSlider2, MouseUp, [editor] { editor->SuperSlider2_MouseUp(); });
    ZL_BIND(SuperSlider2, ValueChanged, [editor] { editor->SuperSlider2_ValueChanged(); });
    ZL_BIND(SuperSlider3, MouseUp, [editor] { editor->SuperSlider3_MouseUp(); });
    ZL_BIND(SuperSlider3, ValueChanged, [editor] { editor->SuperSlider3_ValueChanged(); });
    SuperSlider* VolumeSlider = p.VolumeSlider;
    // This slider reports to the audition handlers although its neighbours report to the sample
    // editor, so it stays outside the edited sample's handlers.
    ZL_BIND(VolumeSlider, Open, [audition] { audition->VolumeSlider_Open(); });
    ZL_BIND(VolumeSlider, ValueChanged, [audition] { audition->VolumeSlider_ValueChanged(); });
    QPushButton* BevelButton3 = p.BevelButton3;
    bindEvent(BevelButton3, "BevelButton3", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [editor](bool) { editor->BevelButton3_Action(); });
    SegmentedView* SegmentedView1 = p.SegmentedView1;
    ZL_BIND(SegmentedView1, Open, [audition] { audition->SegmentedView1_Open(); });
    // The number of the chosen segment is forwarded, so the handler need not ask the control which
    // one was pressed.
    ZL_BIND(SegmentedView1, Action, [audition](int32_t segment) { audition->SegmentedView1_Action(segment); });
    QCheckBox* SamplePreviewCheckBox = p.SamplePreviewCheckBox;
    // For a check box, clicked is the signal that follows a user's click and not a setChecked()
    // call. A handler may therefore set the box from code without running its own action again.
    bindEvent(SamplePreviewCheckBox, "SamplePreviewCheckBox", ControlRegistry::kNoIndex, "Action", &QCheckBox::clicked,
              [audition](bool) { audition->SamplePreviewCheckBox_Action(); });
    // QCheckBox has no opening signal, so Open is tapped here, while the custom sliders offer it
    // directly.
    ZL_BIND_TAP(SamplePreviewCheckBox, Open, [audition] { audition->SamplePreviewCheckBox_Open(); });

    // Velocity range and exclusive class.
    SuperSlider* VelocityTopSlider = p.VelocityTopSlider;
    SuperSlider* VelocityBottomSlider = p.VelocityBottomSlider;
    SuperSlider* ExclusiveSlider = p.ExclusiveSlider;
    // The two velocity limits are bound separately, and nothing at this level keeps the bottom
    // below the top. Each handler learns only that its own slider changed.
    ZL_BIND(VelocityTopSlider, MouseUp, [editor] { editor->VelocityTopSlider_MouseUp(); });
    ZL_BIND(VelocityTopSlider, Open, [editor] { editor->VelocityTopSlider_Open(); });
    ZL_BIND(VelocityTopSlider, ValueChanged, [editor] { editor->VelocityTopSlider_ValueChanged(); });
    ZL_BIND(VelocityBottomSlider, MouseUp, [editor] { editor->VelocityBottomSlider_MouseUp(); });
    ZL_BIND(VelocityBottomSlider, Open, [editor] { editor->VelocityBottomSlider_Open(); });
    ZL_BIND(VelocityBottomSlider, ValueChanged, [editor] { editor->VelocityBottomSlider_ValueChanged(); });
    ZL_BIND(ExclusiveSlider, MouseUp, [editor] { editor->ExclusiveSlider_MouseUp(); });
    ZL_BIND(ExclusiveSlider, Open, [editor] { editor->ExclusiveSlider_Open(); });
    ZL_BIND(ExclusiveSlider, ValueChanged, [editor] { editor->ExclusiveSlider_ValueChanged(); });

    // Volume envelope.
    SuperSlider* ResolutionSlider = p.ResolutionSlider;
    // The resolution slider has no MouseUp binding, so whatever follows from a new resolution has
    // to happen in ValueChanged.
    ZL_BIND(ResolutionSlider, Open, [editor] { editor->ResolutionSlider_Open(); });
    ZL_BIND(ResolutionSlider, ValueChanged, [editor] { editor->ResolutionSlider_ValueChanged(); });
    for (int i = 0; i < 5; ++i) {
        PaintCanvas* member = p.EnvIcon2[size_t(i)];
        // One handler paints all five icons and selects the picture by index. The painter is
        // passed by reference, so the handler draws directly with the one the canvas supplies.
        ZL_BIND_MEMBER(EnvIcon2, i, member, Paint, [editor, i](QPainter& g) { editor->EnvIcon2_Paint(i, g); });
    }
    EnvelopeView* EnvelopeView1 = p.EnvelopeView1;
    // The envelope view reports only the release here, with its position, so the editor is not
    // called through this binding for the movements before it.
    ZL_BIND(EnvelopeView1, MouseUp, [editor](int x, int y) { editor->EnvelopeView1_MouseUp(x, y); });
    ZL_BIND(EnvelopeView1, Open, [editor] { editor->EnvelopeView1_Open(); });
    for (int i = 0; i < 6; ++i) {
        QLineEdit* member = p.ADSRField[size_t(i)];
        // The fields are standard QLineEdit controls, so focus, mouse, opening and key events need
        // taps. Only the text change has a Qt signal to connect to.
        ZL_BIND_MEMBER_TAP(ADSRField, i, member, LostFocus, [editor, i] { editor->ADSRField_LostFocus(i); });
        ZL_BIND_MEMBER_TAP(ADSRField, i, member, MouseDown,
                           [editor, i](int x, int y, bool* taken) { *taken = editor->ADSRField_MouseDown(i, x, y); });
        ZL_BIND_MEMBER_TAP(ADSRField, i, member, Open, [editor, i] { editor->ADSRField_Open(i); });
        // textChanged is also sent when code calls setText(), unlike textEdited. Filling the
        // fields from a handler therefore runs ADSRField_TextChange for each field whose text
        // differs, and that handler must expect it.
        bindEvent(member, "ADSRField", i, "TextChange", &QLineEdit::textChanged,
                  [editor, i](const QString&) { editor->ADSRField_TextChange(i); });
        // The key arrives as text, and the result goes to *taken, so the handler can claim a key
        // before the field deals with it.
        ZL_BIND_MEMBER_TAP(ADSRField, i, member, KeyDown, [editor, i](const QString& key, bool* taken) {
            *taken = editor->ADSRField_KeyDown(i, key);
        });
        ZL_BIND_MEMBER_TAP(ADSRField, i, member, GotFocus, [editor, i] { editor->ADSRField_GotFocus(i); });
    }

    // Modulation LFO.
    for (int i : {1, 2, 0}) {
        // The order 1, 2, 0 affects only the order in which the bindings are made. The same three
        // indexes are registered in createEditorPages().
        SuperSlider* member = p.VibLFOSlider[size_t(i)];
        ZL_BIND_MEMBER(VibLFOSlider, i, member, Open, [editor, i] { editor->VibLFOSlider_Open(i); });
        ZL_BIND_MEMBER(VibLFOSlider, i, member, ValueChanged, [editor, i] { editor->VibLFOSlider_ValueChanged(i); });
        ZL_BIND_MEMBER(VibLFOSlider, i, member, MouseUp, [editor, i] { editor->VibLFOSlider_MouseUp(i); });
    }
    TriSwitch* VibLFOTriSwitch2 = p.VibLFOTriSwitch2;
    TriSwitch* VibLFOTriSwitch = p.VibLFOTriSwitch;
    // VibLFOTriSwitch2 has an Open binding as well, and VibLFOTriSwitch has MouseDown alone. Any
    // opening state of the latter has to be set elsewhere.
    ZL_BIND(VibLFOTriSwitch2, MouseDown, [editor](int x, int y) { editor->VibLFOTriSwitch2_MouseDown(x, y); });
    ZL_BIND(VibLFOTriSwitch2, Open, [editor] { editor->VibLFOTriSwitch2_Open(); });
    ZL_BIND(VibLFOTriSwitch, MouseDown, [editor](int x, int y) { editor->VibLFOTriSwitch_MouseDown(x, y); });

    // Loop.
    waveformDisplayClass* waveDisplay = p.waveDisplay;
    // Start and end are reported separately and without positions, so each handler reads the new
    // loop point from the display. The same points can be changed through the fields and arrows
    // bound below.
    ZL_BIND(waveDisplay, LoopEndChanged, [editor] { editor->waveDisplay_LoopEndChanged(); });
    ZL_BIND(waveDisplay, LoopStartChanged, [editor] { editor->waveDisplay_LoopStartChanged(); });
    QCheckBox* CheckBox1 = p.CheckBox1;
    bindEvent(CheckBox1, "CheckBox1", ControlRegistry::kNoIndex, "Action", &QCheckBox::clicked,
              [editor](bool) { editor->CheckBox1_Action(); });
    VNSampleEditField* loopStartField = p.loopStartField;
    VNSampleEditField* loopEndField = p.loopEndField;
    // ValueChanged and the focus events are direct signals of this field class, while KeyUp needs
    // a tap. KeyUp has no result, so the handler can look at the key but not claim it.
    ZL_BIND(loopStartField, ValueChanged, [editor] { editor->loopStartField_ValueChanged(); });
    ZL_BIND(loopStartField, LostFocus, [editor] { editor->loopStartField_LostFocus(); });
    ZL_BIND(loopStartField, GotFocus, [editor] { editor->loopStartField_GotFocus(); });
    ZL_BIND_TAP(loopStartField, KeyUp, [editor](const QString& key) { editor->loopStartField_KeyUp(key); });
    ZL_BIND(loopEndField, ValueChanged, [editor] { editor->loopEndField_ValueChanged(); });
    ZL_BIND(loopEndField, LostFocus, [editor] { editor->loopEndField_LostFocus(); });
    ZL_BIND(loopEndField, GotFocus, [editor] { editor->loopEndField_GotFocus(); });
    ZL_BIND_TAP(loopEndField, KeyUp, [editor](const QString& key) { editor->loopEndField_KeyUp(key); });
    UpDownArrows* LoopStartArrows = p.LoopStartArrows;
    UpDownArrows* LoopEndArrows = p.LoopEndArrows;
    // Each arrow pair sends Up and Down as two events, so the direction is known from the handler
    // called and no step is passed.
    ZL_BIND(LoopStartArrows, Down, [editor] { editor->LoopStartArrows_Down(); });
    ZL_BIND(LoopStartArrows, Up, [editor] { editor->LoopStartArrows_Up(); });
    ZL_BIND(LoopEndArrows, Down, [editor] { editor->LoopEndArrows_Down(); });
    ZL_BIND(LoopEndArrows, Up, [editor] { editor->LoopEndArrows_Up(); });
}

// Connects the instrument page in the same manner, again with two receivers: the audition handlers
// take the keyboard, volume and preview controls, the instruments handlers take the sample list,
// the name and the closing buttons. It also relies on createEditorPages() having run.
void SFDocWindow::bindInstrumentEditorEvents()
{
    InstrumentEditorPage& q = *instrumentEditorPage;
    auto* audition = handlers.audition.get();
    auto* instruments = handlers.instruments.get();

    QScrollBar* InstKeyboardScroller = q.InstKeyboardScroller;
    KeyboardCanvas* TheInstKeyboard = q.TheInstKeyboard;
    bindEvent(InstKeyboardScroller, "InstKeyboardScroller", ControlRegistry::kNoIndex, "ValueChanged",
              &QScrollBar::valueChanged, [audition](int) { audition->InstKeyboardScroller_ValueChanged(); });
    ZL_BIND_TAP(InstKeyboardScroller, MouseWheel, [audition](int x, int y, int dx, int dy, bool* taken) {
        *taken = audition->InstKeyboardScroller_MouseWheel(x, y, dx, dy);
    });
    // This keyboard has fewer bindings than the one on the sample page: UserClicked,
    // SelectionChanged and MouseUp are not connected, so key range selection has no route to a
    // handler from here.
    ZL_BIND(TheInstKeyboard, ScrollChanged,
            [audition](int position) { audition->TheInstKeyboard_ScrollChanged(position); });
    ZL_BIND(TheInstKeyboard, MouseDrag, [audition](int x, int y) { audition->TheInstKeyboard_MouseDrag(x, y); });
    ZL_BIND(TheInstKeyboard, MouseMove, [audition](int x, int y) { audition->TheInstKeyboard_MouseMove(x, y); });
    ZL_BIND_TAP(TheInstKeyboard, MouseExit, [audition] { audition->TheInstKeyboard_MouseExit(); });
    ZL_BIND_TAP(TheInstKeyboard, MouseEnter, [audition] { audition->TheInstKeyboard_MouseEnter(); });
    ZL_BIND(TheInstKeyboard, Open, [audition] { audition->TheInstKeyboard_Open(); });
    ZL_BIND(TheInstKeyboard, NoteUp, [audition](int key) { audition->TheInstKeyboard_NoteUp(key); });
    ZL_BIND(TheInstKeyboard, NoteDown, [audition](int key) { audition->TheInstKeyboard_NoteDown(key); });
    ZL_BIND_TAP(TheInstKeyboard, MouseWheel, [audition](int x, int y, int dx, int dy, bool* taken) {
        *taken = audition->TheInstKeyboard_MouseWheel(x, y, dx, dy);
    });
    SuperSlider* InstVolSlider = q.InstVolSlider;
    ZL_BIND(InstVolSlider, ValueChanged, [audition] { audition->InstVolSlider_ValueChanged(); });
    ZL_BIND(InstVolSlider, Open, [audition] { audition->InstVolSlider_Open(); });
    QCheckBox* InstPreviewCheckBox = q.InstPreviewCheckBox;
    bindEvent(InstPreviewCheckBox, "InstPreviewCheckBox", ControlRegistry::kNoIndex, "Action", &QCheckBox::clicked,
              [audition](bool) { audition->InstPreviewCheckBox_Action(); });
    ZL_BIND_TAP(InstPreviewCheckBox, Open, [audition] { audition->InstPreviewCheckBox_Open(); });
    QPushButton* InstMidiButton = q.InstMidiButton;
    bindEvent(InstMidiButton, "InstMidiButton", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [audition](bool) { audition->InstMidiButton_Action(); });

    // The instrument's sample list; its cell editing events come with the instrument editor.
    QTableView* PreviewSampleListbox = q.PreviewSampleListbox;
    ZL_BIND_TAP(PreviewSampleListbox, Open, [instruments] { instruments->PreviewSampleListbox_Open(); });
    ZL_BIND_TAP(PreviewSampleListbox, MouseExit, [instruments] { instruments->PreviewSampleListbox_MouseExit(); });
    ZL_BIND_TAP(PreviewSampleListbox, MouseEnter, [instruments] { instruments->PreviewSampleListbox_MouseEnter(); });
    // The cell comes as row and column, followed by the position of the click. The handler's
    // result goes to *taken, as with the mouse presses on the sample page.
    ZL_BIND_TAP(PreviewSampleListbox, CellClick, [instruments](int row, int column, int x, int y, bool* taken) {
        *taken = instruments->PreviewSampleListbox_CellClick(row, column, x, y);
    });
    // A table view has no selection model until a model is set, so without this test the
    // connection would be made on a null pointer. Setting a model also installs a new selection
    // model, so the list's model must be in place before this runs, or Change is not connected.
    if (PreviewSampleListbox->selectionModel())
        bindEvent(PreviewSampleListbox->selectionModel(), "PreviewSampleListbox", ControlRegistry::kNoIndex, "Change",
                  &QItemSelectionModel::selectionChanged, [instruments](const QItemSelection&, const QItemSelection&) {
                      // The signal brings only the difference, the items newly selected and
                      // deselected. Both are dropped, so the handler has to ask the list for its
                      // full selection.
                      instruments->PreviewSampleListbox_Change();
                  });
    QLineEdit* InstPreviewNameField = q.InstPreviewNameField;
    ZL_BIND_TAP(InstPreviewNameField, MouseExit, [instruments] { instruments->InstPreviewNameField_MouseExit(); });
    ZL_BIND_TAP(InstPreviewNameField, MouseEnter, [instruments] { instruments->InstPreviewNameField_MouseEnter(); });
    // As with the envelope fields, this also runs when code fills in the name, for instance on
    // showing another instrument.
    bindEvent(InstPreviewNameField, "InstPreviewNameField", ControlRegistry::kNoIndex, "TextChange",
              &QLineEdit::textChanged,
              [instruments](const QString&) { instruments->InstPreviewNameField_TextChange(); });
    // bindEvent is given the name as a string, so these buttons need no local of the same name.
    bindEvent(q.InstCancelPBtn, "InstCancelPBtn", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [instruments](bool) { instruments->InstCancelPBtn_Action(); });
    bindEvent(q.InstDonePBtn, "InstDonePBtn", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [instruments](bool) { instruments->InstDonePBtn_Action(); });
    // InstCancelPBtn1 has its own name and handler apart from InstCancelPBtn, so a change to one
    // does not carry over to the other.
    bindEvent(q.InstCancelPBtn1, "InstCancelPBtn1", ControlRegistry::kNoIndex, "Action", &QPushButton::clicked,
              [instruments](bool) { instruments->InstCancelPBtn1_Action(); });
}
