/*
 * Fixes an item's absolute path at construction and asks the disk again on later calls, so a
 * reference can stop being valid. Path() alone answers from the stored text.
 */
#include "engine/core/fsref.h"

#include "engine/core/exceptions.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {
bool itemExists(const fs::path& p)
{
    std::error_code ec;
    // The link itself is examined, so a dangling link exists.
    return !p.empty() && fs::exists(fs::symlink_status(p, ec));
}
}

FSRef::FSRef(const fs::path& f)
{
    if (f.empty())
        throw InvalidParameterException("f <> nil");
    if (!itemExists(f))
        throw InvalidParameterException("f.Exists = true");
    std::error_code ec;
    const fs::path absolute = fs::absolute(f, ec).lexically_normal();
    if (ec)
        throw MacOSException("realpath", ec.value());
    fs::path name = absolute.filename();
    fs::path parent = absolute.parent_path();
    if (name.empty()) { // "/" or a path ending in a separator: the folder itself
        m_path = fs::canonical(absolute, ec);
    } else {
        // Only the parent is resolved: if /a/link leads to /c, /a/link/b becomes /c/b, even when b
        // is itself a link.
        m_path = fs::canonical(parent, ec) / name;
    }
    // Covers both branches, so no reference is left holding a half-resolved path.
    if (ec)
        throw MacOSException("realpath", ec.value());
}

bool FSRef::IsValid() const
{
    return itemExists(m_path);
}

std::string FSRef::Path() const
{
    return m_path.string();
}

std::string FSRef::Name() const
{
    return IsValid() ? m_path.filename().string() : std::string();
}

fs::path FSRef::Operator_Convert() const
{
    return IsValid() ? m_path : fs::path();
}

fs::path FSRef::Item() const
{
    std::error_code ec;
    if (!IsValid())
        return {};
    fs::path resolved = fs::canonical(m_path, ec);
    // A dangling link is valid but can't be resolved, and gives an empty path.
    return ec ? fs::path() : resolved;
}
