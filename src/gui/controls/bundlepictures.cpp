/*
 * Draws the program's pictures with QPainter and keeps them by name. bundlePicture looks in its
 * cache first and, on a miss, runs the drawing function that artworkTable lists for the name; one
 * mutex covers both the lookup and the drawing. The named functions such as WhiteKey are fixed
 * lookups through the same path. The loop marker cursors live in statics of their own, and PNGu
 * reads a real file on each call without caching it.
 */
#include "gui/controls/bundlepictures.h"

#include "gui/controls/pngfile.h"

#include <QBitmap>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <map>
#include <mutex>

namespace {

// A new QImage has undefined pixels, so it must be cleared before shapes that don't cover it all
// are painted on it.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage drawWhiteKey(bool pressed)
{
    QImage img = blank(16, 88);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 88);
    g.setColorAt(0, pressed ? QColor(214, 214, 214) : QColor(250, 250, 250));
    g.setColorAt(1, pressed ? QColor(190, 190, 190) : QColor(236, 236, 236));
    p.fillRect(0, 0, 16, 88, g);
    p.setPen(QColor(120, 120, 120));
    // The side edges run the full height at x 0 and 15; the bottom edge fills only x 1 to 14, so
    // it doesn't paint over them.
    p.drawLine(15, 0, 15, 87);
    p.setPen(QColor(170, 170, 170));
    p.drawLine(0, 0, 0, 87);
    p.setPen(pressed ? QColor(160, 160, 160) : QColor(200, 200, 200));
    p.drawLine(1, 87, 14, 87);
    return img;
}

QImage drawBlackKey(bool pressed)
{
    QImage img = blank(8, 52);
    QPainter p(&img);
    p.fillRect(0, 0, 8, 52, pressed ? QColor(70, 70, 74) : QColor(22, 22, 24));
    p.setPen(pressed ? QColor(110, 110, 116) : QColor(80, 80, 86));
    // The highlight ends at y 46 on a raised key and at 49 on a pressed one, just above the front
    // edge at y 50.
    p.drawLine(1, 1, 1, pressed ? 49 : 46);
    p.setPen(pressed ? QColor(40, 40, 44) : QColor(60, 60, 64));
    p.drawLine(1, 50, 6, 50);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(7, 0, 7, 51);
    p.drawLine(0, 51, 7, 51);
    return img;
}

// The three-state switch: three small cells, the lit one showing the state.
QImage drawTri(int lit)
{
    QImage img = blank(24, 12);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(110, 110, 110));
    p.setBrush(QColor(232, 232, 232));
    // With a pen one pixel wide, the half-pixel offsets make the outline cover whole pixels, here
    // exactly the 24 x 12 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 11), 3, 3);
    for (int i = 0; i < 3; ++i) {
        // The cells start at x 3, 9.5 and 16, so the last ends at 21. An index outside 0 to 2
        // lights none of them.
        QRectF cell(3 + i * 6.5, 3.5, 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(i == lit ? QColor(40, 120, 230) : QColor(180, 180, 180));
        p.drawEllipse(cell);
    }
    return img;
}

