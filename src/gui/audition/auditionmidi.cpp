// The window's MIDI relays: each a MidiRelay polled by a timer on the GUI thread, playing the
// mailbox's notes on one page's player. A note that starts with modifier keys held sets the
// sample editor's keys instead (Control low, Option base, Command high).
#include "gui/audition/auditioncontroller.h"

#include "engine/core/handlerguard.h"
#include "engine/platform/midiinput.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/auditionhost.h"
#include "gui/docwindow/sampleeditorpage.h"

#include <QDebug>
#include <QTimer>
#include <QWidget>

namespace {
// Relays poll often enough that a note is heard at once, without spinning the GUI thread.
constexpr int kRelayPeriodMs = 1;
}

struct AuditionController::Relay {
    MidiRelay relay;
    QTimer timer;
    Relay(platform::MidiMailbox& mailbox, MidiRelay::Target& target) : relay(mailbox, target) {}
};

class AuditionController::SampleTarget final : public MidiRelay::Target {
public:
    explicit SampleTarget(AuditionController& c) : c(c) {}
    CANotePlayer* player() override { return c.m_player.get(); }
    std::array<int32_t, 128>& noteVelocity() override { return c.noteVelocity; }
    void noteStarting(int32_t note) override { c.relayNoteStarting(note); }

private:
    AuditionController& c;
};

class AuditionController::InstrumentTarget final : public MidiRelay::Target {
public:
    explicit InstrumentTarget(AuditionController& c) : c(c) {}
    CANotePlayer* player() override { return c.m_instPlayer.get(); }
    std::array<int32_t, 128>& noteVelocity() override { return c.noteVelocity; }

private:
    AuditionController& c;
};

// The controller is made and ends here, where its relay types are complete.
AuditionController::AuditionController(std::unique_ptr<AuditionHost> host, Environment environment)
    : m_host(std::move(host)), w(*m_host), m_env(std::move(environment))
{
    // Made before the window's controls: the keyboards are watched from their Open events on.
}

AuditionController::~AuditionController()
{
    windowClosing();
}

std::unique_ptr<AuditionController::Relay> AuditionController::startRelay(MidiRelay::Target& target)
{
    auto relay = std::make_unique<Relay>(mailbox(), target);
    relay->timer.setInterval(kRelayPeriodMs);
    MidiRelay* r = &relay->relay;
    QObject::connect(&relay->timer, &QTimer::timeout, this, [r] { r->pass(); });
    relay->timer.start();
    return relay;
}

void AuditionController::ToggleMIDI()
{
    HandlerGuard::run("SFDocWindow Method: ToggleMIDI", [&] {
        midiActive = !midiActive;
        if (midiActive) {
            if (!m_sampleTarget)
                m_sampleTarget = std::make_unique<SampleTarget>(*this);
            m_sampleRelay = startRelay(*m_sampleTarget);
        } else if (m_sampleRelay) {
            m_sampleRelay->relay.running = false;
            m_sampleRelay.reset();
        }
    });
}

void AuditionController::InstMidiButton_Action()
{
    midiInstActive = !midiInstActive;
    if (midiInstActive) {
        if (!m_instTarget)
            m_instTarget = std::make_unique<InstrumentTarget>(*this);
        m_instRelay = startRelay(*m_instTarget);
    } else if (m_instRelay) {
        m_instRelay->relay.running = false;
        m_instRelay.reset();
    }
}

void AuditionController::MIDITimer_Action()
{
    // The same relaying on the sample player, without the modifier keys, with its diagnostic
    // lines. Nothing switches the timer on.
    class TimerTarget final : public MidiRelay::Target {
    public:
        explicit TimerTarget(AuditionController& c) : c(c) {}
        CANotePlayer* player() override { return c.m_player.get(); }
        std::array<int32_t, 128>& noteVelocity() override { return c.noteVelocity; }

    private:
        AuditionController& c;
    };
    TimerTarget target(*this);
    MidiRelay relay(mailbox(), target);
    relay.debugLine = [](const std::string& line) { qDebug().noquote() << QString::fromStdString(line); };
    relay.pass();
}

void AuditionController::runRelays()
{
    for (Relay* r : {m_sampleRelay.get(), m_instRelay.get()})
        if (r)
            r->relay.pass();
}

void AuditionController::relayNoteStarting(int note)
{
    SampleEditorPage& p = samplePage();
    KeyboardCanvas& k = *p.TheKeyboard;
    const auto refresh = [&] {
        k.DoSelection();
        SomethingChanged();
        UnloadThePlayer();
        DoPreview();
        SetGMDrum();
        DisplayKeyLabels();
        w.auditionWindow()->update();
    };
    if (modifiers() & Qt::MetaModifier) {
        p.SuperSlider1->value = note;
        w.editorValues().sampleEditorLowKey = note;
        k.loSelectedKey = note;
        refresh();
    }
    if (modifiers() & Qt::AltModifier) {
        p.SuperSlider2->value = note;
        w.editorValues().sampleEditorBaseKey = note;
        k.SetBaseKey(note);
        refresh();
    }
    if (modifiers() & Qt::ControlModifier) {
        p.SuperSlider3->value = note;
        w.editorValues().sampleEditorHighKey = note;
        k.hiSelectedKey = note;
        refresh();
    }
}

void AuditionController::stopRelays()
{
    for (auto* r : {&m_sampleRelay, &m_instRelay}) {
        if (*r)
            (*r)->relay.running = false;
        r->reset();
    }
    midiActive = false;
    midiInstActive = false;
}

void AuditionController::windowClosing()
{
    stopRelays();
    // Silent before the window goes: every sound of both players stops and their banks go.
    if (m_player)
        m_player->Dispose();
    if (m_instPlayer)
        m_instPlayer->Dispose();
    m_player.reset();
    m_instPlayer.reset();
}
