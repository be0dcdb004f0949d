#include "sudoku.h"

#include <bit>
#include <utility>

// The completability check, in two steps: rules that narrow the candidate
// sets, then a search that learns from its dead ends.
//
// The rules work on candidate sets, one bit per digit, and narrow them until
// nothing changes: a cell left with one digit takes it from all its open
// peers (naked single); a digit with one place left in a unit goes there
// (hidden single); a digit whose places in a unit all lie where that unit
// meets another, a box and a row or a column, is taken from the rest of the
// other unit (locked candidates); and a digit that no assignment of a
// unit's cells to its digits can give a cell, or no placement of the digit
// once in every row and every column, is taken from it, and a board without
// any such assignment or placement is dead (matching). The set-up of a cell,
// which every value asked of it shares, applies the singles alone; each
// value that needs a search gets all the rules first. They settle most
// questions, and what they leave is small.
//
// The search is what makes the worst case small. A search that only
// backtracks can walk the same dead end again and again under unrelated
// choices made before it: on some sparse grids every order tried took a
// hundred thousand branches for one question. This one keeps, at each dead
// end, the reason it failed as a learned clause, and never walks into that
// dead end again. It is described below, where it starts.
//
// Cells filled in the grid are fixed and never weighed against each other, as
// the search never weighs them. A unit whose fixed digits are all different
// must end up holding every digit once, so hidden singles, locked candidates,
// matching and the search's count of a digit's places use such units only;
// a unit with a repeated fixed digit keeps just the pairwise rule. The
// program's search calls the check only on grids without repeats, where
// every unit qualifies.