QImage drawHandle(QColor colour)
{
    QImage img = blank(10, 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the disc's middle at 5, 5, which makes the handle
    // look lit from that side. Beyond the radius of 6 the plain colour continues.
    QRadialGradient g(QPointF(3.5, 3.0), 6);
    g.setColorAt(0, colour.lighter(160));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(QPen(colour.darker(170), 1));
    p.drawEllipse(QRectF(0.5, 0.5, 9, 9));
    return img;
}

enum class Glyph { Play, AddDoc, Add, Remove };

QImage drawDrawerButton(Glyph glyph, int state) // 0 normal, 1 down, 2 dim
{
    QImage img = blank(33, 25);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 25);
    // The pressed look reverses the shading, darker at the top. The dim state keeps the normal
    // background and differs only in its ink.
    if (state == 1) {
        g.setColorAt(0, QColor(170, 170, 176));
        g.setColorAt(1, QColor(200, 200, 206));
    } else {
        g.setColorAt(0, QColor(252, 252, 252));
        g.setColorAt(1, QColor(218, 218, 222));
    }
    p.setPen(QColor(140, 140, 146));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 32, 24), 4, 4);
    const QColor ink = state == 2 ? QColor(170, 170, 170) : QColor(50, 50, 56);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(ink);
    switch (glyph) {
    // The braces are required: without them the later case labels would jump past the
    // initialisation of the path.
    case Glyph::Play: {
        QPainterPath tri;
        tri.moveTo(13, 7);
        tri.lineTo(22, 12.5);
        tri.lineTo(13, 18);
        tri.closeSubpath();
        // The triangle is filled without an outline, since the 2.2 wide pen set above would make
        // it fatter.
        p.setPen(Qt::NoPen);
        p.drawPath(tri);
        break;
    }
    case Glyph::AddDoc:
        // The page is an outline only, so the ink brush has to go. The plus is centred at 22, 17,
        // and its left arm crosses the page's right edge at x 19.5.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.2));
        p.drawRect(QRectF(9.5, 5.5, 10, 14));
        p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 13), QPointF(22, 21));
        p.drawLine(QPointF(18, 17), QPointF(26, 17));
        break;
    case Glyph::Add:
        // The strokes cross at 16.5, 12.5, the middle of the 33 x 25 button; Remove draws the same
        // horizontal stroke alone.
        p.drawLine(QPointF(16.5, 7), QPointF(16.5, 18));
        p.drawLine(QPointF(11, 12.5), QPointF(22, 12.5));
        break;
    case Glyph::Remove:
        p.drawLine(QPointF(11, 12.5), QPointF(22, 12.5));
        break;
    }
    return img;
}

// Toolbar and row images: a rounded tile with a simple mark.
QImage drawTile(int size, QColor base, const QString& mark)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(QPen(base.darker(150), 1));
    const double r = size / 5.0;
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), r, r);
    QFont f = p.font();
    f.setBold(true);
    // The mark is sized in pixels, so it keeps its proportion to the tile whatever the screen
    // resolution. Integer division gives 19 for a tile of 32, 14 for 24 and 9 for 16; the floor of
    // 6 matters only for tiles smaller than 10.
    f.setPixelSize(std::max(6, size * 3 / 5));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, mark);
    return img;
}

QImage drawSplash()
{
    // No clearing is needed here, because the gradient below covers the whole image.
    QImage img(600, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, QColor(28, 36, 58));
    g.setColorAt(1, QColor(70, 92, 140));
    p.fillRect(img.rect(), g);
    // A strip of keys along the bottom.
    for (int x = 0; x < 600; x += 16) {
        p.fillRect(x, 230, 15, 70, QColor(245, 245, 245));
    }
    // Offsets within an octave of seven white keys, 7 x 16 = 112 pixels. Each black key is 8 wide
    // and centred on a boundary between white keys: 12 to 20 straddles 16. The boundaries at 48
    // and 112 have none. Keys of the last octave that fall beyond x 600 are clipped.
    const int blackAt[] = {12, 28, 60, 76, 92};
    for (int oct = 0; oct < 600; oct += 112)
        for (int b : blackAt)
            p.fillRect(oct + b, 230, 8, 40, QColor(20, 20, 22));
    QFont f = p.font();
    f.setPixelSize(54);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(235, 240, 255));
    p.drawText(QRect(0, 60, 600, 90), Qt::AlignCenter, QStringLiteral("Zelvarachord"));
    return img;
}

using Drawer = QImage (*)();

