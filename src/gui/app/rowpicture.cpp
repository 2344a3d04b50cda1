/*
 * Picks the picture file by screen density and falls back to the plain one when the sharp one
 * can't be loaded.
 */
#include "gui/app/rowpicture.h"

#include "gui/controls/pngfile.h"

QPixmap loadRowPicture(const std::filesystem::path& folder, const std::string& fileName, qreal devicePixelRatio)
{
    const auto load = [&](const std::string& name) {
        return QPixmap::fromImage(readPngFile(QString::fromStdString((folder / name).string())));
    };
    if (devicePixelRatio > 1.0) {
        const std::filesystem::path name(fileName);
        QPixmap sharp = load(name.stem().string() + "@2x" + name.extension().string());
        if (!sharp.isNull()) {
            // Fixed at 2.0 because it describes the file, even on a screen at 1.5.
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return load(fileName);
}
