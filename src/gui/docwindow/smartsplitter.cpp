/*
 * Ties the platform-neutral splitter logic in SplitterCore to Qt. SmartSplitter turns Qt's show,
 * close, mouse and paint events into calls on the core, and the core's callbacks back into signals
 * and repaints. To find and move the neighbouring widgets the core goes through
 * QtSplitterControls, which translates between parent coordinates and those of the window's
 * content. The model's bar pointer must be set before the core asks it for anything, and a drag is
 * followed only after a press that the core accepted.
 */
#include "gui/docwindow/smartsplitter.h"

#include "engine/core/alerts.h"
#include "gui/docwindow/splitterpainter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

using namespace splitter;

namespace {

bool isControl(const QWidget* w)
{
    // Parts of Qt's own composite widgets (a list's viewport, its scroll bars) are not controls.
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// The order of the tests matters where classes derive from each other. Lists, text editors, labels
// and stacked widgets are all QFrames too, so QFrame is tested after them; otherwise a label would
// come out as a Rectangle.
Kind kindOf(const QWidget* w)
{
    if (qobject_cast<const SmartSplitter*>(w))
        return Kind::SmartSplitter;
    if (qobject_cast<const QAbstractItemView*>(w))
        return Kind::Listbox;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return Kind::EditField;
    if (qobject_cast<const QLabel*>(w))
        return Kind::StaticText;
    if (qobject_cast<const QComboBox*>(w))
        return Kind::PopupMenu;
    if (qobject_cast<const QGroupBox*>(w))
        return Kind::GroupBox;
    if (qobject_cast<const QTabWidget*>(w))
        return Kind::TabPanel;
    if (qobject_cast<const QStackedWidget*>(w))
        return Kind::PagePanel;
    if (qobject_cast<const QCheckBox*>(w))
        return Kind::CheckBox;
    if (qobject_cast<const QRadioButton*>(w))
        return Kind::RadioButton;
    if (const auto* f = qobject_cast<const QFrame*>(w)) {
        const int shape = f->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine)
            return Kind::Line;
        return Kind::Rectangle;
    }
    // The program's own painted controls are canvases.
    if (!QByteArray(w->metaObject()->className()).startsWith('Q'))
        return Kind::Canvas;
    return Kind::Other;
}

} // namespace

// The window's widgets as the bar sees them: the controls beside the bar on its page and what
// they contain, placed in the coordinates of the window's content.
class QtSplitterControls final : public SplitterControls {
public:
    QWidget* bar = nullptr;

    // In a main window the central widget is the origin, so menu bar and tool bars do not shift
    // the coordinates. Otherwise the window itself serves.
    QWidget* root() const
    {
        QWidget* top = bar->window();
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->centralWidget())
            return main->centralWidget();
        return top;
    }
    static QWidget* widget(ControlId id) { return const_cast<QWidget*>(static_cast<const QWidget*>(id)); }

    int windowWidth() const override { return root()->width(); }
    int windowHeight() const override { return root()->height(); }

    std::vector<ControlId> controls() const override
    {
        std::vector<ControlId> out;
        QWidget* page = bar->parentWidget();
        if (!page)
            return out;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            bool inside = isControl(w);
            // findChildren() goes down through all levels, so the parents are checked up to the
            // page. A named widget inside a list's unnamed viewport is left out, because one link
            // in its chain is not a control.
            for (QWidget* p = w->parentWidget(); inside && p != page; p = p->parentWidget())
                inside = isControl(p);
            if (inside)
                out.push_back(w);
        }
        return out;
    }

    ControlInfo info(ControlId id) const override
    {
        const QWidget* w = widget(id);
        ControlInfo i;
        i.name = w->objectName().toStdString();
        i.kind = kindOf(w);
        i.parent = w->parentWidget();
        if (w->parentWidget()) {
            i.parentKind = kindOf(w->parentWidget());
            // On a stacked widget the parent is the page and the grandparent the stack, so the
            // index is looked up for the parent.
            if (const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()->parentWidget()))
                i.page = stack->indexOf(w->parentWidget());
        }
        // An unset property falls back to the given default, so a widget without lock properties
        // is held at left and top only.
        const auto flag = [w](const char* name, bool otherwise) {
            const QVariant v = w->property(name);
            return v.isValid() ? v.toBool() : otherwise;
        };
        i.lockLeft = flag("LockLeft", true);
        i.lockTop = flag("LockTop", true);
        i.lockRight = flag("LockRight", false);
        i.lockBottom = flag("LockBottom", false);
        i.multiLine = qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            i.hasVerticalScrollBar = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            i.hasHorizontalScrollBar = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        }
        return i;
    }

    Rect rect(ControlId id) const override
    {
        const QWidget* w = widget(id);
        QWidget* r = root();
        const QPoint at = w == r ? QPoint(0, 0) : w->mapTo(r, QPoint(0, 0));
        return {at.x(), at.y(), w->width(), w->height()};
    }

    // The reverse of rect(): the parent's origin is subtracted because setGeometry() expects
    // parent coordinates. With the parent at 100, 50, a rect at 130, 60 becomes 30, 10. Negative
    // sizes are raised to 0.
    void setRect(ControlId id, const Rect& rect) override
    {
        QWidget* w = widget(id);
        QWidget* parent = w->parentWidget();
        QWidget* r = root();
        const QPoint origin = !parent || parent == r ? QPoint(0, 0) : parent->mapTo(r, QPoint(0, 0));
        w->setGeometry(rect.left - origin.x(), rect.top - origin.y(), std::max(rect.width, 0),
                       std::max(rect.height, 0));
    }

    // isHidden() reflects the widget's own state, so a control on a page not currently shown still
    // counts as visible, which isVisible() would deny.
    bool visible(ControlId id) const override { return !widget(id)->isHidden(); }
    void setVisible(ControlId id, bool visible) override { widget(id)->setVisible(visible); }

    SplitterCore* splitterOf(ControlId id) const override { return qobject_cast<SmartSplitter*>(widget(id)); }

    void warningBox(const std::string& text) override { WarningBox(text); }
};

