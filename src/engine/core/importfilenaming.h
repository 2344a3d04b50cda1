#pragma once
// Names of imported library files. Importers look for "<name>.wav" in the library and, only when
// it is taken, ask VNGetImportFileName; an empty answer means "skip this file".
#include <string>
#include <string_view>

// Removes one known audio suffix (".au", ".dv"; ".aif", ".mov", ".mp3", ".mp4", ".wav", ".mpg";
// ".aiff", ".wave", ".mpeg"), shortest first, letter case ignored.
std::string StripFileSuffix(std::string_view name);

// Asks the user for another name for the taken library file `name` ("Piano.wav") and returns
// the new file name with ".wav", or "" for Skip (also when the dialog is closed, when no dialog
// is installed, or when the answer has become taken meanwhile). The answer goes through
// LibraryFolder's safe-name rule. Throws NilObjectException when there is no library folder.
std::string VNGetImportFileName(std::string_view name);

// The last answer of VNGetImportFileName ("" at program start).
std::string theImportedFileName();

// Whether `typed` (without ".wav") can't be used as a new library file name: empty, or its
// safe form plus ".wav" already names an item (or a sidecar) in the library.
bool isImportNameTaken(std::string_view typed);
