#pragma once
// What the controls read of the application's preferences: the key and loop colours and the
// octave numbering. Absent until the application has made its preferences record.
#include <QColor>
#include <functional>
#include <optional>

struct ControlsPreferences {
    QColor blackKeySelColor{121, 121, 221};
    QColor whiteKeySelColor{187, 187, 255};
    QColor baseKeyColor{255, 0, 0};
    int octaveLabel = 2;
};

namespace controlspreferences {

// The application's preferences, or nothing before it has made them.
std::optional<ControlsPreferences> current();

// Replaces the application's preferences record as the source (tests, previews); an empty
// function goes back to the record.
void setSource(std::function<std::optional<ControlsPreferences>()> source);

}