const std::map<std::string, Drawer>& artworkTable()
{
    // Built once, on first use, and never changed afterwards, so it can be read without the
    // cache's lock. Lambdas without captures convert to plain function pointers; each fixes the
    // arguments for its name. The digit in a tri name is not the cell index: tri4.pct lights the
    // third cell, index 2.
    static const std::map<std::string, Drawer> table = {
        {"White Key.pct", [] { return drawWhiteKey(false); }},
        {"White Key Press.pct", [] { return drawWhiteKey(true); }},
        {"Black Key.pct", [] { return drawBlackKey(false); }},
        {"Black Key Press.pct", [] { return drawBlackKey(true); }},
        {"tri1.pct", [] { return drawTri(0); }},
        {"tri2.pct", [] { return drawTri(1); }},
        {"tri4.pct", [] { return drawTri(2); }},
        {"sampleDragPic.pct", [] { return drawTile(24, QColor(90, 120, 200), QStringLiteral("\u266A")); }},
        {"instPic.pct", [] { return drawTile(16, QColor(60, 140, 90), QStringLiteral("i")); }},
        {"unusedInstPic.pct", [] { return drawTile(16, QColor(150, 150, 150), QStringLiteral("i")); }},
        {"InstDropHiLite.pct", [] { return drawTile(16, QColor(230, 140, 30), QStringLiteral("+")); }},
        {"ZelvarachordSplash.pct", [] { return drawSplash(); }},
        {"hdl_orange_dn.png", [] { return drawHandle(QColor(255, 150, 20)); }},
        {"hdl_blue_dn.png", [] { return drawHandle(QColor(30, 90, 240)); }},
        {"hdl_pink_dn.png", [] { return drawHandle(QColor(240, 90, 220)); }},
        {"hdl_green_dn.png", [] { return drawHandle(QColor(20, 160, 40)); }},
        {"hdl_purple_dn.png", [] { return drawHandle(QColor(130, 40, 200)); }},
        {"libBtnPlay.png", [] { return drawDrawerButton(Glyph::Play, 0); }},
        {"libBtnPlayDown.png", [] { return drawDrawerButton(Glyph::Play, 1); }},
        {"libBtnPlayDim.png", [] { return drawDrawerButton(Glyph::Play, 2); }},
        {"libBtnAddDocNormal.png", [] { return drawDrawerButton(Glyph::AddDoc, 0); }},
        {"libBtnAddDocDown.png", [] { return drawDrawerButton(Glyph::AddDoc, 1); }},
        {"libBtnAddDocDim.png", [] { return drawDrawerButton(Glyph::AddDoc, 2); }},
        {"libBtnAdd.png", [] { return drawDrawerButton(Glyph::Add, 0); }},
        {"libBtnAddDown.png", [] { return drawDrawerButton(Glyph::Add, 1); }},
        {"libBtnAddDim.png", [] { return drawDrawerButton(Glyph::Add, 2); }},
        {"libBtnRemove.png", [] { return drawDrawerButton(Glyph::Remove, 0); }},
        {"libBtnRemoveDown.png", [] { return drawDrawerButton(Glyph::Remove, 1); }},
        {"libBtnRemoveDim.png", [] { return drawDrawerButton(Glyph::Remove, 2); }},
        {"tooladdinst.png", [] { return drawTile(32, QColor(60, 140, 90), QStringLiteral("+")); }},
        {"tooleditinst.png", [] { return drawTile(32, QColor(60, 110, 190), QStringLiteral("E")); }},
        {"toolremoveinst.png", [] { return drawTile(32, QColor(190, 60, 60), QStringLiteral("\u2212")); }},
        {"toolremoveinstsmpl.png", [] { return drawTile(32, QColor(200, 110, 50), QStringLiteral("\u2212")); }},
        {"opensmpl.png", [] { return drawTile(32, QColor(70, 120, 200), QStringLiteral("\u266A")); }},
        {"opensmplauto.png", [] { return drawTile(32, QColor(110, 80, 190), QStringLiteral("A")); }},
        {"editsound.png", [] { return drawTile(32, QColor(40, 150, 160), QStringLiteral("~")); }},
        {"addsmpltoinst.png", [] { return drawTile(32, QColor(70, 160, 70), QStringLiteral("\u2192")); }},
        {"delsmpl.png", [] { return drawTile(32, QColor(170, 50, 50), QStringLiteral("\u00D7")); }},
    };
    return table;
}

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

