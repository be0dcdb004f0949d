#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <type_traits>
#include <unistd.h>

#include "bytetail.h"
#include "lu.h"
#include "support.h"

using seam::Call;

namespace
{

// An argument vector as main receives it, null-terminated.
struct Args {
    explicit Args(std::vector<std::string> args) : text(std::move(args))
    {
        for (std::string &a : text) {
            pointers.push_back(a.data());
        }
        pointers.push_back(nullptr);
    }
    Args(const Args &) = delete;
    Args &operator=(const Args &) = delete;

    std::int32_t argc() const { return static_cast<std::int32_t>(text.size()); }
    char **argv() { return pointers.data(); }

    std::vector<std::string> text;
    std::vector<char *> pointers;
};

// lu_display_file for each position in turn, each with a fresh read-only
// descriptor opened (and closed afterwards) outside the captured calls, as
// the driver would.
std::string display(Args &args, const std::vector<std::int32_t> &positions)
{
    g_progname = "bytetail";
    std::vector<int> fds;
    for (std::int32_t p : positions) {
        const bool named = p >= 0 && p < args.argc();
        fds.push_back(named ? open(args.text[static_cast<std::size_t>(p)].c_str(), O_RDONLY) : -1);
    }
    std::string out = capture([&] {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            lu_display_file(positions[i], fds[i], args.argc(), args.argv());
        }
    });
    for (int fd : fds) {
        if (fd != -1) {
            close(fd);
        }
    }
    return out;
}

std::string display(std::vector<std::string> args, const std::vector<std::int32_t> &positions)
{
    Args a(std::move(args));
    return display(a, positions);
}

// fn run with descriptor 0 reading the given bytes, and what it wrote.
std::string with_input(const std::string &bytes, const std::function<void()> &fn)
{
    TempDir tmp;
    const int fd = open(tmp.file("stdin", bytes).c_str(), O_RDONLY);
    const int saved = dup(0);
    dup2(fd, 0);
    close(fd);
    std::string out = capture(fn);
    dup2(saved, 0);
    close(saved);
    return out;
}

// fn run with a descriptor 0 that cannot be read: open for writing only.
std::string without_input(const std::function<void()> &fn)
{
    const int saved = dup(0);
    const int fd = open("/dev/null", O_WRONLY);
    dup2(fd, 0);
    close(fd);
    std::string out = capture(fn);
    dup2(saved, 0);
    close(saved);
    return out;
}

std::string last(const std::string &bytes, std::size_t n)
{
    return n >= bytes.size() ? bytes : bytes.substr(bytes.size() - n);
}

// The calls made on one file, in order, as short words: "open", "fstat",
// "read" (a one-byte read that got its byte), "eof", "fail", "write" (one
// byte to descriptor 1), "close", "malloc"; writes of texts appear as
// "text".
std::vector<std::string> calls()
{
    std::vector<std::string> words;
    for (const seam::Record &r : seam::log()) {
        switch (r.call) {
        case Call::open:
            words.emplace_back("open");
            break;
        case Call::close:
            words.emplace_back("close");
            break;
        case Call::read:
            EXPECT_EQ(r.size, 1U);
            words.emplace_back(r.result == 1 ? "read" : r.result == 0 ? "eof" : "fail");
            break;
        case Call::write:
            EXPECT_EQ(r.fd, 1);
            words.emplace_back(r.size == 1 ? "write" : "text");
            break;
        case Call::fstat:
            words.emplace_back("fstat");
            break;
        case Call::malloc:
            words.emplace_back("malloc");
            break;
        default:
            words.emplace_back("other");
        }
    }
    return words;
}

std::vector<std::string> repeat(const std::vector<std::string> &words, std::int64_t times)
{
    std::vector<std::string> all;
    for (std::int64_t i = 0; i < times; ++i) {
        all.insert(all.end(), words.begin(), words.end());
    }
    return all;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The calls that lu_tail makes on a regular file of size bytes for a count
// from 0 to size: its open and fstat, the count's open, reads and close,
// the skip, the tail, and the close of the driver's descriptor.
std::vector<std::string> regular_file_calls(std::int64_t size, std::int64_t count)
{
    return std::vector<std::string>{"open", "fstat", "open"} + repeat({"read"}, size) +
           std::vector<std::string>{"eof", "close"} + repeat({"read"}, size - count) +
           repeat({"read", "write"}, count) + std::vector<std::string>{"eof", "close"};
}

struct Fixture {
    TempDir tmp;
    std::string a = tmp.file("a", "hello\n");
    std::string b = tmp.file("b", "xyz");
    std::string empty = tmp.file("empty", "");
    std::string missing = tmp.path("missing");
};

std::string header(const std::string &name, bool first)
{
    return (first ? "==> " : "\n==> ") + name + " <==\n";
}

// A pipe holding the given bytes (no more than a pipe holds) whose writing
// end is already closed, named by its path under /dev/fd: a file that can be
// read once, to its end, without waiting for anything.
struct PipeFile {
    explicit PipeFile(const std::string &bytes)
    {
        int ends[2];
        if (pipe(ends) != 0 ||
            write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ADD_FAILURE() << "pipe of " << bytes.size() << " bytes";
        }
        close(ends[1]);
        fd = ends[0];
        path = "/dev/fd/" + std::to_string(fd);
    }
    ~PipeFile() { close(fd); }
    PipeFile(const PipeFile &) = delete;
    PipeFile &operator=(const PipeFile &) = delete;

    int fd = -1;
    std::string path;
};

// The sizes of the blocks taken, in order.
std::vector<std::size_t> blocks()
{
    std::vector<std::size_t> sizes;
    for (const seam::Record &r : seam::log()) {
        if (r.call == Call::malloc) {
            sizes.push_back(r.size);
        }
    }
    return sizes;
}

} // namespace

