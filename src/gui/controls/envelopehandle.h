#pragma once
// One draggable handle of the envelope editor.

class EnvelopeHandle {
public:
    int x = 0;
    int y = 0;
    int maxX = 0;
    int minX = 0;
    double value = 0.0;
    // The value one quarter of the width stands for. Real-valued, so that a time span that is
    // not a multiple of four seconds still places a handle where a drag put it.
    double rangeMax = 0.0;
};
