// Searches for the sudoku inputs that cost the program the most work.
//
//   sudoku_worst [--seconds S] [--seeds A,B,...] [--top K] [--patience N]
//   sudoku_worst --cost < PUZZLES
//
// The cost of an input is counted, not timed: every cell the completability
// check is asked about (answered by comparison with what it has proven about
// the grid, where it can), every board it sets up, every value asked of it,
// every search it makes (to prove what it keeps about a grid, or for a
// value; the proof's walk with the rules at every step counts as one) and
// every step of those searches, over the program's whole search
// (is_valid, then solve_sudoku, as the program runs them), weighted by what
// each costs. The
// counts come from the program's own routines, linked in unchanged, through
// the same link-time wraps of check_cell and check_value that the tests use
// (sudoku/tests/check_work.cpp). So the same input always costs the same,
// however loaded the machine is.
//
// The search climbs hills: from a random sparse grid (8 to 30 givens of a
// random solution, or as many random non-conflicting givens) or from one of
// the worst grids found so far with a few givens changed, it changes, adds,
// removes or moves one given at a time and keeps each change that costs no
// less, until `patience` changes in a row bring nothing more; then it starts
// again. The time is shared evenly among the seeds, each with its own random
// sequence. At the end it prints the worst inputs found, as the program's
// nine row arguments, with their costs.
//
// With --cost it reads puzzles from standard input, one a line: the first
// 81 cells of the line, "1" to "9" for a given and "." or "0" for an empty
// cell, other characters passed over (so the nine rows may stand with
// blanks between them, as this tool prints them, but not after the numbers
// of its lines); a line with fewer cells is passed over. It prints the cost
// of each, in the lines of the search.
//
// Every answer it prints is checked: the solutions the program counted (and
// its solution, when it found one only) against the tests' exact cover
// search (sudoku/tests/exact_cover.h), which shares nothing with the
// program, after a check of the givens against each other. A line whose
// answer differs ends in WRONG, and the tool then exits with status 1.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "check_work.h"
#include "exact_cover.h"
#include "sudoku.h"

