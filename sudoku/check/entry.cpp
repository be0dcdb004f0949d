// The completability check's entry points, and the two steps of a question.
// The set-up reads the grid into a board with the asked cell open and
// settles it with the singles; it is shared by every value asked of the
// cell. A value then is answered "no" when the singles have taken it, "yes"
// when the last complete grid found agrees, and otherwise by all the rules
// (rules.cpp, matching.cpp) and then the search that learns (learning.cpp)
// on what they leave. The rules settle most questions, and what they leave
// is small; the search is what makes the worst case small.
//
// Cells filled in the grid are fixed and never weighed against each other, as
// the search never weighs them. A unit whose fixed digits are all different
// must end up holding every digit once, so hidden singles, locked candidates,
// matching and the search's count of a digit's places use such units only;
// a unit with a repeated fixed digit keeps just the pairwise rule. The
// program's search calls the check only on grids without repeats, where
// every unit qualifies.
#include "check/check.h"

namespace sudoku_check
{
namespace
{

// Whether a board settled by the singles, on which `cell` may still take
// the digit `bit`, completes with it there: all the rules first, then the
// search that learns, on what they leave. A complete grid found is kept as
// the last one found. `steps` counts the search's work.
bool completes(const Board &given, const Frame &f, std::int32_t cell, Set bit, std::uint32_t &steps)
{
    Board b = given;
    Pending p;
    p.n = 0;
    if (b.cand[cell] != bit) {
        b.cand[cell] = bit;
        mark(b, static_cast<std::uint8_t>(cell));
        p.cell[p.n++] = static_cast<std::uint8_t>(cell);
    }
    if (!settle(b, f, p, Rules::all)) {
        return false;
    }
    Learner &s = g_kept.learner;
    if (f.full_units != every_unit) {
        forget_learned(s);
    }
    s.assumptions = 0;
    for (std::int32_t c = 0; c < cells; ++c) {
        const Set left = b.cand[c];
        for (std::int32_t d = 0; d < 9; ++d) {
            const bool in = (left >> d & 1U) != 0;
            if (!in || single(left)) {
                s.assumed[s.assumptions++] = in ? holds(c * 9 + d) : fails(c * 9 + d);
            }
        }
    }
    const std::uint32_t before = s.steps;
    const bool found = search(s, f, cell);
    steps += s.steps - before;
    if (found) {
        keep_found(f, s);
    }
    return found;
}

// The board of the grid with the cell `at` open: the fixed cells, the units
// that must hold every digit once, and the open cells' candidates. The fixed
// digits of every unit, and whether one repeats there, come from one pass
// over the grid; the open cells then take their candidates from the three
// units they lie in, instead of each walking its twenty peers. False when an
// open cell is left without a candidate; open cells down to one digit are
// put in `p`.
bool prepare(const std::int32_t *const *tab, std::int32_t at, Frame &f, Board &b, Pending &p)
{
    Set seen[unit_count] = {};
    std::uint32_t repeated = 0;
    for (std::int32_t r = 0; r < 9; ++r) {
        for (std::int32_t c = 0; c < 9; ++c) {
            const std::int32_t cell = r * 9 + c;
            const std::int32_t v = cell == at ? 0 : tab[r][c];
            f.fixed[cell] = v != 0;
            if (v == 0) {
                continue;
            }
            const auto bit = static_cast<Set>(1U << (v - 1));
            b.cand[cell] = bit;
            const std::int32_t units[3] = {r, 9 + c, 18 + r / 3 * 3 + c / 3};
            for (const std::int32_t u : units) {
                repeated |= (seen[u] & bit) != 0 ? 1U << u : 0U;
                seen[u] = static_cast<Set>(seen[u] | bit);
            }
        }
    }
    f.full_units = ~repeated & every_unit;
    for (std::uint32_t &n : b.news) {
        n = every_unit;
    }
    p.n = 0;
    for (std::int32_t r = 0; r < 9; ++r) {
        for (std::int32_t c = 0; c < 9; ++c) {
            const std::int32_t cell = r * 9 + c;
            if (f.fixed[cell]) {
                continue;
            }
            const auto s = static_cast<Set>(
                all_digits & ~(seen[r] | seen[9 + c] | seen[18 + r / 3 * 3 + c / 3]));
            if (s == 0) {
                return false;
            }
            b.cand[cell] = s;
            if (single(s)) {
                p.cell[p.n++] = static_cast<std::uint8_t>(cell);
            }
        }
    }
    return true;
}

} // namespace
} // namespace sudoku_check

using namespace sudoku_check;

std::int32_t can_complete(const std::int32_t *const *tab, std::int32_t row, std::int32_t col,
                          std::int32_t value)
{
    const std::int32_t at = row * 9 + col;
    const auto bit = static_cast<Set>(1U << (value - 1));
    Frame f{};
    Board b{};
    Pending p;
    std::uint32_t steps = 0;
    if (!prepare(tab, at, f, b, p) || !settle(b, f, p, Rules::singles) || (b.cand[at] & bit) == 0) {
        return 0;
    }
    if (agrees(f, b, at, bit)) {
        return 1;
    }
    return completes(b, f, at, bit, steps) ? 1 : 0;
}

void check_cell(CellCheck &check, const std::int32_t *const *tab, std::int32_t row,
                std::int32_t col)
{
    check.at = row * 9 + col;
    check.frame = Frame{};
    check.board = Board{};
    check.searches = 0;
    check.steps = 0;
    Pending p;
    check.open = prepare(tab, check.at, check.frame, check.board, p) &&
                         settle(check.board, check.frame, p, Rules::singles)
                     ? 1
                     : 0;
}

std::int32_t check_value(CellCheck &check, std::int32_t value)
{
    const auto bit = static_cast<Set>(1U << (value - 1));
    if (check.open == 0 || (check.board.cand[check.at] & bit) == 0) {
        return 0;
    }
    if (agrees(check.frame, check.board, check.at, bit)) {
        return 1;
    }
    ++check.searches;
    return completes(check.board, check.frame, check.at, bit, check.steps) ? 1 : 0;
}
