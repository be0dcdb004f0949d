// The quick search's board and search (tally.cpp) on their own: the counts
// it keeps beside the candidates, the dead ends it must see, and its answers
// against the exact reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>

#include "check/check.h"
#include "exact_cover.h"
#include "grids.h"
#include "sudoku.h"

using namespace sudoku_check;

namespace
{

// The check's board of a grid: a given cell holds its digit alone, an empty
// one every digit; the tally draws the singles.
CheckBoard board_of(const std::string &text)
{
    CheckBoard b{};
    for (std::int32_t c = 0; c < cells; ++c) {
        const char ch = text[static_cast<std::size_t>(c)];
        b.cand[c] = ch >= '1' && ch <= '9' ? static_cast<Set>(1U << (ch - '1')) : all_digits;
    }
    return b;
}

// The cells of unit `u` where digit `d` (0 to 8) may go, counted from the
// candidates; `alone` tells whether one of them holds it alone.
std::uint32_t places_of(const Tally &t, std::int32_t u, std::int32_t d, bool &alone)
{
    std::uint32_t n = 0;
    for (const std::uint8_t c : geo.unit[u]) {
        const bool in = (t.cand[c] >> d & 1U) != 0;
        n += in ? 1U : 0U;
        alone = alone || (in && single(t.cand[c]));
    }
    return n;
}

// What the tally must hold after any put: the bits and the counts agree
// with the candidates, a single's digit is gone from its peers, a digit
// held alone in a unit has its count lifted out of reach, and no digit is
// left with one place in a unit where no cell holds it alone.
void expect_consistent(const Tally &t, const std::string &where_from)
{
    std::int32_t open = 0;
    for (std::int32_t c = 0; c < cells; ++c) {
        open += single(t.cand[c]) ? 0 : 1;
        ASSERT_EQ((t.open_cells[c / 64] >> (c % 64) & 1U) != 0, !single(t.cand[c]))
            << where_from << ": cell " << c << " among the open cells";
        for (std::int32_t d = 0; d < 9; ++d) {
            const bool in = (t.cand[c] >> d & 1U) != 0;
            const bool spot = (t.spots[d][c / 64] >> (c % 64) & 1U) != 0;
            ASSERT_EQ(in, spot) << where_from << ": cell " << c << " digit " << d + 1;
        }
        if (single(t.cand[c])) {
            for (const std::uint8_t peer : geo.peers[c]) {
                ASSERT_EQ(t.cand[peer] & t.cand[c], 0)
                    << where_from << ": peers " << c << ", " << static_cast<int>(peer);
            }
        }
    }
    ASSERT_EQ(t.open, open) << where_from;
    for (std::int32_t u = 0; u < unit_count; ++u) {
        for (std::int32_t d = 0; d < 9; ++d) {
            bool alone = false;
            const std::uint32_t n = places_of(t, u, d, alone);
            if (alone) {
                ASSERT_GT(t.places[u][d], 9) << where_from << ": unit " << u << " digit " << d + 1;
            } else {
                ASSERT_EQ(t.places[u][d], n) << where_from << ": unit " << u << " digit " << d + 1;
                ASSERT_GE(n, 2U) << where_from << ": a hidden single left undrawn";
            }
        }
    }
}

// A random complete grid, the order in which its cells are emptied, and
// its text with every cell emptied but the first `givens` of that order.
struct Emptied {
    std::string full;
    std::string text;
    std::vector<std::int32_t> order;
};

Emptied emptied(std::mt19937 &rng, std::int32_t givens)
{
    Emptied e;
    e.full = random_solution(rng).text();
    e.text = e.full;
    e.order.resize(81);
    for (std::int32_t c = 0; c < 81; ++c) {
        e.order[static_cast<std::size_t>(c)] = c;
    }
    std::shuffle(e.order.begin(), e.order.end(), rng);
    for (std::int32_t k = givens; k < 81; ++k) {
        e.text[static_cast<std::size_t>(e.order[static_cast<std::size_t>(k)])] = '.';
    }
    return e;
}

// The digit of cell `c` in the complete grid, as a candidate set of one.
Set solution_bit(const Emptied &e, std::int32_t c)
{
    return static_cast<Set>(1U << (e.full[static_cast<std::size_t>(c)] - '1'));
}

// Where the search branches, by the rule written out plainly: the open cell
// with the fewest digits, and among those the one with the most open peers,
// or a digit's places in a unit where no cell holds it alone when they are
// fewer still; the first in order among equals.
std::int32_t fewest_options(const Tally &t)
{
    std::int32_t best = -1;
    std::int32_t fewest = 10;
    std::int32_t most = 0;
    for (std::int32_t c = 0; c < cells; ++c) {
        const std::int32_t n = count(t.cand[c]);
        std::int32_t open = 0;
        for (const std::uint8_t peer : geo.peers[c]) {
            open += count(t.cand[peer]) > 1 ? 1 : 0;
        }
        if (n > 1 && (n < fewest || (n == fewest && open > most))) {
            best = c;
            fewest = n;
            most = open;
        }
    }
    for (std::int32_t u = 0; u < unit_count; ++u) {
        for (std::int32_t d = 0; d < 9; ++d) {
            bool alone = false;
            const auto n = static_cast<std::int32_t>(places_of(t, u, d, alone));
            if (!alone && n > 1 && n < fewest) {
                best = -1 - (u * 9 + d);
                fewest = n;
            }
        }
    }
    return best;
}

} // namespace

