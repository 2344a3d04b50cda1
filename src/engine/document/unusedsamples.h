#pragma once
// The one test of which samples no instrument uses and which instruments hold no sample, for the
// row pictures, the check after an open and the Build command. Guids are compared field by field.
// Instruments are looked at only while the document has sample rows, and a document without
// instrument rows has no unused sample (a build needs an instrument anyway).
#include <string>
#include <vector>

class Document;

struct UnusedSamples {
    std::vector<std::string> unusedGuids; // sample rows no instrument uses, last row first
    int emptyInstruments = 0;             // instrument rows without a sample guid
    bool ok() const { return unusedGuids.empty() && emptyInstruments == 0; }
};

UnusedSamples findUnusedSamples(const Document& document);
