/*
 * Receives MIDI through an ALSA sequencer client and leaves the latest message in a one-word
 * mailbox for other threads. The set-up calls open the sequencer on demand, list the sources and
 * subscribe the chosen one to the input port; creating that port also starts the reader thread.
 * The reader polls, turns events into MIDI bytes through deliver() and posts them. Set-up and
 * reader share the sequencer handle under one mutex, while the mailbox needs only atomics.
 */
#include "engine/platform/midiinput.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <mutex>

namespace platform {

namespace {
constexpr uint32_t kFresh = 1u << 24;

// The library's own complaints (no /dev/snd/seq) would only repeat the statuses the set-up logs.
void quietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
}

void MidiMailbox::post(uint8_t status, uint8_t data1, uint8_t data2)
{
    if (!armed())
        return;
    // Overwrites a message nobody has taken. One store carries all the bytes, so a reader can't
    // see two messages mixed: note-on 0x90, key 60, velocity 100 becomes 0x01643C90.
    m_word.store(kFresh | status | (uint32_t(data1) << 8) | (uint32_t(data2) << 16), std::memory_order_release);
}

static MidiMessage decode(uint32_t word)
{
    // A consumed word still holds its old bytes; the fresh bit alone decides whether they count.
    if (!(word & kFresh))
        return {};
    return {int(word & 0xff), int((word >> 8) & 0xff), int((word >> 16) & 0xff)};
}

MidiMessage MidiMailbox::peek() const
{
    return decode(m_word.load(std::memory_order_acquire));
}

MidiMessage MidiMailbox::take()
{
    // fetch_and returns the word as it was before the bit was cleared, so two takers can't both
    // get the same message.
    return decode(m_word.fetch_and(~kFresh, std::memory_order_acq_rel));
}

bool MidiMailbox::consume(const MidiMessage& seen)
{
    // An empty peek has status -1, which the mask below would turn into the valid-looking byte
    // 0xff.
    if (seen.status < 0)
        return false;
    uint32_t expected = kFresh | uint32_t(seen.status & 0xff) | (uint32_t(seen.data1 & 0xff) << 8) |
                        (uint32_t(seen.data2 & 0xff) << 16);
    // Succeeds only while the word still equals the peeked message with its fresh bit set;
    // otherwise the word is left alone.
    return m_word.compare_exchange_strong(expected, expected & ~kFresh, std::memory_order_acq_rel);
}

void MidiMailbox::reset()
{
    m_armed.store(false);
    m_word.store(0);
}

MidiMailbox& midiMailbox()
{
    static MidiMailbox mailbox;
    return mailbox;
}

struct AlsaMidiInput::Impl {
    snd_seq_t* seq = nullptr;
    // 0 before the first attempt and after success; a negative ALSA error once opening has failed.
    int openStatus = 0;
    int port = -1;
    // Client numbers from the last listDevices(); a device index is a position in this list.
    std::vector<int> deviceClients;
    std::vector<snd_seq_addr_t> sources;
    snd_seq_addr_t fetched{};
    bool haveFetched = false;
    std::thread reader;
    std::atomic<bool> stop{false};
    // The sequencer handle is not safe for calls from two threads at once: the set-up's queries
    // and the reader's draining take turns.
    std::mutex mutex;

    // The public calls hold the mutex here. A failure is remembered and not retried, so later
    // calls report the same error.
    bool open()
    {
        if (seq)
            return true;
        if (openStatus != 0)
            return false;
        snd_lib_error_set_handler(quietAlsaErrors);
        // Non-blocking so the reader thread can notice a stop request between polls.
        openStatus = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
        if (openStatus < 0) {
            seq = nullptr;
            return false;
        }
        openStatus = 0;
        return true;
    }

    // -ENODEV covers a sequencer nobody has tried to open, where openStatus is still 0.
    int failure() const { return openStatus < 0 ? openStatus : -ENODEV; }

    void listDevices()
    {
        deviceClients.clear();
        if (!open())
            return;
        snd_seq_client_info_t* info;
        snd_seq_client_info_alloca(&info);
        snd_seq_client_info_set_client(info, -1);
        const int self = snd_seq_client_id(seq);
        while (snd_seq_query_next_client(seq, info) >= 0) {
            const int client = snd_seq_client_info_get_client(info);
            if (client == SND_SEQ_CLIENT_SYSTEM || client == self)
                continue;
            deviceClients.push_back(client);
        }
    }

    void listSources()
    {
        sources.clear();
        if (!open())
            return;
        const int self = snd_seq_client_id(seq);
        snd_seq_client_info_t* cinfo;
        snd_seq_port_info_t* pinfo;
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        snd_seq_client_info_set_client(cinfo, -1);
        while (snd_seq_query_next_client(seq, cinfo) >= 0) {
            const int client = snd_seq_client_info_get_client(cinfo);
            if (client == SND_SEQ_CLIENT_SYSTEM || client == self)
                continue;
            snd_seq_port_info_set_client(pinfo, client);
            // The port search must restart at -1 for each client, or it would go on from the
            // previous client's last port.
            snd_seq_port_info_set_port(pinfo, -1);
            while (snd_seq_query_next_port(seq, pinfo) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(pinfo);
                // Both bits are needed: the port must be readable and also open to subscription.
                const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
                if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                    continue;
                sources.push_back(*snd_seq_port_info_get_addr(pinfo));
            }
        }
    }

