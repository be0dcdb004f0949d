// The completability check, in both forms (can_complete for the whole grid,
// check_cell then check_value for one cell), against the exact cover search
// of exact_cover.h, on fixed puzzles and on families of random grids from
// sparse to dense, solvable and not, with and without repeated givens.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "exact_cover.h"
#include "grids.h"
#include "sudoku.h"

namespace
{

// Options the reference may try for one answer, and for telling whether a
// random grid can be completed at all: the few that need more are counted
// and passed over. (Sparse grids whose givens repeat can take both the
// reference and the check an exhaustive search.)
constexpr long reference_budget = 10000;
constexpr long screen_budget = 5000;

std::int32_t pick(std::mt19937 &rng, std::int32_t n)
{
    return static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(n));
}

bool peers(std::int32_t a, std::int32_t b)
{
    const std::int32_t ra = a / 9, ca = a % 9, rb = b / 9, cb = b % 9;
    return a != b && (ra == rb || ca == cb || (ra / 3 == rb / 3 && ca / 3 == cb / 3));
}

std::int32_t &at_cell(Board &b, std::int32_t cell)
{
    return b.cells[cell / 9][cell % 9];
}

std::int32_t cell_of(const Board &b, std::int32_t cell)
{
    return b.cells[cell / 9][cell % 9];
}

struct Tally {
    std::int32_t asked = 0;   // values the reference settled, each asked of both forms
    std::int32_t yes = 0;     // those that complete
    std::int32_t skipped = 0; // values the reference gave up on
    std::int32_t wrong = 0;   // answers of the check that differ
};

std::string where(const Board &grid, std::int32_t at)
{
    std::ostringstream s;
    s << grid.text() << " at (" << at / 9 << ", " << at % 9 << ")";
    return s.str();
}

// Asks every value at the open cell `at`: the reference, can_complete, and
// check_cell once then check_value for each value. The cell itself holds a
// random digit or 0 when the check is asked, which must change nothing.
// `known`, when not 0, is a value known to complete (the reference is not
// asked for it). Returns the values that complete, bit v for value v.
std::uint32_t compare_at(const Board &grid, std::int32_t at, std::int32_t known, std::mt19937 &rng,
                         Tally &t)
{
    Board ref = grid;
    std::int32_t want[10] = {};
    std::uint32_t completes = 0;
    for (std::int32_t v = 1; v <= 9; ++v) {
        if (v == known) {
            want[v] = 1;
        } else {
            const CoverResult r = cover_search(ref.tab(), at, v, 1, reference_budget);
            want[v] = r.count > 0 ? 1 : r.settled ? 0 : -1;
            if (want[v] < 0) {
                ++t.skipped;
                continue;
            }
            if (want[v] == 1) {
                EXPECT_TRUE(is_completion(ref.tab(), at, v, r.first))
                    << "the reference's completion, " << where(grid, at) << " value " << v;
            }
        }
        ++t.asked;
        if (want[v] == 1) {
            ++t.yes;
            completes |= 1U << v;
        }
    }
    Board asked = grid;
    at_cell(asked, at) = pick(rng, 10);
    CellCheck check;
    check_cell(check, asked.tab(), at / 9, at % 9);
    for (std::int32_t v = 1; v <= 9; ++v) {
        if (want[v] < 0) {
            continue;
        }
        const std::int32_t whole = can_complete(asked.tab(), at / 9, at % 9, v);
        const std::int32_t cell = check_value(check, v);
        if ((whole != want[v] || cell != want[v]) && ++t.wrong <= 5) {
            ADD_FAILURE() << where(grid, at) << " value " << v << ": completes " << want[v]
                          << ", can_complete " << whole << ", check_value " << cell;
        }
    }
    return completes;
}

std::string grid_text(const std::string &rows)
{
    std::string text;
    for (const char c : rows) {
        if (c != ' ') {
            text += c;
        }
    }
    return text;
}

// Puzzles and the first completion the search reaches: the least in
// row-major order, the solution when there is one only, "" when there is
// none at all.
struct Fixed {
    const char *name;
    const char *rows;
    const char *least;
};

