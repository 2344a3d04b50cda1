#pragma once
// Loads one of the list row pictures from the resource folder: "<name>.png" at 16 x 16, or on a
// screen of twice the density "<name>@2x.png" (32 x 32, shown at the same size), so the
// artwork stays sharp. A missing or unreadable file gives a null pixmap.
#include <QPixmap>

#include <filesystem>
#include <string>

QPixmap loadRowPicture(const std::filesystem::path& folder, const std::string& fileName, qreal devicePixelRatio);
