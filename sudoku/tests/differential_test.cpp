// The program's answers against an independent count of solutions, over
// thousands of random puzzles at the edge of uniqueness: the exact cover
// search of exact_cover.h counts each puzzle's solutions, and the program's
// own routines (is_valid, then solve_sudoku, as its entry routine runs them)
// must count the same, up to two, and keep the same solution when there is
// one. The puzzles come from random complete grids whose givens are taken
// away one by one, in random order, for as long as the solution stays
// unique: the last unique grid (no given can go), and that grid with one
// more given taken away, which has two solutions or more. Those are the puzzles
// where one candidate wrongly taken from a cell by the check tips the
// answer, one way or the other; a fault that shows on one of them in a few
// hundred fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "exact_cover.h"
#include "grids.h"
#include "sudoku.h"

namespace
{

// Random complete grids, each giving two puzzles; and the options the
// reference may try on one count, more than any of these puzzles needs (a
// count it cannot settle fails the test, so that nothing is passed over).
constexpr std::int32_t grids = 3000;
constexpr long budget = 2000000;

std::int32_t pick(std::mt19937 &rng, std::int32_t n)
{
    return static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(n));
}

std::int32_t &at_cell(Board &b, std::int32_t cell)
{
    return b.cells[cell / 9][cell % 9];
}

// Solutions of the grid, counted up to two by the reference.
CoverResult reference(Board &grid)
{
    const CoverResult r = cover_search(grid.tab(), -1, 0, 2, budget);
    EXPECT_TRUE(r.settled) << grid.text();
    return r;
}

struct Tally {
    std::int32_t puzzles = 0;
    std::int32_t unique = 0; // puzzles with one solution
    std::int32_t wrong = 0;
    std::int32_t givens = 0; // of the unique ones, added up
};

// Runs the program's routines on the puzzle and compares their count and
// solution with the reference's. Every other puzzle starts from what the
// check kept from the one before, as a long-lived caller would have it;
// the others from nothing, as the program does.
void compare(const Board &puzzle, const CoverResult &want, bool fresh, Tally &t)
{
    if (fresh) {
        forget_completion();
    }
    Board work = puzzle;
    Board sol = puzzle;
    std::int32_t count = 0;
    ASSERT_EQ(is_valid(work.tab()), 1) << puzzle.text();
    static_cast<void>(solve_sudoku(work.tab(), sol.tab(), count, 0));
    ++t.puzzles;
    t.unique += want.count == 1 ? 1 : 0;
    std::string want_sol;
    for (std::int32_t i = 0; want.count > 0 && i < 81; ++i) {
        want_sol += static_cast<char>('0' + want.first[i]);
    }
    const bool right = std::min(count, 2) == want.count && (count != 1 || sol.text() == want_sol);
    if (!right && ++t.wrong <= 5) {
        ADD_FAILURE() << puzzle.text() << ": the program counts " << count << " (" << sol.text()
                      << "), the reference " << want.count << " (" << want_sol << ")";
    }
}

} // namespace

TEST(SudokuDifferential, AnswersAsAnIndependentCountAtTheEdgeOfUniqueness)
{
    std::mt19937 rng(2323);
    Tally t;
    for (std::int32_t g = 0; g < grids; ++g) {
        Board grid = random_solution(rng);
        std::int32_t order[81];
        for (std::int32_t i = 0; i < 81; ++i) {
            order[i] = i;
        }
        std::shuffle(order, order + 81, rng);
        std::int32_t givens = 81;
        for (const std::int32_t cell : order) {
            const std::int32_t digit = at_cell(grid, cell);
            at_cell(grid, cell) = 0;
            if (reference(grid).count == 1) {
                --givens;
            } else {
                at_cell(grid, cell) = digit;
            }
        }
        compare(grid, reference(grid), (g & 1) != 0, t);
        // No given can go now: without any one of them, two solutions or
        // more.
        Board two = grid;
        std::int32_t cell = order[pick(rng, 81)];
        while (at_cell(two, cell) == 0) {
            cell = (cell + 1) % 81;
        }
        at_cell(two, cell) = 0;
        compare(two, reference(two), (g & 1) == 0, t);
        t.givens += givens;
    }
    EXPECT_EQ(t.wrong, 0) << "of " << t.puzzles << " puzzles";
    // The family is what it says: two puzzles from every grid, the unique
    // ones sparse enough that the check has work to do.
    EXPECT_EQ(t.puzzles, 2 * grids);
    EXPECT_EQ(t.unique, grids);
    EXPECT_LT(t.givens, 30 * grids);
}
