/*
 * Enlarges and moves a window's controls until their texts fit, then brings the window inside its
 * screen. Widths are settled first and heights second, because a wrapped label's height depends on
 * its final width. The fitting recurses into containers: the contents of an inner one are fitted
 * first, it reports how much more room it needs, and the level above enlarges it and pushes its
 * neighbours along. An application-wide event filter starts all this when a window is shown;
 * overflow measures a control without changing it.
 */
#include "gui/platform/windowfit.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace windowfit {

namespace {

// Room kept between a widened control and the next one on its row, and inside a frame to the
// right of what it holds: space beyond these is taken before anything moves.
constexpr int kGap = 6;
constexpr int kFramePad = 10;
// The least room kept between a right-aligned label that grows leftwards and its container's edge.
constexpr int kEdge = 4;

// Doubled marks are parked as a control character while the single ones are removed: "Save &&
// &Quit" becomes "Save & Quit".
QString withoutMnemonics(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Asks the style where the title ends, check box included, and compares that with the box's width.
// A title ending at pixel 119 in a box 100 wide gives 119 + 1 + 4 - 100 = 24. A negative result
// means room to spare; callers take the maximum with 0 or more.
int groupTitleShortfall(const QGroupBox* box)
{
    if (box->title().isEmpty())
        return 0;
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    opt.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    return label.right() + 1 + kEdge - box->width();
}

// How much wider the control must be to show its whole caption on one line.
int widthShortfall(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // Wrapped labels are left to heightShortfall, and a picture has no caption to fit.
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return 0;
        return label->sizeHint().width() - label->width();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* button = static_cast<const QAbstractButton*>(w);
        return button->text().isEmpty() ? 0 : button->sizeHint().width() - button->width();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty())
            return 0;
        // Summed up from the text instead of sizeHint(), which a style may pad to a minimum width,
        // so a narrow button with a short caption isn't widened without need. A text of 60 with
        // margin 6 and frame 1 needs 60 + 6 + 2 = 68.
        const QStyle* style = button->style();
        int needed = button->fontMetrics().horizontalAdvance(withoutMnemonics(button->text())) +
                     style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                     2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        return needed - button->width();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return groupTitleShortfall(box);
    return 0;
}

// A word-wrapped label's shortfall is in height: its width is the design's.
int heightShortfall(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || !label->wordWrap() || label->text().isEmpty())
        return 0;
    // Uses the label's present width, so widths must be settled before this is asked.
    return label->heightForWidth(label->width()) - label->height();
}

// Captions widen their controls (Across); wrapped texts then lengthen theirs (Down). The same
// rules serve both, with rows and columns swapped.
enum class Axis { Across, Down };

int lo(const QRect& r, Axis a)
{
    return a == Axis::Across ? r.left() : r.top();
}

// Inclusive, as in QRect: a control at 10 with width 50 ends at 59. Hence the +1 and -1 wherever
// edges are turned into lengths or gaps.
int hi(const QRect& r, Axis a)
{
    return a == Axis::Across ? r.right() : r.bottom();
}

int extentOf(const QWidget* w, Axis a)
{
    return a == Axis::Across ? w->width() : w->height();
}

// Whether two places share a row (Across) or a column (Down).
bool inLine(const QRect& x, const QRect& y, Axis a)
{
    // One shared pixel is enough: tops and bottoms of 10 to 29 and 29 to 40 count as one row.
    return a == Axis::Across ? x.top() <= y.bottom() && y.top() <= x.bottom()
                             : x.left() <= y.right() && y.left() <= x.right();
}

void extend(QWidget* w, int by, Axis a)
{
    if (a == Axis::Across)
        w->resize(w->width() + by, w->height());
    else
        w->resize(w->width(), w->height() + by);
}

void shift(QWidget* w, int by, Axis a)
{
    w->move(w->pos() + (a == Axis::Across ? QPoint(by, 0) : QPoint(0, by)));
}

// Widgets whose children are their own business (a list's viewport, a spin box's field).
bool holdsControls(const QWidget* w)
{
    return !(qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
             qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
             qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
             qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w) ||
             qobject_cast<const QProgressBar*>(w));
}

