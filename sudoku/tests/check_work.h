// The work of the completability check, counted while a test (or
// bench/sudoku-worst) runs the search: check_cell and check_value are
// wrapped at link time, and the check reports in its CellCheck how many
// branches its search took. Whoever links check_work.cpp links with
// -Wl,--wrap= for both routines' names.
#ifndef SUDOKU_TEST_CHECK_WORK_H
#define SUDOKU_TEST_CHECK_WORK_H

#include <cstdint>

struct CheckWork {
    std::uint64_t setups = 0; // check_cell calls
    std::uint64_t asks = 0;   // check_value calls
    std::uint64_t nodes = 0;  // branches searched
    // Weighted to read as about a thousand instructions a unit: a set-up
    // of the check costs some fifteen thousand, a branch of its search some
    // twenty thousand, a value answered from what the check already knows
    // a few hundred (measured with callgrind on the worst inputs found).
    std::uint64_t total() const { return 15 * setups + asks + 22 * nodes; }
};

// What the check has done since the last reset.
CheckWork check_work();
void reset_check_work();

#endif