namespace
{

using Set = std::uint16_t;

constexpr Set all_digits = 0x1FF;
constexpr std::int32_t cells = 81;
constexpr std::int32_t unit_count = 27;
constexpr std::int32_t meet_count = 54; // each box with each row or column through it

// Where a box meets a row or a column: the three cells they share, the six
// other cells of the line and the six other cells of the box.
struct Meet {
    std::uint8_t line;
    std::uint8_t box;
    std::uint8_t shared[3];
    std::uint8_t line_rest[6];
    std::uint8_t box_rest[6];
};

struct Geometry {
    std::uint8_t unit[unit_count][9]; // rows 0-8, columns 9-17, boxes 18-26
    std::uint8_t peers[cells][20];
    Meet meet[meet_count];
    std::uint32_t units_of[cells]; // bit u for each unit the cell lies in
};

constexpr std::int32_t box_of(std::int32_t cell)
{
    return cell / 27 * 3 + cell % 9 / 3;
}

constexpr Geometry make_geometry()
{
    Geometry g{};
    for (std::int32_t i = 0; i < 9; ++i) {
        for (std::int32_t j = 0; j < 9; ++j) {
            g.unit[i][j] = static_cast<std::uint8_t>(i * 9 + j);
            g.unit[9 + i][j] = static_cast<std::uint8_t>(j * 9 + i);
            g.unit[18 + i][j] =
                static_cast<std::uint8_t>((i / 3 * 3 + j / 3) * 9 + i % 3 * 3 + j % 3);
        }
    }
    for (std::int32_t a = 0; a < cells; ++a) {
        std::int32_t n = 0;
        for (std::int32_t b = 0; b < cells; ++b) {
            const bool same_row = a / 9 == b / 9;
            const bool same_col = a % 9 == b % 9;
            if (a != b && (same_row || same_col || box_of(a) == box_of(b))) {
                g.peers[a][n++] = static_cast<std::uint8_t>(b);
            }
        }
    }
    for (std::int32_t a = 0; a < cells; ++a) {
        g.units_of[a] = 1U << (a / 9) | 1U << (9 + a % 9) | 1U << (18 + box_of(a));
    }
    std::int32_t m = 0;
    for (std::int32_t line = 0; line < 18; ++line) {
        for (std::int32_t box = 0; box < 9; ++box) {
            const bool meets = line < 9 ? line / 3 == box / 3 : (line - 9) / 3 == box % 3;
            if (!meets) {
                continue;
            }
            Meet &e = g.meet[m];
            std::int32_t shared = 0;
            std::int32_t line_rest = 0;
            for (const std::uint8_t cell : g.unit[line]) {
                if (box_of(cell) == box) {
                    e.shared[shared++] = cell;
                } else {
                    e.line_rest[line_rest++] = cell;
                }
            }
            std::int32_t box_rest = 0;
            for (const std::uint8_t cell : g.unit[18 + box]) {
                const bool on_line = line < 9 ? cell / 9 == line : cell % 9 == line - 9;
                if (!on_line) {
                    e.box_rest[box_rest++] = cell;
                }
            }
            e.line = static_cast<std::uint8_t>(line);
            e.box = static_cast<std::uint8_t>(18 + box);
            ++m;
        }
    }
    return g;
}

constexpr Geometry geo = make_geometry();

// What stays the same for the whole check (CheckFrame: fixed cells, units
// that must hold every digit once), and the candidate sets of one node of
// the check's search (CheckBoard: a fixed cell holds the bit of its digit).
using Frame = CheckFrame;
using Board = CheckBoard;

bool single(Set s)
{
    return (s & (s - 1U)) == 0;
}

bool full(const Frame &f, std::int32_t unit)
{
    return (f.full_units >> unit & 1U) != 0;
}

// The open cells that have come down to one digit and not yet taken it from
// their peers; each cell comes down to one digit once, so 81 places are
// enough.
struct Pending {
    std::uint8_t cell[cells];
    std::int32_t n;
};

// The rules that look at whole units: which units each has still to see.
enum Rule : std::uint8_t { hidden_rule, lock_rule, match_rule };

void mark(Board &b, std::uint8_t cell)
{
    const std::uint32_t units = geo.units_of[cell];
    for (std::uint32_t &n : b.news) {
        n |= units;
    }
}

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

// Matching: can nine things each be given a partner of their own among
// nine, thing i taking one of the partners in `adj[i]` (a perfect matching,
// found by augmenting paths)? A box missing five digits with only four cells
// that can take them has none: the singles do not see that until the search
// has filled most of the grid, and the search can take millions of branches
// to get there.
bool augment(const Set *adj, std::int8_t *owner, Set &seen, std::int32_t i)
{
    for (Set rest = static_cast<Set>(adj[i] & ~seen); rest != 0;
         rest = static_cast<Set>(adj[i] & ~seen)) {
        const auto bit = static_cast<Set>(rest & -rest);
        seen = static_cast<Set>(seen | bit);
        const std::int32_t partner = std::countr_zero(bit);
        if (owner[partner] < 0 || augment(adj, owner, seen, owner[partner])) {
            owner[partner] = static_cast<std::int8_t>(i);
            return true;
        }
    }
    return false;
}

// Most things find a free partner at once: the ones with a single choice
// take it first, then the others take the lowest one left, and only those
// that find none go looking for a path. Then every choice that lies in no
// perfect matching at all is dropped from `adj`: thing i may keep partner
// p, matched now to thing j, only when j can reach i by trading partners
// along choices that exist (i to the thing matched to one of i's partners,
// and so on), so that the trades close into a loop. False when there is no
// perfect matching.
bool match(Set *adj)
{
    std::int8_t owner[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    Set taken = 0;
    std::int32_t left[9];
    std::int32_t n = 0;
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        for (std::int32_t i = 0; i < 9; ++i) {
            if (single(adj[i]) != (pass == 0)) {
                continue;
            }
            const auto free = static_cast<Set>(adj[i] & ~taken);
            if (free == 0) {
                left[n++] = i;
                continue;
            }
            const auto bit = static_cast<Set>(free & -free);
            taken = static_cast<Set>(taken | bit);
            owner[std::countr_zero(bit)] = static_cast<std::int8_t>(i);
        }
    }
    for (std::int32_t k = 0; k < n; ++k) {
        Set seen = 0;
        if (!augment(adj, owner, seen, left[k])) {
            return false;
        }
    }
    // Things with a single choice keep it, and nothing can trade with them:
    // only the open ones are looked at. reach[i]: the things that i can
    // trade with, directly and then onwards.
    Set open = 0;
    for (std::int32_t i = 0; i < 9; ++i) {
        open = static_cast<Set>(open | (single(adj[i]) ? 0U : 1U << i));
    }
    if (single(open)) {
        return true;
    }
    Set reach[9] = {};
    for (Set o = open; o != 0; o = static_cast<Set>(o & (o - 1U))) {
        const std::int32_t i = std::countr_zero(o);
        for (Set rest = adj[i]; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            reach[i] = static_cast<Set>(reach[i] | 1U << owner[std::countr_zero(rest)]);
        }
    }
    for (Set ok = open; ok != 0; ok = static_cast<Set>(ok & (ok - 1U))) {
        const std::int32_t k = std::countr_zero(ok);
        for (Set oi = open; oi != 0; oi = static_cast<Set>(oi & (oi - 1U))) {
            const std::int32_t i = std::countr_zero(oi);
            if ((static_cast<std::uint32_t>(reach[i]) >> k & 1U) != 0) {
                reach[i] = static_cast<Set>(reach[i] | reach[k]);
            }
        }
    }
    for (Set o = open; o != 0; o = static_cast<Set>(o & (o - 1U))) {
        const std::int32_t i = std::countr_zero(o);
        Set keep = adj[i];
        for (Set rest = adj[i]; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            const std::int32_t partner = std::countr_zero(rest);
            const std::int32_t j = owner[partner];
            if (j != i && (static_cast<std::uint32_t>(reach[j]) >> i & 1U) == 0) {
                keep = static_cast<Set>(keep & ~(1U << partner));
            }
        }
        adj[i] = keep;
    }
    return true;
}

// Every unit that must hold each digit once gives its cells digits of their
// own, and when every row and column must, each digit stands once in every
// row and every column: digits that no such assignment gives a cell are
// taken from it. `changed` tells whether any set shrank (as in lock_lines).
bool match_all(Board &b, const Frame &f, Pending &p, bool &changed)
{
    const std::uint32_t todo = b.news[match_rule] & f.full_units;
    b.news[match_rule] = 0;
    for (std::int32_t u = 0; u < unit_count; ++u) {
        if ((todo >> u & 1U) == 0) {
            continue;
        }
        Set adj[9];
        Set open = 0; // nonzero when some cell of the unit is open
        for (std::int32_t k = 0; k < 9; ++k) {
            adj[k] = b.cand[geo.unit[u][k]];
            open = static_cast<Set>(open | (adj[k] & (adj[k] - 1U)));
        }
        if (open == 0) {
            continue; // every cell decided, each apart from its peers
        }
        if (!match(adj)) {
            return false;
        }
        for (std::int32_t k = 0; k < 9; ++k) {
            const std::uint8_t cell = geo.unit[u][k];
            if (!drop(b, f, cell, static_cast<Set>(b.cand[cell] & ~adj[k]), p)) {
                return false;
            }
        }
    }
    changed = b.news[match_rule] != 0;
    // The digits' rows and columns only once the units have nothing more to
    // give: the cheaper rules come first again.
    constexpr std::uint32_t lines = (1U << 18) - 1U;
    if (changed || todo == 0 || (f.full_units & lines) != lines) {
        return true;
    }
    Set adj[9][9] = {}; // for each digit, for each row: the columns that can take it
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        for (Set rest = b.cand[cell]; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            Set &row = adj[std::countr_zero(rest)][cell / 9];
            row = static_cast<Set>(row | 1U << (cell % 9));
        }
    }
    for (std::int32_t d = 0; d < 9; ++d) {
        Set before[9];
        for (std::int32_t r = 0; r < 9; ++r) {
            before[r] = adj[d][r];
        }
        if (!match(adj[d])) {
            return false;
        }
        for (std::int32_t r = 0; r < 9; ++r) {
            for (Set gone = static_cast<Set>(before[r] & ~adj[d][r]); gone != 0;
                 gone = static_cast<Set>(gone & (gone - 1U))) {
                const auto cell = static_cast<std::uint8_t>(r * 9 + std::countr_zero(gone));
                if (!drop(b, f, cell, static_cast<Set>(1U << d), p)) {
                    return false;
                }
            }
        }
    }
    changed = b.news[match_rule] != 0;
    return true;
}

