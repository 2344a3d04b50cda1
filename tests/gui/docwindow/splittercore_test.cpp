// The splitter bar's core over a table of controls: attaching by proximity and kind, limits,
// stops and snapping, proportion, re-placing the attached controls, and the usage warnings.
#include "gui/docwindow/splittercore.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using namespace splitter;

// A control's address in the window's list is its ControlId. The field bar is set just for entries
// that are splitters themselves and is what splitterOf hands back.
struct FakeControl {
    ControlInfo info;
    Rect rect;
    bool visible = true;
    SplitterCore* bar = nullptr;
};

// Stands in for the real window: the core reads and writes plain rectangles and flags here, and
// the tests inspect them afterwards without any GUI.
class FakeWindow : public SplitterControls {
public:
    int width = 800, height = 590;
    // A deque, because push_back leaves references to existing elements valid. The tests keep the
    // references from add and use their addresses as ids, which a growing vector would break.
    std::deque<FakeControl> list;
    // Warning texts in the order they were raised, collected instead of shown.
    std::vector<std::string> warnings;
    // Only the address counts: it is the id of the page that is the parent of top-level controls.
    // It has no entry in the list.
    static inline const int kPage = 0;

    FakeControl& add(const std::string& name, Kind kind, Rect r, ControlId parent = &kPage)
    {
        FakeControl c;
        c.info.name = name;
        c.info.kind = kind;
        c.info.parent = parent;
        c.rect = r;
        list.push_back(c);
        return list.back();
    }
    // Finds a control by address. The cast is sound because the elements are not const objects;
    // they only look so inside a const method. An id that is not in the list throws, which fails
    // the test instead of touching a wrong control.
    FakeControl& at(ControlId id) const
    {
        for (const FakeControl& c : list)
            if (&c == id)
                return const_cast<FakeControl&>(c);
        throw std::logic_error("no such control");
    }
    int windowWidth() const override { return width; }
    int windowHeight() const override { return height; }
    // Ids come out in the order of the add calls. The attachment test compares a list in that same
    // order, so reordering the adds in ListsPage can break it.
    std::vector<ControlId> controls() const override
    {
        std::vector<ControlId> out;
        for (const FakeControl& c : list)
            out.push_back(&c);
        return out;
    }
    ControlInfo info(ControlId id) const override { return at(id).info; }
    Rect rect(ControlId id) const override
    {
        // The page must be answered before the lookup, since at would throw for it. It covers the
        // whole window, so a test that changes width changes this rectangle too.
        if (id == &kPage)
            return {0, 0, width, height};
        return at(id).rect;
    }
    void setRect(ControlId id, const Rect& r) override { at(id).rect = r; }
    bool visible(ControlId id) const override { return at(id).visible; }
    void setVisible(ControlId id, bool v) override { at(id).visible = v; }
    SplitterCore* splitterOf(ControlId id) const override { return at(id).bar; }
    void warningBox(const std::string& text) override { warnings.push_back(text); }
};

// The lists page of the document window as designed.
struct ListsPage {
    FakeWindow window;
    FakeControl* instruments = &window.add("InstrumentsLBox", Kind::Listbox, {0, 14, 250, 574});
    FakeControl* samples = &window.add("SamplesLBox", Kind::Listbox, {260, 14, 352, 574});
    FakeControl* library = &window.add("LibraryListbox", Kind::Listbox, {624, 14, 176, 529});
    FakeControl* header1 = &window.add("Canvas11", Kind::Canvas, {0, 0, 250, 16});
    FakeControl* header2 = &window.add("Canvas111", Kind::Canvas, {260, 0, 352, 16});
    FakeControl* header3 = &window.add("Canvas112", Kind::Canvas, {624, 0, 176, 16});
    FakeControl* dragRect = &window.add("DragRectCanvas", Kind::Canvas, {242, 85, 24, 24});
    FakeControl* bar1 = &window.add("SmartSplitter1", Kind::SmartSplitter, {613, 0, 10, 590});
    FakeControl* bar2 = &window.add("SmartSplitter2", Kind::SmartSplitter, {249, 0, 10, 590});
    FakeControl* drawer = &window.add("ImportButton", Kind::Canvas, {630, 548, 33, 25});
    // Members are initialised in declaration order, so the cores must stay below the window and
    // the two bar pointers they are built from.
    SplitterCore s1{window, bar1};
    SplitterCore s2{window, bar2};

