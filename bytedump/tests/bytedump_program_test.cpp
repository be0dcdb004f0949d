#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "support.h"

namespace
{

const std::string bytedump = program_path("bytedump");

std::string spaces(std::size_t n)
{
    return std::string(n, ' ');
}

RunResult dump_in(const TempDir &tmp, const std::vector<std::string> &args)
{
    std::vector<std::string> argv{"bytedump"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(bytedump, argv, {.input = "stdin is never read", .cwd = tmp.dir});
}

} // namespace

TEST(BytedumpProgram, Listings)
{
    TempDir tmp;
    tmp.file("empty", "");
    tmp.file("16", "0123456789ABCDEF");
    tmp.file("17", "0123456789ABCDEFG");
    tmp.file("-", "dash");
    tmp.file("-C", "option");
    const std::string l16 =
        "00000000  30 31 32 33 34 35 36 37  38 39 41 42 43 44 45 46  |0123456789ABCDEF|\n";
    // A name longer than any file name may be: the one error whose text the
    // C libraries word differently, so it is the programs' library's own.
    const std::string long_name(300, 'n');
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{}, ""},
        {{"-c", "16"}, ""},
        {{"16"}, ""},
        {{"-C"}, "00000000  \n"},
        {{"-C", "empty"}, "00000000  \n"},
        {{"-C", "16"}, l16 + "00000010  \n"},
        {{"-Cx", "16"}, l16 + "00000010  \n"},
        {{"-C", "17"}, l16 + "00000010  47" + spaces(48) + "|G|\n00000020  \n"},
        {{"-C", "-", "-C"},
         "00000000  64 61 73 68" + spaces(39) + "|dash|\n" + "00000010  6f 70 74 69 6f 6e" +
             spaces(33) + "|option|\n00000020  \n"},
        {{"-C", "missing", "16"},
         "bytedump: missing: No such file or directory\n" + l16 + "00000010  \n"},
        {{"-C", ".", "16"}, "bytedump: .: Is a directory\n" + l16 + "00000010  \n"},
        {{"-C", long_name, "16"},
         "bytedump: " + long_name + ": " + libc_text(ENAMETOOLONG) + "\n" + l16 + "00000010  \n"},
        {{"-C", "missing", "."},
         "bytedump: missing: No such file or directory\nbytedump: .: Is a directory\n"
         "00000000  \n"},
    };
    for (const auto &c : cases) {
        const RunResult r = dump_in(tmp, c.args);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(BytedumpProgram, EmptyArgumentVector)
{
    if (!can_run_with_empty_argv()) {
        GTEST_SKIP() << "an emulator always gives its program an argument 0";
    }
    const RunResult r = run(bytedump, {});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

TEST(BytedumpProgram, ProgramNameFromItsPath)
{
    TempDir tmp;
    const RunResult r = run(bytedump, {"/some/where/hexy", "-C", "nofile"}, {.cwd = tmp.dir});
    EXPECT_EQ(r.out, "hexy: nofile: No such file or directory\n00000000  \n");
}

TEST(BytedumpProgram, RepeatedLinesAreAllPrinted)
{
    TempDir tmp;
    tmp.file("same", std::string(std::size_t{16} * 50, 'z'));
    const RunResult r = dump_in(tmp, {"-C", "same"});
    const std::string zs =
        "7a 7a 7a 7a 7a 7a 7a 7a  7a 7a 7a 7a 7a 7a 7a 7a  |" + std::string(16, 'z') + "|\n";
    std::string expected;
    char offset[16];
    for (int i = 0; i < 50; ++i) {
        (void)std::snprintf(offset, sizeof offset, "%08x  ", i * 16);
        expected += offset + zs;
    }
    expected += "00000320  \n";
    EXPECT_EQ(r.out, expected);
}

TEST(BytedumpProgram, EveryByteValue)
{
    TempDir tmp;
    tmp.file("bytes", all_bytes());
    const RunResult r = dump_in(tmp, {"-C", "bytes"});
    std::string expected;
    char text[128];
    for (int row = 0; row < 16; ++row) {
        (void)std::snprintf(text, sizeof text, "%08x  ", row * 16);
        expected += text;
        std::string chars;
        for (int col = 0; col < 16; ++col) {
            const int b = row * 16 + col;
            (void)std::snprintf(text, sizeof text, col == 7 ? "%02x  " : "%02x ", b);
            expected += text;
            chars.push_back(b >= 32 && b <= 126 ? static_cast<char>(b) : '.');
        }
        expected += " |" + chars + "|\n";
    }
    expected += "00000100  \n";
    EXPECT_EQ(r.out, expected);
}

TEST(BytedumpProgram, EndsWithSigpipeWhenTheReaderGoesAway)
{
    // Once the reader of its output has gone, the next write ends the
    // program with SIGPIPE, the default action: it does not go on writing
    // into a closed pipe, which for /dev/zero would never end (the run's
    // time bound would end it with SIGALRM instead).
    TempDir tmp;
    tmp.file("zeros", std::string(65536, '\0'));
    const std::string zeros =
        "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  |................|\n";
    std::string listing;
    char offset[16];
    for (int i = 0; listing.size() < 2000; ++i) {
        (void)std::snprintf(offset, sizeof offset, "%08x  ", i * 16);
        listing += offset + zeros;
    }
    // The reader gone before the program starts, after one byte, and after
    // a few lines.
    const RunOptions readers[] = {
        {.output_closed = true, .timeout_seconds = 20},
        {.output_read_then_closed = 1, .timeout_seconds = 20},
        {.output_read_then_closed = 2000, .timeout_seconds = 20},
    };
    for (const std::string &path : {std::string("/dev/zero"), tmp.path("zeros")}) {
        for (const RunOptions &reader : readers) {
            const std::size_t kept = reader.output_read_then_closed.value_or(0);
            const RunResult r = run(bytedump, {"bytedump", "-C", path}, reader);
            EXPECT_EQ(r.status, -SIGPIPE) << path << " " << kept;
            EXPECT_EQ(r.out, listing.substr(0, kept)) << path << " " << kept;
        }
    }
}

TEST(BytedumpProgram, FilePast4GiB)
{
    // bytedump -C big | head -n 1, on a file of 4 GiB and more: it opens and
    // its first line comes out. The reader goes away after that line, as
    // the whole listing would be 2^28 lines long.
    TempDir tmp;
    const std::string big =
        tmp.sparse("big", (std::int64_t{1} << 32) + 40, "The first line.\n", "end");
    const std::string first =
        "00000000  54 68 65 20 66 69 72 73  74 20 6c 69 6e 65 2e 0a  |The first line..|\n";
    const RunResult r = run(bytedump, {"bytedump", "-C", big},
                            {.output_read_then_closed = first.size(), .timeout_seconds = 20});
    EXPECT_EQ(r.out, first);
    EXPECT_EQ(r.status, -SIGPIPE);
}