TEST(LuPrintName, HeaderRuleByArgumentCount)
{
    const struct {
        std::int32_t position;
        std::int32_t argc;
        std::string out;
    } cases[] = {
        {3, 4, ""},
        {3, 3, ""},
        {3, 0, ""},
        {3, 5, "==> a <==\n"},
        {4, 5, "\n==> a <==\n"},
        {9, 12, "\n==> a <==\n"},
        {2, 5, "==> a <==\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(capture([&] { lu_print_name(c.position, c.argc, "a"); }), c.out)
            << c.position << " " << c.argc;
        EXPECT_EQ(seam::count(Call::write), c.out.empty() ? 0U : 3U);
    }
    // The name goes out as given, spaces and all, in a write of its own.
    EXPECT_EQ(capture([] { lu_print_name(4, 6, " x y "); }), "\n==>  x y  <==\n");
    ASSERT_EQ(seam::log().size(), 3U);
    EXPECT_EQ(seam::log()[1].size, 5U);
}

TEST(LuSizeFile, CountsWhatCanBeRead)
{
    static_assert(std::is_same_v<decltype(lu_size_file("")), std::int64_t>,
                  "sizes of 2 GiB and more must not wrap");
    Fixture f;
    g_progname = "bytetail";
    const std::string big = f.tmp.file("big", noise(70000));
    const struct {
        std::string path;
        std::int64_t size;
        std::string out;
    } cases[] = {
        {f.a, 6, ""},
        {f.b, 3, ""},
        {f.empty, 0, ""},
        {big, 70000, ""},
        {f.missing, 0, "bytetail: " + f.missing + ": No such file or directory\n"},
        {f.tmp.dir, 0, "bytetail: " + f.tmp.dir + ": Is a directory\n"},
    };
    for (const auto &c : cases) {
        std::int64_t size = -1;
        EXPECT_EQ(capture([&] { size = lu_size_file(c.path.c_str()); }), c.out) << c.path;
        EXPECT_EQ(size, c.size) << c.path;
    }
    // The directory was opened, failed its first read, and was closed.
    EXPECT_EQ(calls(), (std::vector<std::string>{"open", "fail", "text", "text", "text", "text",
                                                 "text", "write", "close"}));
}

TEST(LuSizeFile, OneByteReadsThroughAnOpeningOfItsOwn)
{
    Fixture f;
    for (std::int64_t size : {0, 1, 6, 100}) {
        const std::string path = f.tmp.file("s", std::string(static_cast<std::size_t>(size), 's'));
        capture([&] { lu_size_file(path.c_str()); });
        const std::vector<std::string> expected = std::vector<std::string>{"open"} +
                                                  repeat({"read"}, size) +
                                                  std::vector<std::string>{"eof", "close"};
        EXPECT_EQ(calls(), expected);
        EXPECT_EQ(seam::log().back().fd, seam::log().front().fd);
    }
    // A descriptor the caller holds on the same file keeps its place.
    const int fd = open(f.a.c_str(), O_RDONLY);
    char byte = 0;
    ASSERT_EQ(read(fd, &byte, 1), 1);
    capture([&] { lu_size_file(f.a.c_str()); });
    ASSERT_EQ(read(fd, &byte, 1), 1);
    EXPECT_EQ(byte, 'e');
    close(fd);
}

TEST(LuSizeFile, InjectedFailures)
{
    Fixture f;
    g_progname = "bytetail";
    const std::string line = "bytetail: " + f.a + ": ";
    struct Case {
        std::vector<std::tuple<Call, std::size_t, int>> failures;
        std::int64_t size;
        std::string out;
    };
    const Case cases[] = {
        {{{Call::open, 1, EACCES}}, 0, line + "Permission denied\n"},
        {{{Call::read, 1, EIO}}, 0, line + "Input/output error\n"},
        {{{Call::read, 5, EIO}}, 4, line + "Input/output error\n"},
        {{{Call::close, 1, EIO}}, 6, line + "Input/output error\n"},
        {{{Call::read, 3, EIO}, {Call::close, 1, EBADF}},
         2,
         line + "Input/output error\n" + line + "Bad file descriptor\n"},
    };
    for (const Case &c : cases) {
        seam::reset();
        for (const auto &[call, nth, err] : c.failures) {
            seam::fail(call, nth, err);
        }
        std::int64_t size = -1;
        EXPECT_EQ(capture([&] { size = lu_size_file(f.a.c_str()); }), c.out);
        EXPECT_EQ(size, c.size);
        // Whatever failed, what was opened was closed, and no read followed
        // a failing one.
        EXPECT_EQ(seam::count(Call::close),
                  c.failures.size() == 1 && std::get<0>(c.failures[0]) == Call::open ? 0U : 1U);
        const std::vector<std::string> words = calls();
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (words[i] == "fail") {
                EXPECT_NE(words[i + 1], "read");
            }
        }
    }
    seam::reset();
}

