// Counting files on disk: blocks that cut the text anywhere, bad paths, and constant memory.

#include "AsOrdinaryUser.h"
#include "CounterTestSupport.h"
#include "Failure.h"
#include "FileAccess.h"
#include "PageCounter.h"
#include "ReferencePageCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace folvane {
namespace {

using namespace std::string_literals;
using testsupport::TemporaryFolder;

// Returns what() of the Failure that countPdfPages throws for the path, or "(no failure)" when the
// count succeeds. Each expectation then compares plain strings, and a path that counts without
// failing shows as a readable mismatch. Only Failure is caught; any other exception leaves the
// test.
std::string failureMessage(const std::filesystem::path& path)
{
    try {
        countPdfPages(path);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

// A text that padding moves across block boundaries; the padding goes after the byte-order
// mark and is made of whole code units.
struct BoundaryText {
    // Written once at the very start, before any padding, so the decoder still sees it as the
    // file's mark.
    std::string mark;
    // Repeated `padding` times. "x\0" is one little-endian UTF-16 unit and "\0\0\0x" is one
    // big-endian UTF-32 unit, so padding never moves the body off a unit boundary.
    std::string paddingUnit;
    std::string body;
};

// Builds three groups of texts: each candidate separator between /Type and /Page, each candidate
// character after /Page, and three texts behind a byte-order mark. No counts are listed here,
// because the test takes them from the reference counter.
std::vector<BoundaryText> boundaryTexts()
{
    const std::vector<std::string> whiteSpace = {
        ""s, " \r\n"s, "\xC2\xA0"s, "\xC2\x85"s, "\xE1\x9A\x80"s, "\xE2\x80\x8A"s, "\xE2\x80\xA8"s, "\xE3\x80\x80"s,
        "\xE2\x80\xAF\xE2\x81\x9F"s, "\xE2\x80"s, "\xEF\xBB\xBF"s};
    const std::vector<std::string> next = {
        " "s, "s"s, "/Type/Page "s, "\xC3\xA9"s, "\xF0\x9F\x98\x80"s, "\xE2/"s, "\xE0\x80 "s, "\xC3"s, "\xF0\x9F\x98"s};
    std::vector<BoundaryText> texts;
    // The separators mix real white space with entries that are not white space, so cut texts that
    // must count 0 are tried as well as ones that must count 1.
    for (const std::string& space : whiteSpace)
        texts.push_back({""s, "x"s, "/Type" + space + "/Page "});
    // Several endings are multi-byte sequences cut short at the end of the text. There, whether
    // the key counts depends on the counter telling the true end of the file from the end of a
    // block.
    for (const std::string& after : next)
        texts.push_back({""s, "x"s, "/Type\xE2\x80\xA8/Page" + after});
    texts.push_back({"\xEF\xBB\xBF"s, "x"s, "/Type/Page>>"s});
    // The false flag gives little-endian units, matching the mark in front of them.
    texts.push_back({"\xFF\xFE"s, "x\0"s,
                     testsupport::utf16(U"/Type\u3000/Page\U0001F600/Type /Page\xD800", false)});
    // The two trailing zero bytes are less than one four-byte unit, so the file ends in an
    // incomplete unit.
    texts.push_back({"\0\0\xFE\xFF"s, "\0\0\0x"s,
                     testsupport::utf32(U"/Type\u0085/Page!/Type/Pages", true) + "\0\0"s});
    return texts;
}

TEST(PageCountFile, BlocksCuttingTheTextAnywhereChangeNoCount)
{
    constexpr std::size_t bufferSizes[] = {1, 2, 3, 4, 5, 7, 8, 13, 16, 33, 70};
    TemporaryFolder folder;
    for (const BoundaryText& text : boundaryTexts()) {
        for (std::size_t padding = 0; padding < 70; ++padding) {
            std::string bytes = text.mark;
            for (std::size_t unit = 0; unit < padding; ++unit)
                bytes += text.paddingUnit;
            bytes += text.body;
            const std::filesystem::path file = folder.write("boundary.pdf", bytes);
            // The reference decodes the whole byte string at once, so its count is the one that no
            // block split may change.
            const std::int64_t expected = reference::countPages(bytes);
            for (const std::size_t buffer : bufferSizes) {
                // Paddings of p and p + buffer single-byte units put the text at the same place
                // relative to the block cuts. So only paddings below the buffer size are tried,
                // and the 70 paddings cover the largest buffer.
                if (padding >= buffer)
                    continue;
                ASSERT_EQ(countPdfPages(file, buffer), expected)
                    << "buffer " << buffer << ", padding " << padding << ", text " << text.body;
            }
        }
    }
}

TEST(PageCountFile, KeyAcrossTheRealBufferBoundary)
{
    TemporaryFolder folder;
    // 15 bytes: the first key, a three-byte separator, the second key, then a two-byte character
    // after it.
    const std::string text = "/Type\xE2\x80\xA8/Page\xC3\xA9";
    for (std::size_t before = 1; before <= text.size() + 1; ++before) {
        // The filler takes the first pageCountBufferBytes - before bytes, so the text starts
        // `before` bytes ahead of that offset. For example, before = 6 leaves "/Type" and the
        // separator's first byte ahead of the cut. The last value, 16, leaves the whole text ahead
        // of it.
        std::string bytes(pageCountBufferBytes - before, '\x9C');
        bytes += text;
        // Trailing filler keeps the end of the file from coming straight after the text.
        bytes += std::string(40, '\x9C');
        const std::filesystem::path file = folder.write("large.pdf", bytes);
        EXPECT_EQ(countPdfPages(file), 1) << before << " bytes of the text in the first block";
    }
}

TEST(PageCountFile, FileAndBytesInMemoryAgree)
{
    TemporaryFolder folder;
    std::string bytes = "%PDF-1.7\n";
    // Each object adds one counted "/Type /Page" and one "/Type/Pages", which counts 0, so 3000
    // objects count 3000. The filler after each object is object % 97 bytes long, which shifts
    // later keys to ever different offsets.
    for (int object = 0; object < 3000; ++object) {
        bytes += "<</Type /Page /Parent 1 0 R>>\n<</Type/Pages>> stream \xE2\x80\xA8\xFF\x01 endstream\n";
        bytes += std::string(static_cast<std::size_t>(object % 97), static_cast<char>(0xA0 + object % 50));
    }
    const std::filesystem::path file = folder.write("document.pdf", bytes);
    EXPECT_EQ(countPageObjects(bytes), 3000);
    EXPECT_EQ(countPdfPages(file), 3000);
}

TEST(PageCountFile, MissingFileAndMissingFolder)
{
    TemporaryFolder folder;
    // The folder exists, so the message is about a missing file. Further down, the folder "gone"
    // does not exist, which gives a different message.
    const std::filesystem::path missingFile = folder.path() / "missing.pdf";
    EXPECT_EQ(failureMessage(missingFile), "Could not find file '" + missingFile.string() + "'.");
    const std::filesystem::path missingFolder = folder.path() / "gone" / "missing.pdf";
    EXPECT_EQ(failureMessage(missingFolder), "Could not find a part of the path '" + missingFolder.string() + "'.");
}

TEST(PageCountFile, RelativePathIsNamedInFull)
{
    const std::filesystem::path relative = "no-such-folder-here/missing.pdf";
    // The message must name the path resolved against the current directory, not the relative text
    // that was passed.
    const std::string full = (std::filesystem::current_path() / relative).string();
    EXPECT_EQ(failureMessage(relative), "Could not find a part of the path '" + full + "'.");
}

TEST(PageCountFile, FileThatMayNotBeRead)
{
    TemporaryFolder folder;
    // Only the file is closed: its folder is open to everyone.
    using std::filesystem::perms;
    // The folder stays readable and searchable by others, so a failure can only come from the
    // file's own permissions.
    std::filesystem::permissions(folder.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                    perms::others_read | perms::others_exec);
    const std::filesystem::path file = folder.write("secret.pdf", "/Type/Page ");
    std::filesystem::permissions(file, perms::none);
    const testing::AsOrdinaryUser user;
    // The check only means something without elevated rights, since a process with them can read
    // the file despite its permission bits. The test stops if those rights could not be given up.
    ASSERT_TRUE(user.ordinary()) << "cannot take the rights of an ordinary user";
    EXPECT_EQ(failureMessage(file), "Access to the path '" + file.string() + "' is denied.");
}

TEST(PageCountFile, OnlyRegularFilesAreReadAndNothingWaits)
{
    TemporaryFolder folder;
    const std::filesystem::path fifo = folder.path() / "pipe.pdf";
    // Opening a FIFO for reading blocks until a writer opens it, so a counter that opened it
    // before checking its type would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const std::filesystem::path socketPath = folder.path() / "socket.pdf";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and at most sizeof sun_path - 1 bytes are copied, so the path stays
    // zero-terminated. The assert makes sure the path is not cut.
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding creates the socket file at socketPath.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // A folder, a FIFO, a socket and a character device must each give the same message.
    for (const std::filesystem::path& path : {folder.path(), fifo, socketPath, std::filesystem::path("/dev/null")})
        EXPECT_EQ(failureMessage(path), "The path '" + path.string() + "' is not a regular file.");
    ::close(listener);
}

// Appends page keys to a file from another thread, from the moment the file is first read
// until the appender ends or has written `limit` bytes: a program that keeps writing a file
// while it is counted.
class Appender {
public:
    // The inotify descriptor reports IN_ACCESS events, which are reads of the watched file. The
    // constructor throws if the descriptor or the watch cannot be made, and in that case no thread
    // is started.
    Appender(const std::filesystem::path& path, std::size_t limit)
        : watch_(::inotify_init1(IN_CLOEXEC))
    {
        // Watched before the count starts, so that its first read cannot be missed.
        if (watch_ < 0 || ::inotify_add_watch(watch_, path.c_str(), IN_ACCESS) < 0)
            throw std::runtime_error("cannot watch " + path.string());
        // The thread gets its own copies of path and limit, and it reads watch_ and stop_ through
        // this; both are set before this line.
        thread_ = std::thread([this, path, limit] { appendFromFirstRead(path, limit); });
    }
    // stop_ is set before the join, so the thread leaves its loops within one 10 ms poll or one
    // write. The watch is closed only after the join because the thread polls it.
    ~Appender()
    {
        stop_ = true;
        thread_.join();
        ::close(watch_);
    }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

private:
    // Polls the watch in 10 ms slices until the first read event or until stop_ is set. A poll
    // error also ends the wait, and appending then starts as well.
    void appendFromFirstRead(const std::filesystem::path& path, std::size_t limit)
    {
        pollfd watch{watch_, POLLIN, 0};
        while (!stop_ && ::poll(&watch, 1, 10) == 0) {
        }
        if (stop_)
            return;
        // O_APPEND puts each write at the current end of the file, after the bytes that were there
        // when the counter opened it.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        std::string keys;
        // 4096 copies of the 11-byte key make 45056 bytes per write.
        for (int key = 0; key < 4096; ++key)
            keys += "/Type/Page ";
        // A short write adds only what it wrote. A failed or empty write ends the loop, and so
        // does each write to a descriptor that failed to open.
        for (std::size_t written = 0; !stop_ && written < limit;) {
            const ssize_t wrote = ::write(descriptor, keys.data(), keys.size());
            if (wrote <= 0)
                break;
            written += static_cast<std::size_t>(wrote);
        }
        ::close(descriptor);
    }

    int watch_;
    // Atomic because the destructor sets it on the test's thread while the appender thread reads
    // it.
    std::atomic<bool> stop_ = false;
    
    std::thread thread_;
};

TEST(PageCountFile, AFileWrittenWhileCountedGivesTheCountItHeldWhenOpened)
{
    TemporaryFolder folder;
    std::string bytes;
    // 50000 keys of 15 bytes make 750000 bytes.
    for (int key = 0; key < 50000; ++key)
        bytes += "<</Type/Page>>\n";
    const std::filesystem::path file = folder.write("growing.pdf", bytes);
    // The appender may add up to 32 MiB (33554432 bytes) of further keys once the count first
    // reads the file, yet the count must stay 50000.
    Appender appender(file, std::size_t{32} << 20);
    // Small blocks, so that the writer is well under way before the end of what was there.
    EXPECT_EQ(countPdfPages(file, 64), 50000);
}

// Reads the file whole, with `change` made to it between the open and the first read.
std::string readAfter(const std::filesystem::path& path, const std::function<void()>& change)
{
    // Opened before `change` runs, so the content read shows which size the file is held to.
    ReadOnlyFile file(path);
    change();
    std::string content;
    // Seven bytes per read, so the 38-byte text takes several reads, all made after the change.
    char block[7];
    while (const std::size_t got = file.read(block, sizeof block))
        content.append(block, got);
    return content;
}

TEST(PageCountFile, AFileIsReadAsFarAsItWentWhenOpened)
{
    TemporaryFolder folder;
    // A failing ASSERT_EQ returns only from the lambda, not from the test.
    const auto truncate = [](const std::filesystem::path& path, off_t size) {
        ASSERT_EQ(::truncate(path.c_str(), size), 0);
    };
    const auto append = [](const std::filesystem::path& path, const std::string& text) {
        // The temporary stream flushes and closes at the end of the statement, before the read.
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
    };
    // 38 bytes long.
    const std::string text = "%PDF /Type/Page >> /Type/Page >> %%EOF";

    const std::filesystem::path grown = folder.write("grown.pdf", text);
    // What is appended after the open is not read; only the 38 bytes there at opening are.
    EXPECT_EQ(readAfter(grown, [&] { append(grown, "/Type/Page "); }), text);

    const std::filesystem::path cut = folder.write("cut.pdf", text);
    // Cut to 9 bytes, so only those 9 remain to be read.
    EXPECT_EQ(readAfter(cut, [&] { truncate(cut, 9); }), text.substr(0, 9));

    const std::filesystem::path cutAndGrown = folder.write("cut-and-grown.pdf", text);
    // Emptied, then refilled with 76 bytes. The read stops after the 38 bytes the file held at
    // opening, and those 38 bytes are again `text`.
    EXPECT_EQ(readAfter(cutAndGrown, [&] { truncate(cutAndGrown, 0); append(cutAndGrown, text + text); }), text);

    const std::filesystem::path empty = folder.write("empty.pdf", "");
    EXPECT_EQ(readAfter(empty, [&] { append(empty, text); }), "") << "an empty file written meanwhile";
}

// A file under /proc reports no size and is made as it is read: it is read to its end.
TEST(PageCountFile, AFileThatReportsNoSizeIsReadWhole)
{
    // Saves the thread's name so it can be restored. On Linux a thread name is at most 16 bytes,
    // terminator included.
    char name[16] = {};
    ASSERT_EQ(::pthread_getname_np(::pthread_self(), name, sizeof name), 0);
    // The name becomes the file's content: its 12 bytes hold a key with a character after /Page.
    ASSERT_EQ(::pthread_setname_np(::pthread_self(), "/Type/Page x"), 0);
    struct stat status {};
    // The test needs a file that reports size 0 while it has content, and this checks that the
    // file does.
    const bool reportsNoSize = ::stat("/proc/thread-self/comm", &status) == 0 && status.st_size == 0;
    const std::int64_t pages = countPdfPages("/proc/thread-self/comm");
    ::pthread_setname_np(::pthread_self(), name);
    ASSERT_TRUE(reportsNoSize);
    EXPECT_EQ(pages, 1);
}

long peakResidentKilobytes()
{
    // On Linux, VmHWM in /proc/self/status is the peak resident set size, in kilobytes.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 tests for the prefix. stol skips the spaces after the colon and
        // stops at " kB", so "VmHWM:   20480 kB" gives 20480.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    // -1 when the line is missing, which fails the ASSERT_GT in the test.
    return -1;
}

// GCC defines __SANITIZE_ADDRESS__ under AddressSanitizer, and Clang reports it through
// __has_feature. That check sits in a nested #if because a compiler without __has_feature could
// not evaluate it in a combined condition.
bool underSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

TEST(PageCountFile, FourGibibyteFileInLittleMemory)
{
    if (underSanitizer())
        GTEST_SKIP() << "the sanitizer's own memory hides the counter's";
    // Holes in a memory file system read as shared zero pages: a fraction of a second, where a
    // disk file system fills the page cache with 4 GiB of zeros first.
    std::error_code ignored;
    // The error_code form keeps a missing /dev/shm from throwing, and access checks that the
    // folder is writable.
    const bool haveMemoryFolder = std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0;
    TemporaryFolder folder(haveMemoryFolder ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path());
    const std::filesystem::path path = folder.path() / "huge.pdf";
    // 4 << 30 = 4294967296 bytes, one more than the largest 32-bit unsigned value.
    constexpr off_t size = off_t{4} << 30;
    {
        // Sparse: the holes read as zero bytes and take no disk space.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(descriptor, 0);
        // ftruncate makes the file 4 GiB long without writing data, so only the three keys below
        // take space.
        ASSERT_EQ(::ftruncate(descriptor, size), 0);
        const std::string key = "/Type/Page ";
        // Three 11-byte keys are written. One is at the start, one spans bytes 2147483645 to
        // 2147483655 across the middle, and one ends on the last byte, so its trailing space is
        // the file's final byte.
        for (const off_t at : {off_t{0}, size / 2 - 3, size - 11})
            ASSERT_EQ(::pwrite(descriptor, key.data(), key.size(), at), static_cast<ssize_t>(key.size()));
        ::close(descriptor);
    }
    // Forget the peak of the tests before, where the kernel allows it.
    std::ofstream("/proc/self/clear_refs") << "5";

    EXPECT_EQ(countPdfPages(path), 3);

    const long peak = peakResidentKilobytes();
    ASSERT_GT(peak, 0);
    // 64 * 1024 kilobytes is 64 MiB, under 2% of the file's size.
    EXPECT_LT(peak, 64 * 1024) << "kilobytes resident at the peak";
}

} // namespace
} // namespace folvane
