// What the check keeps between questions: what it has proven about a grid,
// the last complete grid found and the learning search's store, together in
// g_kept (check.h says why they exist). Here they are read, written and
// forgotten; nothing else in the check holds state past the end of a
// question.
//
// What it promises: recall answers a value only where the proof settles it
// exactly (the reasoning is above recall); the kept grid is always a sudoku
// solution of a grid without repeated fixed digits, so a later grid whose
// fixed cells all agree with it completes as it does; and forgetting leaves
// the check as in a fresh process.
#include <cstring>

#include "check/check.h"

namespace sudoku_check
{

Kept g_kept{};

// A grid G that keeps B's fixed cells, asked with v at `at`: any completion
// X of it in which no two filled cells of G repeat a digit among peers is a
// sudoku solution keeping B's cells, so a completion of B. Hence:
// - B with no completion: G, when it fills nothing that B leaves open (so
//   it repeats nothing either), has none.
// - B with one completion S: when every filled cell of G agrees with S, G
//   repeats nothing, and completes with v exactly when S has v at `at`.
// - B with two or more, L1 < L2 the two least in reading order: when every
//   cell before `at` is filled and every filled cell after it is B's, G with
//   v reads as a prefix p of a completion. A completion X of G with v that is
//   below L2 is L1, so when p is no greater than L2's prefix, G completes
//   with v exactly when p is L1's prefix or L2's. When G agrees with L2
//   before `at`, that answers the values up to L2's; when it agrees with L1
//   and not L2, p lies below L2's prefix whatever v is. And in any shape, a
//   G that agrees with L1 or L2 completes with its digit.
// Anything else is left to the set-up and the search.
namespace
{

// Whether every fixed cell of B holds B's digit in the grid.
bool keeps(const Proof &pr, const std::int32_t *const *tab, std::int32_t at)
{
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        if (cell != at && pr.fixed[cell] != 0 && tab[cell / 9][cell % 9] != pr.fixed[cell]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool recall(const std::int32_t *const *tab, std::int32_t at, Set &known, Set &yes)
{
    const Proof &pr = g_kept.proof;
    known = 0;
    yes = 0;
    if (pr.kind == Known::nothing || pr.fixed[at] != 0) {
        return false;
    }
    // The grid flat, the asked cell open; then one pass over it in plain
    // arithmetic, without a branch, which the compiler does several cells
    // at a time.
    std::uint32_t g[cells];
    for (std::size_t r = 0; r < 9; ++r) {
        std::memcpy(&g[r * 9], tab[r], 9 * sizeof(std::int32_t));
    }
    g[at] = 0;
    std::uint32_t off[2] = {~0U, ~0U}; // some filled cell off each completion
    std::uint32_t fixed_sum = 0;       // the digits of the grid where B is fixed
    std::uint32_t extra = 0;           // some digit where B is open
    const std::int32_t known_grids = pr.kind == Known::one ? 1 : pr.kind == Known::two ? 2 : 0;
    if (known_grids > 0) {
        off[0] = 0;
        for (std::int32_t c = 0; c < cells; ++c) {
            const std::uint32_t v = g[c];
            off[0] |= (v != 0 ? ~0U : 0U) & (v != pr.least[0][c] ? ~0U : 0U);
            fixed_sum += v & pr.fixed_mask[c];
        }
    }
    if (known_grids > 1) {
        off[1] = 0;
        for (std::int32_t c = 0; c < cells; ++c) {
            const std::uint32_t v = g[c];
            off[1] |= (v != 0 ? ~0U : 0U) & (v != pr.least[1][c] ? ~0U : 0U);
        }
    }
    for (std::int32_t c = 0; c < cells && known_grids != 1; ++c) {
        extra |= g[c] & ~pr.fixed_mask[c];
    }
    // A grid that agrees with a completion on every filled cell holds, in
    // each of B's fixed cells, B's digit or nothing: it keeps them all
    // exactly when it has B's sum of digits there. Any other grid is looked
    // at cell by cell.
    const bool kept = off[0] == 0 || off[1] == 0 ? fixed_sum == pr.fixed_sum : keeps(pr, tab, at);
    if (!kept) {
        return false;
    }
    // For two completions: whether some cell before `at` is open, and some
    // cell after it that B leaves open is filled.
    bool gap = false;
    bool late = false;
    if (pr.kind == Known::two) {
        std::uint32_t open_before = 0; // some open cell before `at`
        for (std::int32_t c = 0; c < at; ++c) {
            open_before |= g[c] == 0 ? 1U : 0U;
        }
        std::uint32_t extra_after = 0;
        for (std::int32_t c = at + 1; c < cells; ++c) {
            extra_after |= g[c] & ~pr.fixed_mask[c];
        }
        gap = open_before != 0;
        late = extra_after != 0;
    }
    const bool agree[2] = {off[0] == 0, off[1] == 0};
    const auto bit = [](std::uint32_t digit) { return static_cast<Set>(1U << (digit - 1U)); };
    switch (pr.kind) {
    case Known::none:
        known = extra != 0 ? 0 : all_digits;
        break;
    case Known::one:
        known = agree[0] ? all_digits : 0;
        yes = agree[0] ? bit(pr.least[0][at]) : 0;
        break;
    case Known::two: {
        const Set first = agree[0] ? bit(pr.least[0][at]) : 0;
        const Set second = agree[1] ? bit(pr.least[1][at]) : 0;
        yes = static_cast<Set>(first | second);
        known = yes;
        if (!gap && !late) {
            if (agree[1]) {
                known = static_cast<Set>(second | (second - 1U));
            } else if (agree[0]) {
                known = all_digits;
            }
        }
        break;
    }
    default:
        break;
    }
    return true;
}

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
        if (choice_value(s, x) > 0) {
            last.cell[x / 9] = static_cast<Set>(1U << (x % 9));
        }
    }
}

void forget_search(Learner &s)
{
    forget_learned(s);
    for (double &a : s.activity) {
        a = 0;
    }
    s.bump = 1;
    s.conflicts = 0;
    for (std::uint8_t &p : s.phase) {
        p = 0;
    }
}

} // namespace sudoku_check

using sudoku_check::g_kept;

void forget_completion()
{
    g_kept.last_found = sudoku_check::Completion{};
    g_kept.proof = sudoku_check::Proof{};
    sudoku_check::forget_search(g_kept.learner);
    sudoku_check::forget_matchings();
}
