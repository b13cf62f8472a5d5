// Counting a large PDF-like file against merely reading it through the same buffer.
//
// The file (1 GiB, or FOLVANE_BENCH_BYTES bytes) is written to the temporary folder, or to
// FOLVANE_BENCH_DIR, and unlinked at once: it is read through /proc/self/fd, so it is gone
// however the run ends. Its page objects stand between long streams of random bytes, as in a
// real document whose content streams are compressed.

#include "FileAccess.h"
#include "PageCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// 1 GiB when FOLVANE_BENCH_BYTES is unset.
constexpr std::uint64_t defaultBytes = std::uint64_t{1} << 30;

std::uint64_t fileBytesWanted()
{
    const char* text = std::getenv("FOLVANE_BENCH_BYTES");
    // An empty variable counts as unset; a value that is not a number makes std::stoull throw
    // before any benchmark runs.
    return text != nullptr && *text != '\0' ? std::stoull(text) : defaultBytes;
}

std::filesystem::path benchFolder()
{
    const char* text = std::getenv("FOLVANE_BENCH_DIR");
    return text != nullptr && *text != '\0' ? std::filesystem::path(text) : std::filesystem::temp_directory_path();
}

// xorshift64*: random enough to stand for compressed data, and far faster than the disk.
class RandomBytes {
public:
    // Draws a new 64-bit value every eight bytes and hands out its bytes lowest first. Every call
    // starts with a fresh value, even if the previous call stopped partway through one.
    void fill(char* bytes, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            if (i % 8 == 0)
                next();
            bytes[i] = static_cast<char>(state_ >> (8 * (i % 8)));
        }
    }
    // Gives a value from 0 to bound - 1; bound must not be 0.
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }

private:
    std::uint64_t next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ *= 0x2545F4914F6CDD1DULL;
    }
    // The seed must not be zero, because every step maps zero to zero. A fixed seed gives the same
    // file for the same size on every run.
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