const Fixed fixed_cases[] = {
    // One solution; a check that leaves its per-cell set-up unsettled
    // answers "no" on the way, and the program prints "Error".
    {"one-solution-49",
     "...385.1. ..8.2.74. 26..71..9 .41632..8 .92.1756. 687.9432. 8152.3.9. .29.581.. 73614..8.",
     "974385612158926743263471859541632978392817564687594321815263497429758136736149285"},
    {"unique-19",
     ".4.5.1... ......... .2..7.9.3 ...7..... ....4.3.. 8.....5.. ...8.5.6. .94...... .3...6...",
     "349581627786329154125674983461753298952148376873962541217835469694217835538496712"},
    {"hard19-1",
     "4.2....81 ......... .......3. ..51..... 6.8...... .....94.7 ...8.3.6. .5.2..... 7.......5",
     "462397581319568274587412936975134628648725193231689457194853762856271349723946815"},
    {"hard19-2",
     "5.....1.. ..3...... ...6..97. ....4.... ......4.. ..978..2. .7...2... .....6.83 4....5...",
     "587924136963157842124638975712549368358261497649783521871392654295416783436875219"},
    {"hard19-3",
     "5....7... ........8 3..9..2.4 ..6...... .....9..3 ...5....2 ....76.1. 45....... 2...1....",
     "542687931619342578378951264926134857185729643734568192893276415451893726267415389"},
    {"hard19-4",
     "5.3..1.4. .....8..9 2........ 3......8. ...6..... 1.......4 .7....9.6 ....85... .....37..",
     "563291847714358269298476513347519682982634175156827394875142936639785421421963758"},
    {"hard19-5",
     "75.9....1 3........ ...4..8.. .....2... 9.....1.. 5.......4 ...74.... ..6...28. ...5...6.",
     "752983641348261579619475832834152796927634158561897324285746913476319285193528467"},
    // Many solutions.
    {"sparse-8",
     "3.....6.. .....9... ...6..... ..1..3... 9........ ....6.... 2........ ......... .......1.",
     "312457689456189237789632145521743896963218574847965321234571968178396452695824713"},
    {"many-17",
     "..9.8.6.. .....9.5. ..567.... 4........ ......... 8.......1 ..7..54.. .9....... 5....6...",
     "129583647746129358385674129451367892962851734873492561237915486694738215518246973"},
    // No completion, though no givens conflict.
    {"none-hard19-1",
     "4.2....81 ......... .......3. ..51..... 6.8...... .....94.7 ...8.3.6. .5.6..... 7.......5",
     ""},
    {"none-17b",
     ".......8. 7....8... ....6...9 .......18 ...6..4.. ......... ......... .....9... 1234567..",
     ""},
    // Two 1s in row 0 leave rows 1 to 8 eight 1s to place in columns 2 to
    // 8: no completion, though the row itself could be filled.
    {"repeat-row",
     "1123456.. ......... ......... ......... ......... ......... ......... ......... .........",
     ""},
};

} // namespace

// The reference itself, against the plain walk of grids.h (every filling in
// row-major order, no pruning) on grids small enough for it: the same number
// of completions, up to two, givens repeated or not.
TEST(ExactCover, CountsAsThePlainWalk)
{
    std::mt19937 rng(1011);
    std::int32_t compared = 0;
    std::int32_t counts[3] = {};
    for (std::int32_t round = 0; round < 300; ++round) {
        Board grid = random_solution(rng);
        const std::int32_t keep = pick(rng, 40) + 30;
        for (std::int32_t cell = 0; cell < 81; ++cell) {
            if (pick(rng, 81) >= keep) {
                at_cell(grid, cell) = 0;
            }
        }
        for (std::int32_t k = pick(rng, 4); k > 0; --k) {
            at_cell(grid, pick(rng, 81)) = pick(rng, 9) + 1;
        }
        Board work = grid;
        Board sol = grid;
        const PlainResult plain = plain_search(work, sol, 200000);
        if (!plain.finished) {
            continue;
        }
        const CoverResult r = cover_search(grid.tab(), -1, 0, 2, reference_budget);
        ASSERT_TRUE(r.settled) << grid.text();
        ASSERT_EQ(r.count, plain.count) << grid.text();
        if (r.count > 0) {
            EXPECT_TRUE(is_completion(grid.tab(), -1, 0, r.first)) << grid.text();
        }
        ++compared;
        ++counts[r.count];
    }
    EXPECT_GT(compared, 250);
    EXPECT_GT(counts[0], 20) << "grids without a completion";
    EXPECT_GT(counts[1], 20) << "grids with one";
    EXPECT_GT(counts[2], 20) << "grids with more";
}

