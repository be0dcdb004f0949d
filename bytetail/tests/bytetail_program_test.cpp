#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support.h"

namespace
{

const std::string bytetail = program_path("bytetail");
const std::string usage = "usage: bytetail -c N [FILE]...\n";

RunResult tail_in(const TempDir &tmp, const std::vector<std::string> &args,
                  const std::string &input = "stdin is not read")
{
    std::vector<std::string> argv{"bytetail"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(bytetail, argv, {.input = input, .cwd = tmp.dir});
}

// The program at the end of a shell pipeline, so that standard input is a
// real pipe rather than a file.
RunResult piped(const std::string &producer, const std::string &args)
{
    return run("/bin/sh",
               {"sh", "-c", producer + " | " + program_command("bytetail") + " " + args});
}

std::string last(const std::string &bytes, std::size_t n)
{
    return n >= bytes.size() ? bytes : bytes.substr(bytes.size() - n);
}

// A run that waits on a pipe is ended by SIGALRM after this long, so that a
// program that hangs fails its test rather than stalling the suite. These
// runs take a fraction of a second.
constexpr unsigned bound = 20;

// A writer on a named pipe, in a process of its own: it opens the pipe,
// which waits for a reader, writes the pieces with a pause of 20 ms before
// each but the first, closes it and ends with status 0 once every byte went
// in. It is bounded like the runs.
pid_t start_writer(const std::string &fifo, const std::vector<std::string> &pieces)
{
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    (void)std::signal(SIGPIPE, SIG_DFL);
    alarm(bound);
    const int fd = open(fifo.c_str(), O_WRONLY);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            const timespec pause{0, 20'000'000};
            nanosleep(&pause, nullptr);
        }
        std::size_t done = 0;
        while (done < pieces[i].size()) {
            const ssize_t n = write(fd, pieces[i].data() + done, pieces[i].size() - done);
            if (n <= 0) {
                _exit(1);
            }
            done += static_cast<std::size_t>(n);
        }
    }
    _exit(close(fd) == 0 ? 0 : 1);
}

// How the writer ended: its exit status, or -(signal number).
int writer_status(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

TEST(BytetailProgram, Files)
{
    TempDir tmp;
    tmp.file("a", "hello\n");
    tmp.file("b", "xyz");
    tmp.file("empty", "");
    tmp.file("-c", "dash c\n");
    tmp.file("bytes", all_bytes());
    const std::string gone = "bytetail: missing: No such file or directory\n";
    const std::string dir = "bytetail: .: Is a directory\n";
    // The one error whose text the C libraries word differently.
    const std::string long_name(300, 'n');
    const std::string too_long = "bytetail: " + long_name + ": " + libc_text(ENAMETOOLONG) + "\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-c", "3", "a"}, "lo\n"},
        {{"-c", "3", "a", "b"}, "==> a <==\nlo\n\n==> b <==\nxyz"},
        {{"-c", "3", "b", "a"}, "==> b <==\nxyz\n==> a <==\nlo\n"},
        {{"-c", "0", "a"}, ""},
        {{"-c", "0", "a", "b"}, "==> a <==\n\n==> b <==\n"},
        {{"-c", "6", "a"}, "hello\n"},
        {{"-c", "7", "a"}, "hello\n"},
        {{"-c", "2000000000", "a", "b"}, "==> a <==\nhello\n\n==> b <==\nxyz"},
        {{"-c", "-5", "a"}, ""},
        {{"-c", "-5", "a", "b"}, "==> a <==\n\n==> b <==\n"},
        {{"-c", "-2147483648", "a"}, ""},
        {{"-C", "3", "a"}, "lo\n"},
        {{"-cat", "3", "a"}, "lo\n"},
        {{"-c", "3abc", "a"}, "lo\n"},
        {{"-c", " +3", "a"}, "lo\n"},
        {{"-c", "abc", "a", "b"}, "==> a <==\n\n==> b <==\n"},
        {{"-c", "0", "empty"}, ""},
        {{"-c", "5", "empty", "b"}, "==> empty <==\n\n==> b <==\nxyz"},
        {{"-c", "2", "-c"}, "c\n"},
        {{"-c", "100", "bytes"}, last(all_bytes(), 100)},
        {{"-c", "256", "bytes"}, all_bytes()},
        // A file that cannot be opened: its error line, no header, and on.
        {{"-c", "3", "missing"}, gone},
        {{"-c", "3", "a", "missing", "b"}, "==> a <==\nlo\n" + gone + "\n==> b <==\nxyz"},
        {{"-c", "3", "missing", "b"}, gone + "\n==> b <==\nxyz"},
        {{"-c", "3", long_name, "b"}, too_long + "\n==> b <==\nxyz"},
        // A directory opens, then fails both its count and its tail.
        {{"-c", "3", "."}, dir + dir},
        {{"-c", "3", ".", "a"}, "==> . <==\n" + dir + dir + "\n==> a <==\nlo\n"},
    };
    for (const auto &c : cases) {
        const RunResult r = tail_in(tmp, c.args);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(BytetailProgram, LargerFile)
{
    TempDir tmp;
    const std::string bytes = noise(20000);
    tmp.file("big", bytes);
    for (std::size_t n : {1U, 4097U, 19999U, 20000U}) {
        EXPECT_EQ(tail_in(tmp, {"-c", std::to_string(n), "big"}).out, last(bytes, n)) << n;
    }
}

TEST(BytetailProgram, Usage)
{
    TempDir tmp;
    tmp.file("a", "hello\n");
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{},
                                               {"-c"},
                                               {"3"},
                                               {"-x", "3"},
                                               {"-x", "3", "a"},
                                               {"c", "3", "a"},
                                               {"-", "3", "a"},
                                               {"", "3", "a"}}) {
        const RunResult r = tail_in(tmp, args);
        EXPECT_EQ(r.out, usage) << testing::PrintToString(args);
        EXPECT_EQ(r.status, 0);
    }
    if (can_run_with_empty_argv()) {
        EXPECT_EQ(run(bytetail, {}).out, usage);
    }
    EXPECT_EQ(run(bytetail, {"/opt/bin/tl/"}).out, "usage: tl -c N [FILE]...\n");
    EXPECT_EQ(run(bytetail, {"/opt/bin/tl", "-c", "1", "nofile"}, {.cwd = tmp.dir}).out,
              "tl: nofile: No such file or directory\n");
}

