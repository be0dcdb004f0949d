// What the check keeps between questions: the last complete grid found and
// the learning search's store, together in g_kept (check.h says why they
// exist). Here they are read, written and forgotten; nothing else in the
// check holds state past the end of a question.
//
// What it promises: the kept grid is always a sudoku solution of a grid
// without repeated fixed digits, so a later grid whose fixed cells all agree
// with it completes as it does; and forgetting leaves the check as in a
// fresh process.
#include "check/check.h"

namespace sudoku_check
{

Kept g_kept{};

bool agrees(const Frame &f, const Board &b, std::int32_t at, Set bit)
{
    if (!g_kept.last_found.known || g_kept.last_found.cell[at] != bit) {
        return false;
    }
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        if (f.fixed[cell] && g_kept.last_found.cell[cell] != b.cand[cell]) {
            return false;
        }
    }
    return true;
}

void keep_found(const Frame &f, const Learner &s)
{
    if (f.full_units != every_unit) {
        return;
    }
    Completion &last = g_kept.last_found;
    last.known = true;
    for (std::int32_t x = 0; x < choices; ++x) {
        if (s.value[x] > 0) {
            last.cell[x / 9] = static_cast<Set>(1U << (x % 9));
        }
    }
}

} // namespace sudoku_check

using sudoku_check::g_kept;

void forget_completion()
{
    g_kept.last_found = sudoku_check::Completion{};
    sudoku_check::Learner &s = g_kept.learner;
    sudoku_check::forget_learned(s);
    for (double &a : s.activity) {
        a = 0;
    }
    s.bump = 1;
    s.conflicts = 0;
}
