// What the parts of the completability check share: the board's geometry,
// the candidate sets the rules narrow, the learning search's store, and the
// one place where the check keeps what it knows between questions. The
// program calls the check through sudoku.h alone; only the tests of single
// rules, of the quick search and of the store reach in here.
//
// geometry.cpp  units, peers, where boxes meet lines, each cell's places
// rules.cpp     naked and hidden singles, locked candidates, settling a board
// matching.cpp  the matching of each unit's cells to its digits
// learning.cpp  the search that learns clauses from its dead ends
// tally.cpp     the quick search, on a board that counts each digit's
//               places in each unit
// kept.cpp      what is kept between questions, a grid against what was
//               proven, and forgetting it
// entry.cpp     the proof, the set-up of a board from a grid, and the entry
//               points
#ifndef SUDOKU_CHECK_CHECK_H
#define SUDOKU_CHECK_CHECK_H

#include <cstdint>

#include "sudoku.h"

namespace sudoku_check
{

// A candidate set, one bit per digit: bit d - 1 for digit d.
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
    std::uint32_t units_of[cells];     // bit u for each unit the cell lies in
    std::uint64_t peer_bits[cells][2]; // the peers as bits: cells 0-63, then 64-80
};

// Both built at compile time (geometry.cpp).
extern const Geometry geo;

// Each cell's units and its place in each, in the order row, column, box.
struct Places {
    std::uint8_t unit[cells][3];
    std::uint8_t at[cells][3];
};
extern const Places where;

constexpr std::uint32_t every_unit = (1U << unit_count) - 1U;

// A cell's unit k (row, column, box, numbered as in geo.unit) and its
// place in it, for the tables made at compile time.
constexpr std::int32_t unit_of(std::int32_t cell, std::int32_t k)
{
    const std::int32_t row = cell / 9;
    const std::int32_t col = cell % 9;
    return k == 0 ? row : k == 1 ? 9 + col : 18 + row / 3 * 3 + col / 3;
}

constexpr std::int32_t place_in(std::int32_t cell, std::int32_t k)
{
    const std::int32_t row = cell / 9;
    const std::int32_t col = cell % 9;
    return k == 0 ? col : k == 1 ? row : row % 3 * 3 + col % 3;
}

// What stays the same for the whole check (CheckFrame: fixed cells, units
// that must hold every digit once), and the candidate sets of one node of
// the check's search (CheckBoard: a fixed cell holds the bit of its digit).
using Frame = CheckFrame;
using Board = CheckBoard;

inline bool single(Set s)
{
    return (s & (s - 1U)) == 0;
}

// How many digits each set holds, counted once at compile time: one load
// a set, where adding its bits takes a dozen steps.
struct DigitCounts {
    std::uint8_t of[all_digits + 1];
};
inline constexpr DigitCounts digit_counts = [] {
    DigitCounts t{};
    for (std::uint32_t s = 0; s <= all_digits; ++s) {
        t.of[s] = static_cast<std::uint8_t>(s == 0 ? 0 : t.of[s & (s - 1U)] + 1);
    }
    return t;
}();

inline std::int32_t count(Set s)
{
    return digit_counts.of[s & all_digits];
}

inline bool full(const Frame &f, std::int32_t unit)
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

inline void mark(Board &b, std::uint8_t cell)
{
    const std::uint32_t units = geo.units_of[cell];
    for (std::uint32_t &n : b.news) {
        n |= units;
    }
}

// The rules (rules.cpp, matching.cpp). Each returns false when the board
// is found dead; cells that come down to one digit are put in `p`.
bool drop(Board &b, const Frame &f, std::uint8_t cell, Set digits, Pending &p);
bool take_singles(Board &b, const Frame &f, Pending &p);
bool place_hidden(Board &b, const Frame &f, Pending &p);
bool lock_lines(Board &b, const Frame &f, Pending &p, bool &changed);
bool match(Set *adj, bool prune = true);
// The matching keeps its last answers, by what was asked (matching.cpp);
// this forgets them.
void forget_matchings();
// Whether some of nine things have fewer partners among them than they
// are: then `things` holds such a set (bit i for thing i), and `partners`
// the partners that they have.
bool short_of_partners(const Set *adj, Set &things, Set &partners);
bool match_all(Board &b, const Frame &f, Pending &p, bool &changed, bool prune = true);

