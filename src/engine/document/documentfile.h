#pragma once
// The content of a document or bank file, read in one piece or only its head. Only a regular
// file is read: the file's kind is checked on a descriptor opened without waiting, so a FIFO or
// a device named like a document never blocks the program.
#include "engine/document/documentread.h"

#include <cstddef>
#include <filesystem>
#include <string>

// Reads the whole file into `bytes`.
DocumentReadResult readDocumentFile(const std::filesystem::path& file, std::string& bytes);
// Reads at most `limit` bytes from the start of the file into `bytes` (fewer when it is shorter).
DocumentReadResult readDocumentHead(const std::filesystem::path& file, size_t limit, std::string& bytes);
