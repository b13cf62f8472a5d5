#pragma once

#include <QByteArray>
#include <QString>

namespace folvane {

// Why the export cannot go to this path, in words for the user, or an empty text when nothing
// stands in its way. A folder is no target: the save dialog opens it instead.
QString exportRefusal(const QString& path);

// Writes the whole export to path, through a link to the file it ends at. A new file, or a file
// that its folder lets a rename replace and that the rename leaves as the user knew it, is
// replaced all or nothing; any other regular file is written in place, not before the room for
// the new text is held or, where the file system cannot hold room, known to be free, so that a
// full disk leaves the file as it was; what is not a regular file is refused before it is
// opened. Failures name the path.
void writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace folvane
