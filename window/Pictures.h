#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace folvane {

// "<folder of the executable>/data/<fileName>": the one place that composes a data-file path.
QString dataFilePath(const QString& fileName);

// Tests point the program at another folder in place of the executable's own.
void setApplicationDirectoryForTesting(const QString& directory);

// A picture or icon read from the data folder. A file that cannot be read fails with the file
// layer's message; one that does not decode fails with a message that says so (folvane::Failure).
QImage loadDataPicture(const QString& fileName);
QIcon loadDataIcon(const QString& fileName);

// A 32-bit copy in which every pixel of exactly magenta (255, 0, 255) is fully transparent.
QImage withMagentaTransparent(const QImage& picture);

} // namespace folvane
