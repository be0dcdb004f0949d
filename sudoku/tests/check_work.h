// The work of the completability check, counted while a test (or
// bench/sudoku-worst) runs the search: check_cell and check_value are
// wrapped at link time, and the check reports in its CellCheck how many
// branches its search took. Whoever links check_work.cpp links with
// -Wl,--wrap= for both routines' names.
#ifndef SUDOKU_TEST_CHECK_WORK_H
#define SUDOKU_TEST_CHECK_WORK_H

#include <cstdint>

struct CheckWork {
    std::uint64_t setups = 0;   // check_cell calls
    std::uint64_t asks = 0;     // check_value calls
    std::uint64_t searches = 0; // values that needed the rules and the search
    std::uint64_t steps = 0;    // the searches' work
    // Weighted to read as about a thousand instructions a unit: a set-up
    // of the check costs some ten thousand, a value answered from what the
    // check already knows about one thousand, a value that needs the rules
    // and the search some forty thousand more, and each step of the search
    // about two hundred (fitted to callgrind's counts of whole runs).
    std::uint64_t total() const { return 10 * setups + asks + 40 * searches + steps / 5; }
};

// What the check has done since the last reset.
CheckWork check_work();
void reset_check_work();

#endif
