#pragma once
// The update check's reading of the version file and its verdict. The reply must be exactly three
// whole numbers joined by "." (a final line end allowed); anything else is a failed check, never
// "up to date". GUI-free.
#include <optional>
#include <string>
#include <string_view>

namespace updatecheck {

struct Version {
    int major = 0, minor = 0, revision = 0;
};

enum class Outcome { UpToDate, NewerVersion, PreRelease };

std::optional<Version> parseVersion(std::string_view body);
Outcome compare(const Version& application, const Version& remote);

inline constexpr const char* kNewerMessage =
    "You do not have the most current version of Zelvarachord. Would you like to download the most recent update?";
inline constexpr const char* kNewerExplanation = "Click Update to visit the Varnholt web site.";
inline constexpr const char* kUpToDateMessage = "This installation of Zelvarachord is up-to-date.";
inline constexpr const char* kPreReleaseMessage = "This is a pre-release version of Zelvarachord.";
inline constexpr const char* kConnectionErrorMessage =
    "Error: Trouble connecting to update server. Please try again later.";

// The version file's and the download page's addresses under a web site address
// ("https://host" without a final "/").
std::string versionFileAddress(const std::string& server);
std::string downloadPageAddress(const std::string& site);

}
