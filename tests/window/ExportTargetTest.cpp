#include "AsOrdinaryUser.h"
#include "TestSupport.h"
#include "system/ExportTarget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace folvane {
namespace {

using testing::AsOrdinaryUser;
using testing::kNobody;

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

// The name itself, not what a link leads to.
struct stat statusOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(native(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// The file a name leads to.
ino_t inodeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(native(path).constData(), &status), 0) << path.toStdString();
    return status.st_ino;
}

void makeLink(const char* target, const QString& name)
{
    ASSERT_EQ(::symlink(target, native(name).constData()), 0) << name.toStdString();
}

void makeFolder(const QString& path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkdir(path)) << path.toStdString();
    ASSERT_EQ(::chmod(native(path).constData(), mode), 0) << path.toStdString();
}

// A CSV text of `size` bytes, its last row cut short, whose rows name `folder`, so that two texts
// differ throughout.
QByteArray csvText(qsizetype size, const QByteArray& folder)
{
    QByteArray text = "\"FileName\",\"Pages\",\"Path\"\r\n";
    for (int row = 1; text.size() < size; ++row) {
        const QByteArray name = "file " + QByteArray::number(row) + ".pdf";
        text += "\"" + name + "\",\"" + QByteArray::number(row % 97) + "\",\"/" + folder + "/" + name + "\"\r\n";
    }
    return text.left(size);
}

// What writing `text` to `path` failed with, or an empty text when it did not fail.
std::string failureOfWriting(const QString& path, const QByteArray& text, bool asOrdinaryUser)
{
    std::optional<AsOrdinaryUser> user;
    if (asOrdinaryUser && !user.emplace().ordinary())
        return "cannot take the rights of an ordinary user";
    try {
        writeWholeFile(path, text);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return {};
}

// Runs a program to its end; what went wrong, or an empty text.
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60 * 1000)) {
        process.kill();
        process.waitForFinished();
        return (program + " did not finish: " + process.errorString()).toStdString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return (program + " failed: " + QString::fromLocal8Bit(process.readAll())).toStdString();
    return {};
}

// tmpfs holds the room for a text before it is written; ext2 cannot, as many others cannot.
const char* const kFileSystems[] = {"tmpfs", "ext2"};

// The room an in-place write may fill, in the disk's blocks: what is free to any user and what
// the old text takes.
struct Room {
    std::uint64_t blocks;
    std::uint64_t blockSize;
};

// The blocks a text of `textBlocks` needs, as the export counts them: where room can be held,
// exactly its own; elsewhere also one block of 64-bit block numbers for every block / 8 of them.
std::uint64_t neededBlocks(const std::string& fileSystem, std::uint64_t textBlocks, const Room& room)
{
    if (fileSystem == "tmpfs")
        return textBlocks;
    const std::uint64_t perMap = room.blockSize / 8;
    return textBlocks + (textBlocks + perMap - 1) / perMap;
}

// The longest text whose need the room holds to its last block.
qsizetype longestTextIn(const std::string& fileSystem, const Room& room)
{
    std::uint64_t textBlocks = 0;
    while (neededBlocks(fileSystem, textBlocks + 1, room) <= room.blocks)
        ++textBlocks;
    return static_cast<qsizetype>(textBlocks * room.blockSize);
}

