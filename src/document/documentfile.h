#pragma once
// The whole content of a document file, read in one piece.
#include <filesystem>
#include <optional>
#include <string>

// None when the file can't be opened or read.
std::optional<std::string> readDocumentFile(const std::filesystem::path& file);
