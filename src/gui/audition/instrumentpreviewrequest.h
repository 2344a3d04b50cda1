#pragma once
// What the instrument editor's preview bank is made of: the document's sample rows whose library
// file and record both resolve, and one preset for the selected instrument whose zones are those
// of its samples that resolve. A row that does not resolve is left out entirely, so each zone's
// position names the same row in the file, loop and record lists.
#include <string>
#include <vector>

class Document;
class SF2Creator;

namespace instrumentpreview {

// The preset name field: the name followed by 25 blanks, cut to 19 bytes at a character
// boundary, then one NUL.
std::string presetName(const std::string& name);

struct Filled {
    bool preset = false;          // a preset was given to the creator
    int guids = 0;                // guids the selected instrument lists
    int zones = 0;                // of them, those whose sample resolves
    std::vector<int> skippedRows; // sample rows left out of the bank
};

// Fills a fresh creator: bank name, sound engine, original pitch, the preset and the samples.
// `selectedRow` is the selected displayed row of the instrument list (-1 for none); with
// instruments present and none selected it throws OutOfBoundsException before anything is set.
Filled fill(SF2Creator& creator, const Document& document, int selectedRow, const std::string& bankName);

}
