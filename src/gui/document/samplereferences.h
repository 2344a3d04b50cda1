#pragma once
// What the checks after an open do to a document's samples, free of any window: which samples'
// library files are missing, pointing a sample at another library file, taking a sample out of
// the document.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Document;

namespace samplereferences {

struct Missing {
    std::string name;
    std::string guid;
    // The library file the sample names; none when the name can't be a library file's name.
    std::optional<std::filesystem::path> file;
};

// The samples whose library file does not exist, in sample-row order.
std::vector<Missing> missingFiles(const Document& document, const std::filesystem::path& libraryFolder);

// Points the sample of `guid` at the library file `newName`: its row, its record (the name a save
// writes, so the fix is kept) and its name in every instrument that holds it. Marks the document
// modified. False when no sample row has the guid (the instrument rows are still brought up to
// date).
bool relink(Document& document, const std::string& guid, const std::string& newName);

// Takes the first sample with `guid` out of the document: its row, its record and its place in
// every instrument's guid and name lists. Marks the document modified. False when no row has it.
bool remove(Document& document, const std::string& guid);

}
