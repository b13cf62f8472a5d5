#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace folvane {

// The words the user knows from the file layer, naming the full path.
std::string notRegularFileMessage(const std::string& fullPath);
std::string missingFolderMessage(const std::string& fullPath);
std::string accessDeniedMessage(const std::string& fullPath);

// "<system's message>: '<full path>'." for errors that have no words of our own.
std::string systemErrorMessage(int error, const std::string& fullPath);

// The absolute, normalised form of a path: the form every failure message names.
std::string fullPathText(const std::filesystem::path& path);

// An existing regular file opened for reading. Opening never blocks (a FIFO or a device is
// refused at once, not waited on), and every failure is a folvane::Failure whose message names
// the full path in the words the user knows from the file layer.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Reads up to size bytes; 0 means the end of the file. The file ends where it ended when it
    // was opened, or sooner if it was cut short meanwhile: whatever is written to it later is
    // not read, so a file that another program keeps writing still comes to an end. A file that
    // reports no size (those under /proc) is read to its end, unless it reports one later,
    // which makes it an empty file that was written meanwhile.
    std::size_t read(char* buffer, std::size_t size);

    const std::string& fullPath() const { return fullPath_; }

private:
    bool sizeReportedSinceOpen() const;
    std::size_t readSome(char* buffer, std::size_t size);

    int descriptor_ = -1;
    std::string fullPath_;
    bool sizeReportedAtOpen_ = false;
    std::uint64_t unreadBytes_ = 0;
};

// The whole content of a small file such as a picture.
std::string readWholeFile(const std::filesystem::path& path);

} // namespace folvane
