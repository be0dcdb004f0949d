#include "sudoku.h"

#include <bit>

// The completability check. Each cell is a set of candidate digits, one bit
// per digit, kept in arrays on the stack. Rules narrow the sets until nothing
// changes: a cell left with one digit takes it from all its open peers
// (naked single); a digit with one place left in a unit goes there (hidden
// single); a digit whose places in a unit all lie where that unit meets
// another, a box and a row or a column, is taken from the rest of the other
// unit (locked candidates); and a digit that no assignment of a unit's
// cells to its digits can give a cell, or no placement of the digit once in
// every row and every column, is taken from it, and a board without any
// such assignment or placement is dead (matching). When the rules do not
// settle the grid, the check branches on the choice with the fewest
// options: the open cell with the fewest candidates, or the digit with the
// fewest places in one unit. The rules and both kinds of branch only drop
// fillings that break the sudoku rule, so the answer is exact.
//
// A depth-first search can wander: one early wrong choice on a sparse grid
// can hide a subtree of millions of dead ends. So the search runs in rounds.
// The first fills the open cells of the next rows in reading order, digits
// ascending, as the program's own search does, and the rest by the fewest
// options; it may visit a few dozen nodes. When it ends, the complete grid
// it found is the least one over those rows, the one the program's search is
// heading for, so that its next questions are answered without a search (see
// g_last_found). Every later round branches on the fewest options
// everywhere, may visit twice as many nodes as the one before, and takes its
// choices in an order of its own (its ties broken and its options tried from
// another place). A round that runs out of nodes is dropped and the next one
// starts afresh. The last round has room enough to end, so the answer stays
// exact, and a question costs about as much as the cheapest order among
// those tried, not the worst. The set-up of a cell, which every value asked
// of it shares, applies the singles alone; every node of a round applies all
// the rules, each to the units that changed since it last looked.
//
// Cells filled in the grid are fixed and never weighed against each other, as
// the search never weighs them. A unit whose fixed digits are all different
// must end up holding every digit once, so hidden singles, locked candidates,
// matching and digit branches use such units only; a unit with a repeated
// fixed digit keeps just the pairwise rule. The search calls the check only
// on grids without repeats, where every unit qualifies.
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

// The number of digits in a set, from a table: the build does not assume the
// processor's population-count instruction, and without it std::popcount is
// a library call that counts bit by bit.
struct DigitCounts {
    std::uint8_t of[all_digits + 1];
};

constexpr DigitCounts make_digit_counts()
{
    DigitCounts t{};
    for (std::uint32_t s = 1; s <= all_digits; ++s) {
        t.of[s] = static_cast<std::uint8_t>(t.of[s >> 1] + (s & 1U));
    }
    return t;
}

constexpr DigitCounts digit_counts = make_digit_counts();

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
    Board board;
    bool known;
};

Completion g_last_found{};

bool agrees(const Frame &f, const Board &b, std::int32_t at, Set bit)
{
    if (!g_last_found.known || g_last_found.board.cand[at] != bit) {
        return false;
    }
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        if (f.fixed[cell] && g_last_found.board.cand[cell] != b.cand[cell]) {
            return false;
        }
    }
    return true;
}

constexpr std::uint32_t every_unit = (1U << unit_count) - 1U;

// One round of the search: the nodes it may still visit, and its order.
enum class Outcome : std::uint8_t { none, found, gave_up };

struct Round {
    std::uint64_t budget;
    std::uint32_t turn;
    std::int32_t window_end; // the first round's reading order ends here
    std::uint32_t &nodes;    // every node of every round, for whoever asks
};

Outcome complete(const Board &b, const Frame &f, Round &r);

// Tries one option of a choice on a copy of the board.
Outcome try_option(const Board &b, const Frame &f, std::uint8_t cell, Set bit, Round &r)
{
    if (r.budget == 0) {
        return Outcome::gave_up;
    }
    --r.budget;
    ++r.nodes;
    Board next = b;
    next.cand[cell] = bit;
    mark(next, cell);
    Pending p;
    p.cell[0] = cell;
    p.n = 1;
    return settle(next, f, p, Rules::all) ? complete(next, f, r) : Outcome::none;
}