// Random grids emptied down to 22 to 40 givens, then filled cell by cell
// with their solution's digits in random order: after the set-up and after
// every put the tally holds what it says it does.
TEST(QuickBoard, KeepsItsCounts)
{
    std::mt19937 rng(20261214);
    for (std::int32_t round = 0; round < 40; ++round) {
        const std::int32_t givens = 22 + round % 19;
        const Emptied e = emptied(rng, givens);
        const std::string &text = e.text;
        Tally t;
        ASSERT_TRUE(tally_board(board_of(text), t)) << text;
        expect_consistent(t, text);
        for (std::int32_t k = givens; k < 81; ++k) {
            const std::int32_t c = e.order[static_cast<std::size_t>(k)];
            const Set bit = solution_bit(e, c);
            if (single(t.cand[c])) {
                ASSERT_EQ(t.cand[c], bit) << text << " cell " << c;
                continue;
            }
            ASSERT_TRUE(put(t, c, bit)) << text << " cell " << c;
            expect_consistent(t, text + " after cell " + std::to_string(c));
        }
        EXPECT_EQ(t.open, 0) << text;
    }
}

// Random grids emptied down to 3 to 40 givens and filled again cell by cell:
// at every board the search branches where the rule says, and every way of
// choosing is met: a cell of two digits, a digit of two places, a cell of
// three or more digits, and a digit with fewer places than any cell has
// digits.
TEST(QuickSearch, BranchesWhereTheOptionsAreFewest)
{
    std::mt19937 rng(20261215);
    std::int32_t seen[4] = {};
    for (std::int32_t round = 0; round < 60; ++round) {
        const std::int32_t givens = 3 + round % 38;
        const Emptied e = emptied(rng, givens);
        const std::string &text = e.text;
        Tally t;
        ASSERT_TRUE(tally_board(board_of(text), t)) << text;
        for (std::int32_t k = givens; k < 81 && t.open > 0; ++k) {
            const std::int32_t at = branch(t);
            ASSERT_EQ(at, fewest_options(t)) << text << " before cell " << k;
            const std::int32_t n =
                at >= 0 ? count(t.cand[at]) : t.places[(-1 - at) / 9][(-1 - at) % 9];
            seen[(at >= 0 ? 0 : 1) + (n == 2 ? 0 : 2)] += 1;
            const std::int32_t c = e.order[static_cast<std::size_t>(k)];
            const Set bit = solution_bit(e, c);
            ASSERT_TRUE(put(t, c, bit)) << text << " cell " << c;
        }
    }
    EXPECT_GT(seen[0], 0) << "a cell of two digits";
    EXPECT_GT(seen[1], 0) << "a digit of two places";
    EXPECT_GT(seen[2], 0) << "a cell of three digits or more";
    EXPECT_GT(seen[3], 0) << "a digit of fewer places than any cell has digits";
}

