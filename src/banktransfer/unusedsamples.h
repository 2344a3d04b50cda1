#pragma once
// What the Build command asks of a document before it opens the Build window: every sample row is
// used by some instrument and every instrument holds at least one sample. Guids are compared field
// by field. A document without sample rows passes.
#include <string>
#include <vector>

class Document;

struct UnusedSamples {
    std::vector<std::string> unusedGuids; // sample rows no instrument uses, in list order
    int emptyInstruments = 0;             // instrument rows without a sample guid
    bool ok() const { return unusedGuids.empty() && emptyInstruments == 0; }
};

UnusedSamples findUnusedSamples(const Document& document);
