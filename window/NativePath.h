#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

namespace folvane {

// A path from the window, as the file layer names it on disk.
inline std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace folvane