class Writer {
public:
    // All output goes through one 4 MiB buffer, so random data is made in place and written in
    // large blocks.
    explicit Writer(int descriptor) : descriptor_(descriptor), buffer_(std::make_unique<char[]>(capacity)) {}
    ~Writer() { flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void text(const std::string& text) { append(text.data(), text.size()); }
    void random(RandomBytes& random, std::size_t size)
    {
        while (size > 0) {
            // Fills only the room left in the buffer, then flushes once it is full. A stream
            // larger than the buffer is written over several rounds.
            const std::size_t part = std::min(size, capacity - used_);
            random.fill(buffer_.get() + used_, part);
            used_ += part;
            written_ += part;
            size -= part;
            if (used_ == capacity)
                flush();
        }
    }
    std::uint64_t written() const { return written_; }

private:
    static constexpr std::size_t capacity = 4 << 20;

    void append(const char* bytes, std::size_t size)
    {
        // Text goes into the buffer whole, so one text must never be larger than the capacity.
        // Page texts here are a few hundred bytes.
        if (used_ + size > capacity)
            flush();
        std::copy(bytes, bytes + size, buffer_.get() + used_);
        used_ += size;
        written_ += size;
    }
    void flush()
    {
        // write may take fewer bytes than it was given, so the loop goes on until the whole buffer
        // is out.
        for (std::size_t done = 0; done < used_;) {
            const ssize_t wrote = ::write(descriptor_, buffer_.get() + done, used_ - done);
            if (wrote <= 0)
                throw std::runtime_error("cannot write the benchmark file");
            done += static_cast<std::size_t>(wrote);
        }
        used_ = 0;
    }

    int descriptor_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
};

struct PdfLikeFile {
    std::filesystem::path path;
    std::uint64_t bytes = 0;
    std::int64_t pages = 0;
};

// Writes the file into an open, already unlinked descriptor.
PdfLikeFile writePdfLikeFile(int descriptor, std::uint64_t wanted)
{
    RandomBytes random;
    PdfLikeFile file;
    {
        Writer out(descriptor);
        out.text("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<</Type /Catalog /Pages 2 0 R>>\nendobj\n");
        // The loop stops once the target is reached, so the file overshoots it by at most one page
        // and the closing text.
        while (out.written() < wanted) {
            const std::int64_t page = file.pages++;
            // Page n is object 2n+3 and its content stream is 2n+4, so page 0 uses objects 3 and 4
            // and page 1 uses 5 and 6. Objects 1 and 2 are the catalog and the page tree.
            const std::string pageObject = std::to_string(2 * page + 3);
            const std::string contentObject = std::to_string(2 * page + 4);
            // From 65536 to 1048575 bytes, about 544 KiB on average, so 1 GiB gives roughly 1900
            // pages.
            const std::size_t streamBytes = 64 * 1024 + random.below(960 * 1024);
            // Each page object holds one "/Type /Page " match. The catalog and the "/Type /Pages"
            // tree hold none, which is why Count compares against file.pages.
            out.text(pageObject + " 0 obj\n<</Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                     "/Resources <</Font <</F1 5 0 R>>>> /Contents " + contentObject + " 0 R>>\nendobj\n");
            out.text(contentObject + " 0 obj\n<</Length " + std::to_string(streamBytes) +
                     " /Filter /FlateDecode>>\nstream\n");
            out.random(random, streamBytes);
            out.text("\nendstream\nendobj\n");
        }
        out.text("2 0 obj\n<</Type /Pages /Count " + std::to_string(file.pages) +
                 ">>\nendobj\ntrailer\n<</Root 1 0 R>>\n%%EOF\n");
        // The count includes bytes still in the buffer; the Writer's destructor at the end of this
        // block flushes them, so the file is complete before it is returned.
        file.bytes = out.written();
    }
    // The name is already unlinked, so the file is reached through the descriptor. Each open of
    // this path starts at offset 0, independent of the write descriptor's position.
    file.path = "/proc/self/fd/" + std::to_string(descriptor);
    return file;
}

// Uses the same reading class and buffer size as the counter, so the gap between Read and Count is
// the scanning alone.
std::uint64_t readOnly(const std::filesystem::path& path, char* buffer)
{
    folvane::ReadOnlyFile file(path);
    std::uint64_t total = 0;
    while (const std::size_t got = file.read(buffer, folvane::pageCountBufferBytes)) {
        benchmark::DoNotOptimize(buffer);
        total += got;
    }
    benchmark::ClobberMemory();
    return total;
}

// A few runs of each, reported by their median.
void measureLikeTheOthers(benchmark::internal::Benchmark* benchmark)
{
    // Five repetitions, with only the aggregates such as mean and median shown, measured in wall
    // time.
    benchmark->Repetitions(5)->DisplayAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
}

void registerBenchmarks(const PdfLikeFile& file)
{
    // Shared, so the copies held by the Read and CountOverRead lambdas keep one buffer alive after
    // this function returns.
    const auto buffer = std::shared_ptr<char[]>(new char[folvane::pageCountBufferBytes]);
    const auto bytes = static_cast<std::int64_t>(file.bytes);

    measureLikeTheOthers(benchmark::RegisterBenchmark("Read", [file, buffer, bytes](benchmark::State& state) {
        for (auto _ : state) {
            if (readOnly(file.path, buffer.get()) != file.bytes)
                state.SkipWithError("the file was not read whole");
        }
        // Reports throughput in bytes per second over all iterations.
        state.SetBytesProcessed(bytes * state.iterations());
    }));

    measureLikeTheOthers(benchmark::RegisterBenchmark("Count", [file, bytes](benchmark::State& state) {
        for (auto _ : state) {
            if (folvane::countPdfPages(file.path) != file.pages)
                state.SkipWithError("wrong page count");
        }
        state.SetBytesProcessed(bytes * state.iterations());
        state.counters["pages"] = static_cast<double>(file.pages);
    }));

    // Both passes in turn, so that the ratio is not skewed by whatever else the machine does.
    measureLikeTheOthers(benchmark::RegisterBenchmark("CountOverRead", [file, buffer](benchmark::State& state) {
        using Clock = std::chrono::steady_clock;
        // Totals across all iterations, so the ratio is total counting over total reading: for
        // example, 12 s against 4 s gives 3.
        Clock::duration reading{};
        Clock::duration counting{};
        for (auto _ : state) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(readOnly(file.path, buffer.get()));
            const auto read = Clock::now();
            benchmark::DoNotOptimize(folvane::countPdfPages(file.path));
            counting += Clock::now() - read;
            reading += read - start;
        }
        state.counters["ratio"] = std::chrono::duration<double>(counting).count() /
                                  std::chrono::duration<double>(reading).count();
    }));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The process id in the name keeps concurrent runs apart; O_EXCL then refuses any file that
    // already exists.
    const std::filesystem::path path = benchFolder() / ("folvane-counter-bench-" + std::to_string(::getpid()) + ".pdf");
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        std::perror(path.c_str());
        return 1;
    }
    ::unlink(path.c_str());
    // The data stays reachable through the descriptor until the close below, which frees the
    // space.
    const PdfLikeFile file = writePdfLikeFile(descriptor, fileBytesWanted());

    // Start from a cached file: the goal is the counter's speed, not the disk's.
    const auto buffer = std::make_unique<char[]>(folvane::pageCountBufferBytes);
    readOnly(file.path, buffer.get());

    registerBenchmarks(file);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ::close(descriptor);
    return 0;
}
