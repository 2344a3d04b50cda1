#pragma once
// One preview player: a channel of the program's synthesizer with a bank of its own. A page of
// the document window makes a fresh player for every preview bank, loads the bank, selects its
// first instrument and sends notes to it. Unloading a page's preview disposes of the player.
//
// LoadInstrument answers 0 or a nonzero status and records the failure's text; nothing else here
// reports. Every status is a platform-style negative number.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class PreviewSynth;
}

class CANotePlayer {
public:
    static constexpr int32_t kFileNotFound = -43;      // no bank file
    static constexpr int32_t kBankUnreadable = -10851; // the synthesizer refused the bank
    static constexpr int32_t kNoChannel = -108;        // every channel of the synthesizer is taken

    // Takes a channel of the synthesizer; the player is then ready for LoadInstrument.
    explicit CANotePlayer(platform::PreviewSynth& synth);
    // Silences the channel, unloads the bank and gives the channel back.
    ~CANotePlayer();
    CANotePlayer(const CANotePlayer&) = delete;
    CANotePlayer& operator=(const CANotePlayer&) = delete;

    // Loads the bank file; a bank loaded before is unloaded once the new one is in. 0 when loaded.
    // A file that is missing or that the synthesizer can't read is a failure.
    int32_t LoadInstrument(const std::filesystem::path& file);
    // Selects the index-th instrument (from 0) of the loaded bank; the second value plays no part.
    void SetInstrument(int32_t index, int32_t second);
    // A note-on on the player's channel, whatever channel is given; velocity 0 ends the note.
    // Note and velocity pass as they come.
    void PlayNote(int32_t channel, int32_t note, int32_t velocity);
    // Silences the player: every sound of its channel stops.
    void Dispose();

    int32_t InstrumentCount() const;
    std::string InstrumentName(int32_t index) const;
    // "aumu" -> 0x61756D75; a text that is not four characters long gives -1.
    static int32_t OSTypeToLong(const std::string& code);

    bool loaded() const { return m_bankId >= 0; }
    int channel() const { return m_channel; }
    int bankId() const { return m_bankId; }

private:
    platform::PreviewSynth& m_synth;
    int m_channel = -1;
    int m_bankId = -1;
};
