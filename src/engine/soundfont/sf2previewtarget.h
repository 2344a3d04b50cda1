#pragma once
// The document window's side of an audition: its sample editor player and instrument editor
// player load the preview banks the preview writers hand over. Called on the thread that asked
// for the preview.
#include <filesystem>
#include <string>

class SF2PreviewTarget {
public:
    virtual ~SF2PreviewTarget() = default;
    virtual void UnloadTheInstPlayer() = 0;
    // The sample editor's player takes the one-sample preview bank.
    virtual void LoadThePlayer(const std::string& bankName, const std::string& instrumentName,
                               const std::filesystem::path& file) = 0;
    // The instrument editor's player takes the instrument preview bank.
    virtual void LoadTheInstPlayer(const std::string& bankName, const std::string& instrumentName,
                                   const std::filesystem::path& file) = 0;
};
