/*
 * Shows one self-deleting window and reports its opening and closing through a static callback.
 * instance() creates and shows the box; a mouse or key press goes through closeBox(), whose
 * close() leads to closeEvent(). The flag m_opened pairs the two onShowing calls, so onShowing
 * must be set before instance() if the opening is to be reported.
 */
#include "gui/app/splashscreen.h"

#include "engine/core/vnglobals.h"
#include "ui_splashscreen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtMath>

namespace {
// QPointer turns null by itself when the box is deleted, so the next instance() makes a new one.
QPointer<SplashScreen> g_instance;
}

QString SplashScreen::legalNotice(const QString& webSite)
{
    QString site = webSite;
    if (const qsizetype scheme = site.indexOf(QStringLiteral("://")); scheme >= 0)
        site.remove(0, scheme + 3);
    while (site.endsWith('/'))
        site.chop(1);
    return QStringLiteral("© 2026 Zelvarachord\nAll rights reserved.\n") + site;
}

SplashScreen* SplashScreen::instance()
{
    if (!g_instance) {
        g_instance = new SplashScreen;
        g_instance->show();
    }
    return g_instance;
}

bool SplashScreen::isOpen()
{
    // A closed box stays allocated until its deferred deletion, so the pointer alone would not
    // tell whether it is on screen.
    return !g_instance.isNull() && g_instance->isVisible();
}

SplashScreen::SplashScreen() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::SplashScreen form;
    // setupUi makes the widgets children of this box, so the pointers taken from form stay valid
    // after that local object is gone.
    form.setupUi(this);
    m_canvas = form.Canvas1;
    m_canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_version = form.StaticText1;
    m_version->setText(QString::fromUtf8(kVersionText));
    m_notice = form.StaticText2;
    m_notice->setText(legalNotice(QStringLiteral(ZL_WEB_SITE)));
}

SplashScreen::~SplashScreen()
{
    // closeEvent() clears m_opened, so this reports only a box destroyed while still marked open.
    if (m_opened && onShowing)
        onShowing(false);
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        if (onShowing)
            onShowing(true);
    }
}

void SplashScreen::closeEvent(QCloseEvent* event)
{
    if (m_opened) {
        m_opened = false;
        if (onShowing)
            onShowing(false);
    }
    // changeOverrideCursor() replaces the top entry of the override cursor stack, so there must be
    // one.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
    unsetCursor();
    QWidget::closeEvent(event);
}

void SplashScreen::closeBox()
{
    if (updateMenus)
        updateMenus();
    close();
}

void SplashScreen::mousePressEvent(QMouseEvent*)
{
    VNLogAction("SplashScreen Event: MouseDown");
    closeBox();
}

void SplashScreen::keyPressEvent(QKeyEvent* event)
{
    // A modifier pressed on its own is no key press of the box: holding Shift or Alt on the
    // way to a key must not close it.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        event->ignore();
        return;
    default:
        break;
    }
    VNLogAction("SplashScreen Event: KeyDown");
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_W)
            closeBox();
        return;
    }
    closeBox();
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(236, 240, 250));
    sky.setColorAt(1.0, QColor(196, 208, 232));
    p.fillRect(rect(), sky);

    // A sounding wave that fades out towards the right.
    QPainterPath wave;
    // The exponential shrinks the swing around y = 95 from 48 pixels to about 5 at x = 600, as
    // e^-2.2 is about 0.11.
    for (int x = 0; x <= 600; x += 2) {
        const double t = x / 600.0;
        const double y = 95 + 48 * std::exp(-2.2 * t) * std::sin(t * 26 * M_PI) * std::sin(t * 3 * M_PI + 0.4);
        if (x == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.setPen(QPen(QColor(70, 96, 170, 180), 2.5));
    p.drawPath(wave);

    // The product name.
    QFont title = font();
    title.setPointSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(40, 52, 96));
    p.drawText(QRect(24, 18, 560, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelvarachord"));

    // Two octaves of keys along the left of the bottom edge.
    const QRect keys(24, 170, 288, 110);
    // Integer division gives 20, so the fourteen keys take 280 of the 288 pixels.
    const int whiteWidth = keys.width() / 14;
    p.setPen(QPen(QColor(60, 60, 70), 1));
    for (int i = 0; i < 14; ++i) {
        p.setBrush(i == 7 ? QColor(255, 214, 214) : QColor(252, 252, 252));
        p.drawRect(keys.left() + i * whiteWidth, keys.top(), whiteWidth, keys.height());
    }
    p.setBrush(QColor(30, 30, 36));
    static const int blackAfter[] = {0, 1, 3, 4, 5};
    for (int octave = 0; octave < 2; ++octave)
        for (int k : blackAfter) {
            // A black key straddles the edge between two white ones: for octave 0 and k 0, x is 24
            // + 20 - 6 = 38 and the width is 13, around the edge at 44. It must be painted after
            // the white keys to lie on top.
            const int x = keys.left() + (octave * 7 + k + 1) * whiteWidth - whiteWidth / 3;
            p.drawRect(x, keys.top(), whiteWidth * 2 / 3, keys.height() * 6 / 10);
        }
}
