/*
 * Keeps one running tally of the check's work by standing in for its two routines. The linker
 * sends calls made from other objects to the __wrap_ functions, which pass them on to __real_
 * unchanged and add what the CellCheck counters report; check_work hands out a copy of the tally.
 */
#include "check_work.h"

#include "sudoku.h"

namespace
{
CheckWork g_work;
}

CheckWork check_work()
{
    return g_work;
}

void reset_check_work()
{
    g_work = CheckWork{};
}

// The routines as the linker names them: check_cell(CellCheck&, int const*
// const*, int, int) and check_value(CellCheck&, int).
// GNU ld's --wrap names are reserved identifiers by design.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void __real__Z10check_cellR9CellCheckPKPKiii(CellCheck &, const std::int32_t *const *, std::int32_t,
                                             std::int32_t);
std::int32_t __real__Z11check_valueR9CellChecki(CellCheck &, std::int32_t);

void __wrap__Z10check_cellR9CellCheckPKPKiii(CellCheck &check, const std::int32_t *const *tab,
                                             std::int32_t row, std::int32_t col)
{
    ++g_work.cells;
    // The counters are added whole after this call, so the sums hold only if check_cell starts
    // them from zero.
    __real__Z10check_cellR9CellCheckPKPKiii(check, tab, row, col);
    g_work.setups += check.setups;
    g_work.searches += check.searches;
    g_work.steps += check.steps;
}

std::int32_t __wrap__Z11check_valueR9CellChecki(CellCheck &check, std::int32_t value)
{
    ++g_work.asks;
    // Read before the call because these counters run on from one value to the next; only the
    // growth is added.
    const std::uint32_t setups = check.setups;
    const std::uint32_t searches = check.searches;
    const std::uint32_t steps = check.steps;
    const std::int32_t answer = __real__Z11check_valueR9CellChecki(check, value);
    g_work.setups += check.setups - setups;
    g_work.searches += check.searches - searches;
    g_work.steps += check.steps - steps;
    return answer;
}
}
// NOLINTEND(bugprone-reserved-identifier)
