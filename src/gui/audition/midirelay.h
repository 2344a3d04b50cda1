#pragma once
// One MIDI relay: at each pass it looks at the mailbox and plays the channel 1 note messages on
// its page's player, keeping the window's table of sounding notes. A message is consumed only
// when the relay dealt with it, and only if no newer one has replaced it meanwhile (compare and
// exchange). A pass does nothing while the page has no loaded player or the relay is stopped.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CANotePlayer;
namespace platform {
class MidiMailbox;
}

class MidiRelay {
public:
    class Target {
    public:
        virtual ~Target() = default;
        // The page's player; null when it has none.
        virtual CANotePlayer* player() = 0;
        virtual std::array<int32_t, 128>& noteVelocity() = 0;
        // A note is about to start: the sample page's relay sets keys from held modifier keys.
        virtual void noteStarting(int32_t /*note*/) {}
    };

    MidiRelay(platform::MidiMailbox& mailbox, Target& target) : m_mailbox(mailbox), m_target(target) {}

    bool running = true;
    // Lines for the diagnostic log as a note-on is acted on (the window's MIDI timer gives one).
    std::function<void(const std::string&)> debugLine;

    void pass();

private:
    bool playerLoaded();

    platform::MidiMailbox& m_mailbox;
    Target& m_target;
};