// How far the rules go: the singles alone, or all of them.
enum class Rules : std::uint8_t { singles, all };

// Applies the rules until nothing changes: the singles first and then, with
// all the rules, the locked candidates and the matching once no single is
// left and some cell is still open.
bool settle(Board &b, const Frame &f, Pending &p, Rules rules)
{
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
        if (!match_all(b, f, p, changed)) {
            return false;
        }
        if (!changed) {
            return true;
        }
    }
}

// The last complete grid the search found, kept for the next questions: a
// grid whose fixed cells all agree with it, with the asked value where it
// has that value, completes as it does, with no search. The main search
// asks about the same grid again and again as it fills it in, so most of
// its questions are answered here. Only a grid without repeated fixed
// digits is kept, as only such a grid is a sudoku solution in its own right.
struct Completion {
    Set cell[cells]; // each cell's digit, as a candidate set of one
    bool known;
};

Completion g_last_found{};

bool agrees(const Frame &f, const Board &b, std::int32_t at, Set bit)
{
    if (!g_last_found.known || g_last_found.cell[at] != bit) {
        return false;
    }
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        if (f.fixed[cell] && g_last_found.cell[cell] != b.cand[cell]) {
            return false;
        }
    }
    return true;
}

constexpr std::uint32_t every_unit = (1U << unit_count) - 1U;

