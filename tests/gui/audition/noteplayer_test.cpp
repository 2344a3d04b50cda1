// The preview player over an engine with no output, heard by rendering offline.
#include "auditionfixture.h"

#include "engine/core/vnglobals.h"
#include "support/testpaths.h"

namespace auditiontest {
namespace {

using NotePlayerTest = AuditionTest;

TEST_F(NotePlayerTest, SilentBeforeTheNoteSoundsWhileItPlaysAndFallsSilentAfterRelease)
{
    addWav("sine.wav", 44100);
    const fs::path bank = previewBank("sine.wav", settings());
    CANotePlayer player(synth);
    ASSERT_EQ(player.LoadInstrument(bank), 0);
    player.SetInstrument(0, 0);

    // Loading and choosing a preset must not make a sound by themselves.
    EXPECT_LT(render(synth, 0.1).level(), 1e-6);
    player.PlayNote(1, 60, 100);
    EXPECT_GT(render(synth, 0.2).level(), 0.01);
    // Velocity 0 ends the note. The half second rendered next is thrown away, so that the fading
    // release is not measured as sound.
    player.PlayNote(1, 60, 0);
    render(synth, 0.5);
    EXPECT_LT(render(synth, 0.1).level(), 1e-4);
}

TEST_F(NotePlayerTest, KeyAndVelocityRangesDecideWhatSounds)
{
    addWav("sine.wav", 44100);
    auto record = settings(60, 72, 60);
    // Both ends of both ranges count as inside. The cases below stand on each side of an edge: 59
    // and 73 are silent where 60 and 72 sound, and velocity 63 is silent where 64 sounds.
    record->velocityRangeBottom = 64;
    record->velocityRangeTop = 127;
    CANotePlayer player(synth);
    ASSERT_EQ(player.LoadInstrument(previewBank("sine.wav", record)), 0);
    player.SetInstrument(0, 0);

    struct Case {
        int key, velocity;
        bool sounds;
    } cases[] = {{59, 100, false}, {60, 100, true}, {72, 100, true}, {73, 100, false},
                 {65, 63, false},  {65, 64, true},  {65, 127, true}};
    for (const Case& c : cases) {
        player.PlayNote(1, c.key, c.velocity);
        const double level = render(synth, 0.1).level();
        EXPECT_EQ(level > 0.01, c.sounds) << "key " << c.key << " velocity " << c.velocity << " level " << level;
        // Release, Dispose and a short render clear the voices between cases; otherwise the tail
        // of a sounding case could be measured in a silent one.
        player.PlayNote(1, c.key, 0);
        player.Dispose();
        render(synth, 0.05);
    }
}

TEST_F(NotePlayerTest, PanPutsTheSoundOnOneSide)
{
    addWav("sine.wav", 44100);
    auto record = settings();
    // Pan runs from -500 on the left to 500 on the right, so this is the far left. The right side
    // may keep a trace, hence a ratio of 20 and not a demand for silence.
    record->outputPan = -500;
    CANotePlayer player(synth);
    ASSERT_EQ(player.LoadInstrument(previewBank("sine.wav", record)), 0);
    player.SetInstrument(0, 0);
    player.PlayNote(1, 60, 127);
    const Sound s = render(synth, 0.2);
    EXPECT_GT(s.rms(s.left), 20 * s.rms(s.right));
}

TEST_F(NotePlayerTest, TheRootKeyPlaysTheSampleAtItsOwnPitch)
{
    addWav("sine.wav", 44100, 441.0);
    CANotePlayer player(synth);
    ASSERT_EQ(player.LoadInstrument(previewBank("sine.wav", settings(48, 84, 60))), 0);
    player.SetInstrument(0, 0);
    // Twelve keys double or halve the frequency: 441 Hz at the root 60 becomes 882 at 72 and 220.5
    // at 48. The tolerance of 1% is well below a semitone, which is about 6%.
    for (const auto& [key, hz] : {std::pair{60, 441.0}, {72, 882.0}, {48, 220.5}}) {
        player.PlayNote(1, key, 127);
        // The start of the note is skipped so that the frequency is measured on the steady part.
        render(synth, 0.05);
        EXPECT_NEAR(render(synth, 0.3).frequency(synth.sampleRate()), hz, hz * 0.01) << "key " << key;
        player.PlayNote(1, key, 0);
        player.Dispose();
    }
}

TEST_F(NotePlayerTest, ALoopedSampleHoldsOnPastItsEnd)
{
    addWav("short.wav", 4410); // a tenth of a second
    auto looped = settings();
    looped->loopEnabled = 1;
    looped->loopStart = 0;
    // The loop spans the whole sample, frames 0 to 4410.
    looped->loopEnd = 4410;
    // The two banks get names of their own, because both are written before either is played and
    // one file would replace the other.
    const fs::path loopBank = previewBank("short.wav", looped, "loop.sf2");
    const fs::path plainBank = previewBank("short.wav", settings(), "plain.sf2");

    for (const auto& [bank, holds] : {std::pair{loopBank, true}, {plainBank, false}}) {
        CANotePlayer player(synth);
        ASSERT_EQ(player.LoadInstrument(bank), 0);
        player.SetInstrument(0, 0);
        player.PlayNote(1, 60, 127);
        // 0.3 s is three times the length of the sample, so whatever sounds in the next 0.1 s
        // comes from the loop.
        render(synth, 0.3);
        EXPECT_EQ(render(synth, 0.1).level() > 0.01, holds) << bank;
        player.PlayNote(1, 60, 0);
    }
}

TEST_F(NotePlayerTest, MissingOrUnreadableBanksFailWithTheirStatusAndLine)
{
    // The file starts like a RIFF bank but holds no usable one, so it is found and then refused.
    // That separates an unreadable bank from a missing file; an empty path counts as missing.
    testsupport::writeFile(output / "junk.sf2", "RIFF....sfbk not a bank");
    struct Case {
        fs::path file;
        int32_t status;
        std::string line;
    } cases[] = {{output / "none.sf2", CANotePlayer::kFileNotFound, "CANotePlayer.LoadInstrument fileNotFound"},
                 {fs::path(), CANotePlayer::kFileNotFound, "CANotePlayer.LoadInstrument fileNotFound"},
                 {output / "junk.sf2", CANotePlayer::kBankUnreadable,
                  "CANotePlayer.LoadInstrument SAudioUnitSetProperty err : -10851"}};
    for (const Case& c : cases) {
        CANotePlayer player(synth);
        EXPECT_EQ(player.LoadInstrument(c.file), c.status);
        EXPECT_FALSE(player.loaded());
        // The action list is shared through a singleton and gathers lines, so the expected one is
        // searched for inside it and not compared with the whole.
        EXPECT_NE(VNGlobals::instance().actionList().rfind(c.line), std::string::npos) << c.line;
    }
}

TEST_F(NotePlayerTest, EachPlayerHasItsOwnChannelAndBankAndDropsItsOldBank)
{
    addWav("sine.wav", 44100);
    const fs::path bank = previewBank("sine.wav", settings());
    std::vector<std::unique_ptr<CANotePlayer>> players;
    // Twenty players go past the 16 channels of one MIDI port, so the numbering is checked in the
    // second group as well. In every group of 16, index 9 is the General MIDI drum channel, where
    // a melodic preset would be out of place, so it has to be skipped.
    for (int i = 0; i < 20; ++i) {
        players.push_back(std::make_unique<CANotePlayer>(synth));
        EXPECT_NE(players.back()->channel() % 16, 9) << "a drum channel";
    }
    EXPECT_NE(players[0]->channel(), players[1]->channel());

    ASSERT_EQ(players[0]->LoadInstrument(bank), 0);
    const int first = players[0]->bankId();
    // Loading the same file again still gives a new bank id, and the presets of the old id must be
    // gone, or every rebuilt preview would leave a bank behind in the engine.
    ASSERT_EQ(players[0]->LoadInstrument(bank), 0);
    EXPECT_NE(players[0]->bankId(), first);
    EXPECT_TRUE(synth.presets(first).empty()) << "the old bank stays loaded";
    EXPECT_EQ(players[0]->InstrumentCount(), 1);

    // The id is copied first, because clearing the list destroys the player that knows it. The
    // destructors must hand back both channels and banks.
    const int id = players[0]->bankId();
    players.clear();
    EXPECT_EQ(synth.channelsInUse(), 0);
    EXPECT_TRUE(synth.presets(id).empty());
}

TEST_F(NotePlayerTest, NoteEventsGoToThePlayersOwnChannelWhateverChannelIsGiven)
{
    addWav("sine.wav", 44100);
    // The second player has no bank. It is there to show that the note did not reach a channel
    // other than the one of the first.
    CANotePlayer a(synth), b(synth);
    ASSERT_EQ(a.LoadInstrument(previewBank("sine.wav", settings())), 0);
    a.SetInstrument(0, 99);
    // The 5 is ignored: the voice appears on the channel the player was given when it was made.
    a.PlayNote(5, 64, 100);
    render(synth, 0.01);
    ASSERT_EQ(synth.voices(a.channel()).size(), 1u);
    EXPECT_EQ(synth.voices(a.channel())[0].key, 64);
    EXPECT_EQ(synth.voices(a.channel())[0].velocity, 100);
    EXPECT_TRUE(synth.voices(b.channel()).empty());
    a.Dispose();
    render(synth, 0.01);
    EXPECT_TRUE(synth.voices(a.channel()).empty());
}

TEST(OSTypeToLong, FourCharacterCodes)
{
    // The characters are packed with the first in the highest byte: 'd', 'l', 's' and the blank
    // are 64, 6C, 73 and 20 in hexadecimal. Text that is not four characters long gives -1.
    EXPECT_EQ(uint32_t(CANotePlayer::OSTypeToLong("dls ")), 0x646C7320u);
    EXPECT_EQ(uint32_t(CANotePlayer::OSTypeToLong("aumu")), 0x61756D75u);
    EXPECT_EQ(CANotePlayer::OSTypeToLong("abc"), -1);
    EXPECT_EQ(CANotePlayer::OSTypeToLong(""), -1);
}

}
}
