// The sudoku grid routines and search on arbitrary rows.
//
// Input: up to nine texts separated by NUL bytes, the row arguments (missing
// rows are empty texts).
//
// Reading: create_tab returns null exactly when a row is not nine bytes of
// "." and "1" to "9"; it allocates the row table and then each row just
// before reading it, so a row of the wrong length stops it before its own
// allocation and a bad byte just after; a grid it returns holds the rows'
// digits, 0 for ".".
//
// Checking: is_valid is 1 exactly when no two peers (same row, column or
// box) hold the same digit, as a plain comparison of all pairs tells.
//
// Searching, for grids that pass: the count that solve_sudoku leaves is that
// of an independent solver (a satisfiability search that learns from its
// conflicts, counting up to two), and after a count of 1 or 2 the solution
// grid holds the least solution in row-major order, found here cell by cell.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "allocations.h"
#include "capture.h"
#include "sudoku.h"

namespace
{

using Grid = std::int32_t **;

bool well_formed(const char *row)
{
    if (std::strlen(row) != 9) {
        return false;
    }
    for (std::size_t c = 0; c < 9; ++c) {
        if (row[c] != '.' && (row[c] < '1' || row[c] > '9')) {
            return false;
        }
    }
    return true;
}

// The allocations create_tab makes before it stops at the first faulty row,
// or all ten when there is none.
std::size_t allocations_expected(char **argv)
{
    for (std::size_t r = 0; r < 9; ++r) {
        if (std::strlen(argv[r + 1]) != 9) {
            return 1 + r;
        }
        if (!well_formed(argv[r + 1])) {
            return 2 + r;
        }
    }
    return 10;
}

bool peers(std::int32_t a, std::int32_t b)
{
    const std::int32_t ra = a / 9, ca = a % 9, rb = b / 9, cb = b % 9;
    return a != b && (ra == rb || ca == cb || (ra / 3 == rb / 3 && ca / 3 == cb / 3));
}

// The reference solver states the puzzle as a satisfiability problem and
// solves it by conflict-driven clause learning. Choice x = cell * 9 + digit
// - 1 says that the digit stands in the cell. Each of 324 constraints (a
// cell is filled; a row, a column or a box holds a digit) takes exactly one
// of its nine choices: "at least one" is a clause of nine choices, "at most
// one" is drawn directly by propagation. Plain backtracking, whatever it
// branches on, can walk the same dead end again and again under unrelated
// choices made before it; a learned clause records why a dead end failed, so
// it is not walked twice, and restarts leave unlucky early choices behind.
constexpr std::int32_t choice_count = 729;
constexpr std::int32_t constraint_count = 324;

struct Layout {
    std::int32_t member[constraint_count][9]; // the choices of each constraint
    std::int32_t of[choice_count][4];         // the constraints of each choice
};

constexpr Layout make_layout()
{
    Layout g{};
    std::int32_t filled[constraint_count]{};
    for (std::int32_t x = 0; x < choice_count; ++x) {
        const std::int32_t i = x / 9, d = x % 9, r = i / 9, c = i % 9;
        const std::int32_t k[4] = {i, 81 + r * 9 + d, 162 + c * 9 + d,
                                   243 + (r / 3 * 3 + c / 3) * 9 + d};
        for (std::int32_t n = 0; n < 4; ++n) {
            g.of[x][n] = k[n];
            g.member[k[n]][filled[k[n]]++] = x;
        }
    }
    return g;
}

constexpr Layout g_layout = make_layout();

// Literal 2x says that choice x holds, 2x + 1 that it does not.
std::int32_t holds(std::int32_t x)
{
    return 2 * x;
}

std::int32_t fails(std::int32_t x)
{
    return 2 * x + 1;
}

// Why a choice has its value: a decision or a fact of level 0; a peer choice
// that holds (0 to 728, the choice fails); the constraint k whose last open
// choice it was (choice_count + k, it holds); learned clause j (first_learned
// + j, whose first literal it made true).
constexpr std::int32_t decided = -1;
constexpr std::int32_t first_learned = choice_count + constraint_count;

struct Sat {
    std::int8_t value[choice_count]; // 1 holds, -1 fails, 0 open
    std::int32_t level[choice_count];
    std::int32_t reason[choice_count];
    std::int32_t trail[choice_count]; // the choices with a value, in order
    std::int32_t trail_size;
    std::int32_t propagated; // trail entries whose consequences are drawn
    // Trail size when each decision level began; an assumption that already
    // holds opens a level of its own with nothing on it.
    std::int32_t level_start[choice_count + 2];
    std::int32_t levels;
    std::uint32_t activity[choice_count]; // how often a choice took part in conflicts, lately
    std::uint32_t bump;
    bool seen[choice_count];
    std::vector<std::vector<std::int32_t>> learned;
    std::vector<std::int32_t> watch[2 * choice_count]; // learned clauses watching a literal
    std::vector<std::int32_t> conflict;                // a clause all of whose literals are false
    std::int64_t conflicts;
};

std::int32_t literal_value(const Sat &s, std::int32_t literal)
{
    return literal % 2 == 0 ? s.value[literal / 2] : -s.value[literal / 2];
}

void assign(Sat &s, std::int32_t literal, std::int32_t reason)
{
    const std::int32_t x = literal / 2;
    s.value[x] = literal % 2 == 0 ? 1 : -1;
    s.level[x] = s.levels;
    s.reason[x] = reason;
    s.trail[s.trail_size++] = x;
}

void cancel_until(Sat &s, std::int32_t level)
{
    if (s.levels <= level) {
        return;
    }
    const std::int32_t keep = s.level_start[level + 1];
    for (std::int32_t t = keep; t < s.trail_size; ++t) {
        s.value[s.trail[t]] = 0;
    }
    s.trail_size = keep;
    s.propagated = keep;
    s.levels = level;
}

// The consequences of one choice's new value through its four constraints;
// false on a conflict, left in s.conflict.
bool propagate_constraints(Sat &s, std::int32_t x)
{
    for (const std::int32_t k : g_layout.of[x]) {
        const std::int32_t *member = g_layout.member[k];
        if (s.value[x] > 0) {
            for (std::int32_t n = 0; n < 9; ++n) {
                const std::int32_t y = member[n];
                if (y != x && s.value[y] > 0) {
                    s.conflict = {fails(x), fails(y)};
                    return false;
                }
                if (s.value[y] == 0) {
                    assign(s, fails(y), x);
                }
            }
            continue;
        }
        std::int32_t open = 0, last = -1;
        bool met = false;
        for (std::int32_t n = 0; n < 9 && !met; ++n) {
            met = s.value[member[n]] > 0;
            if (s.value[member[n]] == 0) {
                ++open;
                last = member[n];
            }
        }
        if (!met && open == 0) {
            s.conflict.clear();
            for (std::int32_t n = 0; n < 9; ++n) {
                s.conflict.push_back(holds(member[n]));
            }
            return false;
        }
        if (!met && open == 1) {
            assign(s, holds(last), choice_count + k);
        }
    }
    return true;
}

// The learned clauses watching a literal that has just become false: each
// finds another literal to watch that is not false, or, failing that, makes
// its other watched literal true or reports a conflict.
bool propagate_learned(Sat &s, std::int32_t falsified)
{
    std::vector<std::int32_t> &list = s.watch[falsified];
    for (std::size_t w = 0; w < list.size();) {
        const std::int32_t j = list[w];
        std::vector<std::int32_t> &c = s.learned[static_cast<std::size_t>(j)];
        if (c[0] == falsified) {
            std::swap(c[0], c[1]);
        }
        if (literal_value(s, c[0]) > 0) {
            ++w;
            continue;
        }
        std::size_t k = 2;
        while (k < c.size() && literal_value(s, c[k]) < 0) {
            ++k;
        }
        if (k < c.size()) {
            std::swap(c[1], c[k]);
            s.watch[c[1]].push_back(j);
            list[w] = list.back();
            list.pop_back();
            continue;
        }
        if (literal_value(s, c[0]) < 0) {
            s.conflict = c;
            return false;
        }
        assign(s, c[0], first_learned + j);
        ++w;
    }
    return true;
}

bool propagate(Sat &s)
{
    while (s.propagated < s.trail_size) {
        const std::int32_t x = s.trail[s.propagated++];
        if (!propagate_constraints(s, x) ||
            !propagate_learned(s, s.value[x] > 0 ? fails(x) : holds(x))) {
            return false;
        }
    }
    return true;
}

// The literals of the clause that gave choice x its value, x's own left out:
// all false.
void reason_literals(const Sat &s, std::int32_t x, std::vector<std::int32_t> &out)
{
    const std::int32_t r = s.reason[x];
    out.clear();
    if (r < choice_count) {
        out.push_back(fails(r));
    } else if (r < first_learned) {
        for (const std::int32_t y : g_layout.member[r - choice_count]) {
            if (y != x) {
                out.push_back(holds(y));
            }
        }
    } else {
        const std::vector<std::int32_t> &c = s.learned[static_cast<std::size_t>(r - first_learned)];
        out.assign(c.begin() + 1, c.end());
    }
}

// Keeps a clause of two literals or more, watching its first two, which
// must not be false; its number.
std::int32_t add_clause(Sat &s, const std::vector<std::int32_t> &clause)
{
    const auto j = static_cast<std::int32_t>(s.learned.size());
    s.watch[clause[0]].push_back(j);
    s.watch[clause[1]].push_back(j);
    s.learned.push_back(clause);
    return j;
}

// A choice in a conflict gains the current weight, which grows by an eighth
// at every conflict, so that recent conflicts count most; near overflow,
// every activity and the weight are divided by 2^16, which keeps their order.
void bump(Sat &s, std::int32_t x)
{
    s.activity[x] += s.bump;
    if (s.activity[x] >= 1U << 30) {
        for (std::uint32_t &a : s.activity) {
            a >>= 16;
        }
        s.bump = (s.bump >> 16) + 1;
    }
}

// Learns from the conflict at the current level: the conflict clause is
// resolved with the reasons of this level's choices, newest first, until
// one choice of this level is left (the first unique implication point).
// The learned clause then goes back to the latest other level in it, where
// its first literal becomes true.
void learn(Sat &s)
{
    std::vector<std::int32_t> clause = s.conflict;
    std::vector<std::int32_t> learnt(1);
    std::int32_t open = 0, at = s.trail_size, x = -1;
    for (;;) {
        for (const std::int32_t literal : clause) {
            const std::int32_t y = literal / 2;
            if (s.seen[y] || s.level[y] == 0) {
                continue;
            }
            s.seen[y] = true;
            bump(s, y);
            if (s.level[y] == s.levels) {
                ++open;
            } else {
                learnt.push_back(literal);
            }
        }
        do {
            x = s.trail[--at];
        } while (!s.seen[x]);
        s.seen[x] = false;
        if (--open == 0) {
            break;
        }
        reason_literals(s, x, clause);
    }
    learnt[0] = s.value[x] > 0 ? fails(x) : holds(x);
    std::int32_t back = 0;
    for (std::size_t k = 1; k < learnt.size(); ++k) {
        s.seen[learnt[k] / 2] = false;
        if (s.level[learnt[k] / 2] > back) {
            back = s.level[learnt[k] / 2];
            std::swap(learnt[1], learnt[k]);
        }
    }
    s.bump += s.bump / 8;
    cancel_until(s, back);
    if (learnt.size() == 1) {
        assign(s, learnt[0], decided);
        return;
    }
    assign(s, learnt[0], first_learned + add_clause(s, learnt));
}

// Whether a model exists in which choice `assumed` holds (any model when it
// is -1); a model found stays in s.value. The caller cancels to level 0
// before the next call. Learned clauses are never dropped, so a search that
// restarts every hundred conflicts still ends, and each restart resumes with
// all that was learned.
bool solve(Sat &s, std::int32_t assumed)
{
    std::int64_t restart_at = s.conflicts + 100;
    for (;;) {
        if (!propagate(s)) {
            ++s.conflicts;
            if (s.levels == 0) {
                return false;
            }
            learn(s);
            continue;
        }
        if (s.conflicts >= restart_at) {
            restart_at = s.conflicts + 100;
            cancel_until(s, 0);
            continue;
        }
        std::int32_t next = -1;
        if (s.levels == 0 && assumed >= 0) {
            if (s.value[assumed] < 0) {
                return false;
            }
            if (s.value[assumed] == 0) {
                next = holds(assumed);
            }
        } else {
            // The open choice most involved in recent conflicts, the first
            // in row-major order among equals.
            for (std::int32_t x = 0; x < choice_count; ++x) {
                if (s.value[x] == 0 && (next < 0 || s.activity[x] > s.activity[next / 2])) {
                    next = holds(x);
                }
            }
            if (next < 0) {
                return true;
            }
        }
        s.level_start[++s.levels] = s.trail_size;
        if (next >= 0) {
            assign(s, next, decided);
        }
    }
}

// A grid as 81 cells in row-major order, 0 for an empty cell.
struct Board {
    std::int32_t cell[81];
};

Board model(const Sat &s)
{
    Board b{};
    for (std::int32_t x = 0; x < choice_count; ++x) {
        if (s.value[x] > 0) {
            b.cell[x / 9] = x % 9 + 1;
        }
    }
    return b;
}

struct Reference {
    std::int32_t count; // solutions, up to 2
    Board least;        // the least solution in row-major order, when there is one
};

// A solver that holds the puzzle's givens as facts.
std::unique_ptr<Sat> solver(const Board &puzzle)
{
    auto s = std::make_unique<Sat>();
    s->bump = 8;
    for (std::int32_t i = 0; i < 81; ++i) {
        if (puzzle.cell[i] != 0) {
            assign(*s, holds(i * 9 + puzzle.cell[i] - 1), decided);
        }
    }
    return s;
}

// The least solution, found cell by cell: each empty cell takes the smallest
// digit with which the grid can still be completed, and keeps it as a fact
// of the solver. A model found before answers for its own digit at no cost,
// so only smaller digits need a search, and one that succeeds brings a new
// model. What is learned follows from the puzzle and the facts, which only
// grow, so every later search profits from it. `found` is a model of the
// puzzle, whose givens the solver holds.
Board least_solution(Sat &s, const Board &puzzle, Board found)
{
    for (std::int32_t i = 0; i < 81; ++i) {
        if (puzzle.cell[i] != 0) {
            continue;
        }
        for (std::int32_t v = 1; v < found.cell[i]; ++v) {
            cancel_until(s, 0);
            if (solve(s, i * 9 + v - 1)) {
                found = model(s);
                break;
            }
        }
        cancel_until(s, 0);
        const std::int32_t settled = i * 9 + found.cell[i] - 1;
        if (s.value[settled] == 0) {
            assign(s, holds(settled), decided);
        }
    }
    return found;
}

// The count up to 2, and the least solution when there is one. A second
// solution is a model that differs from the least one in some empty cell,
// looked for by a fresh solver, since the first one now holds the least
// solution as facts.
Reference reference(const Board &puzzle)
{
    Reference r{0, {}};
    const auto s = solver(puzzle);
    if (!solve(*s, -1)) {
        return r;
    }
    r.count = 1;
    r.least = least_solution(*s, puzzle, model(*s));
    const auto t = solver(puzzle);
    std::vector<std::int32_t> other;
    for (std::int32_t i = 0; i < 81; ++i) {
        if (puzzle.cell[i] == 0) {
            other.push_back(fails(i * 9 + r.least.cell[i] - 1));
        }
    }
    if (other.size() == 1) {
        assign(*t, other[0], decided);
    } else if (other.size() > 1) {
        add_clause(*t, other);
    }
    if (!other.empty() && solve(*t, -1)) {
        r.count = 2;
    }
    return r;
}

void check_search(Grid tab, Grid sol, const Board &puzzle)
{
    const Reference want = reference(puzzle);
    std::int32_t count = 0;
    const std::int32_t stopped = solve_sudoku(tab, sol, count, 0);
    if (count != want.count) {
        fuzz::fail("the search counted %d solutions, there are %d%s", count, want.count,
                   want.count == 2 ? " or more" : "");
    }
    if (stopped != (count == 2 ? 1 : 0)) {
        fuzz::fail("solve_sudoku returned %d after counting %d", stopped, count);
    }
    for (std::int32_t i = 0; i < 81 && count != 0; ++i) {
        if (sol[i / 9][i % 9] != want.least.cell[i]) {
            fuzz::fail("cell %d of the solution grid is %d; the least solution has %d", i,
                       sol[i / 9][i % 9], want.least.cell[i]);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The rows, each its own NUL-terminated text.
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::string rows[9];
    std::size_t at = 0;
    for (std::string &row : rows) {
        if (at > input.size()) {
            break;
        }
        const std::size_t end = std::min(input.find('\0', at), input.size());
        row = input.substr(at, end - at);
        at = end + 1;
    }
    char name[] = "sudoku";
    char *argv[11] = {name};
    for (std::size_t r = 0; r < 9; ++r) {
        argv[r + 1] = rows[r].data();
    }
    argv[10] = nullptr;

    bool formed = true;
    for (std::size_t r = 0; r < 9; ++r) {
        formed = formed && well_formed(argv[r + 1]);
    }

    fuzz::track_allocations();
    const Grid tab = create_tab(argv);
    const std::size_t made = fuzz::tracked_allocations();
    if ((tab != nullptr) != formed) {
        fuzz::fail("create_tab gave %s for %s rows", tab != nullptr ? "a grid" : "null",
                   formed ? "well-formed" : "malformed");
    }
    if (made != allocations_expected(argv)) {
        fuzz::fail("create_tab made %zu allocations, expected %zu", made,
                   allocations_expected(argv));
    }
    for (std::size_t i = 0; i < made; ++i) {
        const std::size_t want = i == 0 ? 9 * sizeof(std::int32_t *) : 9 * sizeof(std::int32_t);
        if (fuzz::tracked_size(i) != want) {
            fuzz::fail("allocation %zu of create_tab asks for %zu bytes", i, fuzz::tracked_size(i));
        }
    }
    if (tab == nullptr) {
        fuzz::free_tracked();
        return 0;
    }

    Board puzzle{};
    for (std::int32_t i = 0; i < 81; ++i) {
        const char b = argv[i / 9 + 1][i % 9];
        puzzle.cell[i] = b == '.' ? 0 : b - '0';
        if (tab[i / 9][i % 9] != puzzle.cell[i]) {
            fuzz::fail("cell %d holds %d, the row says '%c'", i, tab[i / 9][i % 9], b);
        }
    }

    bool conflict = false;
    for (std::int32_t a = 0; a < 81 && !conflict; ++a) {
        for (std::int32_t b = a + 1; b < 81 && !conflict; ++b) {
            conflict = puzzle.cell[a] != 0 && puzzle.cell[a] == puzzle.cell[b] && peers(a, b);
        }
    }
    const std::int32_t valid = is_valid(tab);
    if (valid != (conflict ? 0 : 1)) {
        fuzz::fail("is_valid gave %d for a grid %s conflicting givens", valid,
                   conflict ? "with" : "without");
    }

    if (valid == 1) {
        fuzz::track_allocations();
        const Grid sol = create_tab(argv);
        fuzz::tracked_allocations();
        check_search(tab, sol, puzzle);
    }
    fuzz::free_tracked();
    return 0;
}
