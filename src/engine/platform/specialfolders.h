#pragma once
// Where the desktop keeps the user's and the system's folders. The real implementation follows
// the XDG base-directory and user-dirs conventions; tests install a fake with fixed paths.
#include <filesystem>
#include <optional>

namespace platform {

class SpecialFolders {
public:
    virtual ~SpecialFolders() = default;
    // Per-user application data ($XDG_DATA_HOME). Our product folder lives beneath it.
    virtual std::optional<std::filesystem::path> applicationData() const = 0;
    // Per-user configuration ($XDG_CONFIG_HOME): preferences and the former library location.
    virtual std::optional<std::filesystem::path> configuration() const = 0;
    virtual std::optional<std::filesystem::path> home() const = 0;
    virtual std::optional<std::filesystem::path> desktop() const = 0;
    virtual std::optional<std::filesystem::path> documents() const = 0;
    // Sound-bank folders offered as build destinations.
    virtual std::optional<std::filesystem::path> userSoundBanks() const = 0;
    virtual std::optional<std::filesystem::path> systemSoundBanks() const = 0;
};

// Reads the environment on every call, so a changed $HOME or $XDG_* is seen at once.
class XdgSpecialFolders final : public SpecialFolders {
public:
    std::optional<std::filesystem::path> applicationData() const override;
    std::optional<std::filesystem::path> configuration() const override;
    std::optional<std::filesystem::path> home() const override;
    std::optional<std::filesystem::path> desktop() const override;
    std::optional<std::filesystem::path> documents() const override;
    std::optional<std::filesystem::path> userSoundBanks() const override;
    std::optional<std::filesystem::path> systemSoundBanks() const override;
};

// Every folder is whatever the test put there (none by default).
class FakeSpecialFolders final : public SpecialFolders {
public:
    std::optional<std::filesystem::path> applicationDataPath, configurationPath, homePath, desktopPath, documentsPath,
        userSoundBanksPath, systemSoundBanksPath;

    std::optional<std::filesystem::path> applicationData() const override { return applicationDataPath; }
    std::optional<std::filesystem::path> configuration() const override { return configurationPath; }
    std::optional<std::filesystem::path> home() const override { return homePath; }
    std::optional<std::filesystem::path> desktop() const override { return desktopPath; }
    std::optional<std::filesystem::path> documents() const override { return documentsPath; }
    std::optional<std::filesystem::path> userSoundBanks() const override { return userSoundBanksPath; }
    std::optional<std::filesystem::path> systemSoundBanks() const override { return systemSoundBanksPath; }
};

}
