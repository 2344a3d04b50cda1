#pragma once
// What the waveform display reaches of a window that owns it (its thisWidow): the window's key
// labels, looked up by index at each use. The document window offers them by implementing this.
class QLabel;

class KeyLabelOwner {
public:
    virtual ~KeyLabelOwner() = default;
    // The window's key label with that index, or nothing when it has none.
    virtual QLabel* KeyLabel(int index) const = 0;
};