    ListsPage()
    {
        // Makes each bar recognisable as a splitter through splitterOf, so that one core can find
        // the other.
        bar1->bar = &s1;
        bar2->bar = &s2;
        s1.MinLimit = 600, s1.MaxLimit = 878, s1.MinLimitOffset = 80, s1.MaxLimitOffset = 175;
        s1.StopAtMaxOffset = true;
        s2.MinLimit = 2, s2.MaxLimit = 300, s2.MinLimitOffset = 80, s2.MaxLimitOffset = 0;
        s2.StopAtMinOffset = true;
    }
};

TEST(SplitterCore, OrientationFollowsTheShape)
{
    FakeWindow w;
    // The last shape is the edge case: a square bar counts as horizontal, so vertical means
    // strictly taller than wide.
    for (auto [r, vertical] :
         {std::pair{Rect{0, 0, 10, 590}, true}, {Rect{0, 0, 590, 10}, false}, {Rect{0, 0, 10, 10}, false}}) {
        SplitterCore bar(w, &w.add("bar", Kind::SmartSplitter, r));
        bar.initialize();
        EXPECT_EQ(bar.isVertical(), vertical);
    }
}

TEST(SplitterCore, TheListsPageBarsAttachTheirNeighbours)
{
    ListsPage p;
    p.s2.initialize();
    p.s1.initialize();
    std::vector<ControlId> attached2;
    for (const auto& a : p.s2.attached())
        attached2.push_back(a.control);
    // The bar spans x 249 to 259. The instrument list ends at 250 and the sample list starts at
    // 260, each 1 away from a bar edge, and the two headers above them line up in the same way.
    EXPECT_EQ(attached2, (std::vector<ControlId>{p.instruments, p.samples, p.header1, p.header2}));
    const auto* inst = p.s2.attachedEntry(p.instruments);
    // A control behind the bar keeps its left edge and only changes width. One after the bar, like
    // the sample list below, has to move and resize so that its right edge stays put.
    EXPECT_TRUE(inst->behind && inst->shouldResize && !inst->shouldMove);
    EXPECT_EQ(inst->minSizeVisible, 20);
    EXPECT_EQ(p.s2.attachedEntry(p.header1)->minSizeVisible, 2);
    const auto* samples = p.s2.attachedEntry(p.samples);
    EXPECT_TRUE(!samples->behind && samples->shouldResize && samples->shouldMove);
    // The canvas spans 242 to 266, across the bar. Its left edge is 17 from the bar's end and its
    // right edge 17 from the bar's start, so neither side touches.
    EXPECT_EQ(p.s2.attachedEntry(p.dragRect), nullptr);
    // ListsPage leaves this offset at 0 and initialize fills it in, whereas the 80 given for the
    // min side is kept.
    EXPECT_EQ(p.s2.MaxLimitOffset, 86);
    EXPECT_EQ(p.s2.MinLimitOffset, 80);

    EXPECT_NE(p.s1.attachedEntry(p.samples), nullptr);
    EXPECT_NE(p.s1.attachedEntry(p.library), nullptr);
    EXPECT_NE(p.s1.attachedEntry(p.header3), nullptr);
    // The drawer button starts at 630, which is 7 past the bar's right edge at 623 and so too far
    // to attach.
    EXPECT_EQ(p.s1.attachedEntry(p.drawer), nullptr);
}

TEST(SplitterCore, TouchingMeansWithinFourPixels)
{
    for (auto [gap, attached] : {std::pair{4, true}, {5, false}}) {
        FakeWindow w;
        FakeControl& bar = w.add("bar", Kind::SmartSplitter, {300, 0, 10, 400});
        // The bar ends at 310, so the control starts at 314 in the first round and attaches, and
        // at 315 in the second and does not.
        FakeControl& c = w.add("c", Kind::Listbox, {310 + gap, 0, 100, 400});
        SplitterCore s(w, &bar);
        s.initialize();
        EXPECT_EQ(s.attachedEntry(&c) != nullptr, attached) << gap;
    }
}

TEST(SplitterCore, AttachingTwiceAndContainers)
{
    FakeWindow w;
    FakeControl& bar = w.add("bar", Kind::SmartSplitter, {300, 0, 10, 400});
    FakeControl& group = w.add("group", Kind::GroupBox, {310, 0, 200, 400});
    FakeControl& child = w.add("child", Kind::CheckBox, {320, 10, 100, 20}, &group);
    SplitterCore s(w, &bar);
    s.initialize();
    // The group is already attached by initialize. Attaching it again must not add a second entry,
    // so the count stays at two: the group and its child.
    s.attach(&group);
    EXPECT_EQ(s.attached().size(), 2u);
    const auto* c = s.attachedEntry(&child);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->shouldMove || c->shouldResize); // embedded on the max side

    FakeWindow w2;
    FakeControl& bar2 = w2.add("bar", Kind::SmartSplitter, {300, 0, 10, 400});
    FakeControl& group2 = w2.add("group", Kind::GroupBox, {310, 0, 200, 400});
    w2.add("child", Kind::CheckBox, {320, 10, 100, 20}, &group2);
    SplitterCore s2(w2, &bar2);
    // The flag is set from the open event, which works because initialize raises that event before
    // it collects the controls. Only the group is then attached, not the child inside it.
    s2.events.open = [&] { s2.doNotAttachEmbeddedControls = true; };
    s2.initialize();
    EXPECT_EQ(s2.attached().size(), 1u);
}