TEST(BytetailProgram, StandardInput)
{
    TempDir tmp;
    const std::string bytes = noise(30000);
    const struct {
        std::string count;
        std::string input;
        std::string out;
    } cases[] = {
        {"3", "hello\n", "lo\n"},
        {"6", "hello\n", "hello\n"},
        {"100", "hello\n", "hello\n"},
        {"2000000000", "hello\n", "hello\n"},
        {"0", "hello\n", ""},
        {"-5", "hello\n", ""},
        {"3", "", ""},
        {"5000", bytes, last(bytes, 5000)},
        {"29999", bytes, last(bytes, 29999)},
        {"2147483647", bytes, bytes},
        {"256", all_bytes(), all_bytes()},
    };
    for (const auto &c : cases) {
        const RunResult r = tail_in(tmp, {"-c", c.count}, c.input);
        EXPECT_EQ(r.out, c.out) << c.count << " " << c.input.size();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(BytetailProgram, StandardInputThroughAPipe)
{
    EXPECT_EQ(piped("printf 'hello\\n'", "-c 3").out, "lo\n");
    EXPECT_EQ(piped("printf 'hello\\n'", "-C 2000000000").out, "hello\n");
    EXPECT_EQ(piped("printf ''", "-c 3").out, "");
    // More than a pipe holds at once, so the reads meet an empty pipe.
    const RunResult big = piped("seq 1 30000", "-c 12");
    EXPECT_EQ(big.out, "29999\n30000\n");
    EXPECT_EQ(big.status, 0);
    // Standard input that cannot be read: one error line, nothing else.
    EXPECT_EQ(piped("true", "-c 3 <&-").out, "bytetail: standard input: Bad file descriptor\n");
    EXPECT_EQ(piped("true", "-c 3 < /").out, "bytetail: standard input: Is a directory\n");
}

TEST(BytetailProgram, NamedPipe)
{
    // A writer that has finished by the time the pipe is read, and one that
    // is still writing (pieces 20 ms apart, one larger than a pipe holds):
    // the pipe is read once, to its end, and nothing is lost.
    TempDir tmp;
    tmp.file("a", "hello\n");
    tmp.file("b", "xyz");
    ASSERT_EQ(mkfifo(tmp.path("p").c_str(), 0600), 0);
    const std::string big = noise(80000);
    const std::vector<std::string> slow = {big.substr(0, 1000), big.substr(1000, 70000),
                                           big.substr(71000, 1), big.substr(71001)};
    const struct {
        std::vector<std::string> pieces;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"hello world\n"}, {"-c", "4", "p"}, "rld\n"},
        {{"hello world\n"}, {"-c", "100", "p"}, "hello world\n"},
        {{"hello world\n"},
         {"-c", "4", "a", "p", "b"},
         "==> a <==\nllo\n\n==> p <==\nrld\n\n==> b <==\nxyz"},
        {{""}, {"-c", "4", "p", "a"}, "==> p <==\n\n==> a <==\nllo\n"},
        {slow, {"-c", "5000", "p"}, last(big, 5000)},
        {slow, {"-c", "80000", "p"}, big},
        {slow, {"-c", "20000", "b", "p"}, "==> b <==\nxyz\n==> p <==\n" + last(big, 20000)},
        {slow, {"-C", "1", "p", "a"}, "==> p <==\n" + last(big, 1) + "\n==> a <==\n\n"},
    };
    for (const auto &c : cases) {
        const pid_t writer = start_writer(tmp.path("p"), c.pieces);
        std::vector<std::string> argv{"bytetail"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult r = run(bytetail, argv, {.cwd = tmp.dir, .timeout_seconds = bound});
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(c.args);
        EXPECT_EQ(writer_status(writer), 0) << testing::PrintToString(c.args);
    }
    // A count of 0 reads nothing of the pipe: the header alone. The writer
    // may or may not get its bytes in before the pipe is closed.
    const pid_t writer = start_writer(tmp.path("p"), {"hello world\n"});
    const RunResult r = run(bytetail, {"bytetail", "-c", "0", "a", "p"},
                            {.cwd = tmp.dir, .timeout_seconds = bound});
    EXPECT_EQ(r.out, "==> a <==\n\n==> p <==\n");
    EXPECT_EQ(r.status, 0);
    const int status = writer_status(writer);
    EXPECT_TRUE(status == 0 || status == -SIGPIPE) << status;
}

TEST(BytetailProgram, StandardInputByItsPath)
{
    // /dev/stdin and /dev/fd/0 on a pipe are read once, like standard input
    // itself; on a file they are files.
    TempDir tmp;
    tmp.file("a", "hello\n");
    tmp.file("b", "xyz");
    const std::string big = noise(100000);
    const struct {
        std::string input;
        bool through_pipe;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"abcdef", true, {"-c", "3", "/dev/stdin"}, "def"},
        {"abcdef", true, {"-c", "3", "/dev/fd/0"}, "def"},
        {"abcdef", true, {"-c", "9", "/dev/stdin"}, "abcdef"},
        {"", true, {"-c", "3", "/dev/stdin"}, ""},
        {big, true, {"-c", "5000", "/dev/stdin"}, last(big, 5000)},
        {"abcdef",
         true,
         {"-c", "3", "a", "/dev/stdin", "b"},
         "==> a <==\nlo\n\n==> /dev/stdin <==\ndef\n==> b <==\nxyz"},
        {big,
         true,
         {"-c", "2", "/dev/stdin", "a"},
         "==> /dev/stdin <==\n" + last(big, 2) + "\n==> a <==\no\n"},
        // Read to its end by the first name, the pipe has nothing left for
        // the second.
        {"abcdef",
         true,
         {"-c", "3", "/dev/stdin", "/dev/fd/0"},
         "==> /dev/stdin <==\ndef\n==> /dev/fd/0 <==\n"},
        {"abcdef", true, {"-c", "0", "/dev/stdin", "b"}, "==> /dev/stdin <==\n\n==> b <==\n"},
        {"abcdef", false, {"-c", "3", "/dev/stdin"}, "def"},
        {"abcdef",
         false,
         {"-c", "3", "b", "/dev/stdin"},
         "==> b <==\nxyz\n==> /dev/stdin <==\ndef"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv{"bytetail"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult r = run(bytetail, argv,
                                {.input = c.input,
                                 .cwd = tmp.dir,
                                 .input_through_pipe = c.through_pipe,
                                 .timeout_seconds = bound});
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args) << " " << c.through_pipe;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(BytetailProgram, CharacterDevice)
{
    TempDir tmp;
    tmp.file("a", "hello\n");
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-c", "3", "/dev/null"}, ""},
        {{"-c", "0", "/dev/null"}, ""},
        {{"-c", "3", "/dev/null", "a"}, "==> /dev/null <==\n\n==> a <==\nlo\n"},
        {{"-c", "3", "a", "/dev/null", "a"},
         "==> a <==\nlo\n\n==> /dev/null <==\n\n==> a <==\nlo\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv{"bytetail"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult r = run(bytetail, argv, {.cwd = tmp.dir, .timeout_seconds = bound});
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.status, 0);
    }
}

TEST(BytetailProgram, EndsWithSigpipeWhenTheReaderGoesAway)
{
    // The next write after the reader of its output has gone ends the
    // program with SIGPIPE, the default action, instead of a run of failing
    // writes to the end of the tail (which would end with status 0).
    TempDir tmp;
    const std::string bytes = noise(100000);
    tmp.file("big", bytes);
    // The reader gone before the program starts, after one byte, and after
    // a few thousand.
    const RunOptions readers[] = {
        {.cwd = tmp.dir, .output_closed = true, .timeout_seconds = bound},
        {.cwd = tmp.dir, .output_read_then_closed = 1, .timeout_seconds = bound},
        {.cwd = tmp.dir, .output_read_then_closed = 3000, .timeout_seconds = bound},
    };
    for (RunOptions reader : readers) {
        const std::size_t kept = reader.output_read_then_closed.value_or(0);
        const RunResult r = run(bytetail, {"bytetail", "-c", "100000", "big"}, reader);
        EXPECT_EQ(r.status, -SIGPIPE) << kept;
        EXPECT_EQ(r.out, bytes.substr(0, kept)) << kept;
        // The same from standard input, through a pipe.
        reader.input = bytes;
        reader.input_through_pipe = true;
        const RunResult piped_in = run(bytetail, {"bytetail", "-c", "100000"}, reader);
        EXPECT_EQ(piped_in.status, -SIGPIPE) << kept;
        EXPECT_EQ(piped_in.out, bytes.substr(0, kept)) << kept;
    }
}