// How far the rules go: the singles alone, the locked candidates too, or
// the matching as well, once, or until it takes nothing more. With
// `matchable` the matching only asks, once, whether every unit and every
// digit's rows can be matched at all: far cheaper, and enough to see a box
// left with fewer places than digits.
enum class Rules : std::uint8_t { singles, locks, matchable, match_once, all };

// Applies the rules until nothing changes: the singles first and then, with
// more than the singles, the locked candidates and the matching once no
// single is left and some cell is still open.
bool settle(Board &b, const Frame &f, Pending &p, Rules rules);
// The board of these candidate sets, every unit marked for the rules, settled
// by them.
bool settle_sets(Board &b, const Frame &f, const Set *cand, Rules rules);

// The learning search's store (learning.cpp describes the search).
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
    std::int8_t truth[2 * choices]; // by literal: 1 true, -1 false, 0 open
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
    // The same, by digit: bit c (cells 0-63, then 64-80) for each cell
    // where the digit does not fail.
    std::uint64_t spots[9][2];
    double activity[choices];
    std::uint8_t phase[cells]; // the digit each cell last held, 0 for none
    double bump;
    bool seen[choices];
    Clause clause[max_clauses];
    std::int32_t clauses;
    std::uint16_t literal[max_literals];
    std::uint32_t literals;
    std::int32_t watch[2 * choices]; // the first clause, plus one, watching each literal
    // The clause found false: the literals of a constraint or of two
    // choices that cannot both hold, or of a learned clause.
    std::uint16_t conflict_buffer[81]; // nine cells with all nine digits lost, at most
    const std::uint16_t *conflict;
    std::uint32_t conflict_size;
    std::uint64_t conflicts;
    std::uint16_t assumed[choices]; // the question
    std::int32_t assumptions;
    // The work done, for whoever counts it: choices assigned, clauses
    // visited, literals resolved, eight for each scan for a decision, and
    // for each time a walk asks whether the units can be matched, two a
    // matching and one for each eight choices looked at.
    std::uint32_t steps;
    // When a walk last asked whether the units can be matched: its steps,
    // and the trail's size then, or less where the trail has shrunk since.
    std::uint32_t matched_at;
    std::int32_t matched_trail;
    // How many sets of decisions the rules have found dead (Walk's
    // stuck_after).
    std::uint32_t ruled_out;
    bool ready; // the constraints' sets filled
};

// Literal 2x says that choice x holds, 2x + 1 that it fails.
inline std::uint16_t holds(std::int32_t x)
{
    return static_cast<std::uint16_t>(2 * x);
}

inline std::uint16_t fails(std::int32_t x)
{
    return static_cast<std::uint16_t>(2 * x + 1);
}

// Whether choice x holds (1), fails (-1) or is open (0).
inline std::int32_t choice_value(const Learner &s, std::int32_t x)
{
    return s.truth[holds(x)];
}

// Whether the assumptions of the question at cell `at` can all hold in a
// complete grid; when they can, the grid is left in the values.
bool search(Learner &s, const Frame &f, std::int32_t at);

