// A MIDI relay fed through a mailbox of its own, as the input thread would fill it.
#include "auditionfixture.h"

#include "engine/platform/midiinput.h"
#include "gui/audition/midirelay.h"

namespace auditiontest {
namespace {

// Plays the part of the controller for the relay. It can report a missing player, either from the
// start or from the moment a note is announced, which is how a key change that unloads the preview
// looks to the relay.
class FakeTarget final : public MidiRelay::Target {
public:
    CANotePlayer* player() override { return loaded ? thePlayer : nullptr; }
    std::array<int32_t, 128>& noteVelocity() override { return table; }
    void noteStarting(int32_t note) override
    {
        // The note is recorded before the player is dropped, so a test can see that the relay
        // announced it even though it was never played.
        started.push_back(note);
        if (dropPlayerOnStart)
            loaded = false;
    }
    CANotePlayer* thePlayer = nullptr;
    bool loaded = true;
    bool dropPlayerOnStart = false;
    std::array<int32_t, 128> table{};
    std::vector<int> started;
};

class MidiRelayTest : public AuditionTest {
protected:
    // The bank is loaded and its preset chosen before the target gets the player, so the relay
    // never sees a half-prepared one. The sample covers keys 0 to 127, so no note of the tests is
    // silent merely for lying out of range.
    void SetUp() override
    {
        addWav("sine.wav", 44100);
        player = std::make_unique<CANotePlayer>(synth);
        ASSERT_EQ(player->LoadInstrument(previewBank("sine.wav", settings(0, 127, 60))), 0);
        player->SetInstrument(0, 0);
        target.thePlayer = player.get();
        box.arm();
    }
    std::vector<platform::PreviewSynth::Voice> sounding()
    {
        // Renders 5 ms first so that the engine has worked through the note events before its
        // voices are listed.
        render(synth, 0.005);
        return synth.voices(player->channel());
    }

    platform::MidiMailbox box;
    std::unique_ptr<CANotePlayer> player;
    FakeTarget target;
    // Declared last because it is bound to the mailbox and the target, which have to exist before
    // it and outlive it.
    MidiRelay relay{box, target};
};

TEST_F(MidiRelayTest, NoteMessagesOfChannelOnePlayAndAreConsumed)
{
    // The rows form one sequence and lean on the state left by those before. The second row
    // expects entry 100, not 90, because the note from the first row still sounds and the repeat
    // changes nothing.
    struct Step {
        uint8_t status, note, velocity;
        int sounding; // voices on the channel afterwards
        int entry;    // noteVelocity[note] afterwards
        bool consumed;
    } steps[] = {
        {0x90, 60, 100, 1, 100, true},                             // note starts
        {0x90, 60, 90, 1, 100, true},                              // again while sounding: swallowed
        {0x90, 60, 0, 0, 0, true},                                 // velocity 0 ends it
        {0x90, 60, 0, 0, 0, false},                                // velocity 0 while silent: left waiting
        {0x90, 62, 80, 1, 80, true},   {0x80, 62, 64, 0, 0, true}, // note-off
        {0x80, 63, 64, 0, 0, true},                                // note-off of a silent note still consumed
        {0x91, 60, 100, 0, 0, false},                              // channel 2: ignored and left
        {0xB0, 7, 100, 0, 0, false},                               // a controller: ignored and left
    };
    for (const Step& s : steps) {
        // The mailbox holds one message. Where a row leaves its message waiting, the post of the
        // next row replaces it.
        box.post(s.status, s.note, s.velocity);
        relay.pass();
        EXPECT_EQ(int(sounding().size()), s.sounding) << int(s.status) << "/" << int(s.note) << "/" << int(s.velocity);
        EXPECT_EQ(target.table[s.note], s.entry) << int(s.status) << "/" << int(s.note);
        // A negative status means that the mailbox is empty.
        EXPECT_EQ(box.peek().status < 0, s.consumed) << int(s.status) << "/" << int(s.note);
    }
}

TEST_F(MidiRelayTest, WaitsForALoadedPlayerAndStopsWhenSwitchedOff)
{
    // Without a player the message has to stay, so that a note struck while a preview loads is
    // played by a later pass.
    target.loaded = false;
    box.post(0x90, 64, 100);
    relay.pass();
    EXPECT_EQ(box.peek().status, 0x90);
    target.loaded = true;
    relay.pass();
    EXPECT_EQ(box.peek().status, -1);
    EXPECT_EQ(sounding().size(), 1u);

    // With the flag off, a pass does not even look after a note-off: the message stays as it was
    // posted.
    relay.running = false;
    box.post(0x80, 64, 0);
    relay.pass();
    EXPECT_EQ(box.peek().status, 0x80);
}

TEST_F(MidiRelayTest, NoteNumbersBeyondTheTableAreConsumedAndIgnored)
{
    // 200 fits the byte of the message but not the 128 entries of the velocity table. The relay
    // has to check it before indexing, and still consume it so that it does not stay in the
    // mailbox.
    box.post(0x90, 200, 100);
    relay.pass();
    EXPECT_EQ(box.peek().status, -1);
    EXPECT_TRUE(sounding().empty());
}

TEST_F(MidiRelayTest, ANoteThatEmptiesThePlayerAsItStartsWaitsInTheMailbox)
{
    // The relay has a player when it reads the note but none after noteStarting, so it must ask
    // again before playing. It then leaves both the message and the table untouched, and the note
    // can start on the next player.
    target.dropPlayerOnStart = true;
    box.post(0x90, 48, 90);
    relay.pass();
    EXPECT_EQ(target.started, std::vector<int>{48});
    EXPECT_EQ(box.peek().status, 0x90);
    EXPECT_EQ(target.table[48], 0);
}

TEST(MidiMailbox, ConsumingLeavesAMessageThatArrivedSinceItWasRead)
{
    platform::MidiMailbox box;
    box.arm();
    box.post(0x90, 60, 100);
    // The copy stands for what a reader saw before the input thread posted again. consume takes
    // this copy and clears the mailbox only if that message is still there; otherwise the newer
    // note-off would be lost.
    const platform::MidiMessage seen = box.peek();
    box.post(0x80, 60, 0);
    EXPECT_FALSE(box.consume(seen));
    EXPECT_EQ(box.peek().status, 0x80);
    EXPECT_TRUE(box.consume(box.peek()));
    EXPECT_EQ(box.peek().status, -1);
    // An empty mailbox refuses too, so a message cannot be consumed twice.
    EXPECT_FALSE(box.consume(seen));
}

}
}