// A cursor for a loop marker: a vertical bar with a flag pointing into the loop.
std::shared_ptr<QCursor> makeMarkerCursor(bool start)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double bar = start ? 4.5 : 11.5;
    // The wide white line under the thin black one leaves a light rim, so the bar shows on dark
    // and light backgrounds alike.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(bar, 0), QPointF(bar, 15));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(bar, 0.5), QPointF(bar, 15));
    QPainterPath flag;
    // The flag's tip lies 7 pixels from the bar: at x 11.5 for the start marker, to its right, and
    // at 4.5 for the end marker, to its left.
    const double dir = start ? 1 : -1;
    flag.moveTo(bar, 5);
    flag.lineTo(bar + dir * 7, 8);
    flag.lineTo(bar, 11);
    flag.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(flag);
    // The painter must finish with the image before it is converted to a pixmap.
    p.end();
    // The hot spot sits on the bar, x 4 or 11, at the height of the flag's tip, so the bar marks
    // the position pointed at.
    return std::make_shared<QCursor>(QPixmap::fromImage(img), start ? 4 : 11, 8);
}

}

Picture bundlePicture(const std::string& fileName)
{
    static std::map<std::string, Picture> cache;
    // Held while the picture is drawn, so no two threads draw the same name. The mutex isn't
    // recursive: a drawing function that called bundlePicture would deadlock.
    std::lock_guard lock(cacheMutex());
    auto found = cache.find(fileName);
    if (found != cache.end())
        return found->second;
    const auto& table = artworkTable();
    auto drawer = table.find(fileName);
    // An unknown name isn't remembered; each request for it searches both maps again.
    if (drawer == table.end())
        return nullptr;
    // Later callers get this same image, so painting into it would change the picture for the rest
    // of the run.
    Picture pic = std::make_shared<QImage>(drawer->second());
    cache.emplace(fileName, pic);
    return pic;
}

void drawWindowArtwork()
{
    // The lock is taken and released for each picture, so a window asking meanwhile needn't wait
    // for the whole table.
    for (const auto& [name, drawer] : artworkTable())
        if (name != "ZelvarachordSplash.pct")
            (void)bundlePicture(name);
}

// This and the lookups below depend on their literal matching a table key exactly, including case;
// a mismatch would return null.
Picture WhiteKey()
{
    return bundlePicture("White Key.pct");
}
Picture WhiteKeyPress()
{
    return bundlePicture("White Key Press.pct");
}
Picture BlackKey()
{
    return bundlePicture("Black Key.pct");
}
Picture BlackKeyPress()
{
    return bundlePicture("Black Key Press.pct");
}
Picture tri1()
{
    return bundlePicture("tri1.pct");
}
Picture tri2()
{
    return bundlePicture("tri2.pct");
}
Picture tri4()
{
    return bundlePicture("tri4.pct");
}
Picture sampleDragPic()
{
    return bundlePicture("sampleDragPic.pct");
}
Picture instPic()
{
    return bundlePicture("instPic.pct");
}
Picture unusedInstPic()
{
    return bundlePicture("unusedInstPic.pct");
}
Picture InstDropHiLite()
{
    return bundlePicture("InstDropHiLite.pct");
}
Picture ZelvarachordSplash()
{
    return bundlePicture("ZelvarachordSplash.pct");
}

std::shared_ptr<QCursor> SelStartMCursor()
{
    // Made on the first call, which belongs on the GUI thread because the cursor goes through a
    // QPixmap. That also keeps the cursors out of drawWindowArtwork.
    static std::shared_ptr<QCursor> cursor = makeMarkerCursor(true);
    return cursor;
}

std::shared_ptr<QCursor> SelEndMCursor()
{
    static std::shared_ptr<QCursor> cursor = makeMarkerCursor(false);
    return cursor;
}

namespace PNGu {

Picture OpenAsPictureWithMask(const std::string& path, float gamma)
{
    (void)gamma;
    // The path is taken as UTF-8, which is how fromStdString reads it.
    const QImage img = readPngFile(QString::fromStdString(path));
    if (img.isNull())
        return nullptr;
    // Converted to the format the drawn pictures use, whatever the file's own pixel format.
    return std::make_shared<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}