// The search that learns. It works on choices: choice x = cell * 9 + digit
// - 1 says that the digit stands in the cell, and holds, fails or is open;
// literal 2x says that x holds, 2x + 1 that it fails. The sudoku rule is a
// set of constraints of nine choices each, of which exactly one holds: a
// cell holds one digit, and a unit that must hold every digit holds each
// once; besides, two peers never hold the same digit (unless both are
// fixed). A choice that holds makes the other choices of its constraints,
// and the same digit in its peers, fail; a constraint left with one open
// choice makes it hold; one left with none is a conflict, a dead end.
//
// At a conflict the search works out which earlier choices together caused
// it, resolving back to the first choice of the latest level through which
// all of it passed, and keeps that as a learned clause ("not all of these at
// once"). It then jumps back to the earliest level at which the clause
// leaves a single literal open, and there the clause makes it true. It
// branches on the open choice most involved in recent conflicts, and
// restarts now and then, keeping what it learned, so that an unlucky early
// choice costs little.
//
// A question enters as assumptions, all taken at level 1: the board that
// the rules settled, a cell down to one digit as that digit and not the
// other eight, an open cell as the digits it has lost. The clauses follow
// from the sudoku rule alone, whatever the grid, so the search keeps them,
// and the choices' activity, from one question to the next: the program's
// questions about one grid are much alike, and a dead end met once is met
// again. A grid with a repeated fixed digit weakens the rule, and clauses
// learned under the full rule would not hold for it, so such a question
// starts the store afresh (what it learns holds under the full rule too).
// Everything lives in fixed arrays; when the store is full, its older half
// is dropped.
constexpr std::int32_t choices = 729;
constexpr std::int32_t constraints = cells + unit_count * 9; // cells, then (unit, digit)
// The store's size; the tests build the check with a small one too, so
// that it fills and drops clauses all the time.
#ifndef SUDOKU_CHECK_CLAUSES
#define SUDOKU_CHECK_CLAUSES 8192
#endif
#ifndef SUDOKU_CHECK_LITERALS
#define SUDOKU_CHECK_LITERALS 131072
#endif
constexpr std::int32_t max_clauses = SUDOKU_CHECK_CLAUSES;
constexpr std::uint32_t max_literals = SUDOKU_CHECK_LITERALS;
static_assert(max_literals > 2 * choices, "room for a clause of every choice, and more");

// Why a choice has its value: by_decision for a decision or an assumption;
// 0 to 728, the choice that holds and excludes it (it fails);
// first_constraint + k, constraint k, whose last open choice it was (it
// holds); first_clause + j, learned clause j, whose first literal it made
// true.
constexpr std::int32_t by_decision = -1;
constexpr std::int32_t first_constraint = choices;
constexpr std::int32_t first_clause = choices + constraints;

struct Clause {
    std::uint32_t start; // where its literals begin; the two watched come first
    std::uint32_t size;
    std::int32_t next[2]; // the next clause, plus one, watching literal 0 and 1
};

struct Learner {
    std::int8_t value[choices]; // 1 holds, -1 fails, 0 open
    std::uint8_t level[choices];
    std::int32_t reason[choices];
    std::uint16_t trail[choices]; // the choices with a value, in order
    std::int32_t trail_size;
    std::int32_t propagated;             // trail entries whose consequences are drawn
    std::int32_t level_start[cells + 3]; // the trail's size as each level began
    std::int32_t levels;
    // The choices of each constraint that do not fail: the digits of each
    // cell, and the places of each digit in each unit (bit k for
    // geo.unit[u][k]).
    Set digits[cells];
    Set places[unit_count][9];
    double activity[choices];
    double bump;
    bool seen[choices];
    Clause clause[max_clauses];
    std::int32_t clauses;
    std::uint16_t literal[max_literals];
    std::uint32_t literals;
    std::int32_t watch[2 * choices]; // the first clause, plus one, watching each literal
    // The clause found false: the literals of a constraint or of two
    // choices that cannot both hold, or of a learned clause.
    std::uint16_t conflict_buffer[9];
    const std::uint16_t *conflict;
    std::uint32_t conflict_size;
    std::uint64_t conflicts;
    std::uint16_t assumed[choices]; // the question
    std::int32_t assumptions;
    // The work done, for whoever counts it: choices assigned, clauses
    // visited, literals resolved, and eight for each scan for a decision.
    std::uint32_t steps;
    bool ready; // the constraints' sets filled
};

