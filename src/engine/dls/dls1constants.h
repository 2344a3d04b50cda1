#pragma once
// The check of a document against the limits of DLS Level 1 banks: at most 16 samples in a
// melodic instrument (bank below 128) and 128 in a drum instrument, and no two samples of one
// instrument with overlapping key ranges. Reads list cells only and changes nothing.
#include <string>

class DLS1DocumentRows;
class DLS1ProgressBar;

namespace DLS1Constants {

constexpr int kMaxMelodicSamples = 16;
constexpr int kMaxDrumSamples = 128;

// Appends the report (the "Region Count Error" section, then the "Range Error" section, each
// only when it has messages) to `errors` and returns true when no rule is broken. `bar` may be
// null. Lines end with "\n".
bool IsValidDLS1Bank(const DLS1DocumentRows& window, std::string& errors, DLS1ProgressBar* bar);

}
