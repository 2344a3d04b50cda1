/*
 * Takes at most one message per pass from the mailbox and turns it into a note on the target's
 * player. The shared velocity table, where 0 means silent, decides whether a note-on starts,
 * repeats or ends a note.
 */
#include "gui/audition/midirelay.h"

#include "engine/platform/midiinput.h"
#include "gui/audition/canoteplayer.h"

namespace {
constexpr int kNoteOn = 144, kNoteOff = 128;
}

bool MidiRelay::playerLoaded()
{
    CANotePlayer* p = m_target.player();
    return p && p->loaded();
}

void MidiRelay::pass()
{
    if (!running || !playerLoaded())
        return;
    const platform::MidiMessage message = m_mailbox.peek();
    if (message.status != kNoteOn && message.status != kNoteOff)
        return; // other messages wait until a newer one replaces them
    const int32_t n = message.data1, v = message.data2;
    // Checked before the table is touched, as the note number is its index; consuming the message
    // keeps it from being looked at again.
    if (n < 0 || n > 127) {
        m_mailbox.consume(message);
        return;
    }
    std::array<int32_t, 128>& sounding = m_target.noteVelocity();
    const auto say = [this](const std::string& line) {
        if (debugLine)
            debugLine(line);
    };
    if (message.status == kNoteOn) {
        if (sounding[size_t(n)] == 0 && v > 0) {
            say("$$$ Note " + std::to_string(n) + " began playing at velocity=" + std::to_string(v));
            m_target.noteStarting(n);
            // noteStarting may unload and rebuild the page's player or stop the relay, so both are
            // checked again and the player is fetched anew. If the check fails, the message stays
            // in the mailbox for a later pass.
            if (running && playerLoaded()) {
                m_target.player()->PlayNote(1, n, v);
                sounding[size_t(n)] = v;
                m_mailbox.consume(message);
            }
        } else if (sounding[size_t(n)] > 0) {
            // A repeated note-on isn't struck again; velocity 0 is the running form of a note-off.
            if (v != 0) {
                say("*** Note " + std::to_string(n) + " is already playing at velocity=" + std::to_string(v));
            } else {
                say(">>> Note " + std::to_string(n) + " stopping via NoteDown at velocity=" + std::to_string(v));
                m_target.player()->PlayNote(1, n, 0);
                sounding[size_t(n)] = 0;
            }
            m_mailbox.consume(message);
        }
        return;
    }
    // Sent even when the table shows the note as silent.
    m_target.player()->PlayNote(1, n, 0);
    sounding[size_t(n)] = 0;
    m_mailbox.consume(message);
}
