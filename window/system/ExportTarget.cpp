#include "ExportTarget.h"

#include "Failure.h"
#include "FileAccess.h"
#include "NativePath.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace folvane {
namespace {

// The file layer's words, so that the export names a path as the counter does.
QString notRegularFileMessage(const QString& path)
{
    return QString::fromStdString(folvane::notRegularFileMessage(path.toStdString()));
}

QString deniedMessage(int error, const QString& path)
{
    if (error == EACCES || error == EPERM)
        return QString::fromStdString(accessDeniedMessage(path.toStdString()));
    return QString::fromStdString(systemErrorMessage(error, path.toStdString()));
}

[[noreturn]] void failWriting(const QString& path, const QString& reason)
{
    throw Failure(QStringLiteral("Could not write the file '%1': %2").arg(path, reason).toStdString());
}

[[noreturn]] void failWriting(const QString& path, int error)
{
    failWriting(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Root may write any file; a file without a single write bit is read-only to everyone all the same.
bool hasWriteBit(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool canAccess(const std::filesystem::path& path, int mode)
{
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// False only when the folder refuses new files, to the user or to everyone (an immutable folder);
// any other obstacle the rename meets and reports.
bool takesNewFiles(const std::filesystem::path& folder)
{
    return canAccess(folder, W_OK | X_OK) || (errno != EACCES && errno != EPERM);
}

// Whatever the user's rights: an append-only folder gives up none of its names, so no rename can
// put a new file in an old one's place; an append-only file takes only what is added at its end.
bool appendOnly(const std::filesystem::path& path)
{
    struct statx status {};
    return ::statx(AT_FDCWD, path.c_str(), 0, 0, &status) == 0 && (status.stx_attributes & STATX_ATTR_APPEND) != 0;
}

bool takesReplacements(const std::filesystem::path& folder)
{
    return takesNewFiles(folder) && !appendOnly(folder);
}

// A name that is a symbolic link is written through to the name it holds, as many links deep as
// the system follows.
std::filesystem::path linkedPath(std::filesystem::path path)
{
    constexpr int kLinksFollowed = 40;
    std::error_code error;
    for (int link = 0; link < kLinksFollowed && std::filesystem::is_symlink(path, error); ++link) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = path.parent_path() / target; // an absolute target replaces the whole path
    }
    return path;
}

QString newFileRefusal(const QString& path, const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.parent_path();
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return QString::fromStdString(missingFolderMessage(path.toStdString()));
    if (!canAccess(folder, W_OK | X_OK))
        return deniedMessage(errno, path);
    return {};
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The new file takes the old one's place unnoticed only with the old owner and group.
bool keepsOwnerAndGroup(int descriptor, const struct stat& old)
{
    struct stat written {};
    if (::fstat(descriptor, &written) != 0)
        return false;
    if (sameFile(written, old) || (written.st_uid == old.st_uid && written.st_gid == old.st_gid))
        return true;
    return ::fchown(descriptor, old.st_uid, old.st_gid) == 0;
}

// Every byte or a failure: a short write (a full disk) is never taken for success.
template <typename Write, typename Fail>
void writeAll(const QByteArray& bytes, Write write, Fail fail)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            fail();
        done += written;
    }
}

// All or nothing: a failed write leaves the old file as it was. Written unbuffered, because a
// buffered QSaveFile commits a short write as success. `path` is the name the user chose, for
// the messages; `file` the file it leads to.
// Returns false, having written nothing, when the new file could not keep the old one's owner.
bool writeByRename(const QString& path, const std::filesystem::path& file, const QByteArray& bytes,
                   const struct stat* old)
{
    QSaveFile replacement(windowPath(file));
    const auto fail = [&] { failWriting(path, replacement.errorString()); };
    if (!replacement.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    if (old && !keepsOwnerAndGroup(replacement.handle(), *old))
        return false;
    writeAll(bytes, [&](const char* data, qint64 size) { return replacement.write(data, size); }, fail);
    if (!replacement.commit())
        fail();
    return true;
}

// Holds the room for `size` bytes from the start of the file without changing its size or text.
// False where the file system cannot hold room; a lack of room is a failure.
bool reserveRoom(int descriptor, qint64 size, const QString& path)
{
    int result;
    do
        result = ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
        return false;
    failWriting(path, errno);
}

// Where no room can be held, the file is emptied only when the free room, together with the
// old text's blocks that emptying gives back, holds `size` bytes and the blocks that map them:
// one map block for every block of 64-bit block numbers, more than the 32-bit maps of ext2 and
// ext3 take. The free room counted is what any user may fill, never the blocks kept back for
// root: whether a write may use those depends on more than who runs it, so it is not counted on.
void refuseUnlessEmptyingLeavesRoom(int descriptor, const struct stat& old, qint64 size, const QString& path)
{
    struct statvfs disk {};
    if (::fstatvfs(descriptor, &disk) != 0)
        failWriting(path, errno);
    const auto blocksFor = [](std::uint64_t count, std::uint64_t perBlock) {
        return (count + perBlock - 1) / perBlock;
    };
    const std::uint64_t block = std::max<std::uint64_t>(disk.f_frsize, 1);
    const std::uint64_t textBlocks = blocksFor(static_cast<std::uint64_t>(size), block);
    const std::uint64_t needed = textBlocks + blocksFor(textBlocks, std::max<std::uint64_t>(block / 8, 1));
    const std::uint64_t givenBack = static_cast<std::uint64_t>(old.st_blocks) * 512 / block;
    if (needed > givenBack && needed - givenBack > disk.f_bavail)
        failWriting(path, ENOSPC);
}

// Opened without truncating, so that nothing changes unless the path still names a regular file
// and the new text is known to fit. Emptying the file would give held room back, so the old
// text is written over and what is left of it cut at the end; where no room can be held, the
// file is emptied first.
void writeInPlace(const QString& path, const std::filesystem::path& target, const QByteArray& bytes)
{
    struct Descriptor {
        int value;
        ~Descriptor()
        {
            if (value >= 0)
                ::close(value);
        }
    } file{::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    const auto fail = [&] { failWriting(path, errno); };
    if (file.value < 0)
        fail();
    struct stat status {};
    if (::fstat(file.value, &status) != 0)
        fail();
    if (!S_ISREG(status.st_mode))
        throw Failure(notRegularFileMessage(path).toStdString());
    const bool reserved = reserveRoom(file.value, bytes.size(), path);
    if (!reserved) {
        refuseUnlessEmptyingLeavesRoom(file.value, status, bytes.size(), path);
        if (::ftruncate(file.value, 0) != 0)
            fail();
    }
    const auto write = [&](const char* data, qint64 size) {
        ssize_t written;
        do
            written = ::write(file.value, data, static_cast<size_t>(size));
        while (written < 0 && errno == EINTR);
        return static_cast<qint64>(written);
    };
    writeAll(bytes, write, fail);
    if (reserved && ::ftruncate(file.value, bytes.size()) != 0)
        fail();
    if (::close(std::exchange(file.value, -1)) != 0)
        fail();
}

} // namespace

QString exportRefusal(const QString& path)
{
    const std::filesystem::path target = nativePath(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return newFileRefusal(path, linkedPath(target));
        return deniedMessage(errno, path);
    }
    if (S_ISDIR(status.st_mode))
        return {};
    if (!S_ISREG(status.st_mode))
        return notRegularFileMessage(path);
    if (!hasWriteBit(status.st_mode))
        return QStringLiteral("The file '%1' is read-only.").arg(path);
    if (!canAccess(target, W_OK))
        return deniedMessage(errno, path);
    if (appendOnly(target))
        return deniedMessage(EPERM, path);
    return {};
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // Written through a link to the file it ends at, whose folder takes the new file; the link
    // itself stays as it is.
    const std::filesystem::path target = linkedPath(nativePath(path));
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        writeByRename(path, target, bytes, nullptr);
        return;
    }
    if (!S_ISREG(old.st_mode))
        throw Failure(notRegularFileMessage(path).toStdString());
    // A rename would part the file from its other names, and a folder closed to new files, or
    // that keeps every name it holds, has no place for the new one.
    if (old.st_nlink == 1 && takesReplacements(target.parent_path()) && writeByRename(path, target, bytes, &old))
        return;
    writeInPlace(path, target, bytes);
}

} // namespace folvane