// The digit of two places found at either end of the counts: the 1s of the
// first row, the 9s of the last box, where a cell of three digits is the
// fewest among the cells.
TEST(QuickSearch, BranchesOnADigitOfTwoPlacesAtEitherEnd)
{
    const std::string empty(81, '.');
    CheckBoard first = board_of(empty);
    CheckBoard last = board_of(empty);
    for (std::int32_t c = 2; c < 9; ++c) {
        first.cand[c] = static_cast<Set>(all_digits & ~1U); // row 0: 1 in cells 0 and 1
    }
    for (const std::int32_t c : {60, 61, 62, 69, 70, 71, 78}) {
        last.cand[c] = static_cast<Set>(all_digits & ~0x100U); // box 8: 9 in cells 79 and 80
    }
    first.cand[40] = 7U; // a cell of three digits, 1 to 3
    last.cand[40] = 7U;
    Tally t;
    ASSERT_TRUE(tally_board(first, t));
    EXPECT_EQ(branch(t), -1 - (0 * 9 + 0));
    ASSERT_TRUE(tally_board(last, t));
    EXPECT_EQ(branch(t), -1 - (26 * 9 + 8));
}

// The dead ends that the board must see, from the set-up or from a put.
TEST(QuickBoard, SeesDeadEnds)
{
    const std::string empty(81, '.');
    CheckBoard no_digit = board_of(empty);
    no_digit.cand[40] = 0;
    CheckBoard no_place = board_of(empty);
    CheckBoard one_cell = board_of(empty);
    for (std::int32_t c = 0; c < 9; ++c) {
        no_place.cand[c] = static_cast<Set>(all_digits & ~1U); // row 0 without a 1
        one_cell.cand[c] = c == 0 ? all_digits : static_cast<Set>(all_digits & ~3U);
    }
    CheckBoard pair = board_of(empty);
    pair.cand[0] = 3U; // cells 0 and 1 hold 1 and 2 alone
    pair.cand[1] = 3U;
    struct Case {
        const char *name;
        CheckBoard board;
        std::int32_t cell; // -1: dead at the set-up; else the put that is dead
        Set bit;
    };
    const Case cases[] = {
        {"a cell without a digit", no_digit, -1, 0},
        {"a digit without a place in a row", no_place, -1, 0},
        {"two digits whose one place in a row is the same cell", one_cell, -1, 0},
        {"a 1 beside a pair of 1 and 2 leaves two cells one digit", pair, 2, 1U},
        {"a 2 in the pair's box, likewise", pair, 10, 2U},
        {"a digit the cell lacks", board_of("1" + std::string(80, '.')), 1, 1U},
    };
    for (const Case &c : cases) {
        Tally t;
        if (c.cell < 0) {
            EXPECT_FALSE(tally_board(c.board, t)) << c.name;
            continue;
        }
        ASSERT_TRUE(tally_board(c.board, t)) << c.name;
        EXPECT_FALSE(put(t, c.cell, c.bit)) << c.name;
    }
}

// Whether a grid completes, against the exact reference, on random grids of
// 18 to 30 givens, a third of them with one given changed so that most have
// no completion; a completion found must complete the grid.
TEST(QuickSearch, AgreesWithExactCover)
{
    std::mt19937 rng(1214);
    const Set none[cells] = {};
    std::int32_t found = 0;
    std::int32_t dead = 0;
    for (std::int32_t round = 0; round < 300; ++round) {
        Emptied e = emptied(rng, 18 + round % 13);
        std::string &text = e.text;
        if (round % 3 == 0) {
            // A given changed to a digit that none of its peers' givens
            // holds: the quick search is only for grids without repeats.
            const std::int32_t c = e.order[0];
            Set taken = 0;
            for (const std::uint8_t peer : geo.peers[c]) {
                const char ch = text[peer];
                taken = static_cast<Set>(taken | (ch == '.' ? 0U : 1U << (ch - '1')));
            }
            const auto was = static_cast<std::uint32_t>(text[static_cast<std::size_t>(c)] - '1');
            for (std::uint32_t k = 1; k < 9; ++k) {
                const std::uint32_t d = (was + k + static_cast<std::uint32_t>(round)) % 9;
                if ((static_cast<std::uint32_t>(taken) >> d & 1U) == 0 && d != was) {
                    text[static_cast<std::size_t>(c)] = static_cast<char>('1' + d);
                    break;
                }
            }
        }
        ::Board grid(text);
        const CoverResult exact = cover_search(grid.tab(), -1, 0, 1, 100000000L);
        ASSERT_TRUE(exact.settled) << text;
        Tally t;
        Tally out;
        Allowance a{0, ~std::uint32_t{0}};
        const Outcome o =
            tally_board(board_of(text), t) ? find_completion(t, out, none, a) : Outcome::dead;
        ASSERT_NE(o, Outcome::gave_up) << text;
        ASSERT_EQ(o == Outcome::found, exact.count > 0) << text;
        if (o == Outcome::found) {
            std::int32_t done[81];
            for (std::int32_t c = 0; c < cells; ++c) {
                ASSERT_TRUE(single(out.cand[c])) << text;
                done[c] = std::countr_zero(out.cand[c]) + 1;
            }
            EXPECT_TRUE(is_completion(grid.tab(), -1, 0, done)) << text;
            ++found;
        } else {
            ++dead;
        }
    }
    EXPECT_GT(found, 50);
    EXPECT_GT(dead, 20);
}