Learner g_learner{};

// Each cell's units and its place in each, in the order row, column, box.
struct Places {
    std::uint8_t unit[cells][3];
    std::uint8_t at[cells][3];
};

constexpr Places make_places()
{
    Places p{};
    for (std::int32_t u = 0; u < unit_count; ++u) {
        for (std::int32_t k = 0; k < 9; ++k) {
            const std::int32_t cell = geo.unit[u][k];
            p.unit[cell][u / 9] = static_cast<std::uint8_t>(u);
            p.at[cell][u / 9] = static_cast<std::uint8_t>(k);
        }
    }
    return p;
}

constexpr Places where = make_places();

std::uint16_t holds(std::int32_t x)
{
    return static_cast<std::uint16_t>(2 * x);
}

std::uint16_t fails(std::int32_t x)
{
    return static_cast<std::uint16_t>(2 * x + 1);
}

std::int32_t value_of(const Learner &s, std::uint16_t lit)
{
    const std::int32_t v = s.value[lit >> 1];
    return (lit & 1U) != 0 ? -v : v;
}

// A choice that fails leaves its constraints' sets; one that is reopened
// comes back.
void toggle(Learner &s, std::int32_t x)
{
    const std::int32_t cell = x / 9;
    const std::int32_t d = x % 9;
    s.digits[cell] = static_cast<Set>(s.digits[cell] ^ 1U << d);
    for (std::int32_t k = 0; k < 3; ++k) {
        Set &p = s.places[where.unit[cell][k]][d];
        p = static_cast<Set>(p ^ 1U << where.at[cell][k]);
    }
}

void assign(Learner &s, std::uint16_t lit, std::int32_t reason)
{
    const std::int32_t x = lit >> 1;
    s.value[x] = (lit & 1U) != 0 ? -1 : 1;
    s.level[x] = static_cast<std::uint8_t>(s.levels);
    s.reason[x] = reason;
    s.trail[s.trail_size++] = static_cast<std::uint16_t>(x);
    ++s.steps;
    if (s.value[x] < 0) {
        toggle(s, x);
    }
}

// Reopens every choice above `level`; -1 reopens them all.
void cancel_until(Learner &s, std::int32_t level)
{
    if (s.levels <= level) {
        return;
    }
    const std::int32_t keep = level < 0 ? 0 : s.level_start[level + 1];
    for (std::int32_t t = s.trail_size; t-- > keep;) {
        const std::int32_t x = s.trail[t];
        if (s.value[x] < 0) {
            toggle(s, x);
        }
        s.value[x] = 0;
    }
    s.trail_size = keep;
    s.propagated = keep;
    s.levels = level < 0 ? 0 : level;
}

// Choice i of constraint k: digit i + 1 of cell k, or the digit of (unit,
// digit) constraint k in the unit's cell i.
std::int32_t member(std::int32_t k, std::int32_t i)
{
    return k < cells ? k * 9 + i : geo.unit[(k - cells) / 9][i] * 9 + (k - cells) % 9;
}

void constraint_conflict(Learner &s, std::int32_t k)
{
    for (std::int32_t i = 0; i < 9; ++i) {
        s.conflict_buffer[i] = holds(member(k, i));
    }
    s.conflict = s.conflict_buffer;
    s.conflict_size = 9;
}

// Choice y fails because x holds; a conflict when y holds too.
bool exclude(Learner &s, std::int32_t x, std::int32_t y)
{
    if (s.value[y] > 0) {
        s.conflict_buffer[0] = fails(x);
        s.conflict_buffer[1] = fails(y);
        s.conflict = s.conflict_buffer;
        s.conflict_size = 2;
        return false;
    }
    if (s.value[y] == 0) {
        assign(s, fails(y), x);
    }
    return true;
}

