/*
 * Turns Qt's tree view events into the list's named signals and lets the handlers' answers steer
 * what the view does next. A press goes through pressTaken(), which raises MouseDown and then
 * CellClick, and reaches Qt's selection and drag code only if neither was handled. Handlers run
 * synchronously, since they write their answer through a pointer to a local variable; a queued
 * connection would write to it too late. Painting follows the same pattern through a delegate that
 * offers each cell to the window first. Column widths are worked out again from percentages at
 * every resize.
 */
#include "gui/docwindow/doclistbox.h"

#include "gui/platform/windowfit.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace {

// Rows of the designed height, and the cell text painted by the window's handler when it wants.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(DocListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The default of -1 keeps Qt's own height. Because the view uses uniform row heights, the
        // height found for one row serves for all of them.
        if (m_list->DefaultRowHeight > 0)
            size.setHeight(m_list->DefaultRowHeight);
        return size;
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        QVariant colour;
        // The unfocused colour is tried only without focus; if the model gives none, the lookup
        // below falls back to the general selected colour.
        if (!m_list->hasFocus())
            colour = index.data(DocListBox::UnfocusedSelectedTextRole);
        if (!colour.isValid())
            colour = index.data(DocListBox::SelectedTextRole);
        if (!colour.canConvert<QColor>())
            return;
        // Set in every group because the style picks the group from the window's and the item's
        // state, and the colour should hold in each.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            option->palette.setColor(group, QPalette::HighlightedText, colour.value<QColor>());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        bool handled = false;
        const QRect r = option.rect;
        // Save and restore keep a handler's pen, font or clipping from leaking into the default
        // painting and the next cells.
        painter->save();
        emit m_list->CellTextPaint(painter, m_list->displayedRow(index), index.column(), r.x(), r.y(), &handled);
        painter->restore();
        if (!handled)
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    DocListBox* m_list;
};

// An open menu (a popup, or the menu bar reached from the keyboard) borrows the keys only while it
// is open: the list the user was working in still counts as focused for the menus' enabling,
// and gets the keys back when the menu closes.
bool isMenuFocusChange(const QFocusEvent& event)
{
    return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::MenuBarFocusReason;
}

} // namespace

DocListBox::DocListBox(QWidget* parent) : QTreeView(parent)
{
    setItemDelegate(new ListBoxDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setMouseTracking(true);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    // The heading is a widget of its own, so its presses reach eventFilter() only through this
    // filter.
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        bool handled = false;
        emit SortColumn(section, &handled);
    });
    // The row sent here is the place under its parent, not the displayed row that CellClick sends.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { emit ExpandRow(index.row()); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { emit CollapseRow(index.row()); });
}

void DocListBox::setColumnWidths(const QList<int>& percent)
{
    m_widths = percent;
    applyColumnWidths();
}

void DocListBox::setDefaultRowHeight(int height)
{
    DefaultRowHeight = height;
    viewport()->update();
    doItemsLayout();
}

void DocListBox::applyColumnWidths()
{
    if (!model())
        return;
    const int width = viewport()->width();
    // A column narrower than its heading is widened to it; the widest column gives up the room.
    std::vector<int> widths;
    // At width 400 with 50, 30 and 20 percent the shares are 200, 120 and 80. If the last heading
    // needs 100, that column grows by 20, taken becomes 20, and the first column shrinks to 180,
    // so the total stays 400. The widest column never goes below its own heading, so very wide
    // headings can still exceed the list. On a tie the leftmost column gives up the room.
    int taken = 0;
    int widest = -1;
    for (int column = 0; column < model()->columnCount() && column < m_widths.size(); ++column) {
        const int share = width * m_widths[column] / 100;
        const int heading = headingWidth(column);
        widths.push_back(std::max(share, heading));
        taken += widths.back() - share;
        if (widest < 0 || m_widths[column] > m_widths[widest])
            widest = column;
    }
    if (widest >= 0)
        widths[size_t(widest)] = std::max(headingWidth(widest), widths[size_t(widest)] - taken);
    for (int column = 0; column < model()->columnCount(); ++column) {
        const bool shown = column < m_widths.size();
        setColumnHidden(column, !shown);
        if (shown)
            setColumnWidth(column, widths[size_t(column)]);
    }
}

int DocListBox::headingWidth(int column) const
{
    return isHeaderHidden() ? 0 : windowfit::headingWidth(header(), column);
}

void DocListBox::open()
{
    if (m_open)
        return;
    // Set before the signal, so a handler that leads back here doesn't raise Open twice. The
    // widths are applied first so that handlers find the columns laid out.
    m_open = true;
    applyColumnWidths();
    emit Open();
}

int DocListBox::displayedRow(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    // Rows of a tree count as displayed: instrument rows and the child rows of expanded ones.
    if (!Hierarchical)
        return index.row();
    // Walks the visible rows from the top, so the cost grows with the row's position. With
    // instrument 0 open and showing two children, instrument 1 is displayed row 3. Columns aren't
    // compared, so any cell of a row gives the same number.
    int row = 0;
    for (QModelIndex at = model()->index(0, 0); at.isValid(); at = indexBelow(at)) {
        if (at.row() == index.row() && at.parent() == index.parent())
            return row;
        ++row;
    }
    // Reached when the row isn't on display, such as a child of a closed row; its place under its
    // parent is returned instead.
    return index.row();
}

