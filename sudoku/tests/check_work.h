// The work of the completability check, counted while a test (or
// bench/sudoku-worst) runs the search: check_cell and check_value are
// wrapped at link time, and the check reports in its CellCheck how many
// branches its search took. Whoever links check_work.cpp links with
// -Wl,--wrap= for both routines' names.
#ifndef SUDOKU_TEST_CHECK_WORK_H
#define SUDOKU_TEST_CHECK_WORK_H

#include <cstdint>

struct CheckWork {
    std::uint64_t cells = 0;    // check_cell calls: each reads the grid
    std::uint64_t setups = 0;   // boards set up, where what the check keeps did not answer
    std::uint64_t asks = 0;     // check_value calls
    std::uint64_t searches = 0; // searches: for a value, or to prove what the check keeps
    std::uint64_t steps = 0;    // the searches' work
    // Weighted to read as about a thousand instructions a unit: a cell
    // answered by comparison with what the check has proven costs some
    // thousand, a set-up of the board some ten thousand more, a value
    // answered from what the check already knows about one thousand, a
    // search with the rules before it some forty thousand, and each step
    // of a search about two hundred (fitted to callgrind's counts of whole
    // runs).
    std::uint64_t total() const { return cells + 10 * setups + asks + 40 * searches + steps / 5; }
};

// What the check has done since the last reset.
CheckWork check_work();
void reset_check_work();

#endif