TEST(LuDisplayFile, Tails)
{
    Fixture f;
    const struct {
        std::vector<std::string> args;
        std::vector<std::int32_t> positions;
        std::string out;
    } cases[] = {
        {{"bytetail", "-c", "3", f.a}, {3}, "lo\n"},
        {{"bytetail", "-c", "3", f.a, f.b},
         {3, 4},
         header(f.a, true) + "lo\n" + header(f.b, false) + "xyz"},
        {{"bytetail", "-c", "3", f.b, f.a},
         {3, 4},
         header(f.b, true) + "xyz" + header(f.a, false) + "lo\n"},
        {{"bytetail", "-c", "0", f.a}, {3}, ""},
        {{"bytetail", "-c", "0", f.a, f.b}, {3, 4}, header(f.a, true) + header(f.b, false)},
        {{"bytetail", "-c", "6", f.a}, {3}, "hello\n"},
        {{"bytetail", "-c", "1", f.a}, {3}, "\n"},
        // A count beyond the size shows the whole file.
        {{"bytetail", "-c", "7", f.a}, {3}, "hello\n"},
        {{"bytetail", "-c", "2147483647", f.a}, {3}, "hello\n"},
        // The option letter in either case, later bytes ignored.
        {{"bytetail", "-C", "3", f.a}, {3}, "lo\n"},
        {{"bytetail", "-cfoo", "3", f.a}, {3}, "lo\n"},
        {{"bytetail", "-x", "3", f.a, f.b}, {3, 4}, ""},
        // The count as lu_atoi reads it.
        {{"bytetail", "-c", "3abc", f.a}, {3}, "lo\n"},
        {{"bytetail", "-c", " +3", f.a}, {3}, "lo\n"},
        {{"bytetail", "-c", "abc", f.a}, {3}, ""},
        {{"bytetail", "-c", "", f.a, f.b}, {3, 4}, header(f.a, true) + header(f.b, false)},
        // A negative count asks to skip past the end: nothing, silently.
        // The skip count is 64 bits wide, so even the most negative counts,
        // which would wrap to a negative skip in 32 bits, show nothing.
        {{"bytetail", "-c", "-5", f.a}, {3}, ""},
        {{"bytetail", "-c", "-5", f.a, f.b}, {3, 4}, header(f.a, true) + header(f.b, false)},
        {{"bytetail", "-c", "-2147483647", f.a}, {3}, ""},
        {{"bytetail", "-c", "-2147483648", f.a}, {3}, ""},
        {{"bytetail", "-c", "2147483648", f.a}, {3}, ""},
        {{"bytetail", "-c", "4294967299", f.a}, {3}, "lo\n"},
        // Empty files.
        {{"bytetail", "-c", "0", f.empty}, {3}, ""},
        {{"bytetail", "-c", "3", f.empty}, {3}, ""},
        {{"bytetail", "-c", "0", f.empty, f.a}, {3, 4}, header(f.empty, true) + header(f.a, false)},
        {{"bytetail", "-c", "3", f.a, f.empty},
         {3, 4},
         header(f.a, true) + "lo\n" + header(f.empty, false)},
        // A directory opens, but neither counting nor showing can read it.
        {{"bytetail", "-c", "3", f.tmp.dir},
         {3},
         "bytetail: " + f.tmp.dir + ": Is a directory\nbytetail: " + f.tmp.dir +
             ": Is a directory\n"},
    };
    for (const auto &c : cases) {
        Args args(c.args);
        EXPECT_EQ(display(args, c.positions), c.out) << testing::PrintToString(c.args);
    }
}