int DocListBox::rowAt(const QPoint& viewportPoint) const
{
    return displayedRow(indexAt(viewportPoint));
}

QList<int> DocListBox::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (!index.parent().isValid())
            rows << index.row();
    // The selection model lists rows in the order of its ranges, not from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DocListBox::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    open();
}

void DocListBox::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    applyColumnWidths();
}

void DocListBox::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    if (!isMenuFocusChange(*event))
        emit GotFocus();
}

void DocListBox::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    if (!isMenuFocusChange(*event))
        emit LostFocus();
}

void DocListBox::enterEvent(QEnterEvent* event)
{
    QTreeView::enterEvent(event);
    emit MouseEnter();
}

void DocListBox::leaveEvent(QEvent* event)
{
    QTreeView::leaveEvent(event);
    emit MouseExit();
}

bool DocListBox::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the heading is a press in the list, told in the list's own coordinates.
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint p = header()->viewport()->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        bool handled = false;
        emit MouseDown(p.x(), p.y(), &handled);
        // Returning true keeps the press from the heading, so no sectionClicked and hence no
        // SortColumn follows.
        if (handled)
            return true;
    }
    return QTreeView::eventFilter(watched, event);
}

bool DocListBox::pressTaken(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // MouseDown gets list coordinates and CellClick viewport coordinates: under a heading 20 high,
    // with no frame, a press at viewport y 5 is reported as 25 and then as 5.
    const QPoint inList = viewport()->mapTo(this, p);
    bool handled = false;
    emit MouseDown(inList.x(), inList.y(), &handled);
    if (handled)
        return true;
    // Mouse events of a list arrive in its viewport's coordinates.
    const QModelIndex index = indexAt(p);
    if (!index.isValid())
        return false;
    emit CellClick(displayedRow(index), index.column(), p.x(), p.y(), &handled);
    return handled;
}

void DocListBox::mousePressEvent(QMouseEvent* event)
{
    // Noted before the handlers run, so a press they take still counts as the first of a
    // double-click. Column 0 stands for the whole row, so the two presses may fall on different
    // columns.
    m_pressedRow = indexAt(event->position().toPoint()).siblingAtColumn(0);
    if (!pressTaken(event))
        QTreeView::mousePressEvent(event);
}

void DocListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseUp(p.x(), p.y());
}

void DocListBox::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseMove(p.x(), p.y());
}

void DocListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The device's second press comes as this event alone: the handlers see a press like any
    // other, and one that completes a double-click of their own ends it there. A second press on
    // another row than the first is a plain press; on the same row the list raises DoubleClick
    // and does nothing else, so expanding stays the handlers' business.
    const QPersistentModelIndex first = m_pressedRow;
    m_pressedRow = indexAt(event->position().toPoint()).siblingAtColumn(0);
    if (pressTaken(event))
        return;
    // Two presses on the empty area end up here too, as neither has a valid row.
    if (!m_pressedRow.isValid() || m_pressedRow != first) {
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        QTreeView::mousePressEvent(&press);
        return;
    }
    emit DoubleClick();
}

void DocListBox::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    // The text is empty for keys that type nothing, such as the arrows.
    emit KeyDown(event->text(), &handled);
    if (!handled)
        QTreeView::keyPressEvent(event);
}

void DocListBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    bool handled = false;
    emit ConstructContextualMenu(&menu, event->pos().x(), event->pos().y(), &handled);
    // Whether a menu opens depends on its having items; the handled answer isn't consulted.
    if (menu.isEmpty())
        return;
    if (QAction* chosen = menu.exec(event->globalPos())) {
        bool done = false;
        emit ContextualMenuAction(chosen, &done);
    }
}

void DocListBox::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    bool allowed = true;
    emit DragRow(data, displayedRow(currentIndex()), &allowed);
    if (!allowed) {
        // Nothing owns the data until setMimeData() passes it to the drag, so a refused drag must
        // free it here.
        delete data;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The resulting action is ignored, so unlike Qt's own startDrag() a move doesn't remove the
    // dragged rows.
    drag->exec(supportedActions, Qt::CopyAction);
}

void DocListBox::dropEvent(QDropEvent* event)
{
    // Row and column -1 ask whether the model takes such data at all, not at a given place. The
    // model's dropMimeData() is never called; the DropObject handler does the work.
    if (!model() || !model()->canDropMimeData(event->mimeData(), event->dropAction(), -1, -1, {})) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DropObject(event->mimeData(), static_cast<int>(event->dropAction()));
}

void DocListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit Change();
}

void DocListBox::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    bool handled = false;
    // Signals aren't const members, while drawRow() is.
    auto* self = const_cast<DocListBox*>(this);
    // Raised before the row is drawn, so the handler's painting lies beneath the cells; its answer
    // isn't read.
    emit self->CellBackgroundPaint(painter, displayedRow(index), index.column(), &handled);
    QTreeView::drawRow(painter, option, index);
}
