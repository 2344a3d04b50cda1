#pragma once
// What the controls read of the application's preferences: the key and loop colours and the
// octave numbering. The application installs the source when it starts; until then (and in
// tests that install none) there are no preferences and the controls take their defaults.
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

// The installed source's answer, or nothing when no source is installed or it has none yet.
std::optional<ControlsPreferences> current();

// Installs where the preferences come from (the application at start-up; tests, previews); an
// empty function removes it.
void setSource(std::function<std::optional<ControlsPreferences>()> source);

}
