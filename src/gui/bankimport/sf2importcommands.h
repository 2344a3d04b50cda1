#pragma once
// The two application commands that open a SoundFont bank in the SoundFont import window: as a
// new document (File > Open SoundFont Bank as Document…, item "FileOpenSoundfont"), and into
// the front document (File > Import SoundFont Bank into Document…, item "FileImportSoundFont").
// The file's RIFF header decides what it is, never its name.
#include "gui/bankimport/sf2massimportwindow.h"

#include <filesystem>
#include <functional>
#include <optional>

class App;

namespace sf2importcommands {

struct Environment {
    // The open dialog; empty: the real one.
    std::function<std::optional<std::filesystem::path>()> chooseBank;
    // The DLS bank's sample import window (a DLS bank chosen for "Open SoundFont Bank").
    std::function<void(const std::filesystem::path&)> openDLSImport;
    SF2MassImportWindow::Environment window;
};

// Puts both commands into the application's hooks.
void install(App& app, const Environment& environment = {});

// The commands with the file already chosen (none: the dialog was cancelled). Each returns the
// import window it opened, or null (also when the bank could not be read: its window has closed
// again, and so has a document made for it).
SF2MassImportWindow* openBankAsDocument(App& app, const std::optional<std::filesystem::path>& file,
                                        const Environment& environment);
SF2MassImportWindow* importBankAsDocument(App& app, const std::optional<std::filesystem::path>& file,
                                          const Environment& environment);

}
