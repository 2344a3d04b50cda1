#pragma once
// The envelope editor without its widget: six handles (delay, attack, hold, decay, sustain,
// release) placed from envelope values, dragged within their limits and turned back into values
// and field texts. Sizes are passed in; the owner's fields are reached through virtual hooks.
#include "gui/controls/envelopehandle.h"

#include <array>
#include <string>

class EnvelopeModel {
public:
    static constexpr int kHandle = 9;

    virtual ~EnvelopeModel() = default;

    EnvelopeHandle handleAttack;
    EnvelopeHandle handleDelay;
    int whichDragged = -1;
    EnvelopeHandle handleHold;
    EnvelopeHandle handleDecay;
    EnvelopeHandle handleRelease;
    EnvelopeHandle handleSustain;
    int type = 0;
    int numSampleFrames = 0;
    int sampleRate = 0;
    double seconds = 0.0;
    double resolution = 0.0;
    double lastDecayX = 0.0;

    bool adsronly() const { return m_adsronly; }
    void setAdsrOnly(bool on) { m_adsronly = on; }

    // Resets the flags and makes six handles at their starting places for a w x h control.
    void Init(int w, int h);
    // Places one stage (0 delay ... 5 release) from its value, then repaints.
    void SetPosition(int which, int w, int h);
    // Values from the handle positions; for the volume envelope also the owner's field texts.
    void SetValues(int w, int h);

    // Mouse input; true from mouseDown starts a drag.
    bool mouseDown(int x, int y);
    void mouseDrag(int x, int y, int w, int h);
    void mouseUp(int x, int y);

    // The texts the volume envelope writes: times with three decimals, sustain with one.
    static std::string timeText(double seconds);
    static std::string sustainText(double percent);
    // The seconds a resolution slider value spans across the view: thousandths of a second up to
    // 40000, tenths of a second above (values only a stored sample can bring). The one rule for
    // the span label, the quarter marks and the handles' values.
    static double spanSeconds(double sliderValue);

protected:
    // The time span across the full width, in seconds (the owner's resolution slider / 1000).
    virtual double timeSpan() const { return resolution; }
    // The owner's field i (0 delay ... 5 release); writeField is called only when it differs.
    virtual std::string fieldText(int) const { return {}; }
    virtual void writeField(int, const std::string&) {}
    virtual void onMouseDown(int, int) {}
    virtual void onMouseUp(int, int) {}
    virtual void requestRepaint() {}

private:
    void keepOrdered(int w);
    void followFromAttack(int g2, int g3, int quarter);
    void followFromHold(int g3, int quarter);
    void releaseRule();
    bool m_adsronly = false;
};