// Direct children only, without dialogs that merely have this parent. Hidden children are
// included, so they get their room before they are shown.
std::vector<QWidget*> placedChildren(const QWidget* container)
{
    std::vector<QWidget*> out;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            out.push_back(w);
    return out;
}

// For fixed places the recursion runs from growth through containerGrowth and fitPlaced back to
// growth; items of a layout re-enter at containerGrowth. Both functions change what `w` holds
// while they measure, but leave resizing `w` itself to the caller.
int growth(QWidget* w, Axis a);
int containerGrowth(QWidget* w, Axis a);

// Moves `s` together with the siblings lying wholly inside it, as with a frame drawn around
// controls that aren't its children. Its place is read before anything moves, and `moved` keeps a
// sibling from being shifted twice in one round.
void shiftWithContents(const std::vector<QWidget*>& kids, QWidget* s, int by, Axis a, std::set<QWidget*>& moved)
{
    const QRect frame = s->geometry();
    for (QWidget* t : kids)
        if (t != s && !moved.count(t) && frame.contains(t->geometry())) {
            shift(t, by, a);
            moved.insert(t);
        }
    shift(s, by, a);
    moved.insert(s);
}

// `before` (a control's old place) now reaches to `newEnd`: frames around it grow and what
// follows in its line moves, each only by what the room in between cannot absorb.
void push(const std::vector<QWidget*>& kids, const QRect& before, int newEnd, Axis a, std::set<QWidget*>& moved)
{
    for (QWidget* s : kids) {
        // Also what ends the recursion: each nested push comes after at least one more widget has
        // entered the set.
        if (moved.count(s))
            continue;
        const QRect g = s->geometry();
        if (g == before || !inLine(g, before, a))
            continue;
        if (g.contains(before)) {
            // A frame around the control. With the control's end going from 89 to 104 and the
            // frame ending at 109, the old pad is 20, of which 10 is kept: need = 104 + 10 - 109 =
            // 5. The frame's own growth is then pushed on in the same way.
            const int pad = std::max(0, hi(g, a) - hi(before, a));
            const int need = newEnd + std::min(pad, kFramePad) - hi(g, a);
            if (need > 0) {
                moved.insert(s);
                extend(s, need, a);
                push(kids, g, hi(g, a) + need, a, moved);
            }
        } else if (lo(g, a) > hi(before, a)) {
            // A widget further along. With the control's end going from 89 to 104 and this one
            // starting at 100, the old gap is 10, of which 6 is kept: need = 104 + 1 + 6 - 100 =
            // 11, so it now starts at 111. A gap designed smaller than 6 keeps its size.
            const int gap = lo(g, a) - hi(before, a) - 1;
            const int need = newEnd + 1 + std::min(gap, kGap) - lo(g, a);
            if (need > 0) {
                shiftWithContents(kids, s, need, a, moved);
                push(kids, g, hi(g, a) + need, a, moved);
            }
        }
    }
}

// A right-aligned label (a field's caption) first grows into the free room on its left.
int growLeftwards(const std::vector<QWidget*>& kids, QWidget* kid, int wanted)
{
    const auto* label = qobject_cast<const QLabel*>(kid);
    if (!label || !(label->alignment() & Qt::AlignRight))
        return 0;
    const QRect r = kid->geometry();
    // The limit is the nearest obstacle on the left: the container's edge, the inside of a
    // surrounding frame or the end of a neighbour.
    int limit = kEdge;
    for (const QWidget* s : kids) {
        const QRect g = s->geometry();
        if (s == kid || !inLine(g, r, Axis::Across))
            continue;
        if (g.contains(r))
            limit = std::max(limit, g.left() + kFramePad);
        else if (g.right() < r.left())
            limit = std::max(limit, g.right() + 1 + kGap);
    }
    // A label starting at 100 with a neighbour ending at 69 has the limit 76, so of 30 wanted it
    // takes 24 and the caller finds the other 6 on the right. `wanted` must not be negative, since
    // std::clamp needs ordered bounds. The right edge stays put, and with it the text's alignment.
    const int take = std::clamp(r.left() - limit, 0, wanted);
    if (take > 0)
        kid->setGeometry(r.adjusted(-take, 0, 0, 0));
    return take;
}