// The same search with its course set by the caller. With reading_end at
// `cells` and no restarts every decision takes the first open cell in
// reading order and its least digit left, so the complete grid found is the
// least one, in the program's order, that the assumptions and the clauses
// allow: what is skipped was proven to hold none. A search that would take
// more than max_steps steps, or, with store_fixed, would have to drop
// clauses to go on, gives up.
enum class Outcome : std::uint8_t { dead, found, gave_up };
struct Walk {
    std::int32_t reading_end; // the first run decides in reading order up to this cell (0: none)
    bool restarts;
    bool store_fixed;
    bool resume; // go on from the assumptions of the last search, kept at level 1
    std::uint32_t max_steps;
    bool matching; // a unit, or a digit's rows, that can no longer be matched is a conflict
    // A choice to try on top of the assumptions kept from the last search
    // (with resume), at a level of its own: the search is dead when the
    // choice cannot hold with them. The matching is asked about it at once;
    // and once the search has taken rules_after steps, and again each time
    // it has taken twice as many, all the rules settle the board of what the
    // probe's level holds: they end the search when they find it dead, and
    // what they take out is held at that level. A board that the rules have
    // settled with the probe already, `ruled`, is held with it from the start.
    // With `probe_digits`, the probe's level holds only that the probe's cell
    // takes one of those digits: one question for them all, dead when none
    // of them can hold. The cell is decided first, at its least digit left,
    // so that a completion found has the least of them that completes.
    std::int32_t probe = -1;
    std::uint32_t rules_after = ~std::uint32_t{0};
    const Board *ruled = nullptr;
    Set probe_digits = 0;
    // Where a run in reading order may be stuck under a wrong choice: once
    // it has taken stuck_after steps, and again each time it has taken
    // twice as many, all the rules settle the board of its deepest level,
    // and when they find it dead, the boards of the levels above it, by
    // halves, to the first level they find dead, whose decisions with
    // those before it cannot all hold. That holds under the assumptions
    // alone, not for every grid: the caller drops what the search has
    // learned from it (Learner's ruled_out tells when).
    std::uint32_t stuck_after = ~std::uint32_t{0};
};
Outcome explore(Learner &s, const Frame &f, const Walk &walk);
// Takes every choice back and enters the assumptions at level 1, with all
// they imply; false when that is dead.
bool open_assumptions(Learner &s, const Frame &f);
// Makes `lit` hold at level 1, with the last search's assumptions, from
// here on; false when they and it are found dead.
bool hold_at_level_one(Learner &s, const Frame &f, std::uint16_t lit);
// Reopens every choice above `level`; -1 reopens them all.
void take_back(Learner &s, std::int32_t level);
// Adds a clause of two literals or more that does not follow from the sudoku
// rule, for a search that resumes from the last one's assumptions: the
// choices above them are taken back. Dead when the assumptions make all its
// literals false, given up when the store is full; when they leave one
// literal open, that literal is made true. keep_clauses(s, n) takes every
// clause from the n-th on out of the store again, so such a clause, and what
// was learned with it, goes no further.
Outcome add_clause(Learner &s, const std::uint16_t *lits, std::uint32_t n);
void keep_clauses(Learner &s, std::int32_t n);
// Forgets every learned clause.
void forget_learned(Learner &s);
// Whether the store lacks room for one more learned clause: all its clauses
// taken, or not enough literal space left for the longest clause there can
// be. The search then drops the older half.
bool store_full(const Learner &s);

// The quick search (tally.cpp): a board that counts each digit's places in
// each unit beside the cells' candidates, for a search depth first that
// draws the singles at every step. Only for grids whose every unit must
// hold each digit once.
struct Tally {
    Set cand[cells];
    std::uint8_t places[unit_count][9]; // cells of the unit where the digit may go
    std::uint64_t spots[9][2];          // the same as bits: cells 0-63, then 64-80
    std::uint64_t open_cells[2];        // the cells with more than one digit, as bits
    std::int32_t open;                  // how many they are
};
// What the quick search has taken, in boards set up, and may take.
struct Allowance {
    std::uint32_t boards;
    std::uint32_t most;
};
// The tally of a board that the singles have settled; false when dead.
bool tally_board(const Board &b, Tally &t);
// Where the quick search branches: a cell with the fewest digits, among
// those the one with the most open peers, or, when every open cell has three
// or more, a digit's places in a unit when they are fewer; the first in
// order among equals. Returns the cell, or -1 - (u * 9 + d) for digit d's
// places in unit u.
std::int32_t branch(const Tally &t);
// Puts the digit `bit` in the cell and draws the singles; false when dead.
bool put(Tally &t, std::int32_t cell, Set bit);
// Some completion of the board, in `out` when found; at each branch the
// option that agrees with `hint` (a candidate set of one a cell, or none)
// first.
Outcome find_completion(const Tally &t, Tally &out, const Set *hint, Allowance &a);
// A completion of `after`, which is `before` with the digit `bit` put in
// `cell`, made from `grid`, a complete grid that holds another digit
// there: the two digits traded where they are bound to the cell through
// their units, or the cell's digit first traded for a third within
// `before` and that for `bit`. Left in `grid` when found; no search: true
// only when the grid made is a sudoku solution within the candidates of
// `after`. `tries` counts the trades tried.
bool trade(const Tally &before, const Tally &after, std::int32_t cell, Set bit, Tally &grid,
           std::uint32_t &tries);
