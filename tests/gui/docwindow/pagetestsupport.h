#pragma once
// What the page tests read of a control: its text whatever its kind, its place in window
// coordinates, its text size and weight, and a picture of a page for a person to look at.
#include <QRect>
#include <QString>
#include <QWidget>
#include <ostream>
#include <span>
#include <string>

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace pagetest {

// One control of a page as designed.
struct ControlRow {
    const char* name; // object name: an array member's index after an underscore
    const char* kind;
    QRect rect;       // window coordinates
    const char* text; // nullptr: the kind has no text
    int size;         // text size; 0 for kinds without text
    bool bold;
    bool visible;
    bool enabled;
};
constexpr int N = 0;

// Each row's control exists on the page with its kind, place, visibility and state, and with its
// text, text size and weight where it has a text.
void checkControls(const QWidget& page, std::span<const ControlRow> rows);

QString textOf(const QWidget* w);
QRect windowRect(const QWidget* w, const QWidget* page);
// The page's named controls (Qt's own inner widgets not counted).
int namedControls(const QWidget& page);
// Saves the page's picture as build/test-artifacts/screens/<name>.png and reads it back.
void saveScreen(QWidget& page, const std::string& name);

}
