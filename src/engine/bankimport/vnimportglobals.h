#pragma once
// The tests that tell a SoundFont 2 bank from a DLS bank by the RIFF header of the file (its
// content decides, not its name): "RIFF", a size that is not checked, and the form type. The
// four-character codes compare without letter case.
#include "engine/platform/readresult.h"

#include <filesystem>
#include <string_view>

namespace VNImportGlobals {

enum class BankFileStatus {
    Ok,
    CannotOpen,     // no file given, missing, not permitted, or the like
    NotRegularFile, // a folder, FIFO, device or socket: never opened so as to wait on it
    ReadFailed,     // opened, but reading its head failed
    WrongKind       // not a RIFF file of the form asked for (also one shorter than the header)
};
using BankFileTest = platform::ReadResult<BankFileStatus>;

// Ok for a regular file that begins with a RIFF header of that form ("sfbk", "DLS "); otherwise
// why not.
BankFileTest testBankFile(const std::filesystem::path& file, std::string_view form);

// True for a RIFF file of form "sfbk". An empty path (no file) gives false without touching the
// disk; a file that can't be opened or is shorter than twelve bytes gives false.
bool BSFIGValidSoundFont(const std::filesystem::path& file);
// True for a RIFF file of form "DLS ".
bool BSFIGValidDLS(const std::filesystem::path& file);

}