namespace
{

using Grid = std::array<std::int8_t, 81>;

struct Found {
    Grid grid;
    CheckWork cost;
    std::int32_t count; // solutions the program counted: 0, 1 or 2
    Grid solution;      // the program's, when it counted one
};

// What the program does with a grid: is_valid, then the search.
Found measure(const Grid &g)
{
    std::int32_t work[9][9];
    std::int32_t sol[9][9];
    std::int32_t *wrows[9];
    std::int32_t *srows[9];
    for (std::int32_t i = 0; i < 81; ++i) {
        const auto v = static_cast<unsigned char>(g[static_cast<std::size_t>(i)]);
        work[i / 9][i % 9] = v;
        sol[i / 9][i % 9] = v;
    }
    for (std::int32_t r = 0; r < 9; ++r) {
        wrows[r] = work[r];
        srows[r] = sol[r];
    }
    forget_completion();
    reset_check_work();
    std::int32_t count = 0;
    if (is_valid(wrows) == 1) {
        static_cast<void>(solve_sudoku(wrows, srows, count, 0));
    }
    Found found{g, check_work(), count, {}};
    for (std::int32_t i = 0; i < 81; ++i) {
        found.solution[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(sol[i / 9][i % 9]);
    }
    return found;
}

std::string text(const Grid &g)
{
    std::string s;
    for (std::size_t i = 0; i < 81; ++i) {
        s += g[i] == 0 ? '.' : static_cast<char>('0' + g[i]);
        if (i % 9 == 8 && i < 80) {
            s += ' ';
        }
    }
    return s;
}

std::uint32_t pick(std::mt19937 &rng, std::uint32_t n)
{
    return static_cast<std::uint32_t>(rng() % n);
}

bool allowed(const Grid &g, std::int32_t at, std::int32_t v)
{
    for (std::int32_t i = 0; i < 81; ++i) {
        const bool peer = i != at && (i / 9 == at / 9 || i % 9 == at % 9 ||
                                      (i / 27 == at / 27 && i % 9 / 3 == at % 9 / 3));
        if (peer && g[static_cast<std::size_t>(i)] == v) {
            return false;
        }
    }
    return true;
}

// A random complete grid, filled cell by cell with digits in random order.
bool fill(Grid &g, std::mt19937 &rng, std::int32_t at)
{
    if (at == 81) {
        return true;
    }
    std::int8_t digits[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (std::int32_t i = 8; i > 0; --i) {
        std::swap(digits[i], digits[pick(rng, static_cast<std::uint32_t>(i) + 1)]);
    }
    for (const std::int8_t v : digits) {
        if (allowed(g, at, v)) {
            g[static_cast<std::size_t>(at)] = v;
            if (fill(g, rng, at + 1)) {
                return true;
            }
        }
    }
    g[static_cast<std::size_t>(at)] = 0;
    return false;
}

Grid random_start(std::mt19937 &rng)
{
    Grid g{};
    const std::uint32_t givens = 8 + pick(rng, 23);
    if (pick(rng, 2) == 0) {
        Grid full{};
        fill(full, rng, 0);
        for (std::uint32_t k = 0; k < givens; ++k) {
            const std::uint32_t at = pick(rng, 81);
            g[at] = full[at];
        }
        return g;
    }
    for (std::uint32_t k = 0; k < givens; ++k) {
        const auto at = static_cast<std::int32_t>(pick(rng, 81));
        const auto v = static_cast<std::int8_t>(1 + pick(rng, 9));
        if (allowed(g, at, v)) {
            g[static_cast<std::size_t>(at)] = v;
        }
    }
    return g;
}

// One change of one given: a new digit, a new given, one fewer, or one moved.
Grid mutate(const Grid &g, std::mt19937 &rng)
{
    Grid m = g;
    std::vector<std::uint32_t> givens;
    for (std::uint32_t i = 0; i < 81; ++i) {
        if (g[i] != 0) {
            givens.push_back(i);
        }
    }
    const auto some_given = [&] {
        return givens[pick(rng, static_cast<std::uint32_t>(givens.size()))];
    };
    const auto digit = [&] { return static_cast<std::int8_t>(1 + pick(rng, 9)); };
    switch (givens.empty() ? 1 : pick(rng, 4)) {
    case 0:
        m[some_given()] = digit();
        break;
    case 1:
        m[pick(rng, 81)] = digit();
        break;
    case 2:
        m[some_given()] = 0;
        break;
    default: {
        const std::uint32_t from = some_given();
        const std::uint32_t to = pick(rng, 81);
        m[to] = m[from];
        if (to != from) {
            m[from] = 0;
        }
    }
    }
    return m;
}

// The worst grids found, costliest first, without repeats.
void keep(std::vector<Found> &worst, const Found &f, std::size_t top)
{
    for (const Found &w : worst) {
        if (w.grid == f.grid) {
            return;
        }
    }
    worst.push_back(f);
    std::sort(worst.begin(), worst.end(),
              [](const Found &a, const Found &b) { return a.cost.total() > b.cost.total(); });
    if (worst.size() > top) {
        worst.pop_back();
    }
}

// Options the exact cover search may try on one puzzle: far more than the
// sparse grids that cost the program most need.
constexpr long reference_budget = 200000000;

// Whether the program's count and solution are those of the exact cover
// search. Givens in conflict leave no solution, whatever the rest.
bool right(const Found &f)
{
    bool conflict = false;
    std::int32_t cells[9][9];
    std::int32_t *rows[9];
    for (std::int32_t i = 0; i < 81; ++i) {
        const std::int8_t v = f.grid[static_cast<std::size_t>(i)];
        conflict = conflict || (v != 0 && !allowed(f.grid, i, v));
        cells[i / 9][i % 9] = v;
    }
    for (std::int32_t r = 0; r < 9; ++r) {
        rows[r] = cells[r];
    }
    if (conflict) {
        return f.count == 0;
    }
    const CoverResult r = cover_search(rows, -1, 0, 2, reference_budget);
    if (!r.settled || r.count != f.count) {
        return false;
    }
    for (std::size_t i = 0; f.count == 1 && i < 81; ++i) {
        if (r.first[i] != f.solution[i]) {
            return false;
        }
    }
    return true;
}

// Prints the line of an input; false when its answer is wrong.
bool print(const Found &f)
{
    const bool ok = right(f);
    std::printf("%10llu  %8llu %8llu %8llu %8llu %10llu  %s  %s%s\n",
                static_cast<unsigned long long>(f.cost.total()),
                static_cast<unsigned long long>(f.cost.cells),
                static_cast<unsigned long long>(f.cost.setups),
                static_cast<unsigned long long>(f.cost.asks),
                static_cast<unsigned long long>(f.cost.searches),
                static_cast<unsigned long long>(f.cost.steps),
                f.count == 1   ? "one "
                : f.count == 0 ? "none"
                               : "more",
                text(f.grid).c_str(), ok ? "" : "  WRONG");
    return ok;
}

int cost_mode()
{
    bool ok = true;
    char line[512];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        Grid g{};
        std::size_t n = 0;
        for (const char *c = line; *c != '\0' && n < 81; ++c) {
            if (*c == '.' || *c == '0') {
                g[n++] = 0;
            } else if (*c >= '1' && *c <= '9') {
                g[n++] = static_cast<std::int8_t>(*c - '0');
            }
        }
        if (n == 81) {
            ok = print(measure(g)) && ok;
        }
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    double seconds = 60;
    std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5};
    std::size_t top = 20;
    std::uint32_t patience = 400;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--cost") {
            return cost_mode();
        }
        if (next == nullptr) {
            static_cast<void>(std::fprintf(
                stderr, "usage: sudoku_worst [--seconds S] [--seeds A,B,...] [--top K] "
                        "[--patience N] | --cost < PUZZLES\n"));
            return 2;
        }
        ++i;
        if (a == "--seconds") {
            seconds = std::atof(next);
        } else if (a == "--top") {
            top = static_cast<std::size_t>(std::atol(next));
        } else if (a == "--patience") {
            patience = static_cast<std::uint32_t>(std::atol(next));
        } else if (a == "--seeds") {
            seeds.clear();
            for (const char *p = next; *p != '\0';) {
                char *end = nullptr;
                seeds.push_back(static_cast<std::uint32_t>(std::strtoul(p, &end, 10)));
                p = *end == ',' ? end + 1 : end;
            }
        } else {
            static_cast<void>(std::fprintf(stderr, "sudoku_worst: unknown option %s\n", a.c_str()));
            return 2;
        }
    }

