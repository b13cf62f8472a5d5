// libFuzzer: the page counter, whole and in pieces through every search, against the plain
// reference.

#include "PageCounter.h"
#include "PageScanner.h"
#include "ReferencePageCount.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::int64_t expected = folvane::reference::countPages(bytes);
    if (folvane::countPageObjects(bytes) != expected)
        std::abort();

    // The first byte picks the block size, so the fuzzer also steers where blocks are cut.
    const std::size_t blockSize = size == 0 ? 1 : 1 + data[0] % 80;
    for (const auto& [name, finder] : folvane::usableTypeFinders()) {
        folvane::PageScanner scanner(finder);
        for (std::size_t at = 0; at < size; at += blockSize)
            scanner.feed(bytes.substr(at, blockSize));
        if (scanner.finish() != expected)
            std::abort();
    }
    return 0;
}
