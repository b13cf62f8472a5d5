/*
 * Composes paths to files in a data folder beside the executable, or in a folder set for testing,
 * reads them through the file layer and decodes them into pictures and icons. Anything unreadable
 * or undecodable is thrown as a Failure. Command pictures collect the named picture plus optional
 * 16 and 32 pixel drawings from size folders, and iconOf or iconWithMagentaTransparent merge them
 * into one icon. The directory override is shared by every path composed here, so setting it
 * changes all later loads.
 */
#include "Pictures.h"

#include "Failure.h"
#include "FileAccess.h"
#include "system/NativePath.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include <filesystem>
#include <string>

namespace folvane {
namespace {

QString& applicationDirectoryOverride()
{
    // Function-local static, created on first use; staying empty means the executable's own folder
    // is used.
    static QString directory;
    return directory;
}

QString applicationDirectory()
{
    const QString& override = applicationDirectoryOverride();
    return override.isEmpty() ? QCoreApplication::applicationDirPath() : override;
}

// The file layer reports a missing folder or file in its own words before any decoding.
QByteArray readDataFile(const QString& path)
{
    return QByteArray::fromStdString(readWholeFile(nativePath(path)));
}

QString fullPathOf(const QString& path)
{
    return QString::fromStdString(fullPathText(nativePath(path)));
}

[[noreturn]] void failNotAPicture(const QString& path, const QString& reason)
{
    throw Failure(QStringLiteral("The file '%1' is not a usable picture: %2.")
                      .arg(fullPathOf(path), reason)
                      .toStdString());
}

[[noreturn]] void failNotAnIcon()
{
    throw Failure("Argument 'picture' must be a picture that can be used as a Icon.");
}

// The sizes drawn for the menus and the toolbar, and for displays at twice the scale.
constexpr int kOtherDrawingSizes[] = {16, 32};

QImage loadOtherDrawing(const QString& fileName, int size)
{
    // For size 16 this gives "16x16/"; a file that fails to load yields a null image rather than
    // throwing.
    const QString folder = QStringLiteral("%1x%1/").arg(size);
    const QImage drawing(dataFilePath(folder + fileName));
    // A drawing of any other size is turned into a null image, which loadCommandPicture drops.
    return drawing.size() == QSize(size, size) ? drawing : QImage();
}

} // namespace

QString dataFilePath(const QString& fileName)
{
    return applicationDirectory() + QStringLiteral("/data/") + fileName;
}

void setApplicationDirectoryForTesting(const QString& directory)
{
    applicationDirectoryOverride() = directory;
}

QImage loadDataPicture(const QString& fileName)
{
    const QString path = dataFilePath(fileName);
    QByteArray content = readDataFile(path);
    QBuffer buffer(&content);
    QImageReader reader(&buffer);
    // Decoding from the bytes already read keeps the file layer's read errors apart from decoding
    // errors, whose text comes from reader.errorString().
    const QImage picture = reader.read();
    if (picture.isNull())
        failNotAPicture(path, reader.errorString());
    return picture;
}

QIcon loadDataIcon(const QString& fileName)
{
    QByteArray content = readDataFile(dataFilePath(fileName));
    QBuffer buffer(&content);
    // Only an icon file makes an icon: a PNG or any other picture under this name is refused
    // rather than guessed at.
    QImageReader reader(&buffer, "ico");
    // Without detection the reader tries only the ico format.
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        failNotAnIcon();

    QIcon icon;
    const int imageCount = reader.imageCount();
    // Each image in the file becomes one pixmap of the icon; undecodable ones are skipped, and a
    // failed jump ends the loop.
    for (int index = 0; index < imageCount; ++index) {
        if (!reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull())
        failNotAnIcon();
    return icon;
}

QList<QImage> loadCommandPicture(const QString& fileName)
{
    // The named picture comes first and must load, since loadDataPicture throws; the sized
    // drawings follow only if present.
    QList<QImage> drawings{loadDataPicture(fileName)};
    for (const int size : kOtherDrawingSizes) {
        const QImage drawing = loadOtherDrawing(fileName, size);
        if (!drawing.isNull())
            drawings.append(drawing);
    }
    return drawings;
}

QIcon iconOf(const QList<QImage>& drawings)
{
    QIcon icon;
    for (const QImage& drawing : drawings)
        icon.addPixmap(QPixmap::fromImage(drawing));
    return icon;
}

QIcon iconWithMagentaTransparent(const QList<QImage>& drawings)
{
    QList<QImage> transparent;
    for (const QImage& drawing : drawings)
        transparent.append(withMagentaTransparent(drawing));
    return iconOf(transparent);
}

QImage withMagentaTransparent(const QImage& picture)
{
    constexpr QRgb kMagenta = 0xFFFF00FFu;
    constexpr QRgb kTransparent = 0x00000000u;
    // In ARGB32 each pixel is one QRgb, alpha in the top byte, so a scan line can be read as QRgb
    // and compared with opaque magenta; a magenta pixel with any alpha below 255 is kept.
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if (line[x] == kMagenta)
                line[x] = kTransparent;
        }
    }
    return copy;
}

} // namespace folvane
