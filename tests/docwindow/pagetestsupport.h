#pragma once
// What the page tests read of a control: its text whatever its kind, its place in window
// coordinates, its text size and weight, and a picture of a page for a person to look at.
#include <QRect>
#include <QString>
#include <QWidget>
#include <ostream>
#include <string>

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace pagetest {

QString textOf(const QWidget* w);
QRect windowRect(const QWidget* w, const QWidget* page);
// The page's named controls (Qt's own inner widgets not counted).
int namedControls(const QWidget& page);
// Saves the page's picture as build/test-artifacts/screens/<name>.png and reads it back.
void saveScreen(QWidget& page, const std::string& name);

}
