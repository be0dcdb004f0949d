/*
 * Runs print_count on boundary counts inside capture and checks both the bytes produced and the
 * number of writes, which must equal the output's length, a byte each.
 */
#include <gtest/gtest.h>

#include "argcount.h"
#include "support.h"

TEST(PrintCount, DecimalThenLineFeedOneWritePerCharacter)
{
    const struct {
        std::int32_t count;
        std::string out;
    } cases[] = {
        {0, "0\n"}, {9, "9\n"}, {10, "10\n"}, {2147483647, "2147483647\n"}, {-1, "0\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(capture([&] { print_count(c.count); }), c.out) << c.count;
        EXPECT_EQ(seam::count(seam::Call::write, 1), c.out.size()) << c.count;
        EXPECT_EQ(seam::count(seam::Call::write), c.out.size()) << c.count;
    }
}
