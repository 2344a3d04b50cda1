#pragma once
// The library's own answers for the document readers: the file is found through LibraryFolder,
// its metadata read from its sidecar; a file without metadata gives its frames and rate from its
// WAV header when it has one, and so does metadata whose frame count is not the header's.
#include "engine/document/librarymetadatasource.h"

#include <filesystem>
#include <optional>

class LibraryMetadata : public LibraryMetadataSource {
public:
    // The sample library (fiLibraryFolder).
    LibraryMetadata();
    // Another folder, for tests.
    explicit LibraryMetadata(std::filesystem::path folder);

    Info lookup(const std::string& sampleName) override;
    std::optional<int64_t> fileFrames(const std::string& sampleName) override;

private:
    std::optional<std::filesystem::path> m_folder;
};
