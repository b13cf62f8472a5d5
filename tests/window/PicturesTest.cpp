/*
 * Tests how pictures and icons are found and read from the data folder under the application
 * directory. They cover the path built from it, the distinct messages for a missing folder, a
 * missing file, content that is not a picture and content that is not an icon. They also check
 * that only fully opaque pure magenta turns transparent, and that the shipped files decode at
 * their sizes. The fixture points the application directory at a fresh temporary folder in SetUp,
 * so the data folder is absent until makeDataFolder creates it.
 */
#include "Failure.h"
#include "Pictures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace folvane {
namespace {

using testing::failureMessageOf;

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        // Every data path the tests build or expect starts from this folder, so each test sees
        // only the files it writes.
        setApplicationDirectoryForTesting(home_.path());
    }
    void TearDown() override { setApplicationDirectoryForTesting(QString()); }

    QString dataFolder() const { return home_.path() + QStringLiteral("/data"); }
    std::string fullDataPath(const char* name) const { return (dataFolder() + "/" + name).toStdString(); }

    void makeDataFolder() const { ASSERT_TRUE(QDir().mkpath(dataFolder())); }

    void writeDataFile(const QString& name, const QByteArray& content) const
    {
        QFile file(dataFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir home_;
};

TEST_F(PicturesTest, DataPathIsTheApplicationFolderThenDataThenTheName)
{
    EXPECT_EQ(dataFilePath("export.png"), home_.path() + "/data/export.png");
}

TEST_F(PicturesTest, MissingDataFolderFailsWithThePartOfThePathMessage)
{
    // With no data folder at all, the message names the missing part of the path rather than the
    // file.
    EXPECT_EQ(failureMessageOf([] { loadDataIcon("appimage.ico"); }),
              "Could not find a part of the path '" + fullDataPath("appimage.ico") + "'.");
    EXPECT_EQ(failureMessageOf([] { loadDataPicture("about.png"); }),
              "Could not find a part of the path '" + fullDataPath("about.png") + "'.");
}

TEST_F(PicturesTest, MissingFileFailsWithTheFileMessage)
{
    makeDataFolder();
    // Once the folder exists, the same lookup reports the file itself as missing.
    EXPECT_EQ(failureMessageOf([] { loadDataPicture("add-files.png"); }),
              "Could not find file '" + fullDataPath("add-files.png") + "'.");
    EXPECT_EQ(failureMessageOf([] { loadDataIcon("appimage.ico"); }),
              "Could not find file '" + fullDataPath("appimage.ico") + "'.");
}

TEST_F(PicturesTest, FileThatIsNotAPictureFailsNamingIt)
{
    makeDataFolder();
    writeDataFile("export.png", "just some words, no picture");
    const std::string message = failureMessageOf([] { loadDataPicture("export.png"); });
    EXPECT_NE(message.find("is not a usable picture"), std::string::npos) << message;
    // The message must quote the full path in single quotes, not just the bare name.
    EXPECT_NE(message.find("'" + fullDataPath("export.png") + "'"), std::string::npos) << message;
}

TEST_F(PicturesTest, OnlyAnIconFileMakesTheIcon)
{
    makeDataFolder();
    // Both files below must fail with this one message, including a picture that decodes.
    const std::string expected = "Argument 'picture' must be a picture that can be used as a Icon.";

    writeDataFile("appimage.ico", "not an icon at all");
    EXPECT_EQ(failureMessageOf([] { loadDataIcon("appimage.ico"); }), expected);

    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // A valid PNG saved under the icon's name still fails, so being readable as an image is not
    // enough to make the icon.
    ASSERT_TRUE(picture.save(dataFolder() + "/appimage.ico", "PNG"));
    EXPECT_EQ(failureMessageOf([] { loadDataIcon("appimage.ico"); }), expected);
}

TEST_F(PicturesTest, MagentaTurnsTransparentOnlyInTheToolbarCopy)
{
    makeDataFolder();
    QImage drawn(4, 1, QImage::Format_RGB32);
    // Only this pixel is exact opaque magenta; the next two differ by one in red or green, and the
    // last is unrelated.
    drawn.setPixel(0, 0, qRgb(255, 0, 255));
    drawn.setPixel(1, 0, qRgb(254, 0, 255));
    drawn.setPixel(2, 0, qRgb(255, 1, 255));
    drawn.setPixel(3, 0, qRgb(10, 20, 30));
    ASSERT_TRUE(drawn.save(dataFolder() + "/select-all.png", "PNG"));

    const QImage decoded = loadDataPicture("select-all.png");
    // Loading leaves magenta untouched; only the toolbar copy made below changes it.
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(255, 0, 255)) << "the menu copy is used as decoded";

    const QImage transparent = withMagentaTransparent(decoded);
    // The source has no alpha channel, so the copy must gain one to hold a transparent pixel.
    EXPECT_EQ(transparent.format(), QImage::Format_ARGB32);
    EXPECT_EQ(transparent.size(), decoded.size());
    EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 0);
    // Near-magenta keeps its colour and full opacity: the match is exact.
    EXPECT_EQ(transparent.pixel(1, 0), qRgb(254, 0, 255));
    EXPECT_EQ(transparent.pixel(2, 0), qRgb(255, 1, 255));
    EXPECT_EQ(transparent.pixel(3, 0), qRgb(10, 20, 30));
}

TEST_F(PicturesTest, HalfTransparentMagentaIsNotTheTransparentColour)
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    // Magenta at alpha 128 is left as it is; only opaque magenta is the transparent key.
    picture.setPixel(0, 0, qRgba(255, 0, 255, 128));
    EXPECT_EQ(withMagentaTransparent(picture).pixel(0, 0), qRgba(255, 0, 255, 128));
}

TEST(ShippedPictures, EveryDataFileDecodes)
{
    // No fixture here: the shipped data files are read.
    setApplicationDirectoryForTesting(QString());
    const QIcon icon = loadDataIcon("appimage.ico");
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));

    for (const char* name : {"add-files.png", "remove-files.png", "clear-all.png", "select-all.png",
                             "go-to-file.png", "open-pdf.png", "export.png"}) {
        const QList<QImage> drawings = loadCommandPicture(name);
        // Index 0 is the 24 pixel picture, then its 16 and 32 pixel drawings.
        ASSERT_EQ(drawings.size(), 3) << name << ": the picture and its 16 and 32 pixel drawings";
        EXPECT_EQ(drawings[0].size(), QSize(24, 24)) << name;
        EXPECT_EQ(drawings[1].size(), QSize(16, 16)) << name;
        EXPECT_EQ(drawings[2].size(), QSize(32, 32)) << name;
    }
    EXPECT_EQ(loadDataPicture("about.png").size(), QSize(96, 106));
}

} // namespace
} // namespace folvane