TEST(SplitterCore, DragsStopAndSnapAtTheLimits)
{
    struct Case {
        const char* what;
        int target, expected;
        bool snapped;
    } cases[] = {
        {"min stop of the left bar", 30, 82, false},
    };
    for (const Case& c : cases) {
        ListsPage p;
        p.s2.initialize();
        ASSERT_TRUE(p.s2.mouseDown(0, 100));
        // Drag coordinates are relative to the bar at the press, so target - 249 asks for the
        // target position. For 30 that is -219, but the bar stops at MinLimit 2 + MinLimitOffset
        // 80 = 82.
        p.s2.mouseDrag(c.target - 249, 100);
        EXPECT_EQ(p.s2.position(), c.expected) << c.what;
        // The bar moved by 82 - 249 = -167: the instrument list shrinks to 83, while the sample
        // list starts at 93 and grows to 519, keeping its right edge at 612.
        EXPECT_EQ(p.instruments->rect.width, 250 + c.expected - 249);
        EXPECT_EQ(p.samples->rect.left, 260 + c.expected - 249);
        EXPECT_EQ(p.samples->rect.width, 352 - (c.expected - 249));
    }
    // The right bar: its stops cross, and the max side decides.
    for (auto [target, expected, snapped] : {std::tuple{660, 615, false}, {630, 600, true}}) {
        ListsPage p;
        // The max stop is now 790 - 175 = 615, left of the min stop at 600 + 80 = 680. A drag to
        // 660 is outside the snap zone and ends at 615; one to 630 is only 30 from the limit, less
        // than half of 80, and snaps to 600.
        p.s1.setMaxLimit(790);
        p.s1.mouseDown(0, 0);
        p.s1.mouseDrag(target - 613, 0);
        EXPECT_EQ(p.s1.position(), expected) << target;
        EXPECT_EQ(p.s1.atMinLimit(), snapped);
        // A re-fit finds 615 inside the snap zone too; a snapped bar stays where it is.
        p.s1.mouseUp(0, 0);
        p.s1.behave();
        EXPECT_EQ(p.s1.position(), 600);
        EXPECT_TRUE(p.s1.atMinLimit());
    }
}

TEST(SplitterCore, SnapsOntoTheMinLimitInsideHalfTheOffset)
{
    FakeWindow w;
    FakeControl& bar = w.add("bar", Kind::SmartSplitter, {613, 0, 10, 590});
    SplitterCore s(w, &bar);
    s.MinLimit = 600, s.MinLimitOffset = 80, s.MaxLimit = 790;
    w.add("right", Kind::Listbox, {623, 0, 177, 590});
    s.initialize();
    // 630 is 30 above the limit, under half the offset of 80, so the bar snaps down to 600. 660
    // below is 60 above it and goes up to the offset's edge at 680. The bar does not rest in
    // between.
    s.setPosition(630);
    EXPECT_EQ(s.position(), 600);
    EXPECT_TRUE(s.atMinLimit());
    s.setPosition(660);
    EXPECT_EQ(s.position(), 680);
    EXPECT_FALSE(s.atMinLimit());
}

