#pragma once
// Files we overwrite (documents, preferences, reports, sidecars) are replaced atomically: see
// platform::AtomicFile, which the sidecar store below core uses too.
#include "engine/platform/atomicfile.h"

using platform::AtomicFile;

// Writes `bytes` as the whole new content of `target`; false (old file kept) on failure.
inline bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                std::string* error = nullptr)
{
    return AtomicFile::writeWhole(target, bytes, error);
}
