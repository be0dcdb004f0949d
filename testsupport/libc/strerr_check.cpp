// lu_get_strerr against the C library's own strerror, with nothing but the C
// library, for the builds whose C library GoogleTest cannot link against
// (musl, where lu_get_strerr asks the POSIX strerror_r). Prints each failed
// case, then "N passed, N failed"; the exit status is 1 when a case failed.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lu.h"

namespace
{

std::int32_t g_passed = 0;
std::int32_t g_failed = 0;

void expect_text(std::int32_t errnum, const char *expected)
{
    const char *text = lu_get_strerr(errnum);
    if (std::strcmp(text, expected) == 0) {
        ++g_passed;
        return;
    }
    ++g_failed;
    std::printf("strerr_check: %ld: \"%s\", expected \"%s\"\n", static_cast<long>(errnum), text,
                expected);
}

} // namespace

int main()
{
    // Numbers every C library of Linux has a text for: that text, for the
    // number and for its negative. 0 is among them, though a library may
    // give its text to the numbers it does not know too (musl does).
    for (const std::int32_t errnum : {0, EPERM, ENOENT, EBADF, EACCES, EISDIR, EINVAL, ERANGE,
                                      ENAMETOOLONG, EOVERFLOW, EILSEQ}) {
        expect_text(errnum, std::strerror(errnum));
        expect_text(-errnum, std::strerror(errnum));
    }
    // Numbers none of them has a text for: gaps of Linux's numbering (41,
    // 58), numbers past every table, and the one whose magnitude does not
    // fit.
    for (const std::int32_t errnum : {41, 58, 4000, 65536, INT32_MAX}) {
        expect_text(errnum, "Unknown error");
        expect_text(-errnum, "Unknown error");
    }
    expect_text(INT32_MIN, "Unknown error");
    // Every small number, in both signs: the library's text or "Unknown
    // error", the same for both signs.
    for (std::int32_t errnum = 1; errnum <= 300; ++errnum) {
        const char *text = lu_get_strerr(errnum);
        const bool unknown = std::strcmp(text, "Unknown error") == 0;
        expect_text(errnum, unknown ? "Unknown error" : std::strerror(errnum));
        expect_text(-errnum, text);
    }
    std::printf("strerr_check: %ld passed, %ld failed\n", static_cast<long>(g_passed),
                static_cast<long>(g_failed));
    return g_failed == 0 ? 0 : 1;
}
