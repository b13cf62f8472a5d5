#include "PageCounter.h"

#include "FileAccess.h"
#include "PageScanner.h"

#include <algorithm>
#include <memory>

namespace folvane {

std::int64_t countPageObjects(std::string_view fileBytes)
{
    PageScanner scanner;
    scanner.feed(fileBytes);
    return scanner.finish();
}

std::int64_t countPdfPages(const std::filesystem::path& path)
{
    return countPdfPages(path, pageCountBufferBytes);
}

std::int64_t countPdfPages(const std::filesystem::path& path, std::size_t bufferBytes)
{
    ReadOnlyFile file(path);
    bufferBytes = std::max<std::size_t>(bufferBytes, 1);
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferBytes);
    PageScanner scanner;
    // What is written to the file meanwhile is not read; a file cut short is counted as far as it goes.
    while (const std::size_t got = file.read(buffer.get(), bufferBytes))
        scanner.feed({buffer.get(), got});
    return scanner.finish();
}

} // namespace folvane
