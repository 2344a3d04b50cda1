#include "gui/controls/vnsampleeditfield.h"

#include "engine/core/vnglobals.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>

VNSampleEditField::VNSampleEditField(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kDigits);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // Text that reaches the field other than by its keys is read as a number.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_syncing)
            handleTextChange(t.toStdString());
    });
}

void VNSampleEditField::open()
{
    if (m_open)
        return;
    m_open = true;
    QFont f = font();
    const int width = QFontMetrics(f).horizontalAdvance(QLatin1Char('0'));
    LoopFieldModel::open(width);
    emit Open();
}

bool VNSampleEditField::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // A line edit claims Copy, Paste, Select All and many more before the window's
        // shortcuts see them; the field keeps only the keys it uses and lets the rest through.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
                           key->key() == Qt::Key_Down;
        const bool digit = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9;
        if (!chord && (arrow || digit))
            event->accept();
        else
            event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void VNSampleEditField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    open();
}

void VNSampleEditField::showText()
{
    m_syncing = true;
    const QString t = QString::fromStdString(digits());
    if (QLineEdit::text() != t)
        setText(t);
    setSelection(caret(), 1);
    m_syncing = false;
}

void VNSampleEditField::keyPressEvent(QKeyEvent* event)
{
    Key key = Key::Character;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        key = Key::Tab;
        break;
    case Qt::Key_Escape:
        key = Key::Escape;
        break;
    case Qt::Key_Return:
        key = Key::Return;
        break;
    case Qt::Key_Enter:
        key = Key::Enter;
        break;
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    case Qt::Key_Down:
        key = Key::Down;
        break;
    case Qt::Key_Up:
        key = Key::Up;
        break;
    default:
        break;
    }
    const QString typed = event->text();
    const char32_t ch = typed.size() == 1 ? char32_t(typed.at(0).unicode()) : 0;
    if (!keyDown(key, ch))
        event->ignore();
    else
        event->accept();
}

void VNSampleEditField::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // The digit under the pointer: the character boundary nearest to a point half a digit to
    // its left is that digit's left edge, wherever the field's frame puts the text.
    const QPointF pt = event->position();
    const qreal half = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')) / 2;
    mouseDown(cursorPositionAt(QPointF(pt.x() - half, pt.y()).toPoint()));
    event->accept();
}

void VNSampleEditField::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void VNSampleEditField::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void VNSampleEditField::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click: it selects its digit as any press does, rather than
    // the word selection of a line edit.
    mousePressEvent(event);
}

void VNSampleEditField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_open)
        focusGained();
}

void VNSampleEditField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_open)
        focusLost();
}

void VNSampleEditField::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    VNLogAction("VNSampleEditField Event: MouseEnter");
    setCursor(Qt::ArrowCursor);
    emit MouseEnter();
}

void VNSampleEditField::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    VNLogAction("VNSampleEditField Event: MouseExit");
    unsetCursor();
    emit MouseExit();
}