    void readLoop()
    {
        const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
        std::vector<pollfd> fds(static_cast<size_t>(count > 0 ? count : 0));
        if (fds.empty())
            return;
        snd_seq_poll_descriptors(seq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
        while (!stop.load()) {
            // Waits without the mutex so that set-up calls can run meanwhile. The 200 ms limit
            // bounds how long a stop request goes unnoticed when nothing arrives.
            if (poll(fds.data(), fds.size(), 200) <= 0)
                continue;
            std::lock_guard lock(mutex);
            snd_seq_event_t* ev = nullptr;
            // Drains the queue; in non-blocking mode an empty one returns a negative error, which
            // ends the loop.
            while (!stop.load() && snd_seq_event_input(seq, &ev) >= 0 && ev)
                AlsaMidiInput::deliver(ev, midiMailbox());
        }
    }
};

void AlsaMidiInput::deliver(const snd_seq_event* ev, MidiMailbox& box)
{
    const auto postNote = [&](unsigned status) {
        box.post(status | (ev->data.note.channel & 0x0f), ev->data.note.note & 0x7f, ev->data.note.velocity & 0x7f);
    };
    switch (ev->type) {
    case SND_SEQ_EVENT_NOTEON:
        postNote(0x90);
        break;
    case SND_SEQ_EVENT_NOTEOFF:
        postNote(0x80);
        break;
    case SND_SEQ_EVENT_KEYPRESS:
        postNote(0xA0);
        break;
    case SND_SEQ_EVENT_CONTROLLER:
        box.post(0xB0 | (ev->data.control.channel & 0x0f), ev->data.control.param & 0x7f,
                 ev->data.control.value & 0x7f);
        break;
    case SND_SEQ_EVENT_PGMCHANGE:
        box.post(0xC0 | (ev->data.control.channel & 0x0f), ev->data.control.value & 0x7f, 0);
        break;
    case SND_SEQ_EVENT_CHANPRESS:
        box.post(0xD0 | (ev->data.control.channel & 0x0f), ev->data.control.value & 0x7f, 0);
        break;
    case SND_SEQ_EVENT_PITCHBEND: {
        // ALSA centres the bend on 0, MIDI on 8192, with the low seven bits first. A value of 0
        // becomes 8192 and is posted as data bytes 0 and 64.
        const int v = ev->data.control.value + 8192;
        box.post(0xE0 | (ev->data.control.channel & 0x0f), v & 0x7f, (v >> 7) & 0x7f);
        break;
    }
    default:
        break;
    }
}

AlsaMidiInput::AlsaMidiInput() : d(std::make_unique<Impl>()) {}

AlsaMidiInput::~AlsaMidiInput()
{
    // The reader uses the sequencer handle, so it must end before the handle is closed. The mutex
    // is not held while joining, since the reader may need it to finish.
    d->stop.store(true);
    if (d->reader.joinable())
        d->reader.join();
    if (d->seq)
        snd_seq_close(d->seq);
}

int32_t AlsaMidiInput::deviceCount()
{
    std::lock_guard lock(d->mutex);
    d->listDevices();
    return static_cast<int32_t>(d->deviceClients.size());
}

std::string AlsaMidiInput::deviceProperty(int32_t device, const std::string& key)
{
    std::lock_guard lock(d->mutex);
    // Does not open the sequencer itself: until deviceCount() has listed the clients, the answer
    // is empty.
    if (!d->seq || device < 0 || static_cast<size_t>(device) >= d->deviceClients.size())
        return {};
    snd_seq_client_info_t* info;
    snd_seq_client_info_alloca(&info);
    if (snd_seq_get_any_client_info(d->seq, d->deviceClients[static_cast<size_t>(device)], info) < 0)
        return {};
    if (key == "name")
        return snd_seq_client_info_get_name(info);
    if (key == "model") {
        // A hardware client's model is its sound card's name.
        const int card = snd_seq_client_info_get_card(info);
        char* name = nullptr;
        if (card >= 0 && snd_card_get_name(card, &name) == 0 && name) {
            std::string text = name;
            free(name);
            return text;
        }
    }
    return {};
}

int AlsaMidiInput::createClient(const std::string& name)
{
    std::lock_guard lock(d->mutex);
    if (!d->open())
        return d->failure();
    return snd_seq_set_client_name(d->seq, name.c_str());
}

int AlsaMidiInput::createInputPort(const std::string& name)
{
    std::lock_guard lock(d->mutex);
    if (!d->open())
        return d->failure();
    // A second call keeps the first port and its name. Starting another reader would assign over a
    // running std::thread, which terminates the program.
    if (d->port >= 0)
        return 0;
    const int port =
        snd_seq_create_simple_port(d->seq, name.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0)
        return port;
    d->port = port;
    d->reader = std::thread([impl = d.get()] { impl->readLoop(); });
    return 0;
}

int32_t AlsaMidiInput::sourceCount()
{
    std::lock_guard lock(d->mutex);
    d->listSources();
    return static_cast<int32_t>(d->sources.size());
}

void AlsaMidiInput::getSource(int32_t index)
{
    std::lock_guard lock(d->mutex);
    // An index out of range also drops the earlier choice, so connectSource() then answers
    // -EINVAL. The address is copied, so relisting the sources does not change it.
    d->haveFetched = index >= 0 && static_cast<size_t>(index) < d->sources.size();
    if (d->haveFetched)
        d->fetched = d->sources[static_cast<size_t>(index)];
}

// The index is ignored; the source is the one getSource() picked, and the input port must exist
// already.
int AlsaMidiInput::connectSource(int32_t)
{
    std::lock_guard lock(d->mutex);
    if (!d->seq)
        return d->failure();
    if (d->port < 0 || !d->haveFetched)
        return -EINVAL;
    return snd_seq_connect_from(d->seq, d->port, d->fetched.client, d->fetched.port);
}

}