// One past the farthest edge, so it compares directly with a container's width or height.
int farEnd(const std::vector<QWidget*>& kids, Axis a)
{
    int end = 0;
    for (const QWidget* w : kids)
        end = std::max(end, hi(w->geometry(), a) + 1);
    return end;
}

// A frame, or a push button, whose far edge was designed in line with a frame that grew follows
// it: frames stacked in a column keep one width, and a row of buttons under them stays flush.
void keepEdgesAligned(const std::vector<QWidget*>& kids, const std::map<const QWidget*, QRect>& designed, Axis a)
{
    // Counts as a frame: a group box, a container with children of its own, or a widget whose
    // designed place enclosed a sibling's. Designed places are used because the pushes may have
    // changed the present ones.
    const auto isFrame = [&](const QWidget* w) {
        if (qobject_cast<const QGroupBox*>(w) || (holdsControls(w) && !placedChildren(w).empty()))
            return true;
        const QRect r = designed.at(w);
        return std::any_of(kids.begin(), kids.end(),
                           [&](const QWidget* t) { return t != w && r.contains(designed.at(t)); });
    };
    // Maps a designed far edge to the farthest point a frame from that edge has reached. With two
    // frames designed to end at 299 and one grown to 319, the entry is 299 to 319 and the other
    // frame is extended by 20.
    std::map<int, int> grownEdges;
    for (const QWidget* kid : kids)
        if (isFrame(kid) && hi(kid->geometry(), a) > hi(designed.at(kid), a)) {
            int& edge = grownEdges[hi(designed.at(kid), a)];
            edge = std::max(edge, hi(kid->geometry(), a));
        }
    for (QWidget* kid : kids) {
        const auto edge = grownEdges.find(hi(designed.at(kid), a));
        if (edge == grownEdges.end() || hi(kid->geometry(), a) >= edge->second)
            continue;
        const QRect before = kid->geometry();
        const int by = edge->second - hi(before, a);
        std::set<QWidget*> moved{kid};
        if (isFrame(kid)) {
            extend(kid, by, a);
        } else if (qobject_cast<const QPushButton*>(kid)) {
            // The buttons of its row go along.
            moved.clear();
            for (QWidget* t : kids)
                if (qobject_cast<const QPushButton*>(t) && lo(designed.at(t), a) < lo(designed.at(kid), a) &&
                    inLine(designed.at(t), designed.at(kid), a)) {
                    // The same distance for the whole row keeps the spaces between its buttons.
                    shift(t, by, a);
                    moved.insert(t);
                }
            shiftWithContents(kids, kid, by, a, moved);
        } else {
            continue;
        }
        // What lies beyond the aligned widget must make way too, measured from its place before
        // the alignment.
        push(kids, before, edge->second, a, moved);
    }
}

// Fits the controls placed at fixed positions in `container`; gives how much the container must
// grow to hold them.
int fitPlaced(QWidget* container, Axis a)
{
    std::vector<QWidget*> kids = placedChildren(container);
    if (kids.empty())
        return 0;
    // From near to far, so that a control is handled after those before it have grown and pushed
    // it, and the room left of a label is judged by neighbours already widened. Ties keep the
    // child order.
    std::stable_sort(kids.begin(), kids.end(),
                     [a](const QWidget* x, const QWidget* y) { return lo(x->geometry(), a) < lo(y->geometry(), a); });
    const int oldEnd = farEnd(kids, a);
    // The margin kept after the last control, 10 at most and 0 when the contents already stick
    // out. In a container of 300 with contents ending at 280 it is 10; if they then reach 310, the
    // result is 310 + 10 - 300 = 20.
    const int margin = std::clamp(extentOf(container, a) - oldEnd, 0, kFramePad);
    // Places before any change; keepEdgesAligned needs them to tell which edges were in line.
    std::map<const QWidget*, QRect> designed;
    for (const QWidget* kid : kids)
        designed[kid] = kid->geometry();
    for (QWidget* kid : kids) {
        int g = growth(kid, a);
        if (g <= 0)
            continue;
        // What the label gains on its left needn't be pushed to the right.
        if (a == Axis::Across)
            g -= growLeftwards(kids, kid, g);
        if (g <= 0)
            continue;
        // Read after the leftward growth, which leaves the far edge where it was.
        const QRect before = kid->geometry();
        extend(kid, g, a);
        std::set<QWidget*> moved{kid};
        push(kids, before, hi(before, a) + g, a, moved);
    }
    keepEdgesAligned(kids, designed, a);
    const int newEnd = farEnd(kids, a);
    // Contents that reach no farther than before ask for nothing, even if the container was too
    // small for them from the start.
    if (newEnd <= oldEnd)
        return 0;
    return std::max(0, newEnd + margin - extentOf(container, a));
}

