#pragma once
// Where the document tests keep their files: a fresh folder per test under the documents
// artifacts, read back with testsupport::readFile.
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <filesystem>
#include <string>

// An empty folder build/test-artifacts/documents/<name>, emptied first if a run left it.
inline std::filesystem::path freshDocumentsDir(const std::string& name)
{
    const std::filesystem::path dir = testsupport::artifactDir("documents") / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

using testsupport::readFile;