    using Clock = std::chrono::steady_clock;
    std::vector<Found> worst;
    std::uint64_t evaluations = 0;
    for (const std::uint32_t seed : seeds) {
        std::mt19937 rng(seed);
        const auto until = Clock::now() + std::chrono::duration<double>(
                                              seconds / static_cast<double>(seeds.size()));
        std::vector<Found> mine; // this seed's own worst, to restart from
        std::uint32_t climbs = 0;
        while (Clock::now() < until) {
            Grid start{};
            if (mine.empty() || pick(rng, 2) == 0) {
                start = random_start(rng);
            } else {
                start = mine[pick(rng, static_cast<std::uint32_t>(mine.size()))].grid;
                for (std::uint32_t k = 2 + pick(rng, 4); k > 0; --k) {
                    start = mutate(start, rng);
                }
            }
            Found here = measure(start);
            ++evaluations;
            for (std::uint32_t idle = 0; idle < patience && Clock::now() < until; ++idle) {
                const Found next = measure(mutate(here.grid, rng));
                ++evaluations;
                if (next.cost.total() > here.cost.total()) {
                    idle = 0;
                }
                if (next.cost.total() >= here.cost.total()) {
                    here = next;
                }
            }
            keep(mine, here, 8);
            keep(worst, here, top);
            ++climbs;
        }
        static_cast<void>(std::fprintf(
            stderr, "seed %u: %u climbs, worst %llu  %s\n", seed, climbs,
            mine.empty() ? 0ULL : static_cast<unsigned long long>(mine[0].cost.total()),
            mine.empty() ? "" : text(mine[0].grid).c_str()));
    }
    std::printf("# %llu inputs measured, %zu seeds, %.0f s\n",
                static_cast<unsigned long long>(evaluations), seeds.size(), seconds);
    std::printf("#     cost     cells   setups     asks searches      steps  sols  rows\n");
    bool ok = true;
    for (const Found &f : worst) {
        ok = print(f) && ok;
    }
    return ok ? 0 : 1;
}