// Flattens nested layouts into one list; spacers are neither widget nor layout and drop out.
void collectLayoutWidgets(QLayout* layout, std::vector<QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            out.push_back(w);
        else if (QLayout* inner = item->layout())
            collectLayoutWidgets(inner, out);
    }
}

// A container with a layout: the layout already gives each caption its room, but an item that
// holds controls at fixed places needs what they need as its minimum size.
int fitLaidOut(QWidget* container, QLayout* layout, Axis a)
{
    std::vector<QWidget*> items;
    collectLayoutWidgets(layout, items);
    bool grew = false;
    for (QWidget* item : items) {
        const int g = containerGrowth(item, a);
        if (g <= 0)
            continue;
        // The new minimum is the present size plus the need, and a larger minimum already set is
        // kept. The layout then can't squeeze the item below what its fixed contents take up.
        grew = true;
        if (a == Axis::Across)
            item->setMinimumWidth(std::max(item->minimumWidth(), item->width() + g));
        else
            item->setMinimumHeight(std::max(item->minimumHeight(), item->height() + g));
    }
    if (!grew)
        return 0;
    // Layouts cache their sizes, so without this the total below could still be the one from
    // before the new minimums.
    layout->invalidate();
    const QSize least = layout->totalMinimumSize();
    return std::max(0, (a == Axis::Across ? least.width() : least.height()) - extentOf(container, a));
}

int containerGrowth(QWidget* w, Axis a)
{
    if (!holdsControls(w))
        return 0;
    if (QLayout* layout = w->layout())
        return fitLaidOut(w, layout, a);
    return fitPlaced(w, a);
}

int growth(QWidget* w, Axis a)
{
    // Title and contents of a group box share the same width, so the larger need covers both.
    return std::max(a == Axis::Across ? widthShortfall(w) : heightShortfall(w), containerGrowth(w, a));
}

void fitAlong(QWidget* window, Axis a)
{
    if (QLayout* layout = window->layout()) {
        // The layout is redone at once, so that the pass for the other axis measures the new
        // widths.
        if (fitLaidOut(window, layout, a) > 0)
            layout->activate();
        return;
    }
    const int g = fitPlaced(window, a);
    if (g <= 0)
        return;
    const bool across = a == Axis::Across;
    const int least = across ? window->minimumWidth() : window->minimumHeight();
    const int most = across ? window->maximumWidth() : window->maximumHeight();
    const int size = extentOf(window, a) + g;
    // Equal limits mean a fixed size, which must stay fixed at the new value.
    if (least == most) {
        if (across)
            window->setFixedWidth(size);
        else
            window->setFixedHeight(size);
        return;
    }
    if (across) {
        // A minimum that was set grows with the window, so it can't be shrunk back until texts are
        // cut; 0 means none and stays 0. The maximum is raised when the new size exceeds it, as
        // resize() would otherwise stop there: with a maximum of 310 and a size of 320 it becomes
        // 320.
        window->setMinimumWidth(least > 0 ? least + g : 0);
        window->setMaximumWidth(std::max(most, size));
        window->resize(size, window->height());
    } else {
        window->setMinimumHeight(least > 0 ? least + g : 0);
        window->setMaximumHeight(std::max(most, size));
        window->resize(window->width(), size);
    }
}

// Kinds of window that get no title bar, for which frameOf must not allow one.
bool decorated(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return !(flags & Qt::FramelessWindowHint) && window->windowType() != Qt::Popup &&
           window->windowType() != Qt::ToolTip && window->windowType() != Qt::SplashScreen;
}

QRect frameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    if (frame != window->geometry() || !decorated(window))
        return frame;
    // Not framed yet: allow for a title bar above the content.
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return frame.adjusted(0, -title, 0, 0);
}