// Small cases where repeated givens decide: a unit with a repeat only asks
// its open cells to differ, every other unit must hold every digit.
TEST(ExactCover, RepeatedGivensOnlyAskOpenCellsToDiffer)
{
    struct Case {
        const char *rows;
        std::int32_t completions; // counted up to 2
    };
    const Case cases[] = {
        // A solution with its top-left 3 made a 4: row 0, column 0 and box 0
        // hold two 4s and no 3. The two open cells of row 0 need not make
        // up the 3; their columns leave them one digit each.
        {"4495816.. 786329154 125674983 461753298 952148376 873962541 217835469 694217835 "
         "538496712",
         1},
        // A complete grid whose givens repeat is its own one completion.
        {"111111111 111111111 111111111 111111111 111111111 111111111 111111111 111111111 "
         "111111111",
         1},
        // One open cell among 1s: any digit but 1.
        {"111111111 111111111 111111111 111111111 1111.1111 111111111 111111111 111111111 "
         "111111111",
         2},
        // One open cell whose peers hold every digit: none.
        {"12345678. ......... ......... ......... ......... ......... ......... ......... "
         "........9",
         0},
        // Two 1s in row 0: rows 1 to 8 need eight more, and columns 2 to 8
        // can take seven. None, though row 0 itself could be filled.
        {"1123456.. ......... ......... ......... ......... ......... ......... ......... "
         ".........",
         0},
    };
    for (const Case &c : cases) {
        Board b(grid_text(c.rows));
        const CoverResult r = cover_search(b.tab(), -1, 0, 2, reference_budget);
        EXPECT_TRUE(r.settled) << c.rows;
        EXPECT_EQ(r.count, c.completions) << c.rows;
        if (r.count > 0) {
            EXPECT_TRUE(is_completion(b.tab(), -1, 0, r.first)) << c.rows;
        }
    }
}

// The puzzles above, asked at every cell that the search asks about on its
// way to the least completion, in its order: each open cell with the cells
// before it filled from that completion. Its digit completes there, the
// smaller ones do not; the others are the reference's to tell. A grid
// without a completion is asked at its first open cell.
TEST(CanComplete, FixedCasesAlongTheSearchPath)
{
    std::mt19937 rng(4);
    for (const Fixed &f : fixed_cases) {
        SCOPED_TRACE(f.name);
        const Board puzzle(grid_text(f.rows));
        const std::string least = f.least;
        Tally t;
        if (least.empty()) {
            const std::int32_t at = static_cast<std::int32_t>(puzzle.text().find('.'));
            EXPECT_EQ(compare_at(puzzle, at, 0, rng, t), 0U) << "no completion";
            EXPECT_EQ(t.asked, 9);
            EXPECT_EQ(t.wrong, 0);
            continue;
        }
        const Board path(least);
        Board grid = puzzle;
        std::int32_t done[81];
        for (std::int32_t cell = 0; cell < 81; ++cell) {
            done[cell] = cell_of(path, cell);
        }
        ASSERT_TRUE(is_completion(grid.tab(), -1, 0, done));
        std::int32_t cells = 0;
        for (std::int32_t at = 0; at < 81; ++at) {
            if (cell_of(grid, at) != 0) {
                continue;
            }
            const std::int32_t digit = cell_of(path, at);
            const std::uint32_t completes = compare_at(grid, at, digit, rng, t);
            EXPECT_EQ(completes & ((2U << digit) - 1U), 1U << digit)
                << "the least completion at (" << at / 9 << ", " << at % 9 << ")";
            at_cell(grid, at) = digit;
            ++cells;
            if (t.wrong > 0) {
                break;
            }
        }
        EXPECT_EQ(t.skipped, 0);
        if (t.wrong == 0) {
            EXPECT_EQ(t.asked, cells * 9);
        }
    }
}

// Families of random grids. Each grid keeps `low` to `high` cells of a
// random solution, then has up to `strays` cells set to random digits (which
// may conflict), `changed` givens changed to a digit that no given peer
// holds (most such grids have no completion, or barely one), and `repeats`
// cells set to the digit of a peer, with every cell that holds that digit in
// the solution among its peers made a given too (up to four givens more):
// the solution with the one cell changed still completes the grid. Grids that the reference cannot
// tell completable or not within its budget are passed over.
struct Family {
    const char *name;
    std::int32_t low;
    std::int32_t high;
    std::int32_t strays;
    std::int32_t changed;
    std::int32_t repeats;
    std::int32_t grids;
    std::uint32_t seed;
};

std::ostream &operator<<(std::ostream &os, const Family &f)
{
    return os << f.name;
}

