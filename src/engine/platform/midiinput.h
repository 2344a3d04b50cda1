#pragma once
// MIDI input: one sequencer client with one input port, connected to the system's sources, and
// the one-message mailbox the input thread fills. The real form talks to the ALSA sequencer
// directly (one client, one port, every source subscribed to it); the fake answers from fields.
// Statuses are 0 on success and negative ALSA error numbers otherwise.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct snd_seq_event;

namespace platform {

struct MidiMessage {
    int status = -1; // -1: consumed (or nothing arrived yet)
    int data1 = 0;
    int data2 = 0;
};

// The last MIDI message, in one atomic word: bits 0-7 status, 8-15 and 16-23 the data bytes,
// bit 24 set while the message is unconsumed. Written by the input thread, read by the relays.
class MidiMailbox {
public:
    // Until armed, arriving messages are ignored.
    void arm() { m_armed.store(true, std::memory_order_release); }
    bool armed() const { return m_armed.load(std::memory_order_acquire); }
    void post(uint8_t status, uint8_t data1, uint8_t data2);
    // The last message; status -1 when it has been consumed.
    MidiMessage peek() const;
    // The last message, marking it consumed; status -1 when there was none.
    MidiMessage take();
    // Marks `seen` consumed only when it is still the message waiting: one that arrived since
    // it was peeked stays. True when it was consumed here.
    bool consume(const MidiMessage& seen);
    void reset();

private:
    std::atomic<bool> m_armed{false};
    std::atomic<uint32_t> m_word{0};
};

// The process's mailbox.
MidiMailbox& midiMailbox();

class MidiInput {
public:
    virtual ~MidiInput() = default;
    virtual int32_t deviceCount() = 0;
    // Text property "name", "manufacturer" or "model" of device i; empty when it has none.
    virtual std::string deviceProperty(int32_t device, const std::string& key) = 0;
    virtual int createClient(const std::string& name) = 0;
    virtual int createInputPort(const std::string& name) = 0;
    virtual int32_t sourceCount() = 0;
    virtual void getSource(int32_t index) = 0;
    // Connects the source fetched last to the input port.
    virtual int connectSource(int32_t index) = 0;
};

// The ALSA sequencer. Works without a sequencer on the machine: every call then answers the
// error of opening it (counts are 0). Messages go to midiMailbox() from a thread of its own.
class AlsaMidiInput final : public MidiInput {
public:
    AlsaMidiInput();
    ~AlsaMidiInput() override;
    AlsaMidiInput(const AlsaMidiInput&) = delete;
    AlsaMidiInput& operator=(const AlsaMidiInput&) = delete;

    int32_t deviceCount() override;
    std::string deviceProperty(int32_t device, const std::string& key) override;
    int createClient(const std::string& name) override;
    int createInputPort(const std::string& name) override;
    int32_t sourceCount() override;
    void getSource(int32_t index) override;
    int connectSource(int32_t index) override;

    // Posts one sequencer event into `box` as the MIDI message it stands for (channel voice
    // messages only; the rest leave the box as it is). The input thread's one way in.
    static void deliver(const snd_seq_event* ev, MidiMailbox& box);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Answers from its fields and records the calls made, in order.
class FakeMidiInput final : public MidiInput {
public:
    struct Device {
        std::string name, manufacturer, model;
    };
    std::vector<Device> devices;
    int32_t sources = 0;
    int clientStatus = 0, portStatus = 0, connectStatus = 0;
    std::vector<std::string> calls;

    int32_t deviceCount() override
    {
        calls.push_back("deviceCount");
        return static_cast<int32_t>(devices.size());
    }
    std::string deviceProperty(int32_t device, const std::string& key) override
    {
        if (device < 0 || static_cast<size_t>(device) >= devices.size())
            return {};
        const Device& d = devices[static_cast<size_t>(device)];
        return key == "name" ? d.name : key == "manufacturer" ? d.manufacturer : key == "model" ? d.model : "";
    }
    int createClient(const std::string& name) override
    {
        calls.push_back("createClient " + name);
        return clientStatus;
    }
    int createInputPort(const std::string& name) override
    {
        calls.push_back("createInputPort " + name);
        return portStatus;
    }
    int32_t sourceCount() override { return sources; }
    void getSource(int32_t index) override { calls.push_back("getSource " + std::to_string(index)); }
    int connectSource(int32_t index) override
    {
        calls.push_back("connectSource " + std::to_string(index));
        return connectStatus;
    }
};

}