// Child widgets get show events too, hence the first test. Popups and tooltips fall to the default
// and keep their size and place.
bool fittedKind(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false;
    }
}

// Installed on the application, it sees the events of all objects on the GUI thread, so the cheap
// test of the event type comes first.
class EveryWindow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (fittedKind(w)) {
                // Fitting comes first, because the place on the screen depends on the final size.
                fitToText(w);
                keepOnScreen(w);
            }
        }
        // The event goes on to its widget as usual.
        return false;
    }
};

}

// Largest shortfall in either direction, in pixels; 0 when the text fits.
int overflow(const QWidget* control)
{
    return std::max({0, widthShortfall(control), heightShortfall(control)});
}

void fitToText(QWidget* window)
{
    fitAlong(window, Axis::Across);
    fitAlong(window, Axis::Down);
    // The search also reaches into child dialogs, which the window() test leaves out. isHidden()
    // is true just for headers hidden on purpose, while isVisible() would be false for all of them
    // before the window is shown.
    for (QHeaderView* header : window->findChildren<QHeaderView*>())
        if (header->window() == window && header->orientation() == Qt::Horizontal && !header->isHidden())
            fitHeadings(header);
}

// The text with a margin on both sides, plus the sort mark and one more margin where it is shown:
// 50 with margin 4 gives 58, and a mark of 10 makes it 72. Without a model or text the section
// asks for nothing.
int headingWidth(const QHeaderView* header, int section)
{
    if (!header->model())
        return 0;
    const QString text = header->model()->headerData(section, header->orientation()).toString();
    if (text.isEmpty())
        return 0;
    const QStyle* style = header->style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int width = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
        width += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    return width;
}

// Widens the sections too narrow for their headings and takes the sum from the widest section that
// had room, so the total width is kept where possible. Widths of 40 and 200 with needs of 60 and
// 80 become 60 and 180.
void fitHeadings(QHeaderView* header)
{
    int taken = 0;
    int widest = -1;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const int need = headingWidth(header, i);
        if (header->sectionSize(i) < need) {
            taken += need - header->sectionSize(i);
            header->resizeSection(i, need);
        } else if (widest < 0 || header->sectionSize(i) > header->sectionSize(widest)) {
            widest = i;
        }
    }
    // The giving section stops at its own heading's width: 40 and 90 with needs of 60 and 80
    // become 60 and 80, and the header ends up 10 wider.
    if (taken > 0 && widest >= 0)
        header->resizeSection(widest, std::max(headingWidth(header, widest), header->sectionSize(widest) - taken));
}

// Cuts the frame to the area's size first, so that afterwards both opposite edges can be inside at
// once. In an area from 0 to 1919 a frame at 1800 with width 400 moves to 1520.
QRect insideArea(QRect frame, QRect available)
{
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

void keepOnScreen(QWidget* window)
{
    QRect frame = frameOf(window);
    // Null when the frame's centre lies on no screen; the window's own screen is used then.
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect placed = insideArea(frame, available);
    if (placed.size() != frame.size()) {
        // The excess is measured on the frame but resize() takes the content's size: a frame of
        // 1100 in an area of 1040 with content of 1070 gives a target of 1010.
        const QSize target = window->size() - (frame.size() - placed.size());
        // A resizable window gives up its designed minimum on a screen too small for it.
        if (window->minimumWidth() != window->maximumWidth())
            window->setMinimumWidth(std::min(window->minimumWidth(), target.width()));
        if (window->minimumHeight() != window->maximumHeight())
            window->setMinimumHeight(std::min(window->minimumHeight(), target.height()));
        window->resize(target);
        // Measured again, because a fixed size or another limit may have kept the window from
        // reaching the target.
        frame = frameOf(window);
        placed = insideArea(frame, available);
    }
    // Moved by its content's place: where a window's position counts its frame is the
    // platform's business until the window is shown.
    if (placed.topLeft() != frame.topLeft())
        window->setGeometry(window->geometry().translated(placed.topLeft() - frame.topLeft()));
}

// Needs an existing application object. The filter is a child of `owner` and stops working when
// that is destroyed.
void installForEveryWindow(QObject* owner)
{
    QCoreApplication::instance()->installEventFilter(new EveryWindow(owner));
}

}