TEST(SplitterCore, ProportionAndCentredControls)
{
    FakeWindow w;
    w.width = 1000;
    FakeControl& bar = w.add("bar", Kind::SmartSplitter, {300, 0, 10, 590});
    FakeControl& right = w.add("right", Kind::Canvas, {310, 0, 100, 590});
    SplitterCore s(w, &bar);
    s.MinLimit = 50, s.MaxLimit = 700, s.MinLimitOffset = 1, s.MaxLimitOffset = 1;
    s.StopAtMinOffset = s.StopAtMaxOffset = true;
    s.initialize();
    s.setAttachedControlShouldCenter(&right, true);
    // The control is centred between the bar's right edge and MaxLimit, not the window's edge: 310
    // + (700 - 310 - 100) / 2 = 455.
    EXPECT_EQ(right.rect.left, 455);
    // Resizing and centring exclude each other, so switching one on drops the other.
    s.setAttachedControlShouldResize(&right, true);
    EXPECT_FALSE(s.attachedEntry(&right)->shouldCenter);

    // Proportion 0.25 of the range 100..500 places the bar at 200.
    FakeWindow w2;
    FakeControl& bar2 = w2.add("bar", Kind::SmartSplitter, {300, 0, 10, 590});
    FakeControl& left2 = w2.add("left", Kind::Canvas, {110, 0, 190, 590});
    FakeControl& right2 = w2.add("right", Kind::Canvas, {310, 0, 190, 590});
    SplitterCore s2(w2, &bar2);
    s2.MinLimit = 1, s2.MaxLimit = 790;
    s2.StopAtMinOffset = s2.StopAtMaxOffset = true;
    s2.initialize();
    // The range comes from the attached controls: the left one starts at 110, less the bar's
    // thickness of 10 gives 100, and the right one ends at 310 + 190 = 500. The wider limits 1 and
    // 790 do not enter into it.
    EXPECT_EQ(s2.proportionMin(), 100);
    EXPECT_EQ(s2.proportionMax(), 500);
    s2.setProportion(0.25);
    EXPECT_EQ(s2.position(), 200);
    // The bar went from 300 to 200, so the left control loses 100 of its 190 and the right one
    // starts 100 further left.
    EXPECT_EQ(left2.rect.width, 90);
    EXPECT_EQ(right2.rect.left, 210);
}

TEST(SplitterCore, CoincidingLimitsGiveAProportionWithoutDividingByZero)
{
    FakeWindow w;
    FakeControl& bar = w.add("bar", Kind::SmartSplitter, {300, 0, 10, 590});
    w.add("left", Kind::Canvas, {110, 0, 190, 590});
    FakeControl& far = w.add("far", Kind::Canvas, {0, 0, 100, 590});
    SplitterCore s(w, &bar);
    s.StayProportional = true;
    s.initialize();
    // Both ends of the proportional range at 100.
    s.setMaxAttachedControl(&far, false);
    s.behave();
    EXPECT_EQ(s.proportionMin(), s.proportionMax());
    EXPECT_EQ(s.position(), 100);
    // Both comparisons are false for NaN, so the pair also catches an undefined proportion and not
    // just one out of range.
    EXPECT_GE(s.proportion(), 0.0);
    EXPECT_LE(s.proportion(), 1.0);
    // A second pass starts from the proportion the first one left behind and must not make the bar
    // drift.
    s.behave();
    EXPECT_EQ(s.position(), 100);
}

TEST(SplitterCore, DeferredDragMovesTheControlsOnceAtRelease)
{
    ListsPage p;
    p.s2.DisableLiveDrag = true;
    std::vector<int> moved;
    p.s2.events.moved = [&](int d) { moved.push_back(d); };
    bool redrawn = false;
    p.s2.events.redrawWindow = [&] { redrawn = true; };
    // There is no initialize call before the press, yet the release below resizes the instrument
    // list, so a drag alone is enough to get the controls attached.
    p.s2.mouseDown(0, 0);
    p.s2.mouseDrag(-40, 0);
    // The bar itself follows the mouse, 249 - 40 = 209, while the controls and the moved event
    // wait for the release.
    EXPECT_EQ(p.s2.position(), 209);
    EXPECT_EQ(p.instruments->rect.width, 250);
    EXPECT_TRUE(moved.empty());
    p.s2.mouseUp(-40, 0);
    EXPECT_EQ(p.instruments->rect.width, 210);
    // One event carries the whole signed distance. The release at the point of the last drag adds
    // nothing to it.
    EXPECT_EQ(moved, std::vector<int>{-40});
    EXPECT_TRUE(redrawn);
}

TEST(SplitterCore, ControlsHideBelowTheirMinimumAndAFixedOneUnderTheBar)
{
    FakeWindow w;
    FakeControl& bar = w.add("bar", Kind::SmartSplitter, {300, 0, 10, 590});
    FakeControl& list = w.add("list", Kind::Listbox, {0, 0, 300, 590});
    FakeControl& fixed = w.add("fixed", Kind::Other, {250, 0, 50, 20});
    SplitterCore s(w, &bar);
    s.MinLimit = 1, s.MaxLimit = 700;
    s.StopAtMinOffset = true;
    s.initialize();
    // Set after initialize, which can fill in an offset itself. The stop is then at 1 + 1 = 2 and
    // does not keep the bar from reaching 15.
    s.MinLimitOffset = 1;
    s.setPosition(15);
    EXPECT_FALSE(list.visible); // 15 wide, below the 20 a list needs
    EXPECT_FALSE(fixed.visible);
    // Hidden controls stay attached, or they could not come back here. The fixed one ends exactly
    // at 300, where it touches the bar without lying under it.
    s.setPosition(300);
    EXPECT_TRUE(list.visible);
    EXPECT_TRUE(fixed.visible);
    s.setPosition(298);
    EXPECT_FALSE(fixed.visible); // ends 2 past the bar's start
}