TEST(LuDisplayFile, RefusedOptionOrPositionTouchesNothing)
{
    Fixture f;
    const struct {
        std::vector<std::string> args;
        std::int32_t position;
    } cases[] = {
        {{"bytetail", "-x", "3", f.a, f.b}, 3}, {{"bytetail", "c", "3", f.a, f.b}, 4},
        {{"bytetail", "-", "3", f.a, f.b}, 3},  {{"bytetail", "", "3", f.a}, 3},
        {{"bytetail", "-c", "3", f.a}, 4},      {{"bytetail", "-c", "3", f.a}, 2},
        {{"bytetail", "-c", "3", f.a}, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(display(c.args, {c.position}), "") << testing::PrintToString(c.args);
        EXPECT_TRUE(seam::log().empty()) << testing::PrintToString(c.args);
    }
}

TEST(LuDisplayFile, SystemCalls)
{
    // For a file of S bytes and a count N from 0 to S: S + 1 reads to count
    // through a second opening, S - N to skip and N + 1 to show, N writes,
    // every read and write of one byte, and the caller's descriptor is
    // neither closed nor moved.
    TempDir tmp;
    for (std::int64_t s : {0, 1, 6, 40}) {
        const std::string path = tmp.file("f", noise(static_cast<std::size_t>(s)));
        for (std::int64_t n = 0; n <= s + 2; ++n) {
            const std::string count = std::to_string(n);
            const std::string out = display({"bytetail", "-c", count, path}, {3});
            EXPECT_EQ(out, last(noise(static_cast<std::size_t>(s)), static_cast<std::size_t>(n)));
            const std::int64_t shown = n <= s ? n : s;
            const std::vector<std::string> expected =
                std::vector<std::string>{"open"} + repeat({"read"}, s) +
                std::vector<std::string>{"eof", "close"} + repeat({"read"}, s - shown) +
                repeat({"read", "write"}, shown) + std::vector<std::string>{"eof"};
            EXPECT_EQ(calls(), expected) << s << " " << n;
            // Counting reads the second descriptor only; the rest reads the
            // caller's.
            const int second = seam::log().front().fd;
            EXPECT_EQ(seam::count(Call::read, second), static_cast<std::size_t>(s + 1));
            EXPECT_EQ(seam::count(Call::read),
                      static_cast<std::size_t>(s + 1 + (s - shown) + shown + 1));
        }
    }
    // A header line is three writes; a negative count reads the file to
    // its end in the skip and writes nothing more.
    const std::string a = tmp.file("a", "hello\n");
    display({"bytetail", "-c", "-5", a, a}, {3});
    const std::vector<std::string> expected =
        std::vector<std::string>{"text", "text", "text", "open"} + repeat({"read"}, 6) +
        std::vector<std::string>{"eof", "close"} + repeat({"read"}, 6) +
        std::vector<std::string>{"eof"};
    EXPECT_EQ(calls(), expected);
}

TEST(LuDisplayFile, LeavesTheDescriptorOpenWhereReadingStopped)
{
    Fixture f;
    g_progname = "bytetail";
    Args accepted({"bytetail", "-c", "3", f.a});
    Args refused({"bytetail", "-x", "3", f.a});
    const int fd = open(f.a.c_str(), O_RDONLY);
    char byte = 0;
    capture([&] { lu_display_file(3, fd, refused.argc(), refused.argv()); });
    EXPECT_EQ(seam::log().size(), 0U);
    ASSERT_EQ(read(fd, &byte, 1), 1);
    EXPECT_EQ(byte, 'h');
    // The skip goes on from wherever the caller left the descriptor.
    EXPECT_EQ(capture([&] { lu_display_file(3, fd, accepted.argc(), accepted.argv()); }), "o\n");
    EXPECT_EQ(read(fd, &byte, 1), 0);
    EXPECT_EQ(close(fd), 0);
}

TEST(LuDisplayFile, InjectedFailures)
{
    // File a, count 3: reads 1 to 7 count it, 8 to 10 skip, 11 to 14 show.
    Fixture f;
    const std::string line = "bytetail: " + f.a + ": ";
    const std::string eio = line + "Input/output error\n";
    struct Case {
        Call call;
        std::size_t nth;
        std::string count;
        std::string out;
    };
    const Case cases[] = {
        // Counting cut short: the count goes on with what it saw, so the
        // tail starts earlier than it should.
        {Call::read, 1, "3", eio + "hello\n"},
        {Call::read, 6, "3", eio + "llo\n"},
        {Call::read, 7, "3", eio + "lo\n"},
        {Call::close, 1, "3", eio + "lo\n"},
        // The second opening fails: a size of 0, so the whole file.
        {Call::open, 1, "3", line + "Permission denied\nhello\n"},
        {Call::open, 1, "0", line + "Permission denied\nhello\n"},
        // A failing skip shows nothing of the file.
        {Call::read, 8, "3", eio},
        {Call::read, 10, "3", eio},
        // A failing read while showing keeps what was written.
        {Call::read, 11, "3", eio},
        {Call::read, 12, "3", "l" + eio},
        {Call::read, 13, "3", "lo" + eio},
        {Call::read, 14, "3", "lo\n" + eio},
    };
    for (const Case &c : cases) {
        seam::reset();
        seam::fail(c.call, c.nth, c.call == Call::open ? EACCES : EIO);
        EXPECT_EQ(display({"bytetail", "-c", c.count, f.a}, {3}), c.out) << c.nth << " " << c.count;
        // No read follows a failing one on the same descriptor.
        const auto &log = seam::log();
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].call == Call::read && log[i].result == -1) {
                for (std::size_t j = i + 1; j < log.size(); ++j) {
                    EXPECT_FALSE(log[j].call == Call::read && log[j].fd == log[i].fd);
                }
            }
        }
    }
    // With several files the header comes first and the error lines after.
    seam::reset();
    seam::fail(Call::read, 1, EIO);
    EXPECT_EQ(display({"bytetail", "-c", "3", f.a, f.b}, {3, 4}),
              header(f.a, true) + eio + "hello\n" + header(f.b, false) + "xyz");
    // Failing writes change nothing else.
    seam::reset();
    seam::fail(Call::write, 1, EPIPE, true);
    EXPECT_EQ(display({"bytetail", "-c", "3", f.a, f.b}, {3, 4}), "");
    EXPECT_EQ(seam::count(Call::read), (7U + 3U + 4U) + (4U + 0U + 4U));
    seam::reset();
}