// The search stops at its allowance, having set up one board more than it
// allows; and at each branch it takes the hint's option first, so that a
// completion given as the hint is the one found.
TEST(QuickSearch, KeepsItsAllowanceAndFollowsItsHint)
{
    const std::string sparse =
        "........1.......2......3..4..5..........6..7.8...9..............................";
    Tally t;
    ASSERT_TRUE(tally_board(board_of(sparse), t));
    const Set none[cells] = {};
    Tally out;
    Allowance tight{0, 3};
    EXPECT_EQ(find_completion(t, out, none, tight), Outcome::gave_up);
    EXPECT_EQ(tight.boards, 4U);

    // Two completions of the same grid, one found without a hint, the
    // other by exact cover with its first cell changed: each, as the hint,
    // is what the search finds.
    Allowance free{0, ~std::uint32_t{0}};
    Tally first;
    ASSERT_EQ(find_completion(t, first, none, free), Outcome::found);
    ::Board grid(sparse);
    std::int32_t open = 0;
    while (sparse[static_cast<std::size_t>(open)] != '.') {
        ++open;
    }
    const std::int32_t digit = std::countr_zero(first.cand[open]) + 1;
    CoverResult other;
    for (std::int32_t v = 1; v <= 9 && other.count == 0; ++v) {
        other = v == digit ? CoverResult{} : cover_search(grid.tab(), open, v, 1, 100000000L);
    }
    ASSERT_EQ(other.count, 1);
    Set hint[cells];
    for (std::int32_t c = 0; c < cells; ++c) {
        hint[c] = static_cast<Set>(1U << (other.first[c] - 1));
    }
    Allowance led{0, ~std::uint32_t{0}};
    Tally followed;
    ASSERT_EQ(find_completion(t, followed, hint, led), Outcome::found);
    for (std::int32_t c = 0; c < cells; ++c) {
        EXPECT_EQ(followed.cand[c], hint[c]) << "cell " << c;
    }
}

namespace
{

// Whether every cell holds one digit and every unit each digit once.
bool solution(const Tally &g)
{
    for (const auto &unit : geo.unit) {
        Set digits = 0;
        for (const std::uint8_t c : unit) {
            if (!single(g.cand[c]) || (digits & g.cand[c]) != 0) {
                return false;
            }
            digits = static_cast<Set>(digits | g.cand[c]);
        }
    }
    return true;
}

// The board `t` with the digit `bit` put in the cell; false when dead.
bool after_put(const Tally &t, std::int32_t cell, Set bit, Tally &after)
{
    after = t;
    return put(after, cell, bit);
}

} // namespace

