#pragma once
// One file from disk of an automated import: the window's single-file import with the file's
// keys, loop flag and instrument in a bundle, quietly, into the library only (the bundle adds the
// sample), with a library audit afterwards. The sheet hands the run's files to the window's
// import together.
#include "gui/docwindow/docwindowhandlers.h"

#include <cstdint>
#include <filesystem>
#include <string>

ImportHandlers::SampleImport AddSampleToInstrumentFromFinderDropAutomated(const std::string& path,
                                                                          const std::filesystem::path& file,
                                                                          int32_t keyLow, int32_t keyBase,
                                                                          int32_t keyHigh, bool loop,
                                                                          const std::string& instrumentName);
