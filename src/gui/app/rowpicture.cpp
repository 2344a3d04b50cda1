#include "gui/app/rowpicture.h"

#include <QImageReader>

QPixmap loadRowPicture(const std::filesystem::path& folder, const std::string& fileName, qreal devicePixelRatio)
{
    // Read in the format the name gives, with no guessing: guessing asks every image format
    // plugin Qt has, and so loads them all (and libjpeg) while the program starts.
    const auto load = [&](const std::string& name) {
        const std::filesystem::path file = folder / name;
        std::string format = file.extension().string();
        if (!format.empty())
            format.erase(0, 1);
        QImageReader reader(QString::fromStdString(file.string()), QByteArray::fromStdString(format));
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    };
    if (devicePixelRatio > 1.0) {
        const std::filesystem::path name(fileName);
        QPixmap sharp = load(name.stem().string() + "@2x" + name.extension().string());
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return load(fileName);
}