// Constraint k, whose choices that do not fail are `left`, one of them
// `member`: none is a conflict; when it is the only one, it holds.
bool count_down(Learner &s, std::int32_t k, Set left, std::int32_t member)
{
    if (left == 0) {
        constraint_conflict(s, k);
        return false;
    }
    if (single(left) && s.value[member] == 0) {
        assign(s, holds(member), first_constraint + k);
    }
    return true;
}

// The consequences of choice x's value through the sudoku rule.
bool propagate_rule(Learner &s, const Frame &f, std::int32_t x)
{
    const std::int32_t cell = x / 9;
    const std::int32_t d = x % 9;
    if (s.value[x] > 0) {
        for (std::int32_t e = 0; e < 9; ++e) {
            if (e != d && !exclude(s, x, cell * 9 + e)) {
                return false;
            }
        }
        for (const std::uint8_t peer : geo.peers[cell]) {
            if (!(f.fixed[cell] && f.fixed[peer]) && !exclude(s, x, peer * 9 + d)) {
                return false;
            }
        }
        return true;
    }
    const Set left = s.digits[cell];
    if (!count_down(s, cell, left, cell * 9 + std::countr_zero(left) % 9)) {
        return false;
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t u = where.unit[cell][k];
        const Set p = s.places[u][d];
        if (full(f, u) &&
            !count_down(s, cells + u * 9 + d, p, geo.unit[u][std::countr_zero(p) % 9] * 9 + d)) {
            return false;
        }
    }
    return true;
}

// The learned clauses watching a literal that has just become false: each
// finds another literal to watch that is not false, or else makes its other
// watched literal true, or is a conflict.
bool propagate_clauses(Learner &s, std::uint16_t gone)
{
    std::int32_t *link = &s.watch[gone];
    while (*link != 0) {
        const std::int32_t j = *link - 1;
        Clause &c = s.clause[j];
        std::uint16_t *lit = &s.literal[c.start];
        ++s.steps;
        if (lit[0] == gone) {
            std::swap(lit[0], lit[1]);
            std::swap(c.next[0], c.next[1]);
        }
        if (value_of(s, lit[0]) > 0) {
            link = &c.next[1];
            continue;
        }
        std::uint32_t k = 2;
        while (k < c.size && value_of(s, lit[k]) < 0) {
            ++k;
        }
        if (k < c.size) {
            std::swap(lit[1], lit[k]);
            *link = c.next[1];
            c.next[1] = s.watch[lit[1]];
            s.watch[lit[1]] = j + 1;
            continue;
        }
        if (value_of(s, lit[0]) < 0) {
            s.conflict = lit;
            s.conflict_size = c.size;
            return false;
        }
        assign(s, lit[0], first_clause + j);
        link = &c.next[1];
    }
    return true;
}

bool propagate(Learner &s, const Frame &f)
{
    while (s.propagated < s.trail_size) {
        const std::int32_t x = s.trail[s.propagated++];
        if (!propagate_rule(s, f, x) ||
            !propagate_clauses(s, s.value[x] > 0 ? fails(x) : holds(x))) {
            return false;
        }
    }
    return true;
}

void link_clause(Learner &s, std::int32_t j)
{
    Clause &c = s.clause[j];
    for (std::uint32_t w = 0; w < 2; ++w) {
        const std::uint16_t lit = s.literal[c.start + w];
        c.next[w] = s.watch[lit];
        s.watch[lit] = j + 1;
    }
}

// Drops the older half of the learned clauses. A value may rest on any of
// them, so every choice is reopened first.
void drop_older(Learner &s)
{
    cancel_until(s, -1);
    for (std::int32_t &w : s.watch) {
        w = 0;
    }
    const std::int32_t from = s.clauses / 2;
    const std::uint32_t shift = s.clause[from].start;
    for (std::int32_t j = from; j < s.clauses; ++j) {
        Clause c = s.clause[j];
        for (std::uint32_t k = 0; k < c.size; ++k) {
            s.literal[c.start - shift + k] = s.literal[c.start + k];
        }
        c.start -= shift;
        s.clause[j - from] = c;
        link_clause(s, j - from);
    }
    s.clauses -= from;
    s.literals -= shift;
}

void bump(Learner &s, std::int32_t x)
{
    s.activity[x] += s.bump;
    if (s.activity[x] > 1e100) {
        for (double &a : s.activity) {
            a *= 1e-100;
        }
        s.bump *= 1e-100;
    }
}

