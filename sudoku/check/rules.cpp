// The rules that narrow candidate sets, and the loop that applies them until
// nothing changes. A cell left with one digit takes it from all its open
// peers (naked single); a digit with one place left in a unit goes there
// (hidden single); a digit whose places in a unit all lie where that unit
// meets another, a box and a row or a column, is taken from the rest of the
// other unit (locked candidates); and the matching of matching.cpp takes
// what no assignment of a unit's cells to its digits allows.
//
// What they promise: a digit is taken from a cell only when no completion
// of the board has it there, and a board is called dead only when it has no
// completion at all. Fixed cells are never narrowed. A unit whose fixed
// digits repeat keeps just the pairwise rule (the naked singles); the rules
// that count a digit's places look only at units that must hold every digit
// once.
#include <bit>

#include "check/check.h"

namespace sudoku_check
{

// Takes `digits` from an open cell. False when that leaves it empty.
bool drop(Board &b, const Frame &f, std::uint8_t cell, Set digits, Pending &p)
{
    if (f.fixed[cell] || (b.cand[cell] & digits) == 0) {
        return true;
    }
    b.cand[cell] = static_cast<Set>(b.cand[cell] & ~digits);
    mark(b, cell);
    if (b.cand[cell] == 0) {
        return false;
    }
    if (single(b.cand[cell])) {
        p.cell[p.n++] = cell;
    }
    return true;
}

// Naked singles, until none is pending.
bool take_singles(Board &b, const Frame &f, Pending &p)
{
    while (p.n > 0) {
        const std::uint8_t cell = p.cell[--p.n];
        for (const std::uint8_t peer : geo.peers[cell]) {
            if (!drop(b, f, peer, b.cand[cell], p)) {
                return false;
            }
        }
    }
    return true;
}

// Hidden singles in every unit that must hold each digit once.
bool place_hidden(Board &b, const Frame &f, Pending &p)
{
    const std::uint32_t todo = b.news[hidden_rule] & f.full_units;
    b.news[hidden_rule] = 0;
    for (std::int32_t u = 0; u < unit_count; ++u) {
        if ((todo >> u & 1U) == 0) {
            continue;
        }
        Set once = 0;
        Set twice = 0;
        Set decided = 0; // digits that a cell of the unit holds alone
        for (const std::uint8_t cell : geo.unit[u]) {
            const Set c = b.cand[cell];
            twice = static_cast<Set>(twice | (once & c));
            once = static_cast<Set>(once | c);
            if (single(c)) {
                decided = static_cast<Set>(decided | c);
            }
        }
        if (once != all_digits) {
            return false;
        }
        // A digit with one place that a cell already holds alone needs
        // nothing more; once most digits are placed, most units are passed
        // over here.
        const Set lone = static_cast<Set>(once & ~twice & ~decided);
        if (lone == 0) {
            continue;
        }
        for (const std::uint8_t cell : geo.unit[u]) {
            const Set m = static_cast<Set>(b.cand[cell] & lone);
            if (m == 0 || f.fixed[cell]) {
                continue;
            }
            if (!single(m)) {
                return false; // two digits that both have only this cell
            }
            if (b.cand[cell] != m) {
                b.cand[cell] = m;
                mark(b, cell);
                p.cell[p.n++] = cell;
            }
        }
    }
    return true;
}

// Locked candidates. A digit whose places in a box all lie on one line
// belongs on that line inside the box, so no other cell of the line can take
// it; a digit whose places on a line all lie in one box belongs there too, so
// no other cell of the box can take it. `changed` tells whether any set
// shrank: every set that shrinks marks its units for the rule again.
bool lock_lines(Board &b, const Frame &f, Pending &p, bool &changed)
{
    const std::uint32_t todo = b.news[lock_rule];
    b.news[lock_rule] = 0;
    for (const Meet &m : geo.meet) {
        if (((todo >> m.line | todo >> m.box) & 1U) == 0) {
            continue;
        }
        const Set shared =
            static_cast<Set>(b.cand[m.shared[0]] | b.cand[m.shared[1]] | b.cand[m.shared[2]]);
        Set line_rest = 0;
        Set box_rest = 0;
        for (std::int32_t k = 0; k < 6; ++k) {
            line_rest = static_cast<Set>(line_rest | b.cand[m.line_rest[k]]);
            box_rest = static_cast<Set>(box_rest | b.cand[m.box_rest[k]]);
        }
        const Set from_line = full(f, m.box) ? static_cast<Set>(shared & ~box_rest & line_rest) : 0;
        const Set from_box = full(f, m.line) ? static_cast<Set>(shared & ~line_rest & box_rest) : 0;
        if ((from_line | from_box) == 0) {
            continue;
        }
        for (std::int32_t k = 0; k < 6; ++k) {
            if (!drop(b, f, m.line_rest[k], from_line, p) ||
                !drop(b, f, m.box_rest[k], from_box, p)) {
                return false;
            }
        }
    }
    changed = b.news[lock_rule] != 0;
    return true;
}

bool settle(Board &b, const Frame &f, Pending &p, Rules rules)
{
    bool matched = false;
    for (;;) {
        if (!take_singles(b, f, p) || !place_hidden(b, f, p)) {
            return false;
        }
        if (p.n > 0) {
            continue;
        }
        if (rules == Rules::singles) {
            return true;
        }
        bool open = false;
        for (std::int32_t cell = 0; cell < cells && !open; ++cell) {
            open = !single(b.cand[cell]);
        }
        bool changed = false;
        if (!open || !lock_lines(b, f, p, changed)) {
            return !open;
        }
        if (changed) {
            continue;
        }
        if (rules == Rules::locks || (rules != Rules::all && matched)) {
            return true;
        }
        matched = true;
        if (!match_all(b, f, p, changed, rules != Rules::matchable)) {
            return false;
        }
        if (!changed) {
            return true;
        }
    }
}

bool settle_sets(Board &b, const Frame &f, const Set *cand, Rules rules)
{
    for (std::int32_t c = 0; c < cells; ++c) {
        b.cand[c] = cand[c];
    }
    for (std::uint32_t &n : b.news) {
        n = every_unit;
    }
    Pending p;
    p.n = 0;
    return settle(b, f, p, rules);
}

} // namespace sudoku_check
