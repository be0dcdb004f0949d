#include <gtest/gtest.h>

#include "check_work.h"
#include "grids.h"
#include "sudoku.h"

// The costliest inputs known, each with a bound on the work of the whole
// search as the check counts it (set-ups, values asked, branches searched).
// Most come from bench/sudoku-worst, which searches for them on purpose; a
// change to the check that brings back a long search fails here, in counted
// work rather than time. The solution count is the program's answer: 0 and 2
// print "Error".
namespace
{

struct Worst {
    const char *rows;     // the nine row arguments, blank-separated
    std::int32_t count;   // solutions the search counts
    std::uint64_t bound;  // most work allowed
    const char *found_by; // where the input comes from
};

const Worst worst[] = {
    // A report of a search for seconds: about 60 billion instructions before.
    {"6........ ......48. ....24... .4.1..82. ...5...4. 1........ ......... .6....... .........", 2,
     2000, "report"},
};

std::string grid_text(const char *rows)
{
    std::string text;
    for (const char *c = rows; *c != '\0'; ++c) {
        if (*c != ' ') {
            text += *c;
        }
    }
    return text;
}

} // namespace

TEST(WorstInputs, SearchStaysWithinItsBound)
{
    for (const Worst &w : worst) {
        Board work(grid_text(w.rows));
        Board sol = work;
        ASSERT_EQ(is_valid(work.tab()), 1) << w.rows;
        std::int32_t count = 0;
        reset_check_work();
        static_cast<void>(solve_sudoku(work.tab(), sol.tab(), count, 0));
        const CheckWork done = check_work();
        EXPECT_EQ(count, w.count) << w.rows;
        EXPECT_LE(done.total(), w.bound)
            << w.rows << " (" << w.found_by << "): " << done.setups << " set-ups, " << done.asks
            << " values asked, " << done.nodes << " branches";
    }
}
