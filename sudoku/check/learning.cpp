// The search that learns, on what the rules leave. It works on choices:
// choice x = cell * 9 + digit - 1 says that the digit stands in the cell,
// and holds, fails or is open; literal 2x says that x holds, 2x + 1 that it
// fails. The sudoku rule is a set of constraints of nine choices each, of
// which exactly one holds: a cell holds one digit, and a unit that must hold
// every digit holds each once; besides, two peers never hold the same digit
// (unless both are fixed). A choice that holds makes the other choices of
// its constraints, and the same digit in its peers, fail; a constraint left
// with one open choice makes it hold; one left with none is a conflict, a
// dead end.
//
// At a conflict the search works out which earlier choices together caused
// it, resolving back to the first choice of the latest level through which
// all of it passed, and keeps that as a learned clause ("not all of these at
// once"). It then jumps back to the earliest level at which the clause
// leaves a single literal open, and there the clause makes it true. It
// branches in a cell with the fewest digits left, on the choice there most
// involved in recent conflicts (once it has run long, on the most involved
// anywhere), and restarts now and then, keeping what it learned, so that
// an unlucky early choice costs little.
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
//
// What it promises: an answer exact for the assumptions under the sudoku
// rule of the frame (every unit that must hold every digit once does, and
// peers differ unless both are fixed), and a complete grid left in the
// values when the answer is yes. The learned clauses and the choices'
// activity live in the kept state (check.h) and change only the cost.
#include <bit>
#include <utility>

#include "check/check.h"