TEST(LuStdin, CopiesByteForByte)
{
    EXPECT_EQ(with_input("", [] { lu_stdin(); }), "");
    EXPECT_EQ(calls(), std::vector<std::string>{"eof"});
    EXPECT_EQ(with_input("abc", [] { lu_stdin(); }), "abc");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"read", "write", "read", "write", "read", "write", "eof"}));
    for (const seam::Record &r : seam::log()) {
        EXPECT_EQ(r.fd, r.call == Call::read ? 0 : 1);
    }
    const std::string bytes = all_bytes() + noise(1000);
    EXPECT_EQ(with_input(bytes, [] { lu_stdin(); }), bytes);
}

TEST(LuStdin, FailingReadWritesTheBareMessage)
{
    seam::fail(Call::read, 1, EIO);
    EXPECT_EQ(with_input("abc", [] { lu_stdin(); }), "Input/output error");
    seam::reset();
    seam::fail(Call::read, 3, EIO);
    EXPECT_EQ(with_input("abc", [] { lu_stdin(); }), "abInput/output error");
    EXPECT_EQ(seam::count(Call::read), 3U);
    seam::reset();
    EXPECT_EQ(without_input([] { lu_stdin(); }), "Bad file descriptor");
}

TEST(LuTail, UsageAndProgramName)
{
    Fixture f;
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{}, "usage: bytetail -c N [FILE]...\n"},
        {{""}, "usage: bytetail -c N [FILE]...\n"},
        {{"bytetail"}, "usage: bytetail -c N [FILE]...\n"},
        {{"/usr/local/bin/tl", "-c"}, "usage: tl -c N [FILE]...\n"},
        {{"./bytetail", "-x", "3", f.a}, "usage: bytetail -c N [FILE]...\n"},
        {{"bytetail", "c", "3", f.a}, "usage: bytetail -c N [FILE]...\n"},
        {{"bytetail", "-", "3"}, "usage: bytetail -c N [FILE]...\n"},
        {{"bytetail", "", "3"}, "usage: bytetail -c N [FILE]...\n"},
        {{"/x/y/tl", "-C", "3", f.missing}, "tl: " + f.missing + ": No such file or directory\n"},
    };
    for (const auto &c : cases) {
        Args args(c.args);
        g_progname = nullptr;
        EXPECT_EQ(with_input("never read", [&] { lu_tail(args.argc(), args.argv()); }), c.out)
            << testing::PrintToString(c.args);
        EXPECT_EQ(seam::count(Call::read, 0), 0U);
        if (c.out.rfind("usage", 0) == 0) {
            EXPECT_EQ(seam::count(Call::write), 3U);
        }
    }
}

TEST(LuTail, Files)
{
    Fixture f;
    const std::string gone = "bytetail: " + f.missing + ": No such file or directory\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"bytetail", "-c", "3", f.a}, "lo\n"},
        {{"bytetail", "-c", "3", f.a, f.b, f.a},
         header(f.a, true) + "lo\n" + header(f.b, false) + "xyz" + header(f.a, false) + "lo\n"},
        // A file that does not open gets its error line and no header; the
        // others keep theirs, as two names were given.
        {{"bytetail", "-c", "3", f.missing, f.b}, gone + header(f.b, false) + "xyz"},
        {{"bytetail", "-c", "3", f.a, f.missing, f.b},
         header(f.a, true) + "lo\n" + gone + header(f.b, false) + "xyz"},
        {{"bytetail", "-c", "3", f.missing}, gone},
        {{"bytetail", "-c", "9", f.b, f.a},
         header(f.b, true) + "xyz" + header(f.a, false) + "hello\n"},
    };
    for (const auto &c : cases) {
        Args args(c.args);
        EXPECT_EQ(with_input("never read", [&] { lu_tail(args.argc(), args.argv()); }), c.out)
            << testing::PrintToString(c.args);
        EXPECT_EQ(seam::count(Call::read, 0), 0U);
        // Every descriptor opened was closed.
        std::size_t opened = 0;
        for (const seam::Record &r : seam::log()) {
            opened += r.call == Call::open && r.fd != -1 ? 1U : 0U;
        }
        EXPECT_EQ(seam::count(Call::close), opened);
    }
}