TEST(SplitterCore, UsageWarningsOnlyWhileSwitchedOn)
{
    FakeWindow w;
    FakeControl& bar = w.add("bar", Kind::SmartSplitter, {300, 0, 10, 590});
    FakeControl& other = w.add("Other", Kind::Canvas, {0, 0, 10, 10});
    SplitterCore s(w, &bar);
    s.initialize();
    // The other control is far from the bar, so nothing is attached and the move is ignored. With
    // the warnings off this happens silently.
    s.setPosition(100);
    EXPECT_EQ(s.position(), 300);
    EXPECT_TRUE(w.warnings.empty());
    s.showWarningsDialogs = true;
    // Six calls follow but only four warn: unattaching a control that is not attached and
    // attaching one by hand raise no box.
    s.setAttachedControlShouldMove(&other, true);
    s.setAttachedControlShouldMove(nullptr, true);
    s.unAttach(&other, true);
    s.setPosition(100);
    s.attach(&other);
    // The integer argument selects the overload that warns about the type, so 2 is not taken as a
    // proportion.
    s.setProportion(int64_t{2});
    // An assertion, because the lines below index the vector up to 3.
    ASSERT_EQ(w.warnings.size(), 4u);
    EXPECT_EQ(w.warnings[0],
              "The control 'Other' passed to the SmartSplitter 'bar' method 'setAttachedControlShouldMove' "
              "has not been attached.\n\nControl must be attached BEFORE calling this method.");
    EXPECT_EQ(w.warnings[1], "The control passed to the SmartSplitter 'bar' method 'setAttachedControlShouldMove' is "
                             "NIL.\n\nDon't go calling this method with nonexistent controls!");
    EXPECT_EQ(w.warnings[2], "SmartSplitter 'bar' method 'setPosition' WARNING:\n\nAll controls should be attached "
                             "BEFORE calling this method.   Call will be ignored.");
    EXPECT_EQ(w.warnings[3], proportionTypeMessage("bar"));
}

TEST(SplitterCore, HandleTypes)
{
    // One row per bar shape. Type 0 chooses the handle from the size and the background, and
    // several rows sit on either side of a threshold: at length 121 a thickness of 13 gives large
    // handles and 12 small ones; on a dark background 6x21 gives one large dimple, but 5x21 and
    // 6x20 three small ones.
    struct Case {
        int type, thickness, length;
        bool dark;
        bool dimple, large;
        int count;
    } cases[] = {
        {0, 10, 590, false, false, false, 3}, {0, 13, 121, false, false, true, 2}, {0, 12, 121, false, false, false, 3},
        {0, 9, 590, false, false, false, 2},  {0, 6, 21, true, true, true, 1},     {0, 5, 21, true, true, false, 3},
        {0, 6, 20, true, true, false, 3},     {3, 10, 590, false, true, false, 3}, {4, 10, 590, false, true, true, 1},
        {2, 10, 590, false, false, true, 2},
    };
    // FakeWindow keeps the interface's own answer for darkBackground; this one lets each row
    // choose it.
    struct Dark : FakeWindow {
        bool dark = false;
        bool darkBackground() const override { return dark; }
    };
    for (const Case& c : cases) {
        Dark w;
        w.dark = c.dark;
        FakeControl& bar = w.add("bar", Kind::SmartSplitter, {0, 0, c.thickness, c.length});
        SplitterCore s(w, &bar);
        s.setHandleType(c.type);
        SCOPED_TRACE(testing::Message() << c.type << " " << c.thickness << "x" << c.length);
        EXPECT_EQ(s.handleDimple, c.dimple);
        EXPECT_EQ(s.handleLarge, c.large);
        EXPECT_EQ(s.handleCount, c.count);
    }
    FakeWindow w;
    SplitterCore s(w, &w.add("bar", Kind::SmartSplitter, {0, 0, 10, 590}));
    s.setHandleType(3);
    // Type 5 leaves no handles to draw, yet handleDimple still reads true as it did after type 3.
    // The count has to be checked before the style flags mean anything.
    s.setHandleType(5);
    EXPECT_EQ(s.handleCount, 0);
    EXPECT_TRUE(s.handleDimple);
}

}
