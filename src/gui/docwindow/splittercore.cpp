/*
 * Keeps a draggable bar within its limits and makes the controls on both sides follow it. Many
 * entry points start with initialize(), which fixes the orientation, raises the open event and
 * attaches neighbouring controls if the handler attached none. Drags, positions, proportions and
 * window resizes all end in moveDistance, which limits the distance, moves the bar and hands the
 * distance to adjustAttachedControls. That step lays out the attached list, so the bar must
 * already stand at its new place. The limits come from assignLimits and depend on the window size,
 * so a press or a resize refreshes them before moving.
 */
#include "gui/docwindow/splittercore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace splitter {

namespace {

constexpr const char* kEol = "\n";

bool isOneOf(Kind k, std::initializer_list<Kind> kinds)
{
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

// Rounds to the nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3), where a
// bare cast would cut towards zero.
int toInt(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

std::string noControlAttachedMessage(const std::string& bar, const std::string& method)
{
    return "SmartSplitter '" + bar + "' method '" + method + "' WARNING:" + kEol + kEol +
           "All controls should be attached BEFORE calling this method.   Call will be ignored.";
}

std::string nilControlMessage(const std::string& bar, const std::string& method)
{
    return "The control passed to the SmartSplitter '" + bar + "' method '" + method + "' is NIL." + kEol + kEol +
           "Don't go calling this method with nonexistent controls!";
}

std::string controlNotAttachedMessage(const std::string& control, const std::string& bar, const std::string& method)
{
    return "The control '" + control + "' passed to the SmartSplitter '" + bar + "' method '" + method +
           "' has not been attached." + kEol + kEol + "Control must be attached BEFORE calling this method.";
}

std::string proportionTypeMessage(const std::string& bar)
{
    return "The value type passed to the SmartSplitter '" + bar +
           "' method 'setProportion' is not a single or double." + kEol + kEol +
           "Proportion must be referenced as a single or double - double is preferred as that is how it is "
           "referenced internally.";
}

// Reads no geometry yet; that waits for initialize(), so the bar can be built before it is laid
// out. The controls object is held by reference and must outlive the core.
SplitterCore::SplitterCore(SplitterControls& controls, ControlId self) : m_controls(controls), m_self(self) {}

// ---------------------------------------------------------------------------------------------
// Initialisation

void SplitterCore::initialize()
{
    // The first flag stops recursion: setHandleType, attach and others called below, or by the
    // open handler, call initialize() again and must return at once.
    if (m_initializing || m_initialized)
        return;
    m_initializing = true;
    const Rect r = m_controls.rect(m_self);
    // The orientation is fixed here from the bar's shape. A bar 8 wide and 300 high is vertical
    // and moves along x; a square one counts as horizontal.
    m_vertical = r.width < r.height;
    // Zero means "not given". These flags must be read before the defaults below overwrite the
    // properties, since they decide later which values may be recomputed.
    m_minLimitSet = MinLimit != 0;
    m_maxLimitSet = MaxLimit != 0;
    m_minOffsetSet = MinLimitOffset != 0;
    m_maxOffsetSet = MaxLimitOffset != 0;
    m_positionAtOpen = start(r);
    m_windowSizeAtOpen = windowSize();
    m_windowSizeLast = m_windowSizeAtOpen;
    showWarningsDialogs = false;
    MinLimitOffset = std::max(MinLimitOffset, 0);
    MaxLimitOffset = std::max(MaxLimitOffset, 0);
    m_atMaxLimit = m_atMinLimit = false;
    doNotAttachEmbeddedControls = false;
    if (!m_minLimitSet)
        MinLimit = kUnsetMinLimit;
    m_backgroundDark = m_controls.darkBackground();
    // A provisional limit that keeps the bar inside the window: in a window of 800 a bar of 8 may
    // start at 792 at most.
    if (!m_maxLimitSet)
        MaxLimit = windowSize() - size(r);
    setHandleType(0);
    unAttachAllControls();
    fire(events.open);
    // Neighbours are searched for only if the open handler attached nothing, so a handler that
    // attaches even one control takes over the whole choice.
    if (m_attached.empty())
        attachNearbyControls();
    // The proportional range must be known before the next line can turn the position into a
    // proportion.
    assignLimits();
    m_proportionValue = proportionOf(position());
    m_proportionAtOpen = m_proportionValue;
    m_initialized = true;
    m_initializing = false;
}

void SplitterCore::close()
{
    // The list is emptied first, so a close handler finds no attached controls. The core stays
    // initialized.
    unAttachAllControls();
    fire(events.close);
}

double SplitterCore::proportionOf(int pos) const
{
    // An empty proportional range (both ends at one place) stands at proportion 0.
    if (m_proportionMax == m_proportionMin)
        return 0;
    // With a range of 100 to 500, position 200 gives (200 - 100) / 400 = 0.25. The result can fall
    // outside 0 to 1; moveDistance clamps it.
    return (double(pos) - m_proportionMin) / (double(m_proportionMax) - m_proportionMin);
}

// ---------------------------------------------------------------------------------------------
// Attaching

void SplitterCore::attachNearbyControls()
{
    initialize();
    const ControlInfo me = m_controls.info(m_self);
    const Rect bar = self();
    const int b = crossStart(bar), bs = crossSize(bar);
    for (ControlId control : m_controls.controls()) {
        if (control == m_self)
            continue;
        const ControlInfo info = m_controls.info(control);
        if (info.parent != me.parent)
            continue;
        // Siblings on another page of the same panel may overlap the bar's coordinates without
        // ever being next to it, so the page must match too.
        if (isOneOf(me.parentKind, {Kind::TabPanel, Kind::PagePanel}) && info.page != me.page)
            continue;
        const Rect r = m_controls.rect(control);
        const int c = crossStart(r), cs = crossSize(r);
        const int T = kTolerance;
        // Compares extents along the bar's length. The control qualifies if its near edge or its
        // far edge lies within the bar's span, or if it spans the whole bar, each with the
        // tolerance.
        const bool beside = (b - T < c && c < b + bs + T) || (b - T < c + cs && c + cs < b + bs + T) ||
                            (c - T < b && b + bs < c + cs + T);
        // Looks across the bar for a gap or overlap under 5. For a bar from 200 to 208, a control
        // ending at 197 touches it (3), but one starting at 213 does not (5).
        const bool touches = std::abs(start(bar) - end(r)) < T || std::abs(end(bar) - start(r)) < T;
        if (beside && touches)
            attach(control);
    }
}

// Adds a control with options suggested by its kind and side, then its children. Null, the bar
// itself, lines and controls already in the list are ignored without a warning.
void SplitterCore::attach(ControlId control)
{
    initialize();
    if (!control || control == m_self)
        return;
    const ControlInfo info = m_controls.info(control);
    if (info.kind == Kind::Line)
        return;
    bool embedded = false;
    // A control counts as embedded only if its parent is already in the list, so containers have
    // to be attached before their children.
    for (const Attached& a : m_attached) {
        if (a.control == control)
            return;
        if (info.parent && a.control == info.parent)
            embedded = true;
    }
    const Rect r = m_controls.rect(control);
    const Rect bar = self();
    // The side is decided once, here, by comparing start edges. A control hidden at this moment is
    // recorded as not normally visible, so later moves won't show it by themselves.
    Attached a{control,
               start(r) < start(bar),
               false,
               false,
               false,
               suggestMinSizeControlShouldBeVisible(control),
               m_controls.visible(control)};
    if (a.behind) {
        // Behind the bar the start edge stays put and the far edge follows. An embedded control
        // stretches only if its far edge lies within 5 of its parent's; otherwise it keeps its
        // size inside the growing parent.
        bool resize = suggestWhetherControlShouldResize(control);
        if (embedded)
            resize = resize && std::abs(end(m_controls.rect(info.parent)) - end(r)) < kTolerance;
        a.shouldResize = resize;
        a.shouldMove = false;
        setMinAttachedControl(control, true);
    } else {
        // Ahead of the bar a control moves and, if suited, shrinks to match. An embedded one does
        // neither by default.
        a.shouldResize = embedded ? false : suggestWhetherControlShouldResize(control);
        a.shouldMove = !embedded;
        setMaxAttachedControl(control, true);
    }
    m_attached.push_back(a);
    // An offset that wasn't given takes the largest suggestion on its side: beside a vertical bar,
    // a list box (86) and a plain edit field (60) give 86.
    const int offset = suggestOffsetSizeForControl(control);
    if (a.behind && !m_minOffsetSet)
        MinLimitOffset = std::max(MinLimitOffset, offset);
    if (!a.behind && !m_maxOffsetSet)
        MaxLimitOffset = std::max(MaxLimitOffset, offset);
    // The container is already in the list, so each child is seen as embedded. The duplicate check
    // above keeps the recursion finite.
    if (!doNotAttachEmbeddedControls && controlCommonlyHasEmbeddedControls(info.kind))
        for (ControlId child : m_controls.controls())
            if (child != control && m_controls.info(child).parent == control)
                attach(child);
}

// Chooses the control whose start edge sets the lower limit. With onlyIfFurther it replaces the
// current one only if it starts earlier; without it the choice is unconditional, and null clears
// it.
void SplitterCore::setMinAttachedControl(ControlId control, bool onlyIfFurther)
{
    initialize();
    if (!onlyIfFurther || !m_minAttached)
        m_minAttached = control;
    else if (control && start(m_controls.rect(control)) < start(m_controls.rect(m_minAttached)))
        m_minAttached = control;
}

// The mirror of setMinAttachedControl: the control reaching furthest beyond the bar sets the upper
// limit.
void SplitterCore::setMaxAttachedControl(ControlId control, bool onlyIfFurther)
{
    initialize();
    if (!onlyIfFurther || !m_maxAttached)
        m_maxAttached = control;
    else if (control && end(m_controls.rect(control)) > end(m_controls.rect(m_maxAttached)))
        m_maxAttached = control;
}

// The pointer leads into the vector, so it must not be kept across a call that attaches or removes
// controls.
SplitterCore::Attached* SplitterCore::findMutable(ControlId control)
{
    for (Attached& a : m_attached)
        if (a.control == control)
            return &a;
    return nullptr;
}

const SplitterCore::Attached* SplitterCore::attachedEntry(ControlId control) const
{
    for (const Attached& a : m_attached)
        if (a.control == control)
            return &a;
    return nullptr;
}

void SplitterCore::setAttachedControlMinSizeVisible(ControlId control, int size)
{
    // Null is treated as not found, and the warning then picks the text for a missing control.
    if (Attached* a = control ? findMutable(control) : nullptr)
        a->minSizeVisible = size;
    else
        warningForControlNotAttached(control, "setAttachedControlMinSizeVisible");
}

void SplitterCore::setAttachedControlShouldResize(ControlId control, bool value)
{
    if (Attached* a = control ? findMutable(control) : nullptr) {
        a->shouldResize = value;
        // Resizing and centring exclude each other; turning one on turns the other off, here and
        // in setAttachedControlShouldCenter.
        if (value)
            a->shouldCenter = false;
    } else {
        warningForControlNotAttached(control, "setAttachedControlShouldResize");
    }
}

void SplitterCore::setAttachedControlShouldMove(ControlId control, bool value)
{
    if (Attached* a = control ? findMutable(control) : nullptr)
        a->shouldMove = value;
    else
        warningForControlNotAttached(control, "setAttachedControlShouldMove");
}

void SplitterCore::setAttachedControlShouldCenter(ControlId control, bool value)
{
    Attached* a = control ? findMutable(control) : nullptr;
    if (!a) {
        warningForControlNotAttached(control, "setAttachedControlShouldCenter");
        return;
    }
    a->shouldCenter = value;
    if (value)
        a->shouldResize = false;
    // Centring takes effect at once. It is measured from the limits, so they are refreshed before
    // the zero-distance layout.
    assignLimits();
    adjustAttachedControls(0, false);
}

void SplitterCore::setAttachedControlNormallyVisible(ControlId control, bool value)
{
    if (Attached* a = control ? findMutable(control) : nullptr)
        a->normallyVisible = value;
    else
        warningForControlNotAttached(control, "setAttachedControlNormallyVisible");
}

void SplitterCore::unAttach(ControlId control, bool quiet)
{
    const auto it = std::find_if(m_attached.begin(), m_attached.end(),
                                 [control](const Attached& a) { return control && a.control == control; });
    if (it == m_attached.end()) {
        if (!quiet)
            warningForControlNotAttached(control, "unAttach");
        return;
    }
    m_attached.erase(it);
    // Children go with their container. They are removed quietly because some may never have been
    // attached or may already be gone.
    if (controlCommonlyHasEmbeddedControls(m_controls.info(control).kind))
        for (ControlId child : m_controls.controls())
            if (child != control && m_controls.info(child).parent == control)
                unAttach(child, true);
}

void SplitterCore::unAttachAllControls()
{
    m_attached.clear();
    m_minAttached = nullptr;
    m_maxAttached = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Suggestions

bool SplitterCore::suggestWhetherControlShouldResize(ControlId control) const
{
    const ControlInfo i = m_controls.info(control);
    // A nested bar parallel to this one keeps its thickness. One at right angles goes on to the
    // rules below and is stretched along its length.
    if (i.kind == Kind::SmartSplitter) {
        const Rect r = m_controls.rect(control);
        if ((r.width < r.height) == m_vertical)
            return false;
    }
    // Locks on both edges along the direction of movement already mean that the control stretches
    // that way.
    if (m_vertical ? (i.lockLeft && i.lockRight) : (i.lockTop && i.lockBottom))
        return true;
    if (isOneOf(i.kind, {Kind::Separator, Kind::Rectangle, Kind::Placard, Kind::ImageWell, Kind::Canvas,
                         Kind::SmartSplitter, Kind::Listbox}))
        return true;
    // Beside a horizontal bar the height would change, which suits only a multi-line field; beside
    // a vertical bar the width changes, which suits both sorts.
    if (i.kind == Kind::EditField && (m_vertical || i.multiLine))
        return true;
    if (i.kind == Kind::StaticText && !m_vertical && i.multiLine)
        return true;
    if (i.kind == Kind::PopupMenu && m_vertical)
        return true;
    return isOneOf(i.kind, {Kind::GroupBox, Kind::PagePanel, Kind::TabPanel});
}

// The smallest extent along the direction of movement at which adjustAttachedControls still shows
// the control; below it the control is hidden rather than squeezed.
int SplitterCore::suggestMinSizeControlShouldBeVisible(ControlId control) const
{
    const Kind k = m_controls.info(control).kind;
    if (k == Kind::Listbox)
        return 20;
    if (m_vertical && isOneOf(k, {Kind::CheckBox, Kind::RadioButton}))
        return 18;
    if (m_vertical && k == Kind::EditField)
        return 20;
    if (m_vertical && k == Kind::PopupMenu)
        return 18;
    if (isOneOf(k, {Kind::GroupBox, Kind::PagePanel, Kind::TabPanel}))
        return 28;
    return 2;
}

// The room to leave a control before the bar snaps to the limit. The order of the tests matters:
// the second list box test is reached only for a horizontal bar, the first having taken the
// vertical case.
int SplitterCore::suggestOffsetSizeForControl(ControlId control) const
{
    const ControlInfo i = m_controls.info(control);
    if (i.kind == Kind::TabPanel)
        return 140;
    if (isOneOf(i.kind, {Kind::GroupBox, Kind::PagePanel}))
        return 100;
    if (i.kind == Kind::Listbox && m_vertical)
        return 86;
    if (i.kind == Kind::Listbox && i.hasHorizontalScrollBar)
        return 66;
    if (i.kind == Kind::EditField && m_vertical)
        return i.hasVerticalScrollBar ? 80 : 60;
    if (i.kind == Kind::EditField && i.multiLine && i.hasHorizontalScrollBar)
        return 46;
    if (m_vertical && isOneOf(i.kind, {Kind::CheckBox, Kind::RadioButton}))
        return 60;
    if (m_vertical && isOneOf(i.kind, {Kind::PopupMenu, Kind::StaticText}))
        return 40;
    return 30;
}

// Used by both attach and unAttach, so that removing a container looks for children in the same
// kinds as attaching it did.
bool SplitterCore::controlCommonlyHasEmbeddedControls(Kind kind)
{
    return isOneOf(kind, {Kind::TabPanel, Kind::PagePanel, Kind::GroupBox, Kind::Canvas, Kind::SmartSplitter,
                          Kind::Rectangle, Kind::EditField, Kind::Listbox});
}

// ---------------------------------------------------------------------------------------------
// Limits and moving

void SplitterCore::assignLimits()
{
    // Replaces the placeholder set by initialize(), which would otherwise act as a real limit far
    // to the right.
    if (MinLimit == kUnsetMinLimit)
        MinLimit = 0;
    const int barSize = size(self());
    if (m_minAttached) {
        // At this position the bar's far edge meets the control's start, leaving the control no
        // room: a control at 0 and a bar of 8 give -8. The proportional range follows the control
        // even if MinLimit was preset.
        m_proportionMin = start(m_controls.rect(m_minAttached)) - barSize;
        if (!m_minLimitSet)
            MinLimit = m_proportionMin;
    }
    if (m_maxAttached) {
        m_proportionMax = end(m_controls.rect(m_maxAttached));
    } else {
        // With no control to measure, the limit shifts with the window: a limit of 792 becomes 892
        // when the window grows from 800 to 900.
        m_proportionMax = MaxLimit + windowSize() - m_windowSizeLast;
    }
    if (!m_maxLimitSet)
        MaxLimit = m_proportionMax;
    // Must come after the growth has been used above, or the difference would be zero.
    m_windowSizeLast = windowSize();
}

// Moves the bar by d as far as limits and offsets allow. r marks a layout pass instead of a user
// move: it keeps a snapped bar snapped, lets the stored proportion replace d, and lays out the
// controls even for distance zero.
void SplitterCore::moveDistance(int d, bool r)
{
    initialize();
    // Calls from the open handler arrive before assignLimits has run, so the placeholder may still
    // stand.
    if (MinLimit == kUnsetMinLimit)
        MinLimit = 0;
    const int p = position();
    // The passed distance is discarded in favour of the remembered proportion. With 0.25, a range
    // now 0 to 800 and the bar at 150, d becomes 200 - 150 = 50.
    if (r && StayProportional)
        d = toInt(m_proportionMin + (double(m_proportionMax) - m_proportionMin) * m_proportionValue - p);

    int n = p + d;
    // With MinLimit 0 and offset 60, a target of 25 is under half the offset and snaps to 0, while
    // 40 is held at 60. With StopAtMinOffset the bar never snaps, and 25 also ends at 60.
    if ((n < MinLimit + MinLimitOffset / 2.0 || (m_atMinLimit && r)) && !StopAtMinOffset) {
        m_atMinLimit = true;
        d = MinLimit - p;
    } else {
        m_atMinLimit = false;
        if (n < MinLimit + MinLimitOffset)
            d = MinLimit + MinLimitOffset - p;
    }
    // Recomputed because the lower side may have changed d. The upper side therefore wins when
    // both offsets don't fit: with limits 0 and 100 and offsets of 60, a target of 40 becomes 60,
    // then 40.
    n = p + d;
    if ((MaxLimit - MaxLimitOffset / 2.0 < n || (m_atMaxLimit && r)) && !StopAtMaxOffset) {
        m_atMaxLimit = true;
        d = MaxLimit - p;
    } else {
        m_atMaxLimit = false;
        if (MaxLimit - MaxLimitOffset < n)
            d = MaxLimit - MaxLimitOffset - p;
    }
    // Holding the bar at an offset can overshoot the opposite limit. With limits 0 and 40, a
    // maximum offset of 60 and StopAtMaxOffset, the step above asks for -20, and this brings it
    // back to 0.
    if (p + d < MinLimit)
        d = MinLimit - p;
    if (p + d > MaxLimit)
        d = MaxLimit - p;
    // Stored from the limited position, not the requested one, and before the early return. A
    // preset limit may lie outside the proportional range, hence the clamp.
    m_proportionValue = std::clamp(proportionOf(p + d), 0.0, 1.0);

    // A layout pass goes on even without movement, because sizes, centring and visibility may
    // still need correcting.
    if (d == 0 && !r)
        return;
    Rect bar = self();
    setStart(bar, start(bar) + d);
    m_controls.setRect(m_self, bar);
    // With live drag off, a user move shifts just the bar; mouseUp or setPosition later applies
    // the whole distance to the controls. A layout pass can't wait and adjusts them now.
    if (!DisableLiveDrag) {
        adjustAttachedControls(d, r);
        if (events.moved)
            events.moved(d);
    } else if (r) {
        adjustAttachedControls(d, true);
    }
}

// Applies a distance the bar has already travelled. Sizes and positions are changed by d from
// their current values, so passing the same distance twice would shift the controls twice.
void SplitterCore::adjustAttachedControls(int d, bool r)
{
    const Rect bar = self();
    const int margin = m_vertical ? 1 : 2;
    // A copy: a nested bar's behave may not change this list, but the loop must not care.
    const std::vector<Attached> attachedNow = m_attached;
    for (const Attached& a : attachedNow) {
        Rect rect = m_controls.rect(a.control);
        int s = start(rect), z = size(rect);
        if (a.behind) {
            if (a.shouldCenter) {
                // Centres between the bar's far edge at its lower limit and its present start.
                // With MinLimit -8, a bar of 8 at 200 and a control of 40, the start is 100 - 20 =
                // 80.
                s = static_cast<int>((double(MinLimit) + size(bar) + start(bar)) / 2.0 - z / 2.0);
            } else {
                if (a.shouldMove)
                    s += d;
                if (a.shouldResize)
                    z += d;
            }
        } else {
            if (a.shouldCenter) {
                // Centres between the bar's far edge and MaxLimit: 208 and 508 with a control of
                // 100 give 358 - 50 = 308.
                s = static_cast<int>((double(end(bar)) + MaxLimit) / 2.0 - z / 2.0);
            } else {
                if (a.shouldMove)
                    s += d;
                // Moving and shrinking by the same amount keeps the far edge in place: a start of
                // 208 and size 300 moved by 20 become 228 and 280, both ending at 508.
                if (a.shouldResize)
                    z -= d;
            }
        }
        bool visible = m_controls.visible(a.control);
        // Hidden before setRect is given a size of zero or less.
        if (z <= 0 && visible) {
            m_controls.setVisible(a.control, false);
            visible = false;
        }
        if (z != size(rect) || s != start(rect)) {
            setSize(rect, z);
            setStart(rect, s);
            m_controls.setRect(a.control, rect);
        }
        bool show = z >= 1 && z >= a.minSizeVisible;
        // A control that neither moves nor resizes can be run over by the bar, so it is hidden
        // once the overlap exceeds the margin. For a vertical bar at 200, a control ending at 201
        // stays and one ending at 202 goes.
        if (!a.shouldMove && !a.shouldResize) {
            if (a.behind && end(rect) > start(bar) + margin)
                show = false;
            if (!a.behind && start(rect) < end(bar) - margin)
                show = false;
        }
        const ControlInfo info = m_controls.info(a.control);
        // A control sticking out of its parent is hidden; nested bars are exempt. An attached
        // parent comes earlier in the list, so its rectangle is already the new one.
        if (info.kind != Kind::SmartSplitter && info.parent) {
            const Rect p = m_controls.rect(info.parent);
            if (rect.left < p.left || rect.left + rect.width > p.left + p.width || rect.top < p.top ||
                rect.top + rect.height > p.top + p.height)
                show = false;
        }
        if (show && !visible && a.normallyVisible)
            m_controls.setVisible(a.control, true);
        else if (!show && visible)
            m_controls.setVisible(a.control, false);
    }
    // Parallel nested bars must recompute their own limits after this move. They answer through
    // behave(), a layout pass that skips this block, so two bars attached to each other don't call
    // back and forth endlessly.
    if (!r)
        for (const Attached& a : attachedNow)
            if (SplitterCore* other = m_controls.splitterOf(a.control)) {
                const Rect o = m_controls.rect(a.control);
                if ((o.width < o.height) == m_vertical)
                    other->behave();
            }
}

int SplitterCore::position()
{
    initialize();
    return start(self());
}

double SplitterCore::proportion()
{
    initialize();
    return m_proportionValue;
}

// The response to a changed window or surroundings: limits first, then a zero-distance layout pass
// that pulls the bar back inside them.
void SplitterCore::behave()
{
    initialize();
    assignLimits();
    moveDistance(0, true);
}

void SplitterCore::setPosition(int target)
{
    initialize();
    if (warningIfNonAttached("setPosition"))
        return;
    const int before = position();
    moveDistance(target - before, false);
    // Uses the distance really travelled, since limits may have cut the request short. There is no
    // mouse release to apply it later.
    if (DisableLiveDrag)
        adjustAttachedControls(position() - before, true);
}

void SplitterCore::resetPosition()
{
    initialize();
    if (StayProportional) {
        setProportion(m_proportionAtOpen);
        return;
    }
    const ControlInfo me = m_controls.info(m_self);
    const bool locked = m_vertical ? me.lockRight : me.lockBottom;
    // A bar locked to the far edge keeps its original distance from it: opened at 600 in a window
    // of 800, it returns to 800 in a window of 1000.
    setPosition(locked ? windowSize() + m_positionAtOpen - m_windowSizeAtOpen : m_positionAtOpen);
}

void SplitterCore::setProportion(double value)
{
    initialize();
    if (warningIfNonAttached("setProportion"))
        return;
    m_proportionValue = value;
    // A layout pass keeps a snapped bar at its limit, so without clearing these flags the new
    // proportion would have no effect there.
    m_atMinLimit = m_atMaxLimit = false;
    const bool was = StayProportional;
    // Switched on just for this call, because moveDistance reads the stored proportion only in
    // that mode.
    StayProportional = true;
    behave();
    StayProportional = was;
}

void SplitterCore::setProportion(int64_t value)
{
    initialize();
    if (warningIfNonAttached("setProportion"))
        return;
    // 0 and 1 are accepted as exact ends of the range. With warnings off, other whole numbers pass
    // too and end at a limit.
    if (showWarningsDialogs && value != 0 && value != 1) {
        m_controls.warningBox(proportionTypeMessage(m_controls.info(m_self).name));
        return;
    }
    setProportion(double(value));
}

// Drops the limiting control as well, since assignLimits could otherwise replace the value with
// that control's edge. The bar itself doesn't move until the next move or behave().
void SplitterCore::setMinLimit(int value)
{
    initialize();
    MinLimit = value;
    m_minAttached = nullptr;
}

void SplitterCore::setMaxLimit(int value)
{
    initialize();
    MaxLimit = value;
    m_maxAttached = nullptr;
}

void SplitterCore::setMinLimitOffset(int value)
{
    initialize();
    MinLimitOffset = std::max(value, 0);
}

void SplitterCore::setMaxLimitOffset(int value)
{
    initialize();
    MaxLimitOffset = std::max(value, 0);
}

void SplitterCore::setMinLimitOffset(ControlId control)
{
    initialize();
    assignLimits();
    // Makes the bar stop where the control ends: with MinLimit -8 and a control ending at 92 the
    // offset is 100, and -8 + 100 is 92.
    MinLimitOffset = end(m_controls.rect(control)) - MinLimit;
}

void SplitterCore::setMaxLimitOffset(ControlId control)
{
    initialize();
    assignLimits();
    // Here the bar's far edge stops at the control's start, hence the added bar size: 500 + 8 -
    // 408 = 100 holds the bar at 400, ending at 408.
    MaxLimitOffset = MaxLimit + size(self()) - start(m_controls.rect(control));
}

// ---------------------------------------------------------------------------------------------
// Mouse

bool SplitterCore::mouseDown(int x, int y)
{
    initialize();
    if (m_conceal)
        return false;
    assignLimits();
    m_mouseDownTriggered = true;
    m_mouseDownX = x;
    m_mouseDownY = y;
    // Remembered for a deferred drag, where mouseUp needs the total distance.
    m_positionAtMouseDown = position();
    if (events.mouseDown)
        events.mouseDown(x, y);
    return true;
}

void SplitterCore::mouseDrag(int x, int y)
{
    // The distance is added to the bar's current position, so x and y must be relative to the bar.
    // In window coordinates, movement already made would be counted again.
    moveDistance(m_vertical ? x - m_mouseDownX : y - m_mouseDownY, false);
    if (events.mouseDrag)
        events.mouseDrag(x, y);
}

void SplitterCore::mouseUp(int x, int y)
{
    if (DisableLiveDrag) {
        const int d = position() - m_positionAtMouseDown;
        // The controls catch up in one step with the distance since the press. It counts as a user
        // move, so nested bars are updated too.
        adjustAttachedControls(d, false);
        if (events.moved)
            events.moved(d);
    }
    m_mouseDownTriggered = false;
    if (DisableLiveDrag)
        fire(events.redrawWindow);
    if (events.mouseUp)
        events.mouseUp(x, y);
}

// ---------------------------------------------------------------------------------------------
// Drawing state

void SplitterCore::setHandleType(int type)
{
    initialize();
    m_handleTypeGiven = type;
    switch (type) {
    case 0: {
        const Rect r = self();
        // Type 0 chooses by thickness and length. On a light background 14 by 200 gives two large
        // marks, 8 thick gives two small and 11 thick three; on a dark one 8 by 300 gives one
        // large dimple.
        const int t = m_vertical ? r.width : r.height;
        const int l = m_vertical ? r.height : r.width;
        handleDimple = m_controls.darkBackground();
        handleLarge = false;
        handleCount = 3;
        if (handleDimple) {
            if (t > 5 && l > 20) {
                handleLarge = true;
                handleCount = 1;
            }
        } else if (t > 12 && l > 120) {
            handleLarge = true;
            handleCount = 2;
        } else if (t < 10) {
            handleCount = 2;
        }
        break;
    }
    case 1:
        handleDimple = false;
        handleLarge = false;
        handleCount = 3;
        break;
    case 2:
        handleDimple = false;
        handleLarge = true;
        handleCount = 2;
        break;
    case 3:
        handleDimple = true;
        handleLarge = false;
        handleCount = 3;
        break;
    case 4:
        handleDimple = true;
        handleLarge = true;
        handleCount = 1;
        break;
    default:
        // An unknown type sets the count to zero and leaves the other two style fields as they
        // were.
        handleCount = 0;
        break;
    }
    fire(events.repaint);
}

// Besides repainting, this changes input: mouseDown declines presses while the bar is concealed.
void SplitterCore::setConceal(bool value)
{
    initialize();
    m_conceal = value;
    fire(events.repaint);
}

// ---------------------------------------------------------------------------------------------
// Usage warnings

bool SplitterCore::warningIfNonAttached(const std::string& method)
{
    if (!m_attached.empty())
        return false;
    if (showWarningsDialogs)
        m_controls.warningBox(noControlAttachedMessage(m_controls.info(m_self).name, method));
    return true;
}

void SplitterCore::warningForControlNotAttached(ControlId control, const std::string& method)
{
    if (!showWarningsDialogs)
        return;
    const std::string bar = m_controls.info(m_self).name;
    m_controls.warningBox(control ? controlNotAttachedMessage(m_controls.info(control).name, bar, method)
                                  : nilControlMessage(bar, method));
}

}