TEST(LuTail, OneDescriptorPerFileClosedAfterItsTail)
{
    Fixture f;
    Args args({"bytetail", "-c", "2", f.b, f.a});
    capture([&] { lu_tail(args.argc(), args.argv()); });
    // Each file: the driver's open, the size's open, reads and close, the
    // tail's reads through the driver's descriptor, then its close.
    const auto &log = seam::log();
    std::vector<int> opened;
    for (const seam::Record &r : log) {
        if (r.call == Call::open) {
            opened.push_back(r.fd);
        }
    }
    ASSERT_EQ(opened.size(), 4U);
    EXPECT_EQ(seam::count(Call::close, opened[0]), 2U); // the same number reused for b and a
    std::vector<std::string> order;
    for (const seam::Record &r : log) {
        if (r.call == Call::open || r.call == Call::close || r.call == Call::fstat) {
            order.push_back((r.call == Call::open    ? "open "
                             : r.call == Call::close ? "close "
                                                     : "fstat ") +
                            std::string(r.fd == opened[0] ? "driver" : "size"));
        }
    }
    // The one fstat, on the driver's descriptor, tells a regular file.
    EXPECT_EQ(order,
              (std::vector<std::string>{"open driver", "fstat driver", "open size", "close size",
                                        "close driver", "open driver", "fstat driver", "open size",
                                        "close size", "close driver"}));
}

TEST(LuTail, RegularFileSystemCalls)
{
    // Those of lu_display_file, between the driver's open and fstat and its
    // close: nothing else is added for a regular file.
    Fixture f;
    Args args({"bytetail", "-c", "3", f.a});
    EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }), "lo\n");
    EXPECT_EQ(calls(), regular_file_calls(6, 3));
    const int driver = seam::log().front().fd;
    EXPECT_EQ(seam::log()[1].fd, driver);
    EXPECT_EQ(seam::log().back().fd, driver);
    EXPECT_EQ(seam::count(Call::malloc), 0U);
}

// A file of 4 GiB and more, past what 32 bits can count: the driver's open
// and fstat and the count's own open are real, and the tail is right. The
// seam starts each descriptor on the file 16 bytes before its end, as
// reading the whole of it one byte at a time would take billions of reads;
// the count then finds 16 bytes, and the tail skips 11 of them.
TEST(LuTail, FilePast4GiB)
{
    TempDir tmp;
    const std::int64_t size = (std::int64_t{1} << 32) + 16;
    const std::string tail = "sixteen at 2^32\n";
    const std::string big = tmp.sparse("big", size, "head", tail);
    Args args({"bytetail", "-c", "5", big});
    seam::start_at(big, size - 16);
    EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }), "2^32\n");
    EXPECT_EQ(calls(), regular_file_calls(16, 5));
    seam::reset();
}

TEST(LuTail, FailingCloseIsOneMoreLine)
{
    Fixture f;
    Args args({"bytetail", "-c", "3", f.a, f.b});
    seam::fail(Call::close, 2, EIO);
    EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }),
              header(f.a, true) + "lo\nbytetail: " + f.a + ": Input/output error\n" +
                  header(f.b, false) + "xyz");
    seam::reset();
    seam::fail(Call::open, 1, EACCES);
    EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }),
              "bytetail: " + f.a + ": Permission denied\n" + header(f.b, false) + "xyz");
    seam::reset();
}

TEST(LuTail, FilesThatCanBeReadOnlyOnce)
{
    // A pipe by its path is read once, through the driver's descriptor, as
    // standard input is: one-byte reads to its end keeping the last bytes
    // in blocks that follow the input, then one write per byte. No second
    // opening, nothing counted.
    const std::string hello = "hello\n";
    const std::string long_input = noise(20000);
    const struct {
        std::string count;
        std::string input;
        std::string out;
        std::vector<std::size_t> blocks;
    } cases[] = {
        {"3", hello, "lo\n", {3}},
        {"6", hello, hello, {6}},
        {"7", hello, hello, {7}},
        {"2000000000", hello, hello, {4096}},
        {"0", hello, "", {}},
        {"-5", hello, "", {}},
        {"abc", hello, "", {}},
        {"3", "", "", {}},
        {"1", long_input, last(long_input, 1), {1}},
        {"5000", long_input, last(long_input, 5000), {4096, 904}},
        {"19999", long_input, last(long_input, 19999), {4096, 4096, 8192, 3615}},
        {"2147483647", long_input, long_input, {4096, 4096, 8192, 16384}},
        {"100", all_bytes(), last(all_bytes(), 100), {100}},
    };
    for (const auto &c : cases) {
        PipeFile p(c.input);
        Args args({"bytetail", "-c", c.count, p.path});
        EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }), c.out)
            << c.count << " " << c.input.size();
        const bool reads = lu_atoi(c.count.c_str()) > 0;
        const std::vector<std::string> expected =
            std::vector<std::string>{"open", "fstat"} +
            repeat({"read"}, reads ? static_cast<std::int64_t>(c.input.size()) : 0) +
            (reads ? std::vector<std::string>{"eof"} : std::vector<std::string>{}) +
            repeat({"write"}, static_cast<std::int64_t>(c.out.size())) +
            std::vector<std::string>{"close"};
        std::vector<std::string> words = calls();
        std::erase(words, "malloc");
        EXPECT_EQ(words, expected) << c.count << " " << c.input.size();
        EXPECT_EQ(blocks(), c.blocks) << c.count << " " << c.input.size();
        const int fd = seam::log().front().fd;
        EXPECT_EQ(seam::count(Call::read, fd), seam::count(Call::read));
    }
}

