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
// of an independent solver (an exact-cover search with dancing links,
// counting up to two), and after a count of 1 or 2 the solution grid holds
// the least solution in row-major order, found here cell by cell.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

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

// The reference solver treats the grid as an exact cover: each of the 729
// choices (a digit in a cell) meets four of 324 constraints (its cell is
// filled; its row, its column and its box hold its digit), and a solution is
// a set of choices that meets every constraint exactly once. The search
// branches on the open constraint with the fewest choices left, so a digit
// with few places in a unit is tried as readily as a cell with few digits;
// branching on cells alone gets lost in sparse grids.
constexpr std::int32_t constraint_count = 324;
constexpr std::int32_t choice_count = 729;
constexpr std::int32_t node_count = 1 + constraint_count + 4 * choice_count;

// The constraint numbered 0 to 323 that a choice meets of each kind: 0 its
// cell, 1 its digit in its row, 2 in its column, 3 in its box.
std::int32_t constraint(std::int32_t kind, std::int32_t choice)
{
    const std::int32_t i = choice / 9, d = choice % 9, r = i / 9, c = i % 9;
    const std::int32_t at[4] = {i, r * 9 + d, c * 9 + d, (r / 3 * 3 + c / 3) * 9 + d};
    return kind * 81 + at[kind];
}

// Dancing links: node 0 heads the ring of open constraints, node 1 + k heads
// constraint k and the column of the choices that meet it, and choice x owns
// the four nodes from first_node(x), one in each of its constraints' columns,
// linked in a ring of their own. Covering a constraint unlinks the choices
// that meet it; uncovering in the reverse order puts back exactly what was
// taken out, so every routine below leaves the cover as it found it.
struct Node {
    std::int32_t left, right, up, down;
    std::int32_t head;   // the header of the node's column
    std::int32_t choice; // cell * 9 + digit - 1
};

struct Cover {
    Node node[node_count];
    std::int32_t size[1 + constraint_count]; // choices left in each column
    std::int32_t taken[81];                  // choices fixed before a search, in order
    std::int32_t taken_count;
};

std::int32_t first_node(std::int32_t choice)
{
    return 1 + constraint_count + 4 * choice;
}

void build(Cover &m)
{
    Node *n = m.node;
    for (std::int32_t h = 0; h <= constraint_count; ++h) {
        n[h] = {h == 0 ? constraint_count : h - 1, h == constraint_count ? 0 : h + 1, h, h, h, -1};
        m.size[h] = 0;
    }
    for (std::int32_t x = 0; x < choice_count; ++x) {
        const std::int32_t first = first_node(x);
        for (std::int32_t kind = 0; kind < 4; ++kind) {
            const std::int32_t j = first + kind, h = 1 + constraint(kind, x);
            n[j] = {kind == 0 ? first + 3 : j - 1, kind == 3 ? first : j + 1, n[h].up, h, h, x};
            n[n[h].up].down = j;
            n[h].up = j;
            ++m.size[h];
        }
    }
    m.taken_count = 0;
}

// The cover with every constraint open, built on first use.
Cover &open_cover()
{
    static Cover m;
    static bool built = false;
    if (!built) {
        build(m);
        built = true;
    }
    return m;
}

void cover(Cover &m, std::int32_t h)
{
    Node *n = m.node;
    n[n[h].right].left = n[h].left;
    n[n[h].left].right = n[h].right;
    for (std::int32_t i = n[h].down; i != h; i = n[i].down) {
        for (std::int32_t j = n[i].right; j != i; j = n[j].right) {
            n[n[j].down].up = n[j].up;
            n[n[j].up].down = n[j].down;
            --m.size[n[j].head];
        }
    }
}

void uncover(Cover &m, std::int32_t h)
{
    Node *n = m.node;
    for (std::int32_t i = n[h].up; i != h; i = n[i].up) {
        for (std::int32_t j = n[i].left; j != i; j = n[j].left) {
            ++m.size[n[j].head];
            n[n[j].down].up = j;
            n[n[j].up].down = j;
        }
    }
    n[n[h].right].left = h;
    n[n[h].left].right = h;
}

// Fix a choice before searching: its four constraints are met. The choice
// must still be open, that is, no peer may hold its digit.
void take(Cover &m, std::int32_t choice)
{
    const std::int32_t first = first_node(choice);
    for (std::int32_t j = first; j < first + 4; ++j) {
        cover(m, m.node[j].head);
    }
    m.taken[m.taken_count++] = choice;
}

