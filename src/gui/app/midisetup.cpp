/*
 * Reports the MIDI devices line by line through a callback, then makes the client, its input port
 * and the source connections in that order, logging each status as it comes.
 */
#include "gui/app/midisetup.h"

#include "engine/platform/midiinput.h"

bool MidiSetup::InitMIDI(platform::MidiInput& midi, const DisplayFn& DisplayInitMIDI)
{
    // The callback is called without a check, so it must not be empty.
    const int32_t devices = midi.deviceCount();
    DisplayInitMIDI("Device Count: " + std::to_string(devices));
    DisplayInitMIDI(kSeparator);
    for (int32_t i = 0; i < devices; ++i) {
        // Devices are numbered from 1 in the log but from 0 in the calls: index 0 shows as
        // "Device1".
        DisplayInitMIDI("Device" + std::to_string(i + 1) + ": " + midi.deviceProperty(i, "name"));
        DisplayInitMIDI("Manufacturer: " + midi.deviceProperty(i, "manufacturer"));
        DisplayInitMIDI("Device Model: " + midi.deviceProperty(i, "model"));
        DisplayInitMIDI(kSeparator);
    }
    const int client = midi.createClient("Midi Echo");
    DisplayInitMIDI("CreateClient = " + std::to_string(client));
    const int port = midi.createInputPort("Input Port");
    DisplayInitMIDI("CreateInputPort = " + std::to_string(port));
    const int32_t sources = midi.sourceCount();
    for (int32_t j = 0; j < sources; ++j) {
        midi.getSource(j);
        const int status = midi.connectSource(j);
        DisplayInitMIDI("ConnectSource(" + std::to_string(j) + ") = " + std::to_string(status));
        DisplayInitMIDI(kSeparator);
    }
    // Status 0 counts as success; failed connections don't change the answer.
    return client == 0 && port == 0;
}