// A disk of its own, of a few hundred KiB at most, for as long as this lives. Mounting it takes
// root, as CI runs.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& fileSystem)
    {
        if (!parent_.isValid()) {
            whyNot_ = "no temporary folder";
            return;
        }
        // Ordinary users reach the disk through the temporary folder.
        ::chmod(native(parent_.path()).constData(), 0755);
        path_ = parent_.filePath(QStringLiteral("disk"));
        QDir().mkdir(path_);
        whyNot_ = fileSystem == "ext2" ? mountExt2() : mountTmpfs();
    }
    // Also after a mount that reported a failure late: unmounting what is not mounted does nothing.
    ~SmallDisk()
    {
        if (path_.isEmpty())
            return;
        if (::umount2(native(path_).constData(), 0) != 0 && errno != EINVAL)
            ::umount2(native(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return whyNot_.empty(); }
    const std::string& whyNotMounted() const { return whyNot_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Fills the disk until no more than `bytes` are free, counted as the file system reports
    // them once everything written is on the disk.
    void fillLeaving(qint64 bytes) const
    {
        QFile filler(filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (qint64 freeBefore = std::numeric_limits<qint64>::max();;) {
            ASSERT_EQ(::syncfs(filler.handle()), 0) << std::strerror(errno);
            struct statvfs disk {};
            ASSERT_EQ(::fstatvfs(filler.handle(), &disk), 0) << std::strerror(errno);
            const auto free = static_cast<qint64>(disk.f_bavail * disk.f_frsize);
            if (free <= bytes)
                return;
            ASSERT_LT(free, std::exchange(freeBefore, free)) << "the disk does not fill";
            ASSERT_EQ(filler.write(QByteArray(free - bytes, 'x')), free - bytes) << filler.errorString().toStdString();
        }
    }

    // What the in-place write of a new text over the file `path` may fill, as the disk reports it now.
    Room roomOver(const QString& path) const
    {
        struct statvfs disk {};
        EXPECT_EQ(::statvfs(native(path_).constData(), &disk), 0) << std::strerror(errno);
        struct stat file {};
        EXPECT_EQ(::stat(native(path).constData(), &file), 0) << path.toStdString();
        const std::uint64_t block = disk.f_frsize;
        return {disk.f_bavail + static_cast<std::uint64_t>(file.st_blocks) * 512 / block, block};
    }

private:
    std::string mountTmpfs() const
    {
        if (::mount("tmpfs", native(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
            return std::string("mounting a 64 KiB tmpfs failed: ") + std::strerror(errno);
        return {};
    }

    // No reserved blocks, so that root and an ordinary user see the same free room.
    std::string mountExt2() const
    {
        const QString image = parent_.filePath(QStringLiteral("disk.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(256 * 1024))
            return "making the disk image failed: " + file.errorString().toStdString();
        file.close();
        if (std::string failure = run(QStringLiteral("mkfs.ext2"), {"-q", "-F", "-m", "0", image}); !failure.empty())
            return failure;
        return run(QStringLiteral("mount"), {"-t", "ext2", "-o", "loop,nosuid,nodev", image, path_});
    }

    QTemporaryDir parent_;
    QString path_;
    std::string whyNot_;
};

// The attributes that chattr sets on a file or folder, or nothing when they cannot be read.
std::optional<int> attributesOf(const QString& path)
{
    const int descriptor = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    int attributes = 0;
    const bool read = ::ioctl(descriptor, FS_IOC_GETFLAGS, &attributes) == 0;
    ::close(descriptor);
    return read ? std::optional(attributes) : std::nullopt;
}

void setAttributes(const QString& path, int attributes)
{
    const int descriptor = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::ioctl(descriptor, FS_IOC_SETFLAGS, &attributes);
    ::close(descriptor);
}

// An attribute that the system keeps whatever the user's rights (chattr +i, +a) on a file or
// folder, for as long as this lives. Setting it takes root, as CI runs.
class HeldAttribute {
public:
    HeldAttribute(QString path, int attribute)
        : path_(std::move(path)), attribute_(attribute)
    {
        if (const std::optional<int> attributes = attributesOf(path_))
            setAttributes(path_, *attributes | attribute_);
    }
    ~HeldAttribute()
    {
        if (const std::optional<int> attributes = attributesOf(path_))
            setAttributes(path_, *attributes & ~attribute_);
    }
    HeldAttribute(const HeldAttribute&) = delete;
    HeldAttribute& operator=(const HeldAttribute&) = delete;

    bool held() const
    {
        const std::optional<int> attributes = attributesOf(path_);
        return attributes && (*attributes & attribute_) != 0;
    }

private:
    QString path_;
    int attribute_;
};

// Each way in which the export writes into the existing file rather than replacing it.
struct InPlaceCase {
    const char* name;
    bool asOrdinaryUser;
    // Makes the file to be written, holding `old`, and returns the name the user chooses.
    std::function<QString(const SmallDisk&, const QByteArray& old)> makeFile;
    // Other names that must hold the same text as the chosen one afterwards.
    QStringList otherNames = {};
};

// The user's own file "shut/own.csv", holding `old`, in a folder where the user may not create files.
QString ownFileInShutFolder(const SmallDisk& disk, const QByteArray& old)
{
    const QString folder = disk.filePath(QStringLiteral("shut"));
    QDir().mkdir(folder);
    const QString path = folder + QStringLiteral("/own.csv");
    writeFile(path, old);
    EXPECT_EQ(::chown(native(path).constData(), kNobody, kNobody), 0);
    ::chmod(native(folder).constData(), 0555);
    return path;
}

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
        {"a file in a folder closed to new files", true, ownFileInShutFolder},
        {"a link, through another, to a file in a folder closed to new files", true,
         [](const SmallDisk& disk, const QByteArray& old) {
             ownFileInShutFolder(disk, old);
             // The link's own folder takes new files.
             makeFolder(disk.filePath(QStringLiteral("open")), 0777);
             makeLink("shut/own.csv", disk.filePath(QStringLiteral("via.csv")));
             makeLink("../via.csv", disk.filePath(QStringLiteral("open/l.csv")));
             return disk.filePath(QStringLiteral("open/l.csv"));
         },
         {QStringLiteral("shut/own.csv")}},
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

// The old text is written over, or, where the disk cannot hold room, the file is emptied first:
// either way nothing changes unless the new text fits in the room left and the old text's own.
TEST(ExportTargetTest, AnInPlaceWriteReplacesTheWholeTextOnlyWhenItFits)
{
    const QByteArray old = csvText(19 * 1000, "old");
    constexpr qint64 kRoomLeft = 20 * 1024;
    struct Export {
        const char* name;
        // The text's size in bytes, given the file system and the room the disk leaves then.
        std::function<qsizetype(const std::string& fileSystem, const Room&)> size;
        bool fits;
    };
    const auto fixed = [](qsizetype size) { return [size](const std::string&, const Room&) { return size; }; };
    const Export exports[] = {
        {"a longer text that fits only with the old text's room", fixed(30 * 1000), true},
        {"a shorter text", fixed(2 * 1000), true},
        {"a text that does not fit even with the old text's room", fixed(48 * 1000), false},
        {"a text that needs the whole room", longestTextIn, true},
        {"a text one byte longer, which needs a block more than the room",
         [](const std::string& fileSystem, const Room& room) { return longestTextIn(fileSystem, room) + 1; }, false},
    };
    for (const char* fileSystem : kFileSystems) {
        for (const Export& e : exports) {
            for (const InPlaceCase& c : inPlaceCases()) {
                SCOPED_TRACE(std::string(fileSystem) + ", " + e.name + ", " + c.name);
                const SmallDisk disk(fileSystem);
                ASSERT_TRUE(disk.mounted()) << disk.whyNotMounted();
                const QString path = c.makeFile(disk, old);
                disk.fillLeaving(kRoomLeft);
                const Room room = disk.roomOver(path);
                const QByteArray text = csvText(e.size(fileSystem, room), "new");
                SCOPED_TRACE(std::to_string(text.size()) + " bytes into a room of " + std::to_string(room.blocks) +
                             " blocks of " + std::to_string(room.blockSize) + " bytes");
                const struct stat before = statusOf(path);
                const ino_t file = inodeOf(path);

                const std::string failure = failureOfWriting(path, text, c.asOrdinaryUser);

                const QByteArray expected = e.fits ? text : old;
                const std::string fullDisk = "Could not write the file '" + path.toStdString() + "': No space left on device";
                EXPECT_EQ(failure, e.fits ? "" : fullDisk);
                EXPECT_TRUE(contentOf(path) == expected) << "the file holds " << contentOf(path).size() << " bytes";
                for (const QString& name : c.otherNames)
                    EXPECT_TRUE(contentOf(disk.filePath(name)) == expected) << name.toStdString();
                EXPECT_EQ(inodeOf(path), file) << "written in place";
                EXPECT_EQ(statusOf(path).st_mode & S_IFMT, before.st_mode & S_IFMT) << "the chosen name keeps its kind";
            }
        }
    }
}

// The system keeps these attributes whatever the user's rights. An immutable folder takes no new
// name and gives up none, an append-only one takes new names and gives up none: neither lets a
// new file take an old one's place, though the files in them may be written. An immutable file
// takes nothing, an append-only one only what is added at its end. The save dialog refuses what
// cannot be written before anything is, and what it accepts is written.
TEST(ExportTargetTest, AnAttributeTheSystemKeepsDecidesHowTheExportWritesOrWhetherTheDialogRefuses)
{
    struct Held {
        const char* name;
        bool onTheFolder;
        int attribute;
        bool fileTakesTheText;
        bool folderTakesANewName;
    };
    const Held cases[] = {
        {"an immutable folder", true, FS_IMMUTABLE_FL, true, false},
        {"an append-only folder", true, FS_APPEND_FL, true, true},
        {"an immutable file", false, FS_IMMUTABLE_FL, false, true},
        {"an append-only file", false, FS_APPEND_FL, false, true},
    };
    const QByteArray old = csvText(3000, "old");
    const QByteArray text = csvText(5000, "new");
    const auto denied = [](const QString& path) { return "Access to the path '" + path + "' is denied."; };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.name);
        const SmallDisk disk("ext2");
        ASSERT_TRUE(disk.mounted()) << disk.whyNotMounted();
        const QString folder = disk.filePath(QStringLiteral("kept"));
        const QString file = folder + QStringLiteral("/list.csv");
        const QString newName = folder + QStringLiteral("/new.csv");
        makeFolder(folder, 0755);
        writeFile(file, old);
        const ino_t inode = inodeOf(file);
        const HeldAttribute attribute(c.onTheFolder ? folder : file, c.attribute);
        ASSERT_TRUE(attribute.held()) << "the attribute is not set";

        EXPECT_EQ(exportRefusal(file), c.fileTakesTheText ? QString() : denied(file));
        if (c.fileTakesTheText) {
            EXPECT_EQ(failureOfWriting(file, text, false), "");
        }
        const QByteArray expected = c.fileTakesTheText ? text : old;
        EXPECT_TRUE(contentOf(file) == expected) << "the file holds " << contentOf(file).size() << " bytes";
        EXPECT_EQ(inodeOf(file), inode) << "written in place";

        EXPECT_EQ(exportRefusal(newName), c.folderTakesANewName ? QString() : denied(newName));
        if (c.folderTakesANewName) {
            EXPECT_EQ(failureOfWriting(newName, text, false), "");
            EXPECT_TRUE(contentOf(newName) == text);
        }
        const QStringList names = c.folderTakesANewName ? QStringList{"list.csv", "new.csv"} : QStringList{"list.csv"};
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), names) << "nothing left behind";
    }
}

// Where the file a link ends at could be replaced whole, it is, whatever the link's own folder
// allows; the link stays a link to it.
TEST(ExportTargetTest, ALinkInAFolderClosedToNewFilesToAFileInAnOpenOneIsReplacedAllOrNothing)
{
    QTemporaryDir folder;
    ASSERT_EQ(::chmod(native(folder.path()).constData(), 0755), 0);
    const QString file = folder.filePath("open/list.csv");
    const QString link = folder.filePath("shut/list.csv");
    makeFolder(folder.filePath("open"), 0777);
    writeFile(file, "old text");
    ASSERT_EQ(::chown(native(file).constData(), kNobody, kNobody), 0);
    makeFolder(folder.filePath("shut"), 0755);
    makeLink("../open/list.csv", link);
    ASSERT_EQ(::chmod(native(folder.filePath("shut")).constData(), 0555), 0);
    const ino_t before = inodeOf(file);
    const QByteArray text = csvText(2000, "new");

    EXPECT_EQ(failureOfWriting(link, text, true), "");

    EXPECT_TRUE(contentOf(file) == text);
    EXPECT_NE(inodeOf(file), before) << "replaced by a rename";
    EXPECT_TRUE(S_ISLNK(statusOf(link).st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(native(link).toStdString()), "../open/list.csv");
    EXPECT_EQ(QDir(folder.filePath("open")).entryList(QDir::Files | QDir::Hidden), QStringList({"list.csv"}));
}

// Whatever the dialog let through: the write itself opens nothing that is not a regular file.
TEST(ExportTargetTest, TheWriteRefusesWhatIsNotARegularFileWithoutOpeningIt)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(native(pipe).constData(), 0644), 0);
    QStringList targets = {pipe, folder.path()};
    if (::geteuid() == 0) {
        const QString null = folder.filePath("null");
        ASSERT_EQ(::mknod(native(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        targets << null;
    }
    for (const QString& target : targets) {
        EXPECT_EQ(testing::failureMessageOf([&] { writeWholeFile(target, "text"); }),
                  "The path '" + target.toStdString() + "' is not a regular file.");
        EXPECT_FALSE(S_ISREG(statusOf(target).st_mode)) << target.toStdString();
    }
}

} // namespace
} // namespace folvane