TEST(LuTail, FilesReadOnceAmongOthers)
{
    // Header lines and error lines as for any file; "<pipe>" stands for the
    // path of a pipe holding "one\ntwo\n", made afresh for each case.
    Fixture f;
    const std::string pipe = "<pipe>";
    const struct {
        std::string count;
        std::vector<std::string> names;
        std::string out;
    } cases[] = {
        {"3",
         {f.a, pipe, f.b},
         header(f.a, true) + "lo\n" + header(pipe, false) + "wo\n" + header(f.b, false) + "xyz"},
        {"5", {pipe, f.a}, header(pipe, true) + "\ntwo\n" + header(f.a, false) + "ello\n"},
        {"100", {f.b, pipe}, header(f.b, true) + "xyz" + header(pipe, false) + "one\ntwo\n"},
        {"0", {f.a, pipe, f.b}, header(f.a, true) + header(pipe, false) + header(f.b, false)},
        {"-5", {pipe, f.a}, header(pipe, true) + header(f.a, false)},
        {"3",
         {f.missing, pipe},
         "bytetail: " + f.missing + ": No such file or directory\n" + header(pipe, false) + "wo\n"},
        {"3", {"/dev/null", pipe}, header("/dev/null", true) + header(pipe, false) + "wo\n"},
    };
    const auto with_path = [](std::string text, const std::string &path) {
        for (std::size_t at = text.find("<pipe>"); at != std::string::npos;
             at = text.find("<pipe>")) {
            text.replace(at, 6, path);
        }
        return text;
    };
    for (const auto &c : cases) {
        PipeFile p("one\ntwo\n");
        std::vector<std::string> argv{"bytetail", "-c", c.count};
        for (const std::string &name : c.names) {
            argv.push_back(with_path(name, p.path));
        }
        Args args(argv);
        EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }), with_path(c.out, p.path))
            << testing::PrintToString(argv);
        // Every file that opened was closed, the pipe included, and told
        // apart with one fstat.
        std::size_t opened = 0;
        for (const seam::Record &r : seam::log()) {
            opened += r.call == Call::open && r.fd != -1 ? 1U : 0U;
        }
        EXPECT_EQ(seam::count(Call::close), opened);
        EXPECT_EQ(seam::count(Call::fstat),
                  c.names.size() - static_cast<std::size_t>(
                                       std::count(c.names.begin(), c.names.end(), f.missing)));
    }
}

TEST(LuTail, FilesReadOnceFailures)
{
    // The pipe holds "hello\n" and is the first file read: its reads are
    // reads 1 to 7. A failure names the file as typed and shows nothing of
    // it; its header stays, and the next file follows.
    Fixture f;
    struct Case {
        Call call;
        std::size_t nth;
        int err;
        bool header; // the pipe's header line stands before the error line
        std::string message;
    };
    const Case cases[] = {
        {Call::read, 1, EIO, true, "Input/output error"},
        {Call::read, 4, EIO, true, "Input/output error"},
        {Call::read, 7, EIO, true, "Input/output error"},
        {Call::malloc, 1, ENOMEM, true, "Cannot allocate memory"},
        // A file whose kind cannot be told is passed over like one that
        // cannot be opened: no header, nothing read, and closed.
        {Call::fstat, 1, EIO, false, "Input/output error"},
        {Call::fstat, 1, EOVERFLOW, false, "Value too large for defined data type"},
    };
    for (const Case &c : cases) {
        PipeFile p("hello\n");
        Args args({"bytetail", "-c", "3", p.path, f.b});
        seam::reset();
        seam::fail(c.call, c.nth, c.err);
        const std::string line = "bytetail: " + p.path + ": " + c.message + "\n";
        EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }),
                  (c.header ? header(p.path, true) : "") + line + header(f.b, false) + "xyz")
            << c.nth << " " << c.message;
        // Nothing read after the failure, nothing at all after a failing
        // fstat, and both descriptors closed.
        const std::vector<std::string> words = calls();
        const auto closed = std::find(words.begin(), words.end(), "close");
        const auto pipe_reads = static_cast<std::size_t>(std::count(words.begin(), closed, "read") +
                                                         std::count(words.begin(), closed, "eof") +
                                                         std::count(words.begin(), closed, "fail"));
        EXPECT_EQ(pipe_reads, c.call == Call::read ? c.nth : c.call == Call::malloc ? 1U : 0U);
        EXPECT_EQ(seam::count(Call::close), 3U);
    }
    // A failing close of the pipe is one more line after its tail.
    PipeFile p("hello\n");
    Args args({"bytetail", "-c", "3", p.path});
    seam::reset();
    seam::fail(Call::close, 1, EIO);
    EXPECT_EQ(capture([&] { lu_tail(args.argc(), args.argv()); }),
              "lo\nbytetail: " + p.path + ": Input/output error\n");
    // A failing fstat of a regular file: the same, before anything is read.
    Args regular({"bytetail", "-c", "3", f.a, f.b});
    seam::reset();
    seam::fail(Call::fstat, 1, EIO);
    EXPECT_EQ(capture([&] { lu_tail(regular.argc(), regular.argv()); }),
              "bytetail: " + f.a + ": Input/output error\n" + header(f.b, false) + "xyz");
    const std::vector<std::string> words = calls();
    ASSERT_GE(words.size(), 10U);
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 10),
              (std::vector<std::string>{"open", "fstat", "text", "text", "text", "text", "text",
                                        "write", "close", "open"}));
    seam::reset();
}

