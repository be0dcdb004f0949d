// The learning search's store of clauses at its limits. Built only with the
// small stores (tests/CMakeLists.txt): one that runs out of clauses first,
// one that runs out of literal space first. Either way the store must drop
// its older half before a clause would not fit, and every clause it keeps
// must lie whole inside its literal space.
#include <gtest/gtest.h>

#include <string>

#include "check/check.h"
#include "grids.h"

using sudoku_check::cells;
using sudoku_check::choices;
using sudoku_check::g_kept;
using sudoku_check::Learner;
using sudoku_check::max_clauses;
using sudoku_check::max_literals;
using sudoku_check::store_full;

// When the store counts as full: a limit reached on either count.
TEST(CheckStore, FullAtEitherLimit)
{
    struct Case {
        const char *name;
        std::int32_t clauses;
        std::uint32_t literals;
        bool full;
    };
    const Case cases[] = {
        {"empty", 0, 0, false},
        {"every clause taken", max_clauses, 0, true},
        {"one clause left", max_clauses - 1, 0, false},
        {"room for a clause of every choice", 1, max_literals - choices - 1, false},
        {"one literal short of it", 1, max_literals - choices, true},
        {"literal space used up", 1, max_literals, true},
    };
    for (const Case &c : cases) {
        Learner &s = g_kept.learner;
        const std::int32_t clauses = s.clauses;
        const std::uint32_t literals = s.literals;
        s.clauses = c.clauses;
        s.literals = c.literals;
        EXPECT_EQ(store_full(s), c.full) << c.name;
        s.clauses = clauses;
        s.literals = literals;
    }
}

// Sparse grids asked cell by cell, each value in turn, as the program's
// search asks the first cells: after every question the store's clauses
// follow one another inside its literal space, and over the run it drops
// its older half again and again.
TEST(CheckStore, DropsBeforeItOverflows)
{
    const char *grids[] = {
        ".................3...........8.6.......................4.......1........5........",
        "...............2.............8..................6.....45................1........",
        "..1......3.........8....9....9..........4..7....1....39...........3...4.6...5...1",
        ".......1....................................................8....8..3...51....4..",
    };
    forget_completion();
    std::int32_t drops = 0;
    std::int32_t questions = 0;
    std::int32_t most = 0;
    for (const char *text : grids) {
        Board grid{std::string(text)};
        for (std::int32_t at = 0; at < 27; ++at) {
            for (std::int32_t v = 1; v <= 9; ++v) {
                const Learner &s = g_kept.learner;
                const std::int32_t before = s.clauses;
                static_cast<void>(can_complete(grid.tab(), at / 9, at % 9, v));
                ++questions;
                drops += s.clauses < before ? 1 : 0;
                most = s.clauses > most ? s.clauses : most;
                ASSERT_LE(s.clauses, max_clauses);
                ASSERT_LE(s.literals, max_literals);
                std::uint32_t next = 0;
                for (std::int32_t j = 0; j < s.clauses; ++j) {
                    ASSERT_EQ(s.clause[j].start, next) << "clause " << j << " of " << s.clauses;
                    next += s.clause[j].size;
                }
                ASSERT_EQ(next, s.literals);
            }
        }
    }
    EXPECT_GT(drops, 0) << questions << " questions, at most " << most << " clauses";
    RecordProperty("drops", drops);
    RecordProperty("most_clauses", most);
}

namespace
{

// What the search keeps beside the values, to spare itself work, must say
// what the values say after every question, through the store's drops:
// each cell's digits and each digit's spots that do not fail. A spot left
// out would let a peer keep a digit that a cell holds. The first choice that
// disagrees, or -1 (also before any search has made the sets).
std::int32_t disagreeing(const Learner &s)
{
    if (!s.ready) {
        return -1;
    }
    for (std::int32_t x = 0; x < choices; ++x) {
        const std::int32_t cell = x / 9;
        const std::int32_t d = x % 9;
        const bool open = choice_value(s, x) >= 0;
        const bool spot = (s.spots[d][cell / 64] >> (cell % 64) & 1U) != 0;
        if (((s.digits[cell] >> d & 1U) != 0) != open || spot != open) {
            return x;
        }
    }
    return -1;
}

} // namespace

TEST(CheckStore, WhatIsKeptBesideTheValuesAgrees)
{
    const char *grids[] = {
        ".................3...........8.6.......................4.......1........5........",
        "..1......3.........8....9....9..........4..7....1....39...........3...4.6...5...1",
    };
    forget_completion();
    for (const char *text : grids) {
        Board grid{std::string(text)};
        for (std::int32_t at = 0; at < 27; ++at) {
            for (std::int32_t v = 1; v <= 9; ++v) {
                static_cast<void>(can_complete(grid.tab(), at / 9, at % 9, v));
                ASSERT_EQ(disagreeing(g_kept.learner), -1) << text << ", cell " << at << ", " << v;
            }
        }
    }
    // The spots of cells 64 to 80 too, whose word holds no more.
    const Learner &s = g_kept.learner;
    ASSERT_TRUE(s.ready);
    for (const auto &spot : s.spots) {
        EXPECT_EQ(spot[1] >> (cells - 64), 0U);
    }
}
