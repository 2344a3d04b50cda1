#pragma once
// The start-up's MIDI input set-up: lists the devices in the diagnostic log, creates the
// client "Midi Echo" and its port "Input Port", and connects every source present. No status
// stops it: failures are only written to the diagnostic log.
#include <functional>
#include <string>

namespace platform {
class MidiInput;
}

class MidiSetup {
public:
    using DisplayFn = std::function<void(const std::string& line)>;
    static constexpr const char* kSeparator = "---------------------------------------";

    static void InitMIDI(platform::MidiInput& midi, const DisplayFn& DisplayInitMIDI);
};
