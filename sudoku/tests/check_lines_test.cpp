// The matching of each digit's rows to its columns, on hand-made boards
// where it alone decides: every cell open with every digit, and one digit
// shut out of most columns of a few rows (a "fish"). No unit on its own
// sees such a pattern, so the matching of each unit's cells to its digits
// leaves the board as it is, and whatever match_all takes is the work of
// the rows against the columns. The patterns are lopsided (rows and
// columns never the same numbers), so a rule that took the digit from the
// mirror image of the right cells, or from any cell the pattern does not
// rule out, leaves a board that differs from the expected one.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "check/check.h"

using namespace sudoku_check;

namespace
{

struct Hand {
    Frame f{};
    Board b{};
    Pending p{};
};

// A digit confined, in each of some rows, to some columns: bit c of
// cols[k] for column c of row rows[k].
struct Fish {
    std::int32_t digit;
    std::int32_t n;
    std::int32_t rows[3];
    std::uint32_t cols[3];
};

Hand fish_board(const Fish &fish)
{
    Hand h;
    h.f.full_units = every_unit;
    for (Set &c : h.b.cand) {
        c = all_digits;
    }
    const auto bit = static_cast<Set>(1U << (fish.digit - 1));
    for (std::int32_t k = 0; k < fish.n; ++k) {
        for (std::int32_t c = 0; c < 9; ++c) {
            if ((fish.cols[k] >> c & 1U) == 0) {
                h.b.cand[fish.rows[k] * 9 + c] &= static_cast<Set>(~bit);
            }
        }
    }
    // Every unit as changed: the matching of the units looks at them all,
    // and finds nothing, before it turns to the digits.
    h.b.news[match_rule] = every_unit;
    return h;
}

// The cells of the board that hold `digit` among their candidates, as nine
// rows of "1" where it stands and "." where it does not.
std::string places(const Board &b, std::int32_t digit)
{
    std::string out;
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        out += (b.cand[cell] >> (digit - 1) & 1U) != 0 ? '1' : '.';
        out += cell % 9 == 8 ? (cell == 80 ? "" : " ") : "";
    }
    return out;
}

// The same, from a picture: nine rows, one character a cell.
std::string picture(std::initializer_list<const char *> rows)
{
    std::string out;
    for (const char *r : rows) {
        out += out.empty() ? "" : " ";
        out += r;
    }
    return out;
}

} // namespace

TEST(CheckLines, TheDigitsRowsAgainstTheirColumnsDecide)
{
    struct Case {
        const char *name;
        Fish fish;
        bool full;         // every unit must hold every digit
        bool ok;           // the board is not found dead
        bool changed;      // what match_all reports
        std::string after; // the places of the fish's digit afterwards
    };
    const Case cases[] = {
        // 1 in rows 0 and 3 only in columns 1 and 4: those two rows take
        // both columns, so no other row can have a 1 there.
        {"two rows hold two columns",
         {1, 2, {0, 3, 0}, {0x012, 0x012, 0}},
         true,
         true,
         true,
         picture({".1..1....", "1.11.1111", "1.11.1111", ".1..1....", "1.11.1111", "1.11.1111",
                  "1.11.1111", "1.11.1111", "1.11.1111"})},
        // 9 in rows 2, 4 and 8, each in two of the columns 0, 5 and 7.
        {"three rows hold three columns",
         {9, 3, {2, 4, 8}, {0x021, 0x0A0, 0x081}},
         true,
         true,
         true,
         picture({".1111.1.1", ".1111.1.1", "1....1...", ".1111.1.1", ".....1.1.", ".1111.1.1",
                  ".1111.1.1", ".1111.1.1", "1......1."})},
        // Three rows over four columns leave every other row a way: nothing
        // is taken.
        {"three rows over four columns",
         {5, 3, {1, 4, 7}, {0x14C, 0x14C, 0x14C}},
         true,
         true,
         false,
         picture({"111111111", "..11..1.1", "111111111", "111111111", "..11..1.1", "111111111",
                  "111111111", "..11..1.1", "111111111"})},
        // Three rows in two columns: no digit 4 for one of them.
        {"three rows in two columns",
         {4, 3, {0, 3, 6}, {0x102, 0x102, 0x102}},
         true,
         false,
         false,
         ""},
        // A unit with a repeated given need not hold every digit: no row
        // is bound to hold a 1, and nothing is taken.
        {"a row that need not hold every digit",
         {1, 2, {0, 3, 0}, {0x012, 0x012, 0}},
         false,
         true,
         false,
         picture({".1..1....", "111111111", "111111111", ".1..1....", "111111111", "111111111",
                  "111111111", "111111111", "111111111"})},
    };
    for (const Case &c : cases) {
        Hand h = fish_board(c.fish);
        if (!c.full) {
            h.f.full_units &= ~(1U << 5); // row 5
        }
        const Board before = h.b;
        bool changed = false;
        const bool ok = match_all(h.b, h.f, h.p, changed);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (!c.ok || !ok) {
            continue;
        }
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(places(h.b, c.fish.digit), c.after) << c.name;
        // No other digit is touched anywhere, and no cell comes down to one
        // digit.
        for (std::int32_t cell = 0; cell < cells; ++cell) {
            const auto other = static_cast<Set>(~(1U << (c.fish.digit - 1)));
            EXPECT_EQ(h.b.cand[cell] & other, before.cand[cell] & other)
                << c.name << ", cell " << cell;
        }
        EXPECT_EQ(h.p.n, 0) << c.name;
    }
}

// A fish of the columns is the same fish seen from the other side: the
// digit's columns 2 and 6 each have it only in rows 1 and 7, so rows 1 and 7
// have it nowhere else.
TEST(CheckLines, AFishOfColumnsClearsItsRows)
{
    Hand h;
    h.f.full_units = every_unit;
    for (Set &c : h.b.cand) {
        c = all_digits;
    }
    constexpr Set d6 = 1U << 5;
    for (std::int32_t r = 0; r < 9; ++r) {
        if (r != 1 && r != 7) {
            h.b.cand[r * 9 + 2] &= static_cast<Set>(~d6);
            h.b.cand[r * 9 + 6] &= static_cast<Set>(~d6);
        }
    }
    h.b.news[match_rule] = every_unit;
    bool changed = false;
    ASSERT_TRUE(match_all(h.b, h.f, h.p, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(places(h.b, 6),
              picture({"11.111.11", "..1...1..", "11.111.11", "11.111.11", "11.111.11", "11.111.11",
                       "11.111.11", "..1...1..", "11.111.11"}));
}