// A trade makes, from a solution, another with the digit asked in the cell,
// changed only where the first held one of the two digits: with nothing
// given, always, and so with every other digit given. Where a given that
// holds one of them stands in the way, it may make one through a third
// digit, changed then only where the first held one of the three, and
// never where the grid does not keep to a given. From a grid that is not a
// solution it never makes one that is not either. What it refuses it
// leaves as it was.
TEST(QuickSearch, TradesDigitsOfACompletion)
{
    std::mt19937 rng(1217);
    Tally open;
    ASSERT_TRUE(tally_board(board_of(std::string(81, '.')), open));
    std::int32_t through = 0;
    for (std::int32_t round = 0; round < 12; ++round) {
        const std::string full = random_solution(rng).text();
        Tally first;
        ASSERT_TRUE(tally_board(board_of(full), first));
        for (std::int32_t c = 0; c < cells; ++c) {
            for (std::int32_t d = 0; d < 9; ++d) {
                const auto bit = static_cast<Set>(1U << d);
                if (bit == first.cand[c]) {
                    continue;
                }
                const auto pair = static_cast<Set>(bit | first.cand[c]);
                // Every other digit given; a given of the pair away from
                // the cell; a given elsewhere that the grid does not keep.
                std::string others = full;
                std::string away(81, '.');
                std::string elsewhere(81, '.');
                for (std::int32_t k = 0; k < cells; ++k) {
                    const auto at = static_cast<std::size_t>(k);
                    others[at] = (first.cand[k] & pair) != 0 ? '.' : full[at];
                }
                std::int32_t k = 80;
                while (k == c || (first.cand[k] & pair) == 0 ||
                       (geo.peer_bits[c][k / 64] >> (k % 64) & 1U) != 0) {
                    k = (k + 80) % 81;
                }
                away[static_cast<std::size_t>(k)] = full[static_cast<std::size_t>(k)];
                k = 80;
                while ((first.cand[k] & pair) != 0) {
                    --k;
                }
                std::int32_t e = std::countr_zero(first.cand[k]);
                do {
                    e = (e + 1) % 9;
                } while ((pair >> e & 1U) != 0);
                elsewhere[static_cast<std::size_t>(k)] = static_cast<char>('1' + e);

                Tally given;
                ASSERT_TRUE(tally_board(board_of(others), given));
                for (const Tally *t : {&open, &given}) {
                    Tally after;
                    ASSERT_TRUE(after_put(*t, c, bit, after));
                    Tally g = first;
                    std::uint32_t tries = 0;
                    ASSERT_TRUE(trade(*t, after, c, bit, g, tries)) << full << " cell " << c;
                    ASSERT_EQ(tries, 1U);
                    ASSERT_TRUE(solution(g)) << full << " cell " << c;
                    ASSERT_EQ(g.cand[c], bit);
                    for (std::int32_t m = 0; m < cells; ++m) {
                        ASSERT_TRUE(g.cand[m] == first.cand[m] ||
                                    ((g.cand[m] | first.cand[m]) & ~pair) == 0)
                            << full << " cell " << c << " changes " << m;
                        ASSERT_NE(g.cand[m] & after.cand[m], 0) << full << " cell " << m;
                    }
                }
                for (const std::string &text : {away, elsewhere}) {
                    Tally t;
                    Tally after;
                    ASSERT_TRUE(tally_board(board_of(text), t));
                    if (!after_put(t, c, bit, after)) {
                        continue;
                    }
                    Tally g = first;
                    std::uint32_t tries = 0;
                    const bool made = trade(t, after, c, bit, g, tries);
                    if (!made || &text == &elsewhere) {
                        EXPECT_FALSE(made) << text << " cell " << c << " digit " << d + 1;
                        EXPECT_EQ(std::memcmp(g.cand, first.cand, sizeof g.cand), 0);
                        continue;
                    }
                    ASSERT_TRUE(solution(g)) << full << " cell " << c;
                    ASSERT_EQ(g.cand[c], bit);
                    Set changed = 0;
                    for (std::int32_t m = 0; m < cells; ++m) {
                        ASSERT_NE(g.cand[m] & after.cand[m], 0) << full << " cell " << m;
                        changed = static_cast<Set>(
                            changed |
                            (g.cand[m] == first.cand[m] ? 0U : g.cand[m] | first.cand[m]));
                    }
                    ASSERT_LE(count(changed), 3) << full << " cell " << c;
                    through += count(changed) == 3 ? 1 : 0;
                }
            }
        }
        // Two cells of a row exchanged: the columns repeat a digit.
        Tally broken = first;
        std::swap(broken.cand[0], broken.cand[1]);
        std::int32_t refused = 0;
        for (std::int32_t c = 0; c < cells; ++c) {
            for (std::int32_t d = 0; d < 9; ++d) {
                const auto bit = static_cast<Set>(1U << d);
                Tally after;
                ASSERT_TRUE(after_put(open, c, bit, after));
                Tally g = broken;
                std::uint32_t tries = 0;
                if (trade(open, after, c, bit, g, tries)) {
                    ASSERT_TRUE(solution(g)) << full << " cell " << c << " digit " << d + 1;
                } else {
                    ++refused;
                    ASSERT_EQ(std::memcmp(g.cand, broken.cand, sizeof g.cand), 0);
                }
            }
        }
        EXPECT_GT(refused, 0);
    }
    EXPECT_GT(through, 100);
}

