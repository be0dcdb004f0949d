// argcount as built, run with real argument vectors.
#include <gtest/gtest.h>

#include <csignal>

#include "support.h"

namespace
{
const std::string argcount = program_path("argcount");
}

TEST(ArgcountProgram, CountsEveryArgumentButTheFirst)
{
    const struct {
        std::vector<std::string> argv;
        std::string out;
    } cases[] = {
        {{"argcount"}, "0\n"},
        {{"argcount", ""}, "1\n"},
        {{"argcount", "-c", "3", "a b"}, "3\n"},
        {{"argcount", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "10\n"},
    };
    for (const auto &c : cases) {
        const RunResult r = run(argcount, c.argv);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.argv);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(ArgcountProgram, NoArgumentAtAll)
{
    if (!can_run_with_empty_argv()) {
        GTEST_SKIP() << "an emulator always passes argument 0";
    }
    const RunResult r = run(argcount, {});
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(r.status, 0);
}

TEST(ArgcountProgram, EndsWithSigpipeWhenTheReaderGoesAway)
{
    // Its whole output is two bytes; with the reader gone before it starts,
    // the first of them ends it.
    const RunResult r = run(argcount, {"argcount", "x"}, {.output_closed = true});
    EXPECT_EQ(r.status, -SIGPIPE);
    EXPECT_EQ(r.out, "");
}
