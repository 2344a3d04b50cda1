/*
 * Ties one synthesizer channel to at most one loaded bank; a negative id marks either as absent,
 * and the calls check the ids they depend on. A bank has to be loaded before an instrument can be
 * selected, because selection looks the index up in that bank's preset list. Notes need just the
 * channel.
 */
#include "gui/audition/canoteplayer.h"

#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/previewsynth.h"

CANotePlayer::CANotePlayer(platform::PreviewSynth& synth) : m_synth(synth), m_channel(synth.openChannel()) {}

CANotePlayer::~CANotePlayer()
{
    if (m_channel >= 0)
        m_synth.closeChannel(m_channel);
    if (m_bankId >= 0)
        m_synth.unloadBank(m_bankId);
}

int32_t CANotePlayer::LoadInstrument(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        VNLogAction("CANotePlayer.LoadInstrument fileNotFound");
        return kFileNotFound;
    }
    if (m_channel < 0) {
        VNLogAction("CANotePlayer.LoadInstrument SAUGraphStart err : " + Str(kNoChannel));
        return kNoChannel;
    }
    const int id = m_synth.loadBank(file);
    if (id < 0) {
        VNLogAction("CANotePlayer.LoadInstrument SAudioUnitSetProperty err : " + Str(kBankUnreadable));
        return kBankUnreadable;
    }
    // Reached only once the new bank is in, so a failed load leaves the earlier bank and its
    // sounding notes untouched.
    m_synth.allSoundsOff(m_channel);
    if (m_bankId >= 0)
        m_synth.unloadBank(m_bankId);
    m_bankId = id;
    return 0;
}

void CANotePlayer::SetInstrument(int32_t index, int32_t)
{
    if (m_bankId < 0 || m_channel < 0 || index < 0)
        return;
    const auto presets = m_synth.presets(m_bankId);
    // The index is a place in the bank's preset list, not a program number; past the end, the
    // current selection stays.
    if (size_t(index) >= presets.size())
        return;
    const auto& p = presets[size_t(index)];
    m_synth.selectPreset(m_channel, m_bankId, p.bank, p.program);
}

void CANotePlayer::PlayNote(int32_t, int32_t note, int32_t velocity)
{
    if (m_channel >= 0)
        m_synth.noteOn(m_channel, note, velocity);
}

void CANotePlayer::Dispose()
{
    // Channel and bank stay held until the destructor, so notes can still be sent afterwards.
    if (m_channel >= 0)
        m_synth.allSoundsOff(m_channel);
}

int32_t CANotePlayer::InstrumentCount() const
{
    return m_bankId < 0 ? 0 : int32_t(m_synth.presets(m_bankId).size());
}

std::string CANotePlayer::InstrumentName(int32_t index) const
{
    if (m_bankId < 0 || index < 0)
        return {};
    const auto presets = m_synth.presets(m_bankId);
    return size_t(index) < presets.size() ? presets[size_t(index)].name : std::string();
}

int32_t CANotePlayer::OSTypeToLong(const std::string& code)
{
    if (code.size() != 4)
        return -1;
    uint32_t value = 0;
    // The first character ends up in the highest byte. The uint8_t cast keeps a character above
    // 127 from sign-extending over the bytes already packed.
    for (char c : code)
        value = (value << 8) | uint8_t(c);
    return int32_t(value);
}