// A settled board: finds a choice to branch on, or a complete grid. The
// round's turn decides where the scans for the fewest options begin, and
// which option is tried first.
Outcome complete(const Board &b, const Frame &f, Round &r)
{
    std::int32_t best = 10;
    std::int32_t best_cell = -1;
    // The first round takes the first open cell in reading order, as long
    // as there is one before the end of its window.
    for (std::int32_t cell = 0; r.turn == 0 && cell < r.window_end && best_cell < 0; ++cell) {
        if (!single(b.cand[cell])) {
            best = 2;
            best_cell = cell;
        }
    }
    auto cell = static_cast<std::int32_t>(r.turn * 37U % 81U);
    for (std::int32_t k = 0; k < cells && best > 2; ++k, cell = cell == cells - 1 ? 0 : cell + 1) {
        const std::int32_t n = digit_counts.of[b.cand[cell]];
        if (n > 1 && n < best) {
            best = n;
            best_cell = cell;
        }
    }
    if (best_cell < 0) {
        // Every cell down to one digit, each apart from its peers.
        if (f.full_units == every_unit) {
            g_last_found = Completion{b, true};
        }
        return Outcome::found;
    }
    // A digit with two places in a unit, or three when no cell has fewer
    // than four digits, beats the cell. The places are counted for all
    // digits at once, one set for each count reached. After settling, an
    // unplaced digit has at least two places.
    std::int32_t best_unit = -1;
    Set best_digit = 0;
    auto u = static_cast<std::int32_t>(r.turn * 11U % 27U);
    for (std::int32_t k = 0; k < unit_count && best > 2; ++k, u = u == unit_count - 1 ? 0 : u + 1) {
        if (!full(f, u)) {
            continue;
        }
        Set one = 0;
        Set two = 0;
        Set three = 0;
        Set four = 0;
        for (const std::uint8_t c : geo.unit[u]) {
            const Set s = b.cand[c];
            if (!single(s)) {
                four = static_cast<Set>(four | (three & s));
                three = static_cast<Set>(three | (two & s));
                two = static_cast<Set>(two | (one & s));
                one = static_cast<Set>(one | s);
            }
        }
        const auto two_places = static_cast<Set>(two & ~three);
        const auto three_places = static_cast<Set>(three & ~four);
        if (two_places != 0) {
            best = 2;
            best_unit = u;
            best_digit = static_cast<Set>(two_places & -two_places);
        } else if (three_places != 0 && best > 3) {
            best = 3;
            best_unit = u;
            best_digit = static_cast<Set>(three_places & -three_places);
        }
    }
    const std::uint32_t first = r.turn % 9U;
    for (std::uint32_t k = 0; k < 9; ++k) {
        const std::uint32_t i = (first + k) % 9U;
        Outcome o = Outcome::none;
        if (best_unit >= 0) {
            const std::uint8_t place = geo.unit[best_unit][i];
            if (!single(b.cand[place]) && (b.cand[place] & best_digit) != 0) {
                o = try_option(b, f, place, best_digit, r);
            }
        } else {
            const auto bit = static_cast<Set>(1U << i);
            if ((b.cand[best_cell] & bit) != 0) {
                o = try_option(b, f, static_cast<std::uint8_t>(best_cell), bit, r);
            }
        }
        if (o != Outcome::none) {
            return o;
        }
    }
    return Outcome::none;
}

// The rounds: the first may visit this many nodes and one more for each open
// cell (a search that goes straight to a complete grid takes a node for most
// open cells), each later one twice as many as the one before. The first
// round's reading order covers the rest of the asked cell's row and this
// many rows after it: the program's search fills those cells next, and
// further on the order would let the round wander again.
constexpr std::uint64_t first_budget = 32;
constexpr std::int32_t window_rows = 2;

// Whether a settled board completes; `cell` and `bit`, when `cell` is not
// negative, are an option to take first (the value asked of an open cell).
bool completes(const Board &b, const Frame &f, std::int32_t at, std::int32_t cell, Set bit,
               std::uint32_t &nodes)
{
    std::uint64_t open = 0;
    for (const Set c : b.cand) {
        open += single(c) ? 0U : 1U;
    }
    const std::int32_t window_end = (at / 9 + 1 + window_rows) * 9;
    for (std::uint32_t turn = 0;; ++turn) {
        Round r{(first_budget + open) << (turn < 40 ? turn : 40), turn,
                window_end < cells ? window_end : cells, nodes};
        const Outcome o = cell < 0 ? complete(b, f, r)
                                   : try_option(b, f, static_cast<std::uint8_t>(cell), bit, r);
        if (o != Outcome::gave_up) {
            return o == Outcome::found;
        }
    }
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
    std::uint32_t nodes = 0;
    if (!prepare(tab, at, f, b, p) || (b.cand[at] & bit) == 0) {
        return 0;
    }
    if (agrees(f, b, at, bit)) {
        return 1;
    }
    if (b.cand[at] != bit) {
        b.cand[at] = bit;
        mark(b, static_cast<std::uint8_t>(at));
        p.cell[p.n++] = static_cast<std::uint8_t>(at);
    }
    return settle(b, f, p, Rules::all) && completes(b, f, at, -1, 0, nodes) ? 1 : 0;
}

void check_cell(CellCheck &check, const std::int32_t *const *tab, std::int32_t row,
                std::int32_t col)
{
    check.at = row * 9 + col;
    check.frame = Frame{};
    check.board = Board{};
    check.nodes = 0;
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
    // A cell that the set-up left with this one digit adds nothing to the
    // settled board: it completes as the board does.
    const std::int32_t cell = single(check.board.cand[check.at]) ? -1 : check.at;
    return completes(check.board, check.frame, check.at, cell, bit, check.nodes) ? 1 : 0;
}

void forget_completion()
{
    g_last_found = Completion{};
}
