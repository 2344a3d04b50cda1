#pragma once
// Reads a PNG file with Qt's own PNG reader and nothing else. Qt's general image loading first
// loads every image format plugin (each with its codec library, at a few milliseconds) to ask
// whether it takes the format, and tries further extensions on a name that isn't there; the
// program's artwork is PNG, so it goes straight to the reader. A missing, unreadable or non-PNG
// file gives a null image.
#include <QImage>
#include <QString>

QImage readPngFile(const QString& path);