// The literals of the clause that gave choice x its value, x's own left out,
// all false: written to `out`, or found in the store.
const std::uint16_t *reason_of(const Learner &s, std::int32_t x, std::uint16_t *out,
                               std::uint32_t &size)
{
    const std::int32_t r = s.reason[x];
    if (r < first_constraint) {
        out[0] = fails(r);
        size = 1;
        return out;
    }
    if (r >= first_clause) {
        const Clause &c = s.clause[r - first_clause];
        size = c.size - 1;
        return &s.literal[c.start + 1];
    }
    const std::int32_t k = r - first_constraint;
    size = 0;
    for (std::int32_t i = 0; i < 9; ++i) {
        const std::int32_t y = member(k, i);
        if (y != x) {
            out[size++] = holds(y);
        }
    }
    return out;
}

// A literal of a learned clause adds nothing when the clause already holds
// every literal of its reason.
bool redundant(const Learner &s, std::int32_t y)
{
    if (s.reason[y] == by_decision) {
        return false;
    }
    std::uint16_t buffer[9];
    std::uint32_t n = 0;
    const std::uint16_t *from = reason_of(s, y, buffer, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t z = from[i] >> 1;
        if (!s.seen[z] && s.level[z] != 0) {
            return false;
        }
    }
    return true;
}

// Learns from the conflict: resolves it with the reasons of this level's
// choices, newest first, until one choice of this level is left; drops the
// literals that the others imply; jumps back to the latest other level in
// the clause, where the choice left takes the other value.
void learn(Learner &s)
{
    std::uint16_t clause[choices + 1];
    std::uint32_t size = 1;
    std::uint16_t buffer[9];
    const std::uint16_t *from = s.conflict;
    std::uint32_t n = s.conflict_size;
    std::int32_t open = 0;
    std::int32_t at = s.trail_size;
    std::int32_t x = -1;
    for (;;) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::int32_t y = from[i] >> 1;
            if (s.seen[y] || s.level[y] == 0) {
                continue;
            }
            s.seen[y] = true;
            bump(s, y);
            if (s.level[y] == s.levels) {
                ++open;
            } else {
                clause[size++] = from[i];
            }
        }
        do {
            x = s.trail[--at];
        } while (!s.seen[x]);
        s.seen[x] = false;
        if (--open == 0) {
            break;
        }
        from = reason_of(s, x, buffer, n);
        s.steps += n;
    }
    clause[0] = s.value[x] > 0 ? fails(x) : holds(x);
    std::uint16_t learnt[choices + 1];
    learnt[0] = clause[0];
    std::uint32_t kept = 1;
    for (std::uint32_t k = 1; k < size; ++k) {
        if (!redundant(s, clause[k] >> 1)) {
            learnt[kept++] = clause[k];
        }
    }
    for (std::uint32_t k = 1; k < size; ++k) {
        s.seen[clause[k] >> 1] = false;
    }
    std::int32_t back = 0;
    for (std::uint32_t k = 1; k < kept; ++k) {
        const std::int32_t level = s.level[learnt[k] >> 1];
        if (level > back) {
            back = level;
            std::swap(learnt[1], learnt[k]);
        }
    }
    s.bump /= 0.95;
    cancel_until(s, back);
    if (kept == 1) {
        assign(s, learnt[0], by_decision);
        return;
    }
    const std::int32_t j = s.clauses++;
    s.clause[j] = Clause{s.literals, kept, {0, 0}};
    for (std::uint32_t k = 0; k < kept; ++k) {
        s.literal[s.literals++] = learnt[k];
    }
    link_clause(s, j);
    assign(s, learnt[0], first_clause + j);
}

// Forgets every learned clause.
void forget_learned(Learner &s)
{
    cancel_until(s, -1);
    for (std::int32_t &w : s.watch) {
        w = 0;
    }
    s.clauses = 0;
    s.literals = 0;
}

// The Luby sequence, 1 1 2 1 1 2 4 1 1 2 1 1 2 4 8 ...: most runs between
// restarts are short, and now and then one is long enough to end whatever
// an unlucky start needs.
std::uint64_t luby(std::uint64_t i)
{
    for (;;) {
        std::uint64_t size = 1;
        std::uint32_t power = 0;
        while (size < i + 1) {
            size = 2 * size + 1;
            ++power;
        }
        if (size == i + 1) {
            return std::uint64_t{1} << power;
        }
        i -= size / 2;
    }
}

