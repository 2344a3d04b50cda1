#pragma once
// The splitter bar's behaviour without widgets: which controls it attaches and with which options,
// its limits, offsets, snapping and proportion, how a drag or a window resize moves it, and how the
// attached controls are moved, resized, shown and hidden after every move. All geometry is in
// window coordinates. The window's controls are reached through SplitterControls, so the same core
// runs over real widgets and over a plain table in tests. Like the bar itself, it records no action
// lines and catches nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace splitter {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The framework classes the bar's rules test; a subclass counts as its base.
enum class Kind {
    Other,
    SmartSplitter,
    Line,
    Separator,
    Rectangle,
    Placard,
    ImageWell,
    Canvas,
    Listbox,
    EditField,
    StaticText,
    PopupMenu,
    GroupBox,
    PagePanel,
    TabPanel,
    CheckBox,
    RadioButton
};

using ControlId = const void*;

struct ControlInfo {
    std::string name;
    Kind kind = Kind::Other;
    ControlId parent = nullptr;
    Kind parentKind = Kind::Other;
    int page = 0; // the page of a parent page panel
    bool lockLeft = false, lockTop = false, lockRight = false, lockBottom = false;
    bool multiLine = false, hasVerticalScrollBar = false, hasHorizontalScrollBar = false;
};

class SplitterCore;

// The window's controls as the bar sees them.
class SplitterControls {
public:
    virtual ~SplitterControls() = default;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // Every control of the window, in the window's control order.
    virtual std::vector<ControlId> controls() const = 0;
    virtual ControlInfo info(ControlId control) const = 0;
    virtual Rect rect(ControlId control) const = 0;
    virtual void setRect(ControlId control, const Rect& rect) = 0;
    virtual bool visible(ControlId control) const = 0;
    virtual void setVisible(ControlId control, bool visible) = 0;
    // The bar behind a control that is itself a splitter bar; null for any other control.
    virtual SplitterCore* splitterOf(ControlId control) const = 0;
    // The plain message box of the usage warnings.
    virtual void warningBox(const std::string& text) = 0;
    // The window's background is dark (a textured window whose bar is not on a tab panel).
    virtual bool darkBackground() const { return false; }
};

// What the bar raises to its user and asks of its widget.
struct SplitterEvents {
    std::function<void()> open;
    std::function<void(int)> moved;
    std::function<void(int, int)> mouseDown, mouseUp, mouseDrag;
    std::function<void()> close;
    std::function<void()> repaint;
    // The whole window redrawn with its background erased (after a deferred drag).
    std::function<void()> redrawWindow;
};

class SplitterCore {
public:
    static constexpr int kTolerance = 5;
    static constexpr int kUnsetMinLimit = 9999;

    SplitterCore(SplitterControls& controls, ControlId self);

    // ---- design-time properties
    int MinLimit = 0, MaxLimit = 0, MinLimitOffset = 0, MaxLimitOffset = 0;
    bool StopAtMinOffset = false, StopAtMaxOffset = false, StayProportional = false, DisableLiveDrag = false;
    bool doNotAttachEmbeddedControls = false, showWarningsDialogs = false;
    bool handleLarge = false, handleDimple = false;
    int handleCount = 0;
    SplitterEvents events;

    // ---- attaching
    void attachNearbyControls();
    void attach(ControlId control);
    void setMinAttachedControl(ControlId control, bool onlyIfFurther);
    void setMaxAttachedControl(ControlId control, bool onlyIfFurther);
    void setAttachedControlMinSizeVisible(ControlId control, int size);
    void setAttachedControlShouldResize(ControlId control, bool value);
    void setAttachedControlShouldMove(ControlId control, bool value);
    void setAttachedControlShouldCenter(ControlId control, bool value);
    void setAttachedControlNormallyVisible(ControlId control, bool value);
    void unAttach(ControlId control, bool quiet);
    void unAttachAllControls();

    // ---- moving
    int position();
    double proportion();
    void setPosition(int target);
    void resetPosition();
    void setProportion(double value);
    // The same given a whole number, which is refused with a message while warnings are on.
    void setProportion(int64_t value);
    void behave();
    void moveDistance(int distance, bool resize);
    void setMinLimit(int value);
    void setMaxLimit(int value);
    void setMinLimitOffset(int value);
    void setMaxLimitOffset(int value);
    void setMinLimitOffset(ControlId control);
    void setMaxLimitOffset(ControlId control);

