#pragma once
// Probes many library files at once for a bank's plan, on a few threads when there are many:
// opening files dominates the planning of a bank of thousands of small samples, and the files
// are independent. Returns when every probe is done, in the order of `files`.
#include <filesystem>
#include <vector>

#include "engine/core/sampledatacopier.h"

std::vector<SampleDataCopier::Probe> probeLibraryFiles(const std::vector<std::filesystem::path>& files);
