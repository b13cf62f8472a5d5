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

// A path from the file layer, as the window names it.
inline QString windowPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace folvane
