#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "lu.h"
#include "support.h"

// lu_get_strerr on strerror_r, over a C library that words every number it
// does not know with its text for 0, as musl does ("No error information"):
// the link sends lu_get_strerr's strerror_r here (--wrap), and the texts come
// from glibc's own table. The number 0 keeps its text; the unknown numbers
// get "Unknown error", whatever the library says for them.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name that --wrap gives
extern "C" char *__wrap_strerror_r(int errnum, char *, std::size_t)
{
    static char catch_all[] = "No error information";
    const char *text = errnum > 0 ? strerrordesc_np(errnum) : nullptr;
    return text != nullptr ? const_cast<char *>(text) : catch_all;
}

TEST(LuGetStrerrCatchAll, ZeroKeepsTheLibraryText)
{
    EXPECT_STREQ(lu_get_strerr(0), "No error information");
    g_progname = "prog";
    EXPECT_EQ(capture([] { lu_display_custom_error(0, "f"); }), "prog: f: No error information\n");
}

TEST(LuGetStrerrCatchAll, KnownAndUnknownNumbers)
{
    const struct {
        std::int32_t errnum;
        std::string text;
    } cases[] = {
        {ENOENT, "No such file or directory"},
        {-EISDIR, "Is a directory"},
        {41, "Unknown error"},
        {-58, "Unknown error"},
        {4000, "Unknown error"},
        {INT32_MAX, "Unknown error"},
        {INT32_MIN, "Unknown error"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lu_get_strerr(c.errnum), c.text) << c.errnum;
    }
}