namespace sudoku_check
{
namespace
{

std::int32_t value_of(const Learner &s, std::uint16_t lit)
{
    return s.truth[lit];
}

// Where each choice stands in the constraints' sets: its cell and digit,
// its word and bit among the digit's spots, and its (unit, digit) sets, as
// places in the table of them, with its bit in each. Worked out once, at
// compile time: every choice that fails or is reopened touches all of them.
struct ChoiceAt {
    std::uint64_t spot;
    std::uint8_t cell;
    std::uint8_t digit;
    std::uint8_t spot_word; // d * 2 + cell / 64
    std::uint8_t unit[3];
    std::uint8_t place[3]; // u * 9 + d
    std::uint16_t bit[3];
};

constexpr auto choice_at = [] {
    struct Table {
        ChoiceAt of[choices];
    } t{};
    for (std::int32_t x = 0; x < choices; ++x) {
        const std::int32_t cell = x / 9;
        const std::int32_t d = x % 9;
        ChoiceAt &c = t.of[x];
        c.spot = std::uint64_t{1} << (cell % 64);
        c.cell = static_cast<std::uint8_t>(cell);
        c.digit = static_cast<std::uint8_t>(d);
        c.spot_word = static_cast<std::uint8_t>(d * 2 + cell / 64);
        for (std::int32_t k = 0; k < 3; ++k) {
            c.unit[k] = static_cast<std::uint8_t>(unit_of(cell, k));
            c.place[k] = static_cast<std::uint8_t>(unit_of(cell, k) * 9 + d);
            c.bit[k] = static_cast<std::uint16_t>(1U << place_in(cell, k));
        }
    }
    return t;
}();

// A choice that fails leaves its constraints' sets; one that is reopened
// comes back.
void toggle(Learner &s, std::int32_t x)
{
    const ChoiceAt &c = choice_at.of[x];
    s.digits[c.cell] = static_cast<Set>(s.digits[c.cell] ^ 1U << c.digit);
    (&s.spots[0][0])[c.spot_word] ^= c.spot;
    Set *const places = &s.places[0][0];
    for (std::int32_t k = 0; k < 3; ++k) {
        places[c.place[k]] = static_cast<Set>(places[c.place[k]] ^ c.bit[k]);
    }
}

void assign(Learner &s, std::uint16_t lit, std::int32_t reason)
{
    const std::int32_t x = lit >> 1;
    s.truth[lit] = 1;
    s.truth[lit ^ 1U] = -1;
    s.level[x] = static_cast<std::uint8_t>(s.levels);
    s.reason[x] = reason;
    s.trail[s.trail_size++] = static_cast<std::uint16_t>(x);
    ++s.steps;
    if ((lit & 1U) != 0) {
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
        if (choice_value(s, x) < 0) {
            toggle(s, x);
        } else {
            s.phase[x / 9] = static_cast<std::uint8_t>(x % 9 + 1);
        }
        s.truth[holds(x)] = 0;
        s.truth[fails(x)] = 0;
    }
    s.trail_size = keep;
    s.propagated = keep;
    s.matched_trail = s.matched_trail < keep ? s.matched_trail : keep;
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
    if (choice_value(s, y) > 0) {
        s.conflict_buffer[0] = fails(x);
        s.conflict_buffer[1] = fails(y);
        s.conflict = s.conflict_buffer;
        s.conflict_size = 2;
        return false;
    }
    if (choice_value(s, y) == 0) {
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
    if (single(left) && choice_value(s, member) == 0) {
        assign(s, holds(member), first_constraint + k);
    }
    return true;
}

// The consequences of choice x's value through the sudoku rule.
bool propagate_rule(Learner &s, const Frame &f, std::int32_t x)
{
    const ChoiceAt &c = choice_at.of[x];
    const std::int32_t cell = c.cell;
    const std::int32_t d = c.digit;
    if (choice_value(s, x) > 0) {
        // Only the choices that do not fail yet need a look, in the same
        // order as all of them: the cell's other digits, then the peers.
        const auto others = static_cast<Set>(s.digits[cell] & ~(1U << d));
        for (Set rest = others; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            if (!exclude(s, x, cell * 9 + std::countr_zero(rest))) {
                return false;
            }
        }
        // Two fixed peers may hold the same digit: only an open cell's
        // digit is taken from every peer.
        const bool fixed = f.fixed[cell];
        for (std::int32_t w = 0; w < 2; ++w) {
            for (std::uint64_t rest = geo.peer_bits[cell][w] & s.spots[d][w]; rest != 0;
                 rest &= rest - 1U) {
                const std::int32_t peer = w * 64 + std::countr_zero(rest);
                if (!(fixed && f.fixed[peer]) && !exclude(s, x, peer * 9 + d)) {
                    return false;
                }
            }
        }
        return true;
    }
    const Set left = s.digits[cell];
    if (!count_down(s, cell, left, cell * 9 + std::countr_zero(left) % 9)) {
        return false;
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t u = c.unit[k];
        const Set p = (&s.places[0][0])[c.place[k]];
        if (full(f, u) &&
            !count_down(s, cells + c.place[k], p, geo.unit[u][std::countr_zero(p) % 9] * 9 + d)) {
            return false;
        }
    }
    return true;
}

// How often a walk asks whether the units can still be matched: every
// this many steps. Asking at every step would find a unit that cannot be
// matched soonest, but costs more than it saves; found later, the conflict's
// clause still names only the choices that caused it, and the search jumps
// back to where it began.
constexpr std::uint32_t match_every = 150;

// What settling a probe's board with all the rules counts, in steps: about
// as much work as this many assignments.
constexpr std::uint32_t rules_steps = 100;

// The conflict that some of the nine things of a matching (cells of unit
// u, or rows for digit d when u is negative) have fewer partners left than
// they are: one of the partners that they have lost must be theirs.
void short_conflict(Learner &s, std::int32_t u, std::int32_t d, Set things, Set partners)
{
    s.conflict_size = 0;
    for (Set t = things; t != 0; t = static_cast<Set>(t & (t - 1U))) {
        const std::int32_t k = std::countr_zero(t);
        for (Set lost = static_cast<Set>(all_digits & ~partners); lost != 0;
             lost = static_cast<Set>(lost & (lost - 1U))) {
            const std::int32_t p = std::countr_zero(lost);
            s.conflict_buffer[s.conflict_size++] =
                holds(u >= 0 ? geo.unit[u][k] * 9 + p : (k * 9 + p) * 9 + d);
        }
    }
    s.conflict = s.conflict_buffer;
}

// Whether every unit that must hold each digit once can still give its
// cells digits of their own, and, when every row and column must, every
// digit a place in each row in columns of its own: the matching rule's
// test, without what it takes. Two steps a matching. The choices on the
// trail up to matched_trail were there when it last answered yes, and a
// board with fewer choices failed can only be matched more easily, so only
// the units and digits of the choices failed since then are looked at.
bool matchable(Learner &s, const Frame &f)
{
    s.matched_at = s.steps;
    std::uint32_t units = 0;
    Set digits = 0;
    for (std::int32_t t = s.matched_trail; t < s.trail_size; ++t) {
        const std::int32_t x = s.trail[t];
        if (choice_value(s, x) < 0) {
            units |= geo.units_of[x / 9];
            digits = static_cast<Set>(digits | 1U << (x % 9));
        }
    }
    s.steps += static_cast<std::uint32_t>(s.trail_size - s.matched_trail) / 8U;
    s.matched_trail = s.trail_size;
    Set things = 0;
    Set partners = 0;
    for (std::uint32_t todo = units & f.full_units; todo != 0; todo &= todo - 1U) {
        const std::int32_t u = std::countr_zero(todo);
        s.steps += 2;
        Set adj[9];
        for (std::int32_t k = 0; k < 9; ++k) {
            adj[k] = s.digits[geo.unit[u][k]];
        }
        if (short_of_partners(adj, things, partners)) {
            short_conflict(s, u, 0, things, partners);
            return false;
        }
    }
    constexpr std::uint32_t lines = (1U << 18) - 1U;
    if ((f.full_units & lines) != lines) {
        return true;
    }
    for (Set todo = digits; todo != 0; todo = static_cast<Set>(todo & (todo - 1U))) {
        const std::int32_t d = std::countr_zero(todo);
        s.steps += 2;
        Set adj[9];
        for (std::int32_t r = 0; r < 9; ++r) {
            adj[r] = s.places[r][d]; // bit k for row r's cell k, in column k
        }
        if (short_of_partners(adj, things, partners)) {
            short_conflict(s, -1, d, things, partners);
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
            !propagate_clauses(s, choice_value(s, x) > 0 ? fails(x) : holds(x))) {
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
    // The clause is written straight to the store's free end, which has
    // room for the longest there can be (store_full), with the literal of
    // the latest other level second, where the jump back leaves it open.
    std::uint16_t *const learnt = &s.literal[s.literals];
    learnt[0] = choice_value(s, x) > 0 ? fails(x) : holds(x);
    std::uint32_t kept = 1;
    std::int32_t back = 0;
    for (std::uint32_t k = 1; k < size; ++k) {
        if (!redundant(s, clause[k] >> 1)) {
            learnt[kept] = clause[k];
            const std::int32_t level = s.level[clause[k] >> 1];
            if (level > back) {
                back = level;
                std::swap(learnt[1], learnt[kept]);
            }
            ++kept;
        }
    }
    for (std::uint32_t k = 1; k < size; ++k) {
        s.seen[clause[k] >> 1] = false;
    }
    s.bump /= 0.95;
    cancel_until(s, back);
    if (kept == 1) {
        assign(s, learnt[0], by_decision);
        return;
    }
    const std::int32_t j = s.clauses++;
    s.clause[j] = Clause{s.literals, kept, {0, 0}};
    s.literals += kept;
    link_clause(s, j);
    assign(s, learnt[0], first_clause + j);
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
// will, and ends at its fourth conflict (a search given no cells to read in
// order has none). When it ends in a complete grid, that grid is the least
// one over those rows, the one the program's search is heading for, and
// the questions of the cells that follow are answered from it (see Kept in
// check.h). Later runs take the open choice with the most activity, and
// last 32 conflicts times the next term of the sequence.
constexpr std::uint64_t reading_conflicts = 4;
constexpr std::int32_t window_rows = 1;
constexpr std::uint64_t restart_unit = 32;
// A search that has taken this many steps branches on the most active
// choice anywhere from then on. Some grids lead the cells with the fewest
// digits round and round the same dead ends (a search for a second
// completion of one crowded grid took 39,000 steps so, where the most
// active choices find one in a few thousand).
constexpr std::uint32_t fewest_steps = 3000;

// The open choice to take next: the first in reading order before
// `reading`, and after it one of a cell with the fewest digits left, the
// one with the most activity among those (among all the open choices
// `anywhere`), the first in reading order among equals; -1 when none is
// open. A choice in a cell with few digits left is seldom wrong, and when
// it is, the dead end shows soon: on the costliest grids known, the
// searches of a proof do a fifth to a third less work so than with the
// most active choice anywhere. Once the consequences are drawn, a cell
// with one digit left holds it, and a cell with more has all of them open.
std::int32_t next_choice(const Learner &s, std::int32_t reading, bool anywhere)
{
    std::int32_t best = -1;
    std::int32_t fewest = 10;
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        const Set left = s.digits[cell];
        if (single(left)) {
            continue;
        }
        if (cell < reading) {
            return cell * 9 + std::countr_zero(left);
        }
        const std::int32_t n = count(left);
        if (n > fewest && !anywhere) {
            continue;
        }
        for (Set rest = left; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            const std::int32_t x = cell * 9 + std::countr_zero(rest);
            if (best < 0 || (n < fewest && !anywhere) || s.activity[x] > s.activity[best]) {
                best = x;
                fewest = n;
            }
        }
    }
    // The cell of the most active choice, with the digit it last held when
    // that is open: a search that starts again, or a probe that moves a
    // completion found, goes back to where it was and mends what it must.
    if (best >= 0 && s.phase[best / 9] != 0) {
        const std::int32_t y = best / 9 * 9 + s.phase[best / 9] - 1;
        if (choice_value(s, y) == 0) {
            return y;
        }
    }
    return best;
}

void make_ready(Learner &s)
{
    if (s.ready) {
        return;
    }
    s.ready = true;
    s.bump = 1;
    for (Set &d : s.digits) {
        d = all_digits;
    }
    for (std::uint64_t(&spot)[2] : s.spots) {
        spot[0] = ~std::uint64_t{0};
        spot[1] = (std::uint64_t{1} << (cells - 64)) - 1U;
    }
    for (Set(&unit)[9] : s.places) {
        for (Set &p : unit) {
            p = all_digits;
        }
    }
}

// Makes `lit` hold at the current level unless it does already; false,
// with nothing assigned, when it fails.
bool hold(Learner &s, std::uint16_t lit)
{
    const std::int32_t v = value_of(s, lit);
    if (v == 0) {
        assign(s, lit, by_decision);
    }
    return v >= 0;
}

// Level 1: the assumptions. They are a settled board, on which the rule
// finds nothing new: only the learned clauses are asked about them, unless
// some fact of level 0 might add to what the board says; then the rule's
// consequences are drawn by the next propagation. False when they are dead.
bool enter_assumptions(Learner &s)
{
    const bool settled = s.trail_size == 0;
    s.level_start[++s.levels] = s.trail_size;
    for (std::int32_t i = 0; i < s.assumptions; ++i) {
        if (!hold(s, s.assumed[i])) {
            return false;
        }
    }
    if (settled) {
        const std::int32_t end = s.trail_size;
        for (std::int32_t t = 0; t < end; ++t) {
            const std::int32_t x = s.trail[t];
            if (!propagate_clauses(s, choice_value(s, x) > 0 ? fails(x) : holds(x))) {
                return false;
            }
        }
        s.propagated = end;
    }
    return true;
}

// Holds every choice that board `b` has taken out; false when one of them
// holds already.
bool hold_board(Learner &s, const Board &b)
{
    for (std::int32_t c = 0; c < cells; ++c) {
        for (Set out = static_cast<Set>(all_digits & ~b.cand[c]); out != 0;
             out = static_cast<Set>(out & (out - 1U))) {
            if (!hold(s, fails(c * 9 + std::countr_zero(out)))) {
                return false;
            }
        }
    }
    return true;
}

// The probe at its level: its choice, or its cell without the digits that
// are not among the probe's digits.
bool hold_probe(Learner &s, const Walk &walk)
{
    if (walk.probe_digits == 0) {
        return hold(s, holds(walk.probe));
    }
    const std::int32_t cell = walk.probe / 9;
    for (Set out = static_cast<Set>(all_digits & ~walk.probe_digits); out != 0;
         out = static_cast<Set>(out & (out - 1U))) {
        if (!hold(s, fails(cell * 9 + std::countr_zero(out)))) {
            return false;
        }
    }
    return true;
}

// All the rules on the board of the choices still open, which `ruled`
// keeps; what they take out is held at the current level. False when they
// find the board dead.
bool settle_probe(Learner &s, const Frame &f, Board &ruled)
{
    s.steps += rules_steps;
    return settle_sets(ruled, f, s.digits, Rules::all) && hold_board(s, ruled);
}

// Whether all the rules find the board of what levels 0 to `level` hold
// dead. The board is read from the trail, whose every level has its
// consequences drawn: each choice that fails takes its digit from the cell
// (a digit that holds has taken the others from its cell).
bool level_dead(Learner &s, const Frame &f, std::int32_t level)
{
    Set cand[cells];
    for (Set &c : cand) {
        c = all_digits;
    }
    const std::int32_t end = level < s.levels ? s.level_start[level + 1] : s.trail_size;
    for (std::int32_t t = 0; t < end; ++t) {
        const std::int32_t x = s.trail[t];
        if (choice_value(s, x) < 0) {
            cand[x / 9] = static_cast<Set>(cand[x / 9] & ~(1U << (x % 9)));
        }
    }
    s.steps += rules_steps;
    Board b{};
    return !settle_sets(b, f, cand, Rules::all);
}

// Where the rules find the deepest level's board dead: the first level
// whose board they find dead, by halves (a board with more choices made
// is dead when one with fewer is), taken back with the conflict that its
// decisions and those before it cannot all hold. False when the deepest
// level's board is not found dead.
bool rule_out(Learner &s, const Frame &f, std::int32_t base)
{
    std::int32_t dead = s.levels;
    if (!level_dead(s, f, dead)) {
        return false;
    }
    std::int32_t live = base;
    while (dead - live > 1) {
        const std::int32_t mid = live + (dead - live) / 2;
        if (level_dead(s, f, mid)) {
            dead = mid;
        } else {
            live = mid;
        }
    }
    cancel_until(s, dead);
    // One decision a level, each in a cell of its own: the buffer's 81
    // places are enough.
    s.conflict_size = 0;
    for (std::int32_t level = base + 1; level <= dead; ++level) {
        s.conflict_buffer[s.conflict_size++] = fails(s.trail[s.level_start[level]]);
    }
    s.conflict = s.conflict_buffer;
    ++s.ruled_out;
    return true;
}

} // namespace

bool open_assumptions(Learner &s, const Frame &f)
{
    make_ready(s);
    cancel_until(s, -1);
    return enter_assumptions(s) && propagate(s, f);
}

Outcome explore(Learner &s, const Frame &f, const Walk &walk)
{
    make_ready(s);
    cancel_until(s, walk.resume ? 1 : -1);
    // A probe is a level of its own above the assumptions: a conflict there
    // shows that it cannot hold with them.
    const bool probing = walk.probe >= 0;
    const std::int32_t base = probing ? 2 : 1;
    s.matched_at = s.steps - match_every;
    // Under a probe, level 1 is part of a completion, so it can be matched:
    // only what the probe takes from it is asked about.
    s.matched_trail = probing ? s.trail_size : 0;
    bool ask_probe = false;
    const std::uint32_t start = s.steps;
    // With nothing to read in order there is no first run: the search is
    // led by its conflicts from the start.
    std::uint64_t run = walk.reading_end > 0 ? 0 : 1;
    std::uint64_t restart_at = !walk.restarts ? ~std::uint64_t{0}
                               : run == 0     ? s.conflicts + reading_conflicts
                                              : s.conflicts + restart_unit * luby(run);
    constexpr std::uint32_t never = ~std::uint32_t{0};
    std::uint32_t rules_at = probing ? walk.rules_after : never;
    std::uint32_t stuck_at = walk.stuck_after;
    Board ruled;
    bool have_ruled = walk.ruled != nullptr;
    if (have_ruled) {
        ruled = *walk.ruled;
    }
    for (;;) {
        if (s.steps - start > walk.max_steps) {
            return Outcome::gave_up;
        }
        bool live = propagate(s, f);
        bool matched = false;
        if (live && s.levels > 0) {
            if (walk.matching && s.steps - s.matched_at >= match_every) {
                matched = true;
                live = matchable(s, f);
            } else if (ask_probe && s.levels == base) {
                ask_probe = false;
                matched = true;
                live = matchable(s, f);
            }
        }
        if (!live) {
            ++s.conflicts;
            if (matched) {
                // A unit that cannot be matched may have been so since an
                // earlier level: the conflict is learned from there.
                std::int32_t top = 0;
                for (std::uint32_t i = 0; i < s.conflict_size; ++i) {
                    const std::int32_t level = s.level[s.conflict[i] >> 1];
                    top = level > top ? level : top;
                }
                cancel_until(s, top);
            }
            if (s.levels <= base) {
                return Outcome::dead; // the assumptions, and the probe, alone are a dead end
            }
            if (store_full(s)) {
                if (walk.store_fixed) {
                    return Outcome::gave_up;
                }
                drop_older(s); // and this conflict with it: the runs start again
                continue;
            }
            learn(s);
            continue;
        }
        if (s.levels >= base && s.steps - start >= rules_at) {
            // A probe that takes long may be one that the rules find dead at
            // once, where the search needs thousands of steps; and what they
            // take out of a live one spares the search from finding it.
            rules_at = rules_at == 0 ? rules_steps : rules_at > never / 2 ? never : rules_at * 2;
            cancel_until(s, base);
            if (!settle_probe(s, f, ruled)) {
                return Outcome::dead;
            }
            have_ruled = true;
            continue;
        }
        if (s.levels > base && s.steps - start >= stuck_at) {
            // A run deep under a wrong choice that only thousands of
            // steps would show wrong, where the rules show it at once.
            stuck_at = stuck_at > never / 2 ? never : stuck_at * 2;
            if (rule_out(s, f, base)) {
                ++s.conflicts;
                if (store_full(s)) {
                    return Outcome::gave_up;
                }
                learn(s);
            }
            continue;
        }
        if (s.conflicts >= restart_at) {
            restart_at = s.conflicts + restart_unit * luby(++run);
            cancel_until(s, base);
        }
        if (s.levels == 0) {
            if (!enter_assumptions(s)) {
                return Outcome::dead;
            }
            s.matched_at = s.steps - match_every; // the assumptions are asked about at once
            continue;
        }
        if (s.levels < base) {
            // The probe, and again after a clause learned below it has
            // taken it back.
            s.level_start[++s.levels] = s.trail_size;
            if (!hold_probe(s, walk) || (have_ruled && !hold_board(s, ruled))) {
                return Outcome::dead;
            }
            ask_probe = true;
            continue;
        }
        // A probe of several digits decides its cell first, at its least
        // digit left: a completion found then has the least of them that
        // completes, as a probe of each in turn would have found it.
        const std::int32_t probed = walk.probe / 9;
        const std::int32_t x =
            walk.probe_digits != 0 && !single(s.digits[probed])
                ? probed * 9 + std::countr_zero(s.digits[probed])
                : next_choice(s, run == 0 ? walk.reading_end : 0, s.steps - start >= fewest_steps);
        s.steps += 8; // the scan for it
        if (x < 0) {
            return Outcome::found;
        }
        s.level_start[++s.levels] = s.trail_size;
        assign(s, holds(x), by_decision);
    }
}

// The first run reads in order up to the end of the row after that of the
// asked cell `at`.
bool search(Learner &s, const Frame &f, std::int32_t at)
{
    const std::int32_t window = (at / 9 + 1 + window_rows) * 9;
    const Walk walk{window < cells ? window : cells, true, false, false, ~std::uint32_t{0}, false};
    return explore(s, f, walk) == Outcome::found;
}

bool hold_at_level_one(Learner &s, const Frame &f, std::uint16_t lit)
{
    cancel_until(s, 1);
    return hold(s, lit) && propagate(s, f);
}

void take_back(Learner &s, std::int32_t level)
{
    cancel_until(s, level);
}

Outcome add_clause(Learner &s, const std::uint16_t *lits, std::uint32_t n)
{
    cancel_until(s, 1);
    if (store_full(s)) {
        return Outcome::gave_up;
    }
    // The literals that are not false first: the two watched ones.
    const std::int32_t j = s.clauses;
    const std::uint32_t start = s.literals;
    std::uint32_t live = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (value_of(s, lits[k]) >= 0) {
            s.literal[start + live++] = lits[k];
        }
    }
    if (live == 0) {
        return Outcome::dead;
    }
    std::uint32_t end = start + live;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (value_of(s, lits[k]) < 0) {
            s.literal[end++] = lits[k];
        }
    }
    if (n < 2) {
        return Outcome::gave_up; // no room for two watches: never asked for
    }
    ++s.clauses;
    s.literals = end;
    s.clause[j] = Clause{start, n, {0, 0}};
    link_clause(s, j);
    // One literal left that is not false, and nothing above this level to
    // take back: it holds from here on.
    if (live == 1 && value_of(s, s.literal[start]) == 0) {
        assign(s, s.literal[start], first_clause + j);
    }
    return Outcome::found;
}

void keep_clauses(Learner &s, std::int32_t n)
{
    // The values stay as they are: a value whose reason goes is never read
    // again, since the next search takes every value back first.
    if (n >= s.clauses) {
        return;
    }
    for (std::int32_t &w : s.watch) {
        w = 0;
    }
    s.literals = s.clause[n].start;
    s.clauses = n;
    for (std::int32_t j = 0; j < n; ++j) {
        link_clause(s, j);
    }
}

bool store_full(const Learner &s)
{
    return s.clauses == max_clauses || s.literals + choices + 1 > max_literals;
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

} // namespace sudoku_check
