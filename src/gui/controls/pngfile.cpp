#include "gui/controls/pngfile.h"

#include <QFile>
#include <QImageReader>

QImage readPngFile(const QString& path)
{
    // With detection off the reader takes an unopened file as it is, so it is opened here.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
