#pragma once
// The changes the instrument commands make to a document's instrument rows: adding samples to an
// instrument, taking samples out of instruments, removing instruments, moving instruments as one
// block, and mending a name list that does not match its guid list. Every change goes through
// the document's own operations, so its views and its modified state follow. GUI-free.
#include <string>
#include <vector>

class Document;

namespace instrumentedits {

// An instrument's sample names are joined with ":" beside its guids, and a name may hold ":"
// (Linux file names may). When the name list does not have as many fields as the guid list, the
// names are rebuilt from the samples themselves (the sample row's name, else the record's);
// true when they were.
bool repairNames(Document& document, int instrument);

// Adds the samples of the given sample rows, in that order, to the instrument: each whose guid
// the instrument does not hold yet is appended to its two lists, which are then put into the
// order of the sample list; the instrument ends expanded and the build state is renewed.
// Returns how many samples were new to it.
int addSamples(Document& document, int instrument, const std::vector<int>& sampleRows);

// Removes the instrument rows given (any order; repeats and rows that don't exist ignored),
// the lowest last, then renews the build state. Returns how many went.
int removeInstruments(Document& document, std::vector<int> instruments);

// One sample of one instrument: its position (from 0) in the instrument's lists.
struct SampleRef {
    int instrument = -1;
    int position = -1;
    bool operator<(const SampleRef& o) const
    {
        return instrument != o.instrument ? instrument < o.instrument : position < o.position;
    }
    bool operator==(const SampleRef&) const = default;
};

// Takes the given samples out of their instruments (the samples stay in the document), then
// renews the build state. Returns how many went.
int removeSamples(Document& document, const std::vector<SampleRef>& samples);

// Moves the given instruments, in their present order, as one block to `position`, an index
// into the list as it stands without them (past its end: to the end). Every instrument ends
// collapsed. Returns the index of the block's first row; -1 when nothing was moved.
int moveInstruments(Document& document, std::vector<int> instruments, int position);

// Gives the sample of that guid its new name in the instrument's name list, at every place the
// guid stands; the guid list stays as it is. Returns how many places changed.
int renameSample(Document& document, int instrument, const std::string& guid, const std::string& newName);

// The last instrument row whose name equals the text (letter case aside); -1 for none.
int lastInstrumentNamed(const Document& document, const std::string& name);

}
