#pragma once
// The loop markers of the waveform display without its widget: frames to marker positions,
// choosing the marker nearer the pointer, press and drag, and following a width change.
// Positions are x in control pixels; events go to the virtual hooks.

class WaveformMarkerModel {
public:
    virtual ~WaveformMarkerModel() = default;

    int gSelStart = 0;
    int gSelEnd = 0;
    bool editingEnabled = false;

    bool changingStart() const { return gChangingStart; }
    int lastWidth() const { return gLastWidth; }
    void setLastWidth(int w) { gLastWidth = w; }

    // Places the markers from sample frames (total, loop start, loop end) on a control W wide.
    // Nothing changes without a waveform or with no frames.
    void SetSelectionExternal(double total, double loopStart, double loopEnd, int W, bool haveWaveform);
    // Stores an ordered, clamped pair and raises the change of the marker being worked on.
    void SetSelectionRegion(int a, int b, int W);
    // Picks the marker nearer to x; true for the start marker.
    bool chooseMarker(int x);
    // A press and a drag step on the chosen marker. A press moves the marker as a drag step
    // does, so the change is raised and the loop shown is always the one reported.
    void press(int x, int W);
    void drag(int x, int W);
    // Rescales the markers to a new width.
    void rescale(int W);

protected:
    virtual void onLoopStartChanged() {}
    virtual void onLoopEndChanged() {}

private:
    bool gChangingStart = false;
    int gLastWidth = 0;
};
