#pragma once
// A reference to an existing file or folder, handed between the open dialog, the exports and
// the file system. A reference is the item's absolute path: its folders are resolved, the item
// itself is kept as it stands, so a symbolic link names the link unless resolution is asked for.
#include <filesystem>
#include <string>

class FSRef {
public:
    // Names nothing: IsValid() is false.
    FSRef() = default;
    // The reference of an existing item. An empty path raises InvalidParameterException
    // "f <> nil"; a path that names nothing raises "f.Exists = true"; a folder on the way that
    // can't be resolved raises MacOSException("realpath", errno).
    explicit FSRef(const std::filesystem::path& f);

    // True while the item still exists.
    bool IsValid() const;
    // The absolute path as text; empty for a reference that names nothing.
    std::string Path() const;
    // The item's name; empty when the reference names nothing or the item is gone.
    std::string Name() const;
    // The item itself, a symbolic link kept as the link; empty when it is gone.
    std::filesystem::path Operator_Convert() const;
    // The item with symbolic links resolved; empty when it or the link's target is gone.
    std::filesystem::path Item() const;

private:
    std::filesystem::path m_path;
};
