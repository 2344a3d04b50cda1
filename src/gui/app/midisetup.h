#pragma once
// The start-up's MIDI input set-up: lists the devices in the diagnostic log, creates the
// client "Midi Echo" and its port "Input Port", and connects every source present. No status
// stops it: failures are only written to the diagnostic log. The answer says whether MIDI input
// can arrive (the client and its port were made), so the caller can say so plainly once.
#include <functional>
#include <string>

namespace platform {
class MidiInput;
}

class MidiSetup {
public:
    using DisplayFn = std::function<void(const std::string& line)>;
    static constexpr const char* kSeparator = "---------------------------------------";
    static constexpr const char* kNoInput = "No MIDI input is available: there is no MIDI sequencer to connect to.";

    static bool InitMIDI(platform::MidiInput& midi, const DisplayFn& DisplayInitMIDI);
};