Board family_grid(const Family &f, std::mt19937 &rng)
{
    const Board solution = random_solution(rng);
    Board grid = solution;
    std::int32_t order[81];
    for (std::int32_t cell = 0; cell < 81; ++cell) {
        order[cell] = cell;
    }
    std::shuffle(order, order + 81, rng);
    const std::int32_t keep = f.low + pick(rng, f.high - f.low + 1);
    for (std::int32_t k = keep; k < 81; ++k) {
        at_cell(grid, order[k]) = 0;
    }
    for (std::int32_t k = pick(rng, f.strays + 1); k > 0; --k) {
        at_cell(grid, pick(rng, 81)) = pick(rng, 9) + 1;
    }
    for (std::int32_t k = 0; k < f.changed; ++k) {
        const std::int32_t cell = order[pick(rng, keep)];
        std::uint32_t held = 1U << cell_of(grid, cell);
        for (std::int32_t p = 0; p < 81; ++p) {
            if (peers(cell, p)) {
                held |= 1U << cell_of(grid, p);
            }
        }
        std::int32_t free[9];
        std::int32_t n = 0;
        for (std::int32_t d = 1; d <= 9; ++d) {
            if ((held >> d & 1U) == 0) {
                free[n++] = d;
            }
        }
        if (n > 0) {
            at_cell(grid, cell) = free[pick(rng, n)];
        }
    }
    for (std::int32_t k = 0; k < f.repeats; ++k) {
        const std::int32_t cell = pick(rng, 81);
        const std::int32_t digit = (cell_of(solution, cell) + pick(rng, 8)) % 9 + 1;
        at_cell(grid, cell) = digit;
        for (std::int32_t p = 0; p < 81; ++p) {
            if (peers(cell, p) && cell_of(solution, p) == digit) {
                at_cell(grid, p) = digit;
            }
        }
    }
    return grid;
}

class CheckFamily : public testing::TestWithParam<Family>
{
};

TEST_P(CheckFamily, AgreesWithExactCover)
{
    const Family &f = GetParam();
    std::mt19937 rng(f.seed);
    Tally t;
    std::int32_t grids = 0;
    std::int32_t completable = 0;
    std::int32_t passed_over = 0;
    for (std::int32_t round = 0; round < f.grids; ++round) {
        Board grid = family_grid(f, rng);
        const std::string text = grid.text();
        const std::size_t first = text.find('.');
        if (first == std::string::npos) {
            continue;
        }
        const CoverResult whole = cover_search(grid.tab(), -1, 0, 1, screen_budget);
        if (!whole.settled) {
            ++passed_over;
            continue;
        }
        ++grids;
        completable += whole.count;
        // The first open cell, the one with the fewest values that no given
        // peer holds, and one more.
        std::int32_t cells[3] = {static_cast<std::int32_t>(first), -1, pick(rng, 81)};
        std::int32_t fewest = 10;
        for (std::int32_t cell = 0; cell < 81; ++cell) {
            std::int32_t values = 0;
            for (std::int32_t v = 1; v <= 9 && cell_of(grid, cell) == 0; ++v) {
                values += test(grid.tab(), cell / 9, cell % 9, v);
            }
            if (cell_of(grid, cell) == 0 && values < fewest) {
                fewest = values;
                cells[1] = cell;
            }
        }
        while (cell_of(grid, cells[2]) != 0) {
            cells[2] = (cells[2] + 1) % 81;
        }
        for (std::int32_t k = 0; k < 3; ++k) {
            if (std::find(cells, cells + k, cells[k]) == cells + k) {
                compare_at(grid, cells[k], 0, rng, t);
            }
        }
        if (t.wrong > 0) {
            break; // a broken check can take its time on the next grids
        }
    }
    ASSERT_EQ(t.wrong, 0) << "answers that differ";
    // Both answers are well represented, and the reference settles nearly
    // every grid and value.
    EXPECT_GT(t.yes, t.asked / 20) << t.yes << " of " << t.asked;
    EXPECT_GT(t.asked - t.yes, t.asked / 20) << t.asked - t.yes << " of " << t.asked;
    EXPECT_LT(t.skipped, t.asked / 50 + 1) << t.skipped << " values passed over";
    EXPECT_LT(passed_over, f.grids / 20 + 1) << passed_over << " grids passed over";
    RecordProperty("grids", grids);
    RecordProperty("completable", completable);
    RecordProperty("asked", t.asked);
    RecordProperty("completes", t.yes);
    RecordProperty("skipped", t.skipped + passed_over * 9);
}

INSTANTIATE_TEST_SUITE_P(Grids, CheckFamily,
                         testing::Values(Family{"Solvable", 12, 80, 0, 0, 0, 150, 101},
                                         Family{"Strays", 20, 40, 3, 0, 0, 1000, 102},
                                         Family{"StraysDense", 40, 78, 3, 0, 0, 600, 109},
                                         Family{"Changed", 17, 80, 0, 1, 0, 150, 103},
                                         Family{"ChangedTwice", 20, 70, 0, 2, 0, 100, 104},
                                         Family{"Repeated", 12, 70, 0, 0, 1, 150, 105},
                                         Family{"RepeatedTwice", 12, 40, 0, 0, 2, 150, 106},
                                         Family{"RepeatedStrays", 12, 70, 2, 0, 1, 300, 107},
                                         Family{"RepeatedSparse", 8, 18, 0, 0, 5, 300, 111}),
                         [](const testing::TestParamInfo<Family> &p) {
                             return std::string(p.param.name);
                         });
