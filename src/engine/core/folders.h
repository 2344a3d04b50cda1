#pragma once
// Where the application keeps its files (XDG locations, see docs/decisions.md). Every call looks
// the folders up again; none records an action line.
#include <filesystem>
#include <optional>

// $XDG_DATA_HOME/Zelvarachord, created when missing (the first creation copies an older library
// in). None when there is no data folder. May name an item that is not a folder.
std::optional<std::filesystem::path> fiZLAppSupportFolder();
// Children of the product folder, created when missing; none when they can't be had as folders
// or are symbolic links (a link is never used, so nothing we empty or delete there follows one).
std::optional<std::filesystem::path> fiLibraryFolder();
// These two throw NilObjectException when there is no product folder at all.
std::optional<std::filesystem::path> fiLogsFolder();
std::optional<std::filesystem::path> fiPreviewFolder();
// Build destinations, returned whether or not they exist ($XDG_DATA_HOME/sounds/sf2 and
// /usr/share/sounds/sf2). Throw NilObjectException when the platform gives no location.
std::filesystem::path fiSoundBankFolder();
std::filesystem::path fiSuperSoundBankFolder();
// $XDG_CONFIG_HOME/Zelvarachord, where the preferences file lives; not created here.
std::filesystem::path fiZLPreferencesFolder();
// Desktop and Documents from the XDG user dirs; not created here. Throw NilObjectException
// when the platform gives no location.
std::filesystem::path fiDesktopFolder();
std::filesystem::path fiDocumentsFolder();
// Whether this process may delete in Logs and .Preview: it holds the data folders' lock (taken
// here on first success). False without a product folder.
bool mayDeleteInDataFolders();
// The former library location: $XDG_CONFIG_HOME/Zelvarachord/Library (only ever read).
std::optional<std::filesystem::path> fiOldLibraryFolder();

// Copies the items of the former library into `destination` (the new Library folder), last item
// first, showing the "Updating Zelvarachord Library" progress. Never deletes or overwrites
// anything; sidecars travel with their files. Called by fiZLAppSupportFolder on first creation.
void CopyLibraryFilesToNewLocation(const std::optional<std::filesystem::path>& destination);