SplitterControlsHolder::SplitterControlsHolder() : m_model(std::make_unique<QtSplitterControls>()) {}
// Defined here because destroying the model needs the complete QtSplitterControls class.
SplitterControlsHolder::~SplitterControlsHolder() = default;

// The core takes a reference to the model while it is being constructed, so the holder has to be
// built before it.
SmartSplitter::SmartSplitter(QWidget* parent) : QWidget(parent), SplitterCore(*m_model, static_cast<QWidget*>(this))
{
    m_model->bar = this;
    events.open = [this] { emit Open(); };
    events.moved = [this](int d) { emit Moved(d); };
    events.mouseDown = [this](int x, int y) { emit MouseDown(x, y); };
    events.mouseUp = [this](int x, int y) { emit MouseUp(x, y); };
    events.mouseDrag = [this](int x, int y) { emit MouseDrag(x, y); };
    events.close = [this] { emit Close(); };
    events.repaint = [this] { update(); };
    events.redrawWindow = [this] { window()->update(); };
}

SmartSplitter::~SmartSplitter()
{
    // Clearing the callbacks keeps the core from emitting signals through this object while its
    // base classes are being destroyed.
    events = {};
}

void SmartSplitter::showEvent(QShowEvent*)
{
    // Qt sends a show event on each showing, so initialize() is called again after a hide.
    initialize();
    assignCursor();
}

void SmartSplitter::closeEvent(QCloseEvent* event)
{
    // The qualified name is needed because QWidget has a close() as well.
    SplitterCore::close();
    QWidget::closeEvent(event);
}

void SmartSplitter::assignCursor()
{
    if (conceal() || !isEnabled())
        unsetCursor();
    else
        setCursor(isVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void SmartSplitter::enterEvent(QEnterEvent*)
{
    // Concealment or the enabled state may have changed since the last showing, so the cursor is
    // chosen afresh.
    assignCursor();
}

void SmartSplitter::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    PaintState state;
    state.width = width();
    state.height = height();
    state.top = y();
    state.active = isActiveWindow();
    state.enabled = isEnabled();
    paintHandle(g, *this, state);
}

void SmartSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    // The core decides whether the press begins a drag. If it declines, the event is ignored so
    // that the parent can receive it, and later moves and the release are skipped.
    m_pressed = mouseDown(p.x(), p.y());
    if (m_pressed)
        event->accept();
    else
        event->ignore();
    update();
}

void SmartSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint p = event->position().toPoint();
    mouseDrag(p.x(), p.y());
}

void SmartSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    // Cleared before mouseUp(), so a move event arriving while its handlers run is no longer taken
    // for a drag.
    m_pressed = false;
    const QPoint p = event->position().toPoint();
    mouseUp(p.x(), p.y());
    update();
}