// Undo the last take.
void untake(Cover &m)
{
    const std::int32_t first = first_node(m.taken[--m.taken_count]);
    for (std::int32_t j = first + 3; j >= first; --j) {
        uncover(m, m.node[j].head);
    }
}

// A grid as 81 cells in row-major order, 0 for an empty cell.
struct Board {
    std::int32_t cell[81];
};

// A search of the cover for solutions, counted up to a limit.
struct Search {
    std::int32_t limit; // stop at this many solutions
    std::int32_t found;
    Board board; // the cells taken and those chosen on the way down
    Board first; // the first solution found
};

void search(Cover &m, Search &s)
{
    Node *n = m.node;
    if (n[0].right == 0) {
        if (s.found == 0) {
            s.first = s.board;
        }
        ++s.found;
        return;
    }
    // A constraint with no choice left ends the branch, and one with a single
    // choice forces it, so the scan stops at either.
    std::int32_t best = n[0].right;
    for (std::int32_t h = n[best].right; h != 0 && m.size[best] > 1; h = n[h].right) {
        if (m.size[h] < m.size[best]) {
            best = h;
        }
    }
    cover(m, best);
    for (std::int32_t i = n[best].down; i != best && s.found < s.limit; i = n[i].down) {
        for (std::int32_t j = n[i].right; j != i; j = n[j].right) {
            cover(m, n[j].head);
        }
        s.board.cell[n[i].choice / 9] = n[i].choice % 9 + 1;
        search(m, s);
        s.board.cell[n[i].choice / 9] = 0;
        for (std::int32_t j = n[i].left; j != i; j = n[j].left) {
            uncover(m, n[j].head);
        }
    }
    uncover(m, best);
}

// Whether no peer of cell i holds the digit v.
bool allowed(const Board &b, std::int32_t i, std::int32_t v)
{
    for (std::int32_t j = 0; j < 81; ++j) {
        if (b.cell[j] == v && peers(i, j)) {
            return false;
        }
    }
    return true;
}

// The least solution in row-major order: each empty cell takes the smallest
// digit with which the board can still be completed. A completion known from
// an earlier search answers for its own digit at no cost, so only smaller
// digits need a search, and one that succeeds brings a new completion. The
// cover holds the board's cells as taken choices; those taken here are
// undone before returning.
Board least_solution(Cover &m, const Board &puzzle, const Board &completion)
{
    const std::int32_t taken_before = m.taken_count;
    Search s{1, 0, puzzle, completion};
    for (std::int32_t i = 0; i < 81; ++i) {
        if (s.board.cell[i] != 0) {
            continue;
        }
        for (std::int32_t v = 1; v < s.first.cell[i]; ++v) {
            if (!allowed(s.board, i, v)) {
                continue;
            }
            take(m, i * 9 + v - 1);
            s.board.cell[i] = v;
            s.found = 0;
            search(m, s);
            s.board.cell[i] = 0;
            untake(m);
            if (s.found == 1) {
                break;
            }
        }
        // The completion in s.first now holds the least digit for cell i.
        take(m, i * 9 + s.first.cell[i] - 1);
        s.board.cell[i] = s.first.cell[i];
    }
    while (m.taken_count > taken_before) {
        untake(m);
    }
    return s.board;
}

void check_search(Grid tab, Grid sol, const Board &puzzle)
{
    Cover &m = open_cover();
    for (std::int32_t i = 0; i < 81; ++i) {
        if (puzzle.cell[i] != 0) {
            take(m, i * 9 + puzzle.cell[i] - 1);
        }
    }
    Search s{2, 0, puzzle, {}};
    search(m, s);
    const std::int32_t want = s.found;
    std::int32_t count = 0;
    const std::int32_t stopped = solve_sudoku(tab, sol, count, 0);
    if (count != want) {
        fuzz::fail("the search counted %d solutions, there are %d%s", count, want,
                   want == 2 ? " or more" : "");
    }
    if (stopped != (count == 2 ? 1 : 0)) {
        fuzz::fail("solve_sudoku returned %d after counting %d", stopped, count);
    }
    if (count != 0) {
        const Board least = least_solution(m, puzzle, s.first);
        for (std::int32_t i = 0; i < 81; ++i) {
            if (sol[i / 9][i % 9] != least.cell[i]) {
                fuzz::fail("cell %d of the solution grid is %d; the least solution has %d", i,
                           sol[i / 9][i % 9], least.cell[i]);
            }
        }
    }
    while (m.taken_count > 0) {
        untake(m);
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
