#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace folvane {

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

    // Reads up to size bytes; 0 means the end of the file.
    std::size_t read(char* buffer, std::size_t size);

    const std::string& fullPath() const { return fullPath_; }

private:
    int descriptor_ = -1;
    std::string fullPath_;
};

// The whole content of a small file such as a picture.
std::string readWholeFile(const std::filesystem::path& path);

} // namespace folvane
