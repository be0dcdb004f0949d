// An exact completion search for sudoku grids that shares nothing with the
// program's check: Algorithm X on dancing links, the reference the check is
// compared with.
//
// Cells that hold a digit are givens, and givens are not weighed against each
// other. Every other cell is open and must take a digit that none of its 20
// peers holds, given or open. As an exact cover problem: one option for each
// open cell and each digit that no given peer holds, covering the cell and
// the digit in each of the cell's row, column and box. Every open cell is an
// item to cover exactly once. A unit whose givens are all different must end
// up holding every digit once, so the digits it lacks are items to cover
// exactly once too; in a unit with a repeated given the open cells only have
// to differ, so its digits are covered at most once (secondary items). The
// search takes the exact-once item with the fewest options first.
#ifndef SUDOKU_TEST_EXACT_COVER_H
#define SUDOKU_TEST_EXACT_COVER_H

#include <cstdint>

struct CoverResult {
    std::int32_t count = 0; // completions found, at most the limit asked for
    bool settled = true;    // false when the budget ran out first
    long options = 0;       // options tried
    std::int32_t first[81]; // the first completion found, row-major
};

// The completions of the grid, counted up to `limit` (at least 1), trying at
// most `budget` options. With `at` (row * 9 + column) from 0 to 80, that cell
// is open whatever it holds and may take only `value`; with `at` -1 every
// cell is as the grid has it.
CoverResult cover_search(const std::int32_t *const *tab, std::int32_t at, std::int32_t value,
                         std::int32_t limit, long budget);

// What the check should answer: 1 when the grid with `value` at (row, col)
// can be completed, 0 when it cannot, -1 when the budget was not enough.
std::int32_t cover_complete(const std::int32_t *const *tab, std::int32_t row, std::int32_t col,
                            std::int32_t value, long budget);

// True when `done` completes `tab` with `value` at `at` (or at no cell, with
// `at` -1): givens kept, every open cell holding a digit that none of its
// peers holds. Checked pair by pair, apart from the search.
bool is_completion(const std::int32_t *const *tab, std::int32_t at, std::int32_t value,
                   const std::int32_t *done);

#endif
