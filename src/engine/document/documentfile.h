#pragma once
// The content of a document or bank file, read in one piece or only its head. Only a regular
// file is read: the file's kind is checked on a descriptor opened without waiting, so a FIFO or
// a device named like a document never blocks the program.
#include "engine/document/documentread.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Reads the whole file into `bytes`.
DocumentReadResult readDocumentFile(const std::filesystem::path& file, std::string& bytes);
// Reads at most `limit` bytes from the start of the file into `bytes` (fewer when it is shorter).
DocumentReadResult readDocumentHead(const std::filesystem::path& file, size_t limit, std::string& bytes);

// A regular file opened for reading a block at a time, with the same checks as above.
class DocumentFileReader {
public:
    DocumentFileReader() = default;
    ~DocumentFileReader();
    DocumentFileReader(const DocumentFileReader&) = delete;
    DocumentFileReader& operator=(const DocumentFileReader&) = delete;

    DocumentReadResult open(const std::filesystem::path& file);
    // The size the file had when it was opened.
    uint64_t size() const { return m_size; }
    // Reads at most `room` bytes into `into`; `got` is 0 at the end of the file.
    DocumentReadResult read(char* into, size_t room, size_t& got);

private:
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_offset = 0;
};
