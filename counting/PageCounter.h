#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace folvane {

// Files are read through one buffer of this size, whatever their size.
inline constexpr std::size_t pageCountBufferBytes = 256 * 1024;

// The number of page objects in a file's bytes: the leftmost, non-overlapping matches of
// "/Type\s*/Page[^s]" in the text decoded as UTF-8, or as the UTF-16 or UTF-32 its byte-order
// mark names, with ill-formed bytes replaced.
std::int64_t countPageObjects(std::string_view fileBytes);

// The same count for a file on disk, read in constant memory. Every failure to open or read is
// a folvane::Failure whose message names the full path.
std::int64_t countPdfPages(const std::filesystem::path& path);

// As above with a buffer of the given size, so that blocks can be made to cut the text anywhere.
std::int64_t countPdfPages(const std::filesystem::path& path, std::size_t bufferBytes);

} // namespace folvane