TEST(LuTail, StandardInput)
{
    const std::string hello = "hello\n";
    const std::string long_input = noise(20000);
    const struct {
        std::string count;
        std::string input;
        std::string out;
    } cases[] = {
        {"3", hello, "lo\n"},
        {"6", hello, hello},
        {"7", hello, hello},
        {"2000000000", hello, hello},
        {"0", hello, ""},
        {"-5", hello, ""},
        {"abc", hello, ""},
        {"3abc", hello, "lo\n"},
        {"3", "", ""},
        // Counts and lengths around the block sizes of the ring: 4096, then
        // blocks that double what is held, none past the count.
        {"1", long_input, last(long_input, 1)},
        {"4095", long_input, last(long_input, 4095)},
        {"4096", long_input, last(long_input, 4096)},
        {"4097", long_input, last(long_input, 4097)},
        {"5000", long_input, last(long_input, 5000)},
        {"8192", long_input, last(long_input, 8192)},
        {"12289", long_input, last(long_input, 12289)},
        {"19999", long_input, last(long_input, 19999)},
        {"20000", long_input, long_input},
        {"5000", long_input.substr(0, 4096), long_input.substr(0, 4096)},
        {"5000", long_input.substr(0, 4097), long_input.substr(0, 4097)},
        {"5000", long_input.substr(0, 5001), last(long_input.substr(0, 5001), 5000)},
        {"8192", long_input.substr(0, 8192), long_input.substr(0, 8192)},
        {"8192", long_input.substr(0, 8193), last(long_input.substr(0, 8193), 8192)},
        {"2147483647", long_input, long_input},
        {"100", all_bytes(), last(all_bytes(), 100)},
    };
    for (const auto &c : cases) {
        Args args({"bytetail", "-c", c.count});
        EXPECT_EQ(with_input(c.input, [&] { lu_tail(args.argc(), args.argv()); }), c.out)
            << c.count << " " << c.input.size();
        // Every read and write moves one byte; the input is read to its end
        // once, unless there is nothing to show.
        const std::size_t reads = lu_atoi(c.count.c_str()) > 0 ? c.input.size() + 1 : 0;
        EXPECT_EQ(seam::count(Call::read, 0), reads) << c.count << " " << c.input.size();
        EXPECT_EQ(seam::count(Call::write, 1), c.out.size());
        for (const seam::Record &r : seam::log()) {
            if (r.call == Call::read || r.call == Call::write) {
                EXPECT_EQ(r.size, 1U);
            }
        }
    }
}

TEST(LuTail, StandardInputMemoryFollowsTheInput)
{
    const struct {
        std::string count;
        std::size_t length;
        std::vector<std::size_t> blocks;
    } cases[] = {
        // A huge count on a short input takes one small block, never the count.
        {"2000000000", 10, {4096}},
        {"2000000000", 20000, {4096, 4096, 8192, 16384}},
        {"2147483647", 0, {}},
        // A short count takes the count and no more, however long the input.
        {"10", 20000, {10}},
        {"5000", 20000, {4096, 904}},
        {"10000", 20000, {4096, 4096, 1808}},
        {"12288", 20000, {4096, 4096, 4096}},
    };
    for (const auto &c : cases) {
        Args args({"bytetail", "-c", c.count});
        const std::string input = noise(c.length);
        EXPECT_EQ(with_input(input, [&] { lu_tail(args.argc(), args.argv()); }),
                  last(input, static_cast<std::size_t>(lu_atoi(c.count.c_str()))));
        std::vector<std::size_t> blocks;
        for (const seam::Record &r : seam::log()) {
            if (r.call == Call::malloc) {
                blocks.push_back(r.size);
            }
        }
        EXPECT_EQ(blocks, c.blocks) << c.count << " " << c.length;
    }
}

TEST(LuTail, StandardInputFailures)
{
    const std::string input = noise(6000);
    Args args({"/bin/tl", "-c", "5000"});
    // A failing read: the error line and nothing of the input.
    seam::fail(Call::read, 4500, EIO);
    EXPECT_EQ(with_input(input, [&] { lu_tail(args.argc(), args.argv()); }),
              "tl: standard input: Input/output error\n");
    EXPECT_EQ(seam::count(Call::read), 4500U);
    seam::reset();
    EXPECT_EQ(without_input([&] { lu_tail(args.argc(), args.argv()); }),
              "tl: standard input: Bad file descriptor\n");
    // Memory that cannot be had: the error line, nothing of the input, and
    // reading stops there.
    for (std::size_t nth : {1U, 2U}) {
        seam::fail(Call::malloc, nth, ENOMEM);
        EXPECT_EQ(with_input(input, [&] { lu_tail(args.argc(), args.argv()); }),
                  "tl: standard input: Cannot allocate memory\n");
        EXPECT_EQ(seam::count(Call::read), nth == 1 ? 1U : 4097U);
        EXPECT_EQ(seam::count(Call::write, 1), 6U);
        seam::reset();
    }
}
