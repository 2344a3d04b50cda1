#pragma once
#include <string>

// A new sample identifier, unique across runs. It never holds ":", a tab or a line end, since
// guid lists are joined with ":" and clipboard rows with tabs and line ends. `Formated` picks
// the dashed form (8-4-4-4-12 hex digits); otherwise 32 plain hex digits.
std::string GenerateGUID(bool Formated);
