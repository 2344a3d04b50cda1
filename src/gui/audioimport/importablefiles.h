#pragma once
// Which files the audio import takes: the open dialog's filters (the formats the converter reads
// and the CD tracks), and the test each chosen file passes before it is imported.
#include <filesystem>
#include <string>
#include <vector>

namespace importablefiles {

// The open dialog's name filters, the audio files first, then every file.
std::vector<std::string> nameFilters();

// A CD track (type "trak"), or a regular file whose audio the converter can read.
bool canImport(const std::filesystem::path& file);

}
