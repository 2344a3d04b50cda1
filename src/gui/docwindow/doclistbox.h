#pragma once
// A list of the document window (instruments, samples, library): a tree view over one of the
// window's item models that raises the list's events by name. Events with a result pass a
// pointer the handler writes; the view then does what a true or false result asks for.
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTreeView>

class DocListBox : public QTreeView {
    Q_OBJECT
public:
    explicit DocListBox(QWidget* parent = nullptr);

    // Roles a model may answer to colour the text of a selected row: while the list has the
    // keyboard focus, and while it hasn't (when not given, the first serves for both).
    static constexpr int SelectedTextRole = Qt::UserRole + 40;
    static constexpr int UnfocusedSelectedTextRole = Qt::UserRole + 41;

    // Design values the view itself doesn't carry.
    int DefaultRowHeight = -1;
    int HeadingIndex = -1;
    bool EnableDragReorder = false;
    // Rows are numbered as displayed (folder rows with their open children) rather than by
    // their place under their parent.
    bool Hierarchical = false;
    // Column widths as designed: percentages of the list's width, one per shown column; the
    // other columns are hidden.
    void setColumnWidths(const QList<int>& percent);
    const QList<int>& columnWidths() const { return m_widths; }
    void setDefaultRowHeight(int height);
    // Raises Open once; runs by itself when first shown.
    void open();
    // The row under a point of the viewport in the list's own numbering; -1 for none.
    int rowAt(const QPoint& viewportPoint) const;
    // The displayed row of an index; -1 for none.
    int displayedRow(const QModelIndex& index) const;
    // Selected rows, sorted; for a tree, the top-level rows only.
    QList<int> selectedRows() const;

signals:
    void Open();
    void Change();
    void GotFocus();
    void LostFocus();
    void MouseEnter();
    void MouseExit();
    // x and y from the list's top-left corner, heading included; a press on the heading comes
    // here first, and a heading press not handled then asks for SortColumn.
    void MouseDown(int x, int y, bool* handled);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y);
    void KeyDown(const QString& key, bool* handled);
    // The second press of a double-click on the row of the first, unless a handler took it.
    void DoubleClick();
    // Every press on a cell, the second of a double-click too; a true result ends the press
    // there: no selection change, no drag, no DoubleClick.
    void CellClick(int row, int column, int x, int y, bool* handled);
    void CellTextPaint(QPainter* g, int row, int column, int x, int y, bool* handled);
    void CellBackgroundPaint(QPainter* g, int row, int column, bool* handled);
    void DragRow(QMimeData* item, int row, bool* allowed);
    void DropObject(const QMimeData* item, int action);
    void CollapseRow(int row);
    void ExpandRow(int row);
    void DragReorderRows(int newPosition, int parentRow, bool* handled);
    void ConstructContextualMenu(QMenu* base, int x, int y, bool* handled);
    void ContextualMenuAction(QAction* item, bool* handled);
    void CellTextChange(int row, int column);
    void CellLostFocus(int row, int column);
    void CellKeyDown(int row, int column, const QString& key, bool* handled);
    void CompareRows(int row1, int row2, int column, int* result, bool* handled);
    void SortColumn(int column, bool* handled);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Raises MouseDown and, on a cell, CellClick for a press; true when a handler took it.
    bool pressTaken(QMouseEvent* event);
    void applyColumnWidths();
    // The room a column's heading needs; 0 when the headings are hidden.
    int headingWidth(int column) const;

    QList<int> m_widths;
    bool m_open = false;
    // Column 0 of the row of the last press.
    QPersistentModelIndex m_pressedRow;
};
