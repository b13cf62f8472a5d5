#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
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

// A command picture as loadDataPicture reads it, followed by the drawings of the same picture at
// 16 x 16 and 32 x 32 that sit in data/16x16/ and data/32x32/ under the same name, so that each size
// is drawn from its own pixels. Those are optional: one that is missing, does not decode or has
// another size is left out without a word, and the named picture serves at its size.
QList<QImage> loadCommandPicture(const QString& fileName);

// An icon holding each drawing, as decoded, or with magenta made transparent in each one.
QIcon iconOf(const QList<QImage>& drawings);
QIcon iconWithMagentaTransparent(const QList<QImage>& drawings);

// A 32-bit copy in which every pixel of exactly magenta (255, 0, 255) is fully transparent.
QImage withMagentaTransparent(const QImage& picture);

} // namespace folvane