    // ---- mouse; false from mouseDown declines the click
    bool mouseDown(int x, int y);
    void mouseDrag(int x, int y);
    void mouseUp(int x, int y);

    // ---- drawing state
    void setHandleType(int type);
    // The type last given to setHandleType (0 until a user gives one).
    int handleType() const { return m_handleTypeGiven; }
    void setConceal(bool value);
    void setDebug(bool) { initialize(); }
    bool conceal() const { return m_conceal; }
    bool backgroundDark() const { return m_backgroundDark; }
    bool mouseDownTriggered() const { return m_mouseDownTriggered; }

    // ---- lifecycle
    void initialize();
    bool initialized() const { return m_initialized; }
    void close();

    // ---- read-only state
    bool isVertical() const { return m_vertical; }
    bool atMinLimit() const { return m_atMinLimit; }
    bool atMaxLimit() const { return m_atMaxLimit; }
    int proportionMin() const { return m_proportionMin; }
    int proportionMax() const { return m_proportionMax; }
    ControlId minAttachedControl() const { return m_minAttached; }
    ControlId maxAttachedControl() const { return m_maxAttached; }
    struct Attached {
        ControlId control;
        bool behind, shouldMove, shouldResize, shouldCenter;
        int minSizeVisible;
        bool normallyVisible;
    };
    const std::vector<Attached>& attached() const { return m_attached; }
    const Attached* attachedEntry(ControlId control) const;

    // The suggestions by control kind for this bar.
    bool suggestWhetherControlShouldResize(ControlId control) const;
    int suggestMinSizeControlShouldBeVisible(ControlId control) const;
    int suggestOffsetSizeForControl(ControlId control) const;
    static bool controlCommonlyHasEmbeddedControls(Kind kind);

private:
    int start(const Rect& r) const { return m_vertical ? r.left : r.top; }
    int size(const Rect& r) const { return m_vertical ? r.width : r.height; }
    int end(const Rect& r) const { return start(r) + size(r); }
    int crossStart(const Rect& r) const { return m_vertical ? r.top : r.left; }
    int crossSize(const Rect& r) const { return m_vertical ? r.height : r.width; }
    void setStart(Rect& r, int v) const { (m_vertical ? r.left : r.top) = v; }
    void setSize(Rect& r, int v) const { (m_vertical ? r.width : r.height) = v; }
    Rect self() const { return m_controls.rect(m_self); }
    int windowSize() const { return m_vertical ? m_controls.windowWidth() : m_controls.windowHeight(); }
    void assignLimits();
    void adjustAttachedControls(int distance, bool resize);
    Attached* findMutable(ControlId control);
    bool warningIfNonAttached(const std::string& method);
    void warningForControlNotAttached(ControlId control, const std::string& method);
    double proportionOf(int position) const;
    void fire(const std::function<void()>& f) const
    {
        if (f)
            f();
    }

    SplitterControls& m_controls;
    ControlId m_self;
    bool m_vertical = false;
    bool m_minLimitSet = false, m_maxLimitSet = false, m_minOffsetSet = false, m_maxOffsetSet = false;
    ControlId m_minAttached = nullptr, m_maxAttached = nullptr;
    int m_positionAtOpen = 0, m_windowSizeAtOpen = 0, m_windowSizeLast = 0;
    double m_proportionValue = 0, m_proportionAtOpen = 0;
    int m_proportionMin = 0, m_proportionMax = 0;
    bool m_atMinLimit = false, m_atMaxLimit = false;
    int m_mouseDownX = 0, m_mouseDownY = 0, m_positionAtMouseDown = 0;
    bool m_mouseDownTriggered = false;
    bool m_conceal = false;
    int m_handleTypeGiven = 0;
    bool m_backgroundDark = false;
    bool m_initializing = false, m_initialized = false;
    std::vector<Attached> m_attached;
};

// The usage warnings' texts.
std::string noControlAttachedMessage(const std::string& bar, const std::string& method);
std::string nilControlMessage(const std::string& bar, const std::string& method);
std::string controlNotAttachedMessage(const std::string& control, const std::string& bar, const std::string& method);
std::string proportionTypeMessage(const std::string& bar);

}
