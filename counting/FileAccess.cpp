/*
 * Opens and reads files for the counter, turning every failure into a Failure whose message names
 * the absolute, normalised path. ReadOnlyFile checks at open that the path is a regular file. It
 * then limits its reads to the size seen at open, or reads to the end when no size was reported.
 * openErrorMessage chooses the wording from the errno value.
 */
#include "FileAccess.h"

#include "Failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folvane {
namespace {

std::string inQuotes(const std::string& fullPath) { return "'" + fullPath + "'"; }

bool folderExists(const std::string& fullPath)
{
    std::error_code ignored;
    // Any error while checking counts as "no folder".
    return std::filesystem::is_directory(std::filesystem::path(fullPath).parent_path(), ignored);
}

// A socket refuses to be opened at all (ENXIO); it gets the same words as a FIFO or a folder.
bool namesOtherThanRegularFile(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::string openErrorMessage(int error, const std::filesystem::path& path, const std::string& fullPath)
{
    switch (error) {
    case ENOENT:
        // A missing file in an existing folder gets the file wording; otherwise some folder on the
        // way is missing.
        if (folderExists(fullPath))
            return "Could not find file " + inQuotes(fullPath) + ".";
        return missingFolderMessage(fullPath);
    // A part of the path that names a file instead of a folder gets the missing-folder wording.
    case ENOTDIR:
        return missingFolderMessage(fullPath);
    case EACCES:
    case EPERM:
        return accessDeniedMessage(fullPath);
    default:
        // Other open errors, such as ENXIO for a socket, are checked with stat before falling back
        // to the system's own text.
        if (namesOtherThanRegularFile(path))
            return notRegularFileMessage(fullPath);
        return systemErrorMessage(error, fullPath);
    }
}

} // namespace

std::string notRegularFileMessage(const std::string& fullPath)
{
    return "The path " + inQuotes(fullPath) + " is not a regular file.";
}

std::string missingFolderMessage(const std::string& fullPath)
{
    return "Could not find a part of the path " + inQuotes(fullPath) + ".";
}

std::string accessDeniedMessage(const std::string& fullPath)
{
    return "Access to the path " + inQuotes(fullPath) + " is denied.";
}

std::string systemErrorMessage(int error, const std::string& fullPath)
{
    return std::string(std::strerror(error)) + ": " + inQuotes(fullPath) + ".";
}

std::string fullPathText(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // If absolute fails it can leave the path empty; the path as given is then used.
    if (absolute.empty())
        absolute = path;
    // For example, "a/./b/../c" under /home/x becomes "/home/x/a/c".
    return absolute.lexically_normal().string();
}

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
    : fullPath_(fullPathText(path))
{
    // Non-blocking so that a FIFO without a writer cannot hang the window; the type check
    // below refuses it before any read.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor_ < 0)
        throw Failure(openErrorMessage(errno, path, fullPath_));
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        // errno is saved first, because close could change it.
        const int error = errno;
        ::close(descriptor_);
        throw Failure(systemErrorMessage(error, fullPath_));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw Failure(notRegularFileMessage(fullPath_));
    }
    // A size of 0 is taken as "no size reported", which covers files under /proc. A negative size
    // is clamped to 0.
    sizeReportedAtOpen_ = status.st_size > 0;
    unreadBytes_ = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    // Files are read front to back once: let the kernel read ahead generously.
    ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

ReadOnlyFile::~ReadOnlyFile()
{
    ::close(descriptor_);
}

std::size_t ReadOnlyFile::read(char* buffer, std::size_t size)
{
    // Without a size at open, the file is read to its end. If a size greater than 0 appears later,
    // reading stops at once.
    if (!sizeReportedAtOpen_)
        return sizeReportedSinceOpen() ? 0 : readSome(buffer, size);
    // Never asks for more than was left at open. When unreadBytes_ reaches 0, readSome returns 0
    // without a system call. A file cut short ends early because read returns 0.
    const std::size_t got = readSome(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, unreadBytes_)));
    unreadBytes_ -= got;
    return got;
}

bool ReadOnlyFile::sizeReportedSinceOpen() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        throw Failure(systemErrorMessage(errno, fullPath_));
    return status.st_size > 0;
}

std::size_t ReadOnlyFile::readSome(char* buffer, std::size_t size)
{
    if (size == 0)
        return 0;
    for (;;) {
        const ssize_t got = ::read(descriptor_, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // Reads interrupted by a signal are retried; any other error becomes a Failure.
        if (errno != EINTR)
            throw Failure(systemErrorMessage(errno, fullPath_));
    }
}

std::string readWholeFile(const std::filesystem::path& path)
{
    ReadOnlyFile file(path);
    std::string content;
    char block[65536];
    while (const std::size_t got = file.read(block, sizeof block))
        content.append(block, got);
    return content;
}

} // namespace folvane
