// sudoku: a 9 x 9 puzzle read from nine row arguments, solved when it has
// exactly one solution.
//
// A grid is a table of nine row pointers, row 0 at the top, each leading to a
// row of nine cells, column 0 at the left. A cell holds 0 when it is empty and
// 1 to 9 for a digit. Routines that only read a grid take it as
// `const std::int32_t *const *`, which a grid converts to on its own.
#ifndef SUDOKU_H
#define SUDOKU_H

#include <cstdint>

// Reading, copying and printing grids.
std::int32_t **create_tab(char **argv);
void copy_tab(std::int32_t **dst, const std::int32_t *const *src);
void print_tab(const std::int32_t *const *tab);

// The sudoku rule: may `value` stand at (row, col), given the other cells?
// Neither routine reads the cell (row, col) itself.
std::int32_t test(const std::int32_t *const *tab, std::int32_t row, std::int32_t col,
                  std::int32_t value);
std::int32_t test_case(const std::int32_t *const *tab, std::int32_t row, std::int32_t col,
                       std::int32_t value);
std::int32_t is_valid(const std::int32_t *const *tab);

// The search: counts complete grids, keeps the first, stops at the second.
std::int32_t solve_sudoku(std::int32_t **tab, std::int32_t **sol, std::int32_t &count,
                          std::int32_t n);
std::int32_t this_is_the_end(std::int32_t **tab, std::int32_t **sol, std::int32_t &count);

// 1 when the grid, with `value` (1 to 9) at (row, col) and its empty cells
// filled, can become a complete grid that the search would reach, else 0.
// Such a grid has every cell that is empty now, and (row, col), differing
// from all its peers; cells that are filled now are not weighed against each
// other, just as the search never weighs them, so a grid whose filled cells
// repeat a digit gets its exact answer too, though the program never asks
// about one. The cell (row, col) itself is not read, whatever it holds. Exact, allocation-free, and
// fast enough to be asked before every candidate that the search enters.
std::int32_t can_complete(const std::int32_t *const *tab, std::int32_t row, std::int32_t col,
                          std::int32_t value);

// The same check set up once for a cell and then asked value by value. Kept
// on the caller's stack while it tries the cell's candidates, so that one
// set-up serves them all. Between questions the check keeps what it has
// proven about an earlier grid, which answers the cell's values by
// comparison where it can, with no set-up at all; the last complete grid it
// found; and what its search learned (sudoku/check/check.h, Kept): the
// answers are the same, only cheaper. The set-up, made when a value needs
// it, is the grid with the cell open, its candidate sets narrowed by the
// singles.
struct CheckFrame {
    bool fixed[81];           // filled in the grid
    std::uint32_t full_units; // bit u: unit u must hold every digit once
};
struct CheckBoard {
    std::uint16_t cand[81]; // candidate digits of each cell, bit d - 1 for d
    // For each rule that looks at whole units (hidden singles, locked
    // candidates, matching), bit u when a cell of unit u has changed since
    // that rule last looked at the unit.
    std::uint32_t news[3];
};
struct CellCheck {
    CheckFrame frame;
    CheckBoard board;
    const std::int32_t *const *grid; // the grid asked about, read again by a later set-up
    std::int32_t at;                 // the cell, row * 9 + column
    std::int32_t open;               // 0 when the set-up found that no value can complete
    std::uint16_t known;             // values answered without a set-up, bit v - 1 for v
    std::uint16_t completes;         // of those, the values that complete
    // The work for this cell alone, each count from 0 at check_cell: boards
    // set up (0 or 1), searches made (to prove what the check keeps, or for
    // a value), and their steps: choices made and clauses read.
    std::uint32_t setups;
    std::uint32_t searches;
    std::uint32_t steps;
};
void check_cell(CellCheck &check, const std::int32_t *const *tab, std::int32_t row,
                std::int32_t col);
// What can_complete answers for the value at the cell of check_cell, as long
// as the grid has not changed but in that cell. Adds to the check's counts
// of set-ups, searches and steps.
std::int32_t check_value(CellCheck &check, std::int32_t value);
// Forgets all that the check keeps between questions, so that what follows
// costs what it would in a fresh process (answers never depend on it).
void forget_completion();

#endif