// A question's first run takes the open cells of the asked cell's row and
// the next row in reading order, digits ascending, as the program's search
// will, and ends at its fourth conflict. When it ends in a complete grid,
// that grid is the least one over those rows, the one the program's search
// is heading for, and the questions of the cells that follow are answered
// from it (see g_last_found). Later runs take the open choice with the most
// activity, and last 32 conflicts times the next term of the sequence.
constexpr std::uint64_t reading_conflicts = 4;
constexpr std::int32_t window_rows = 1;
constexpr std::uint64_t restart_unit = 32;

// The open choice to take next: the first in reading order before
// `reading`, and after it the one with the most activity, the first in
// reading order among equals; -1 when none is open. Once the consequences
// are drawn, a cell with one digit left holds it, and a cell with more has
// all of them open.
std::int32_t next_choice(const Learner &s, std::int32_t reading)
{
    std::int32_t best = -1;
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        const Set left = s.digits[cell];
        if (single(left)) {
            continue;
        }
        if (cell < reading) {
            return cell * 9 + std::countr_zero(left);
        }
        for (Set rest = left; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            const std::int32_t x = cell * 9 + std::countr_zero(rest);
            if (best < 0 || s.activity[x] > s.activity[best]) {
                best = x;
            }
        }
    }
    return best;
}

// Whether the assumptions can all hold in a complete grid; when they can, the
// grid is left in the values. `window_end` ends the first run's reading
// order.
bool search(Learner &s, const Frame &f, std::int32_t window_end)
{
    if (!s.ready) {
        s.ready = true;
        s.bump = 1;
        for (Set &d : s.digits) {
            d = all_digits;
        }
        for (Set(&unit)[9] : s.places) {
            for (Set &p : unit) {
                p = all_digits;
            }
        }
    }
    cancel_until(s, -1);
    std::uint64_t run = 0;
    std::uint64_t restart_at = s.conflicts + reading_conflicts;
    for (;;) {
        if (!propagate(s, f)) {
            ++s.conflicts;
            if (s.levels <= 1) {
                return false; // the assumptions alone are a dead end
            }
            if (s.clauses == max_clauses || s.literals + choices + 1 > max_literals) {
                drop_older(s); // and this conflict with it: the runs start again
                continue;
            }
            learn(s);
            continue;
        }
        if (s.conflicts >= restart_at) {
            restart_at = s.conflicts + restart_unit * luby(++run);
            cancel_until(s, 1);
        }
        if (s.levels == 0) {
            // The assumptions are a settled board, on which the rule finds
            // nothing new: only the learned clauses are asked about them,
            // unless some fact of level 0 might add to what the board says.
            const bool settled = s.trail_size == 0;
            s.level_start[++s.levels] = s.trail_size;
            for (std::int32_t i = 0; i < s.assumptions; ++i) {
                const std::uint16_t lit = s.assumed[i];
                if (value_of(s, lit) < 0) {
                    return false;
                }
                if (value_of(s, lit) == 0) {
                    assign(s, lit, by_decision);
                }
            }
            if (settled) {
                const std::int32_t end = s.trail_size;
                for (std::int32_t t = 0; t < end; ++t) {
                    const std::int32_t x = s.trail[t];
                    if (!propagate_clauses(s, s.value[x] > 0 ? fails(x) : holds(x))) {
                        return false;
                    }
                }
                s.propagated = end;
            }
            continue;
        }
        const std::int32_t x = next_choice(s, run == 0 ? window_end : 0);
        s.steps += 8; // the scan for it
        if (x < 0) {
            return true;
        }
        s.level_start[++s.levels] = s.trail_size;
        assign(s, holds(x), by_decision);
    }
}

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
    Learner &s = g_learner;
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
    const std::int32_t window_end = (cell / 9 + 1 + window_rows) * 9;
    const bool found = search(s, f, window_end < cells ? window_end : cells);
    steps += s.steps - before;
    if (found && f.full_units == every_unit) {
        g_last_found.known = true;
        for (std::int32_t x = 0; x < choices; ++x) {
            if (s.value[x] > 0) {
                g_last_found.cell[x / 9] = static_cast<Set>(1U << (x % 9));
            }
        }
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

void forget_completion()
{
    g_last_found = Completion{};
    Learner &s = g_learner;
    forget_learned(s);
    for (double &a : s.activity) {
        a = 0;
    }
    s.bump = 1;
    s.conflicts = 0;
}