namespace
{

// Whether some of the cells that hold digit a or b in the solution `full`
// can trade the two and keep every given: a set of them bound together
// through their units, none of them given. Found apart from the trades:
// the cells of the two digits joined where they share a unit.
bool some_pair_free(const std::string &full, const std::string &givens, char a, char b)
{
    std::int32_t group[cells];
    for (std::int32_t c = 0; c < cells; ++c) {
        group[c] = c;
    }
    const auto root = [&group](std::int32_t c) {
        while (group[c] != c) {
            c = group[c];
        }
        return c;
    };
    const auto in_pair = [&](std::int32_t c) {
        const char ch = full[static_cast<std::size_t>(c)];
        return ch == a || ch == b;
    };
    for (const auto &unit : geo.unit) {
        for (const std::uint8_t x : unit) {
            for (const std::uint8_t y : unit) {
                if (in_pair(x) && in_pair(y)) {
                    group[root(x)] = root(y);
                }
            }
        }
    }
    bool given[cells] = {};
    for (std::int32_t c = 0; c < cells; ++c) {
        const bool kept = givens[static_cast<std::size_t>(c)] != '.';
        given[root(c)] = given[root(c)] || (in_pair(c) && kept);
    }
    for (std::int32_t c = 0; c < cells; ++c) {
        if (in_pair(c) && root(c) == c && !given[c]) {
            return true;
        }
    }
    return false;
}

} // namespace

// Another completion by a trade of two digits: made exactly when some set
// of the cells of two digits, bound together through their units, holds no
// given; a solution then, keeping every given and changing the cells of two
// digits only, the first cell first, to its least other digit, when nothing
// is given. Where none is made the grid is as it was.
TEST(QuickSearch, TradesTwoDigitsForAnotherCompletion)
{
    std::mt19937 rng(1218);
    std::int32_t made = 0;
    std::int32_t refused = 0;
    std::int32_t not_first = 0;
    for (std::int32_t round = 0; round < 256; ++round) {
        const std::string full = random_solution(rng).text();
        std::string givens(81, '.');
        const std::int32_t kept = round % 64;
        for (std::int32_t k = 0; k < kept; ++k) {
            const auto at = static_cast<std::size_t>(rng() % 81U);
            givens[at] = full[at];
        }
        Tally t;
        Tally first;
        ASSERT_TRUE(tally_board(board_of(givens), t));
        ASSERT_TRUE(tally_board(board_of(full), first));
        bool expected = false;
        for (char a = '1'; a <= '9'; ++a) {
            for (char b = static_cast<char>(a + 1); b <= '9'; ++b) {
                expected = expected || some_pair_free(full, givens, a, b);
            }
        }
        Tally g = first;
        std::uint32_t tries = 0;
        ASSERT_EQ(trade_any(t, g, tries), expected) << givens;
        if (!expected) {
            ++refused;
            EXPECT_EQ(std::memcmp(g.cand, first.cand, sizeof g.cand), 0) << givens;
            continue;
        }
        ++made;
        not_first += tries > 1 ? 1 : 0;
        ASSERT_TRUE(solution(g)) << givens;
        Set changed = 0;
        for (std::int32_t c = 0; c < cells; ++c) {
            ASSERT_NE(g.cand[c] & t.cand[c], 0) << givens << " cell " << c;
            changed = static_cast<Set>(
                changed | (g.cand[c] == first.cand[c] ? 0U : g.cand[c] | first.cand[c]));
        }
        ASSERT_EQ(count(changed), 2) << givens;
        if (kept == 0) {
            EXPECT_EQ(tries, 1U);
            EXPECT_EQ(g.cand[0], first.cand[0] == 1U ? 2U : 1U);
        }
    }
    // Both answers, and trades made after others were refused.
    EXPECT_GT(made, 40);
    EXPECT_GT(refused, 20);
    EXPECT_GT(not_first, 20);
}
