/*
 * Gives the counting tests a temporary folder to write files into and byte encoders for code-point
 * text. TemporaryFolder makes a uniquely named folder when built and deletes it with its contents
 * when destroyed, so each test gets its own files that do not outlive it. utf8, utf16 and utf32
 * turn a u32string into the bytes of that encoding and also write values that a well-formed
 * encoder would reject, so tests can build broken input. utf16 and utf32 lay out each unit through
 * appendUnit in the byte order asked for.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace folvane::testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / "folvane-counter-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place and needs a writable buffer, so afterwards
        // the pattern string holds the path of the new folder.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // Owner rights go back on first so remove_all can enter and delete a folder that a test
        // made unreadable or unwritable; errors are ignored because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& name, std::string_view bytes) const
    {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // One check after the write catches both a failed open and a failed write, since writing
        // to a failed stream does nothing and leaves it failed.
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
        return file;
    }

private:
    std::filesystem::path path_;
};

inline void appendUnit(std::string& bytes, std::uint32_t unit, int size, bool bigEndian)
{
    for (int k = 0; k < size; ++k) {
        // Unit 0x1234 of size 2 gives bytes 12 34 big-endian (k=0 shifts 8, k=1 shifts 0) and 34
        // 12 little-endian.
        const int shift = 8 * (bigEndian ? size - 1 - k : k);
        bytes += static_cast<char>((unit >> shift) & 0xFFu);
    }
}

// Code points written as UTF-8; surrogates are written as the (ill-formed) three bytes they
// would take, which is what a test needs to build broken input.
inline std::string utf8(std::u32string_view text)
{
    std::string bytes;
    for (const char32_t c : text) {
        const auto value = static_cast<std::uint32_t>(c);
        if (value < 0x80) {
            bytes += static_cast<char>(value);
        } else if (value < 0x800) {
            bytes += static_cast<char>(0xC0 | (value >> 6));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            bytes += static_cast<char>(0xE0 | (value >> 12));
            bytes += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            // Values above 10FFFF still get four bytes: 0x110000 gives F4 90 80 80.
            bytes += static_cast<char>(0xF0 | (value >> 18));
            bytes += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return bytes;
}

// Values at or above 0x10000 become surrogate pairs; lone surrogates stay as they are.
inline std::string utf16(std::u32string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char32_t c : text) {
        const auto value = static_cast<std::uint32_t>(c);
        if (value >= 0x10000) {
            // 0x1F600 gives D83D then DE00; 0x110000 gives DC00 twice, two low surrogates.
            appendUnit(bytes, 0xD800 + ((value - 0x10000) >> 10), 2, bigEndian);
            appendUnit(bytes, 0xDC00 + ((value - 0x10000) & 0x3FF), 2, bigEndian);
        } else {
            appendUnit(bytes, value, 2, bigEndian);
        }
    }
    return bytes;
}

inline std::string utf32(std::u32string_view text, bool bigEndian)
{
    std::string bytes;
    // Every value is written unchanged, surrogates and values above 10FFFF included.
    for (const char32_t c : text)
        appendUnit(bytes, static_cast<std::uint32_t>(c), 4, bigEndian);
    return bytes;
}

} // namespace folvane::testsupport
