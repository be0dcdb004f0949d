#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "lu.h"
#include "support.h"

TEST(LuGetStrerr, SystemTextOrUnknown)
{
#ifdef LU_HAVE_STRERRORDESC_NP
    EXPECT_STREQ(lu_get_strerr(0), strerrordesc_np(0));
#endif
    EXPECT_STREQ(lu_get_strerr(ENOENT), "No such file or directory");
    EXPECT_STREQ(lu_get_strerr(-ENOENT), "No such file or directory");
    EXPECT_STREQ(lu_get_strerr(EISDIR), "Is a directory");
    EXPECT_STREQ(lu_get_strerr(4000), "Unknown error");
    EXPECT_STREQ(lu_get_strerr(-4000), "Unknown error");
    EXPECT_STREQ(lu_get_strerr(INT32_MAX), "Unknown error");
    EXPECT_STREQ(lu_get_strerr(INT32_MIN), "Unknown error");
}

#ifdef LU_HAVE_STRERRORDESC_NP
// Every number against the C library's own table, read directly: its text
// where it has one, "Unknown error" past its end and in its gaps. This test
// runs in the program built with strerrordesc_np and in the one built with
// the strerror_r fallback, so the two ways give the same text for every
// number.
TEST(LuGetStrerr, EveryNumberAsTheLibraryTableHasIt)
{
    const auto table = [](std::int64_t n) {
        const std::int64_t magnitude = n < 0 ? -n : n;
        const char *text =
            magnitude <= INT32_MAX ? strerrordesc_np(static_cast<int>(magnitude)) : nullptr;
        return std::string(text != nullptr ? text : "Unknown error");
    };
    std::vector<std::int32_t> numbers;
    for (std::int32_t n = -300; n <= 300; ++n) {
        numbers.push_back(n);
    }
    for (std::int32_t n : {1000, 4095, 4096, 65535, 65536, 1 << 20, INT32_MAX - 1, INT32_MAX,
                           -INT32_MAX, INT32_MIN + 1, INT32_MIN}) {
        numbers.push_back(n);
    }
    std::int32_t unknown = 0;
    for (std::int32_t n : numbers) {
        EXPECT_EQ(lu_get_strerr(n), table(n)) << n;
        unknown += table(n) == "Unknown error" && n >= 0 && n < 200 ? 1 : 0;
    }
    // The table has gaps below 200 (41 and 58 on Linux), so both kinds of
    // number were asked among the small ones.
    EXPECT_GT(unknown, 0);
    EXPECT_LT(unknown, 100);
}
#endif

TEST(LuDisplayCustomError, OneLineInSixWrites)
{
    g_progname = "prog";
    const std::string out = capture([] {
        lu_display_custom_error(ENOENT, "dir/nofile");
        lu_display_custom_error(-EACCES, "x");
    });
    EXPECT_EQ(out, "prog: dir/nofile: No such file or directory\n"
                   "prog: x: Permission denied\n");
    EXPECT_EQ(seam::count(seam::Call::write, 1), 12U);
}