// A completion of `t` other than `grid`, a complete grid within it, made by
// trading two digits in some of its cells alone; the first cell in reading
// order, and its least digit, first. Left in `grid` when made; `tries`
// counts the trades tried.
bool trade_any(const Tally &t, Tally &grid, std::uint32_t &tries);

// The last complete grid the search found: each cell's digit, as a
// candidate set of one.
struct Completion {
    Set cell[cells];
    bool known;
};

// What the check has proven about one grid B, whose fixed cells are those
// filled in a question's grid, the asked cell left out. Once B is known to
// have no completion, exactly one, or two or more, with the two least in the
// program's order known, a later grid that keeps all of B's fixed cells with
// the same digits is answered by comparison (kept.cpp tells when, and why the
// answer is exact), with no set-up and no search. B is replaced when a
// question's grid does not keep its cells.
enum class Known : std::uint8_t {
    nothing, // no B: forgotten, or never proven
    none,    // B has no completion
    one,     // B has one, least[0]
    two,     // B has two or more, and least[0] and least[1] are the two least
    tried,   // the proof gave up, or B repeats a digit: B's questions are set up as ever
};
struct Proof {
    Known kind;
    std::int32_t fixed[cells];       // B's digits, 0 where B is open
    std::uint32_t fixed_mask[cells]; // all ones where B is fixed, else 0
    std::uint32_t fixed_sum;         // the sum of B's digits
    std::uint32_t least[2][cells];   // the least completions, digit by digit
};

// What the check keeps from one question to the next, and why. The program's
// search asks about the same grid again and again as it fills it in, every
// grid keeping the puzzle's givens, so what the first question proved about
// the puzzle answers the rest with no set-up and no search. Where the proof
// gave up, the last complete grid found answers many questions with no
// search: a grid whose fixed cells all agree with it, with the asked value
// where it has that value, completes as it does. And the learned clauses
// follow from the sudoku rule alone, whatever the grid, so a dead end met in
// one question is not walked again in the next. None ever changes an
// answer, only the cost; forget_completion (kept.cpp) clears all three. The
// solve_sudoku signature gives no other way to carry them from one cell to
// the next, so they live here, in zero-initialised data.
struct Kept {
    Completion last_found; // only a grid without repeated fixed digits
    Proof proof;
    Learner learner;
};
extern Kept g_kept;

// What the proof tells of the grid with the cell `at` open: false when the
// grid does not keep B's fixed cells. Otherwise `known` holds the values
// (bit v - 1 for v) that the proof answers, and `yes` those of them that
// complete.
bool recall(const std::int32_t *const *tab, std::int32_t at, Set &known, Set &yes);

// Whether the kept grid answers the value `bit` at `at` on this board.
bool agrees(const Frame &f, const Board &b, std::int32_t at, Set bit);
// Keeps the grid the search has just found, when it is a sudoku solution in
// its own right.
void keep_found(const Frame &f, const Learner &s);
// Forgets the clauses and the activity that the search has learned.
void forget_search(Learner &s);

} // namespace sudoku_check

#endif
