#pragma once
// The library's own answers for the reader of older documents: the file is found through
// LibraryFolder, its metadata read from its sidecar; a file without metadata gives its frames and
// rate from its WAV header when it has one.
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

private:
    std::optional<std::filesystem::path> m_folder;
};
