#pragma once
// Taking samples out of a document: which of the selected sample rows go, in which order, and how
// many instruments use each (for the question asked first); stripping a guid from the instruments'
// lists by whole fields, the names at the same places going with it. GUI-free.
#include <string>
#include <vector>

class Document;

namespace sampleremoval {

struct Step {
    int row = -1; // the sample row, as the list stands before any step
    std::string guid;
    int users = 0; // instrument rows whose guid list holds the guid
};

// One step per selected sample row (repeats and rows that don't exist ignored), the last row
// first, so that removing one never moves the rows of the steps after it.
std::vector<Step> plan(const Document& document, std::vector<int> selectedRows);

// The instrument rows whose guid list holds the guid as a whole field.
int instrumentsUsing(const Document& document, const std::string& guid);

// Takes every field equal to the guid out of every instrument's guid list, with the name at the
// same place; an instrument whose name list does not match its guid list gets its names from the
// remaining samples' rows. Returns how many instruments changed.
int stripEverywhere(Document& document, const std::string& guid);

// Removes the sample row of a step with its record, stripping its guid from the instruments first
// when `strip`; false when the row no longer holds that guid.
bool remove(Document& document, const Step& step, bool strip);

}
