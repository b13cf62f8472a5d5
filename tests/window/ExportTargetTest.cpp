#include "ExportTarget.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folvane {
namespace {

constexpr uid_t kNobody = 65534;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

ino_t inodeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(native(path).constData(), &status), 0) << path.toStdString();
    return status.st_ino;
}

// A CSV text of about `size` bytes whose rows name `folder`, so that two texts differ throughout.
QByteArray csvText(qsizetype size, const QByteArray& folder)
{
    QByteArray text = "\"FileName\",\"Pages\",\"Path\"\r\n";
    for (int row = 1; text.size() < size; ++row) {
        const QByteArray name = "file " + QByteArray::number(row) + ".pdf";
        text += "\"" + name + "\",\"" + QByteArray::number(row % 97) + "\",\"/" + folder + "/" + name + "\"\r\n";
    }
    return text;
}

// A disk of 64 KiB of its own for as long as this lives: room for a small file and a little
// more, never for a much larger one.
class SmallDisk {
public:
    SmallDisk()
    {
        if (!parent_.isValid()) {
            whyNot_ = "no temporary folder";
            return;
        }
        // Ordinary users reach the disk through the temporary folder.
        ::chmod(native(parent_.path()).constData(), 0755);
        path_ = parent_.filePath(QStringLiteral("disk"));
        QDir().mkdir(path_);
        if (::mount("tmpfs", native(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
            whyNot_ = std::string("mounting a 64 KiB tmpfs failed (it takes root): ") + std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (!mounted())
            return;
        if (::umount2(native(path_).constData(), 0) != 0)
            ::umount2(native(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return whyNot_.empty(); }
    const std::string& whyNotMounted() const { return whyNot_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    QTemporaryDir parent_;
    QString path_;
    std::string whyNot_;
};

// Root passes every permission check; for as long as this lives the process has the rights of
// an ordinary user instead.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (::setegid(kNobody) != 0)
            return;
        if (::seteuid(kNobody) != 0) {
            [[maybe_unused]] const int restored = ::setegid(0);
            return;
        }
        dropped_ = true;
    }
    ~AsOrdinaryUser()
    {
        if (!dropped_)
            return;
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool dropped() const { return dropped_; }

private:
    bool dropped_ = false;
};

// Each way in which the export writes into the existing file rather than replacing it.
struct InPlaceCase {
    const char* name;
    bool asOrdinaryUser;
    // Makes the file to be replaced, holding `old`, and returns its path.
    std::function<QString(const SmallDisk&, const QByteArray& old)> makeFile;
    // What else must hold the old text afterwards.
    QStringList otherNames = {};
};

QList<InPlaceCase> inPlaceCases()
{
    return {
        {"a file with a second name", false,
         [](const SmallDisk& disk, const QByteArray& old) {
             const QString path = disk.filePath(QStringLiteral("linked.csv"));
             writeFile(path, old);
             EXPECT_EQ(::link(native(path).constData(), native(disk.filePath(QStringLiteral("other name.csv"))).constData()), 0);
             return path;
         },
         {QStringLiteral("other name.csv")}},
        {"a file in a folder closed to new files", true,
         [](const SmallDisk& disk, const QByteArray& old) {
             const QString folder = disk.filePath(QStringLiteral("shut"));
             QDir().mkdir(folder);
             const QString path = folder + QStringLiteral("/own.csv");
             writeFile(path, old);
             EXPECT_EQ(::chown(native(path).constData(), kNobody, kNobody), 0);
             ::chmod(native(folder).constData(), 0555);
             return path;
         }},
        {"a file whose owner the user cannot keep", true,
         [](const SmallDisk& disk, const QByteArray& old) {
             const QString folder = disk.filePath(QStringLiteral("shared"));
             QDir().mkdir(folder);
             ::chmod(native(folder).constData(), 0777);
             const QString path = folder + QStringLiteral("/common.csv");
             writeFile(path, old);
             ::chmod(native(path).constData(), 0666);
             return path;
         }},
    };
}

TEST(ExportTargetTest, AnInPlaceWriteOnAFullDiskLeavesTheFileAsItWas)
{
    const QByteArray old = csvText(19 * 1000, "old");
    const QByteArray tooLarge = csvText(75 * 1000, "new");
    for (const InPlaceCase& c : inPlaceCases()) {
        SCOPED_TRACE(c.name);
        const SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.whyNotMounted();
        const QString path = c.makeFile(disk, old);
        std::string message;
        {
            std::optional<AsOrdinaryUser> user;
            if (c.asOrdinaryUser) {
                ASSERT_TRUE(user.emplace().dropped()) << "cannot take the rights of an ordinary user";
            }
            message = testing::failureMessageOf([&] { writeWholeFile(path, tooLarge); });
        }
        EXPECT_EQ(message, "Could not write the file '" + path.toStdString() + "': No space left on device");
        EXPECT_TRUE(contentOf(path) == old) << "the file holds " << contentOf(path).size() << " bytes";
        for (const QString& name : c.otherNames)
            EXPECT_TRUE(contentOf(disk.filePath(name)) == old) << name.toStdString();
    }
}

TEST(ExportTargetTest, AnInPlaceWriteThatFitsReplacesTheWholeText)
{
    const QByteArray old = csvText(19 * 1000, "old");
    for (const qsizetype size : {30 * 1000, 2 * 1000}) {
        const QByteArray text = csvText(size, "new");
        for (const InPlaceCase& c : inPlaceCases()) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size) + " bytes");
            const SmallDisk disk;
            if (!disk.mounted())
                GTEST_SKIP() << disk.whyNotMounted();
            const QString path = c.makeFile(disk, old);
            const ino_t file = inodeOf(path);
            {
                std::optional<AsOrdinaryUser> user;
                if (c.asOrdinaryUser) {
                    ASSERT_TRUE(user.emplace().dropped()) << "cannot take the rights of an ordinary user";
                }
                writeWholeFile(path, text);
            }
            EXPECT_TRUE(contentOf(path) == text) << "the file holds " << contentOf(path).size() << " bytes";
            EXPECT_EQ(inodeOf(path), file) << "written in place";
            for (const QString& name : c.otherNames)
                EXPECT_TRUE(contentOf(disk.filePath(name)) == text) << name.toStdString();
        }
    }
}

} // namespace
} // namespace folvane
