/*
 * Parses the version text strictly, ranks two versions field by field, and builds the two web
 * addresses. A parse failure comes back as an empty optional, which keeps it apart from every
 * verdict of compare.
 */
#include "gui/docwindow/updatecheck.h"

namespace updatecheck {

namespace {

// One whole number of at most nine digits (so it fits a 32-bit integer).
std::optional<int> number(std::string_view field)
{
    if (field.empty() || field.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string trimmedSite(std::string site)
{
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site;
}

} // namespace

std::optional<Version> parseVersion(std::string_view body)
{
    // Only one line end is removed; a second one stays in the last field, where number() refuses
    // it.
    if (body.size() >= 2 && body.substr(body.size() - 2) == "\r\n")
        body.remove_suffix(2);
    else if (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    int fields[3];
    for (int i = 0; i < 3; ++i) {
        const size_t dot = body.find('.');
        const bool last = i == 2;
        if (last != (dot == std::string_view::npos))
            return std::nullopt;
        const auto value = number(body.substr(0, dot));
        if (!value)
            return std::nullopt;
        fields[i] = *value;
        body = last ? std::string_view() : body.substr(dot + 1);
    }
    return Version{fields[0], fields[1], fields[2]};
}

Outcome compare(const Version& a, const Version& r)
{
    if (a.major == r.major) {
        if (a.minor == r.minor)
            return a.revision < r.revision ? Outcome::NewerVersion : Outcome::UpToDate;
        // 1.4.2 against a remote 1.5.0 is NewerVersion, and 1.5.0 against 1.4.9 is PreRelease; the
        // revisions play no part once the minors differ.
        return a.minor < r.minor ? Outcome::NewerVersion : Outcome::PreRelease;
    }
    return a.major < r.major ? Outcome::NewerVersion : Outcome::UpToDate;
}

std::string versionFileAddress(const std::string& server)
{
    return trimmedSite(server) + "/zlversion.txt";
}

std::string downloadPageAddress(const std::string& site)
{
    return trimmedSite(site) + "/download.php";
}

}
