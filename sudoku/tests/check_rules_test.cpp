// The rules of the completability check, each on its own, on hand-made
// boards: every cell open with every digit unless a case says otherwise,
// every unit bound to hold each digit once, and only the units a case names
// marked as changed. The comparisons with the exact reference (check_test)
// see the rules only through the whole check, where another rule or the
// search may hide a fault of one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check.h"
#include "exact_cover.h"
#include "sudoku.h"

using namespace sudoku_check;

namespace
{

constexpr Set d1 = 1U << 0;
constexpr Set d2 = 1U << 1;
constexpr Set d3 = 1U << 2;
constexpr Set d4 = 1U << 3;
constexpr Set d5 = 1U << 4;
constexpr Set d6 = 1U << 5;
constexpr Set d7 = 1U << 6;
constexpr Set d8 = 1U << 7;
constexpr Set d9 = 1U << 8;
constexpr Set all = all_digits;

constexpr std::uint32_t row0 = 1U << 0;
constexpr std::uint32_t box0 = 1U << 18;

struct Hand {
    Frame f{};
    Board b{};
    Pending p{};
};

// Every cell open with every digit, every unit full, no news.
Hand open_board()
{
    Hand h;
    h.f.full_units = every_unit;
    for (Set &c : h.b.cand) {
        c = all;
    }
    return h;
}

// The cells of row 0 as given; the rest as open_board leaves them.
Hand row_board(const Set (&row)[9])
{
    Hand h = open_board();
    for (std::int32_t k = 0; k < 9; ++k) {
        h.b.cand[k] = row[k];
    }
    return h;
}

std::string sets(const Set *s, std::int32_t n)
{
    std::string out;
    for (std::int32_t i = 0; i < n; ++i) {
        out += i == 0 ? "" : " ";
        for (std::int32_t d = 0; d < 9; ++d) {
            if ((s[i] >> d & 1U) != 0) {
                out += static_cast<char>('1' + d);
            }
        }
        out += s[i] == 0 ? "-" : "";
    }
    return out;
}

} // namespace

// The matching of nine things to nine partners: true when every thing can
// have a partner of its own, and then exactly the choices that lie in some
// such matching are left.
TEST(CheckMatching, KeepsExactlyTheChoicesOfSomeMatching)
{
    struct Case {
        const char *name;
        Set adj[9];
        bool ok;
        Set left[9];
    };
    const Case cases[] = {
        {"every choice open",
         {all, all, all, all, all, all, all, all, all},
         true,
         {all, all, all, all, all, all, all, all, all}},
        {"each thing its own partner",
         {d1, d2, d3, d4, d5, d6, d7, d8, d9},
         true,
         {d1, d2, d3, d4, d5, d6, d7, d8, d9}},
        // Things 0 and 1 share partners 1 and 2 between them, so thing 2
        // cannot have either.
        {"a pair takes its two partners",
         {d1 | d2, d1 | d2, d1 | d2 | d3, d4, d5, d6, d7, d8, d9},
         true,
         {d1 | d2, d1 | d2, d3, d4, d5, d6, d7, d8, d9}},
        // Thing 1 takes partner 1 first, so thing 0 must trade for partner
        // 2: found only along an augmenting path.
        {"a chain forces every thing",
         {d1 | d2, d1, d2 | d3, d3 | d4, d4 | d5, d5 | d6, d6 | d7, d7 | d8, d8 | d9},
         true,
         {d2, d1, d3, d4, d5, d6, d7, d8, d9}},
        // Two loops of choices: in each, either way round is a matching.
        {"two loops stay open",
         {d1 | d2, d2 | d3, d1 | d3, d4 | d5, d5 | d6, d4 | d6, d7, d8, d9},
         true,
         {d1 | d2, d2 | d3, d1 | d3, d4 | d5, d5 | d6, d4 | d6, d7, d8, d9}},
        // The others trade freely among themselves, but not for the
        // partner of a thing that has no other.
        {"a single choice kept from the rest",
         {d1, all, all, all, all, all, all, all, all},
         true,
         {d1, all & ~d1, all & ~d1, all & ~d1, all & ~d1, all & ~d1, all & ~d1, all & ~d1,
          all & ~d1}},
        // Five things among four partners.
        {"five things, four partners",
         {d1 | d2 | d3 | d4, d1 | d2 | d3 | d4, d1 | d2 | d3 | d4, d1 | d2 | d3 | d4,
          d1 | d2 | d3 | d4, all, all, all, all},
         false,
         {}},
        {"two things, one partner", {d5, d5, all, all, all, all, all, all, all}, false, {}},
        {"a thing with no choice", {0, all, all, all, all, all, all, all, all}, false, {}},
    };
    for (const Case &c : cases) {
        Set adj[9];
        for (std::int32_t i = 0; i < 9; ++i) {
            adj[i] = c.adj[i];
        }
        const bool ok = match(adj);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok && ok) {
            EXPECT_EQ(sets(adj, 9), sets(c.left, 9)) << c.name;
        }
    }
}

// The matching keeps its last answers by what was asked: the same things
// asked again get the same answer, and the choices a question that takes
// them has left are never the answer to one that only asks.
TEST(CheckMatching, AnswersAgainAsAsked)
{
    const Set pair[9] = {d1 | d2, d1 | d2, d1 | d2 | d3, d4, d5, d6, d7, d8, d9};
    const Set taken[9] = {d1 | d2, d1 | d2, d3, d4, d5, d6, d7, d8, d9};
    const Set crowded[9] = {d5, d5, all, all, all, all, all, all, all};
    for (const bool forget : {false, true}) {
        for (const bool prune : {true, false, true, false}) {
            Set adj[9];
            for (std::int32_t i = 0; i < 9; ++i) {
                adj[i] = pair[i];
            }
            EXPECT_TRUE(match(adj, prune));
            EXPECT_EQ(sets(adj, 9), sets(prune ? taken : pair, 9)) << prune;
            for (std::int32_t i = 0; i < 9; ++i) {
                adj[i] = crowded[i];
            }
            EXPECT_FALSE(match(adj, prune)) << prune;
        }
        if (forget) {
            forget_matchings();
        }
    }
}

// Where there is no matching, the things that show it: some things with
// fewer partners among them than they are.
TEST(CheckMatching, ShortOfPartnersNamesTheCrowdedThings)
{
    struct Case {
        const char *name;
        Set adj[9];
        bool short_of;
        Set things;
        Set partners;
    };
    const Case cases[] = {
        {"every choice open", {all, all, all, all, all, all, all, all, all}, false, 0, 0},
        {"a chain forces every thing",
         {d1 | d2, d1, d2 | d3, d3 | d4, d4 | d5, d5 | d6, d6 | d7, d7 | d8, d8 | d9},
         false,
         0,
         0},
        {"five things, four partners",
         {d1 | d2 | d3 | d4, d1 | d2 | d3 | d4, d1 | d2 | d3 | d4, d1 | d2 | d3 | d4,
          d1 | d2 | d3 | d4, all, all, all, all},
         true,
         0x1F,
         d1 | d2 | d3 | d4},
        {"two things, one partner", {d5, d5, all, all, all, all, all, all, all}, true, 0x3, d5},
        {"a thing with no choice", {all, 0, all, all, all, all, all, all, all}, true, 0x2, 0},
        // Things 0 and 1 first take partners 2 and 3 and must trade them
        // away; the three that cannot are named, not the two that can.
        {"three things, two partners, after trades",
         {all, all, d2 | d3, d2 | d3, d2 | d3, all, all, all, all},
         true,
         0x1C,
         d2 | d3},
    };
    for (const Case &c : cases) {
        Set things = 0;
        Set partners = 0;
        EXPECT_EQ(short_of_partners(c.adj, things, partners), c.short_of) << c.name;
        if (c.short_of) {
            EXPECT_EQ(things, c.things) << c.name;
            EXPECT_EQ(partners, c.partners) << c.name;
        }
    }
}

// Naked singles: a cell down to one digit takes it from its open peers, and
// a peer left with nothing is a dead board.
TEST(CheckRules, NakedSinglesTakeTheDigitFromPeers)
{
    struct Case {
        const char *name;
        Set cell1; // cell (0, 1), a peer of (0, 0), which holds 5 alone
        bool fixed1;
        bool ok;
        Set after1;
    };
    const Case cases[] = {
        {"a peer loses the digit", d5 | d6 | d7, false, true, d6 | d7},
        {"a peer comes down to one digit", d5 | d6, false, true, d6},
        {"a peer left empty", d5, false, false, 0},
        {"a fixed peer is not weighed", d5, true, true, d5},
    };
    for (const Case &c : cases) {
        Hand h = open_board();
        h.b.cand[0] = d5;
        h.b.cand[1] = c.cell1;
        h.f.fixed[1] = c.fixed1;
        h.p.cell[h.p.n++] = 0;
        EXPECT_EQ(take_singles(h.b, h.f, h.p), c.ok) << c.name;
        EXPECT_EQ(sets(&h.b.cand[1], 1), sets(&c.after1, 1)) << c.name;
        if (c.ok) {
            // Every other peer lost the 5 too; a cell off the peers did not.
            EXPECT_EQ(h.b.cand[72], all & ~d5) << c.name; // (8, 0)
            EXPECT_EQ(h.b.cand[80], all) << c.name;
        }
    }
}

// Dropping digits from a cell: a fixed cell keeps its digit, a cell left
// with one is pending, a cell left with none is dead.
TEST(CheckRules, DropTellsAnEmptiedCell)
{
    struct Case {
        const char *name;
        Set before;
        bool fixed;
        Set digits;
        bool ok;
        Set after;
        std::int32_t pending;
    };
    const Case cases[] = {
        {"some digits go", d1 | d2 | d3, false, d1, true, d2 | d3, 0},
        {"down to one", d1 | d2, false, d1 | d9, true, d2, 1},
        {"down to none", d1 | d2, false, d1 | d2, false, 0, 0},
        {"none of them there", d1 | d2, false, d3, true, d1 | d2, 0},
        {"a fixed cell", d1, true, d1, true, d1, 0},
    };
    for (const Case &c : cases) {
        Hand h = open_board();
        h.b.cand[40] = c.before;
        h.f.fixed[40] = c.fixed;
        EXPECT_EQ(drop(h.b, h.f, 40, c.digits, h.p), c.ok) << c.name;
        EXPECT_EQ(sets(&h.b.cand[40], 1), sets(&c.after, 1)) << c.name;
        EXPECT_EQ(h.p.n, c.pending) << c.name;
    }
}

// Hidden singles in row 0: a digit with one place there goes to it.
TEST(CheckRules, HiddenSinglesPlaceALoneDigit)
{
    constexpr Set no7 = all & ~d7;
    constexpr Set no78 = all & ~(d7 | d8);
    struct Case {
        const char *name;
        Set row[9];
        bool full; // whether row 0 must hold every digit
        bool ok;
        Set after[9];
    };
    const Case cases[] = {
        {"7 has one place",
         {no7, no7, no7, all, no7, no7, no7, no7, no7},
         true,
         true,
         {no7, no7, no7, d7, no7, no7, no7, no7, no7}},
        {"7 and 8 both have only the same cell",
         {no78, no78, no78, all, no78, no78, no78, no78, no78},
         true,
         false,
         {}},
        {"7 has no place", {no7, no7, no7, no7, no7, no7, no7, no7, no7}, true, false, {}},
        {"a row with a repeated given is passed over",
         {no7, no7, no7, all, no7, no7, no7, no7, no7},
         false,
         true,
         {no7, no7, no7, all, no7, no7, no7, no7, no7}},
    };
    for (const Case &c : cases) {
        Hand h = row_board(c.row);
        if (!c.full) {
            h.f.full_units &= ~row0;
        }
        h.b.news[hidden_rule] = row0;
        const bool ok = place_hidden(h.b, h.f, h.p);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok && ok) {
            EXPECT_EQ(sets(h.b.cand, 9), sets(c.after, 9)) << c.name;
        }
    }
}

// Locked candidates where box 0 meets row 0: a digit whose places in the box
// all lie on the row leaves the rest of the row, and one whose places on
// the row all lie in the box leaves the rest of the box.
TEST(CheckRules, LockedCandidatesClearTheOtherUnit)
{
    constexpr Set no4 = all & ~d4;
    struct Case {
        const char *name;
        Set row1_2[6];    // box 0's cells in rows 1 and 2
        Set row0_rest[6]; // row 0's cells in columns 3 to 8
        Set want_row1_2[6];
        Set want_row0_rest[6];
    };
    const Case cases[] = {
        {"4 only on the row inside the box",
         {no4, no4, no4, no4, no4, no4},
         {all, all, all, all, all, all},
         {no4, no4, no4, no4, no4, no4},
         {no4, no4, no4, no4, no4, no4}},
        {"4 only in the box on the row",
         {all, all, all, all, all, all},
         {no4, no4, no4, no4, no4, no4},
         {no4, no4, no4, no4, no4, no4},
         {no4, no4, no4, no4, no4, no4}},
        {"4 free on both",
         {all, all, all, all, all, all},
         {all, all, all, all, all, all},
         {all, all, all, all, all, all},
         {all, all, all, all, all, all}},
    };
    const std::int32_t box_rest[6] = {9, 10, 11, 18, 19, 20};
    for (const Case &c : cases) {
        Hand h = open_board();
        for (std::int32_t k = 0; k < 6; ++k) {
            h.b.cand[box_rest[k]] = c.row1_2[k];
            h.b.cand[3 + k] = c.row0_rest[k];
        }
        h.b.news[lock_rule] = row0 | box0;
        bool changed = false;
        EXPECT_TRUE(lock_lines(h.b, h.f, h.p, changed)) << c.name;
        Set row1_2[6];
        for (std::int32_t k = 0; k < 6; ++k) {
            row1_2[k] = h.b.cand[box_rest[k]];
        }
        EXPECT_EQ(sets(row1_2, 6), sets(c.want_row1_2, 6)) << c.name;
        EXPECT_EQ(sets(&h.b.cand[3], 6), sets(c.want_row0_rest, 6)) << c.name;
    }
}

namespace
{

constexpr Set five = d1 | d2 | d3 | d4 | d5;

// Box 0 with its cells 0 to 3 (or, when not dead, 0 to 4) able to take
// digits 1 to 5, and the others only the four digits left.
Hand crowded_box(bool dead)
{
    const std::int32_t box[9] = {0, 1, 2, 9, 10, 11, 18, 19, 20};
    Hand h = open_board();
    for (std::int32_t k = 0; k < 9; ++k) {
        h.b.cand[box[k]] = k < (dead ? 4 : 5) ? all : static_cast<Set>(all & ~five);
    }
    return h;
}

} // namespace

// The matching in a whole unit: box 0 missing five digits with only four of
// its cells able to take them is dead, which no single rule sees.
TEST(CheckRules, MatchingInAUnitFindsTooFewCells)
{
    for (const bool dead : {true, false}) {
        Hand h = crowded_box(dead);
        h.b.news[match_rule] = box0;
        bool changed = false;
        EXPECT_EQ(match_all(h.b, h.f, h.p, changed), !dead) << (dead ? "four cells" : "five");
        if (!dead) {
            // The five cells must take the five digits, and nothing else.
            EXPECT_EQ(h.b.cand[0], five);
            EXPECT_EQ(h.b.cand[20], static_cast<Set>(all & ~five));
            EXPECT_TRUE(changed);
        }
    }
}

// Settling with the matching only asked: the same dead board is dead, and a
// live one keeps every candidate that the matching would take.
TEST(CheckRules, MatchingOnlyAskedTakesNothing)
{
    for (const bool dead : {true, false}) {
        Hand h = crowded_box(dead);
        for (std::uint32_t &n : h.b.news) {
            n = every_unit;
        }
        EXPECT_EQ(settle(h.b, h.f, h.p, Rules::matchable), !dead) << (dead ? "four cells" : "five");
        if (!dead) {
            EXPECT_EQ(h.b.cand[0], all);
            EXPECT_EQ(h.b.cand[20], static_cast<Set>(all & ~five));
        }
    }
}

// A search that asks the matching (those of a crowded grid whose first
// search took long) asks now and then whether every unit, and every
// digit's rows, can still be matched. A board where some cells have fewer
// digits among them than they are, or some rows of a digit fewer columns,
// which no single sees, is dead at its first conflict, before any choice;
// without the asking, the search must choose and fail first.
TEST(CheckWalk, UnmatchableBoardDiesBeforeAnyChoice)
{
    struct Limit {
        std::int32_t cell;
        Set digits;
    };
    struct Case {
        const char *name;
        std::vector<Limit> limits;
        bool dead;
    };
    std::vector<Limit> rows_of_one; // digit 1 in rows 0, 3 and 6 only in columns 0 and 3
    for (const std::int32_t r : {0, 3, 6}) {
        for (std::int32_t c = 0; c < 9; ++c) {
            if (c != 0 && c != 3) {
                rows_of_one.push_back({r * 9 + c, static_cast<Set>(all & ~d1)});
            }
        }
    }
    const Case cases[] = {
        {"three cells of box 0, two digits", {{0, d1 | d2}, {10, d1 | d2}, {20, d1 | d2}}, true},
        {"three rows of digit 1, two columns", rows_of_one, true},
        {"two cells of box 0, two digits", {{0, d1 | d2}, {10, d1 | d2}}, false},
    };
    for (const Case &c : cases) {
        for (const bool matching : {true, false}) {
            forget_completion();
            Learner &s = g_kept.learner;
            s.assumptions = 0;
            for (const Limit &l : c.limits) {
                for (std::int32_t d = 0; d < 9; ++d) {
                    if ((l.digits >> d & 1U) == 0) {
                        s.assumed[s.assumptions++] = fails(l.cell * 9 + d);
                    }
                }
            }
            Frame f{};
            f.full_units = every_unit;
            const std::uint64_t before = s.conflicts;
            const Outcome o = explore(s, f, Walk{cells, false, true, false, 1000000, matching});
            const std::string what = std::string(c.name) + (matching ? ", asking" : ", not asking");
            EXPECT_EQ(o, c.dead ? Outcome::dead : Outcome::found) << what;
            if (c.dead) {
                EXPECT_EQ(s.conflicts - before == 1, matching) << what << ": conflicts";
            }
        }
    }
    forget_completion();
}

// A probe: one choice tried on top of the assumptions that the last search
// left at level 1, which stay there for the next. The matching is asked
// about it at once; and the rules settle its board once the search has
// taken the steps it is given for that, and hold what they take out at the
// probe's level.
TEST(CheckWalk, ProbeIsAQuestionOnTheKeptAssumptions)
{
    forget_completion();
    Learner &s = g_kept.learner;
    s.assumptions = 0;
    // Box 0's cells 0, 10 and 20 hold 1, 2 and 3 between them.
    for (const std::int32_t cell : {0, 10, 20}) {
        for (std::int32_t d = 3; d < 9; ++d) {
            s.assumed[s.assumptions++] = fails(cell * 9 + d);
        }
    }
    // Box 3 has its 9 in row 3, and box 4 in row 3 or cell 39: with
    // anything else in cell 39, the two need row 3's one 9. Only the
    // locked candidates see that at once.
    for (const std::int32_t cell : {36, 37, 38, 45, 46, 47, 40, 41, 48, 49, 50}) {
        s.assumed[s.assumptions++] = fails(cell * 9 + 8);
    }
    Frame f{};
    f.full_units = every_unit;
    ASSERT_EQ(explore(s, f, Walk{cells, true, true, false, 1000000, false}), Outcome::found);
    constexpr std::uint32_t never = ~std::uint32_t{0};
    struct Case {
        const char *name;
        std::int32_t choice;
        std::uint32_t rules_after;
        Outcome outcome;
        bool at_once;            // dead with no conflict, or with one before any choice
        Set digits = 0;          // the probe's cell may take any of these
        std::int32_t holds = -1; // the choice a completion found holds; -1 the probe
        const Board *ruled = nullptr;
    };
    // Boards as the rules might have left them with the probe: box 5's
    // cells in row 3 without their 9, and cell 39 without its 1.
    Board no_nine{};
    Board no_one{};
    for (Set &x : no_nine.cand) {
        x = all_digits;
    }
    for (Set &x : no_one.cand) {
        x = all_digits;
    }
    for (const std::int32_t cell : {33, 34, 35}) {
        no_nine.cand[cell] = static_cast<Set>(all_digits & ~(1U << 8));
    }
    no_one.cand[39] = static_cast<Set>(all_digits & ~1U);
    constexpr std::int32_t one_at_1 = 1 * 9 + 0;
    constexpr std::int32_t four_at_1 = 1 * 9 + 3;
    constexpr std::int32_t nine_at_1 = 1 * 9 + 8;
    constexpr std::int32_t one_at_39 = 39 * 9 + 0;
    constexpr std::int32_t nine_at_39 = 39 * 9 + 8;
    const Case cases[] = {
        {"1 in the box: three cells left two digits", one_at_1, never, Outcome::dead, true},
        {"4 in the box", four_at_1, never, Outcome::found, false},
        {"4 in the box, the rules asked at once", four_at_1, 0, Outcome::found, false},
        {"1 at 39, the rules asked at once", one_at_39, 0, Outcome::dead, true},
        {"1 at 39, the rules never asked", one_at_39, never, Outcome::dead, false},
        {"9 at 39, the rules asked at once", nine_at_39, 0, Outcome::found, false},
        {"9 at 39, the rules' board given", nine_at_39, never, Outcome::found, false, 0, -1,
         &no_nine},
        {"1 at 39, a board without it given", one_at_39, never, Outcome::dead, true, 0, -1,
         &no_one},
        {"1 or 2 in the box", one_at_1, never, Outcome::dead, true, 0x3},
        {"1 or 4 in the box", one_at_1, never, Outcome::found, false, 0x9, four_at_1},
        {"9 in the box", nine_at_1, never, Outcome::found, false},
        {"4 to 9 in the box: the least, not the last", four_at_1, never, Outcome::found, false,
         0x1F8},
        {"1 or 9 at 39", one_at_39, never, Outcome::found, false, 0x101, nine_at_39},
        {"1 or 9 at 39, the rules asked at once", one_at_39, 0, Outcome::found, false, 0x101,
         nine_at_39},
    };
    for (const Case &c : cases) {
        Walk w{0, true, true, true, 1000000, false};
        w.probe = c.choice;
        w.rules_after = c.rules_after;
        w.ruled = c.ruled;
        w.probe_digits = c.digits;
        const std::uint64_t before = s.conflicts;
        EXPECT_EQ(explore(s, f, w), c.outcome) << c.name;
        if (c.outcome == Outcome::dead) {
            EXPECT_EQ(s.conflicts - before > 1U, !c.at_once) << c.name;
        }
        if (c.outcome == Outcome::found) {
            EXPECT_GT(choice_value(s, c.holds < 0 ? c.choice : c.holds), 0) << c.name;
            for (const std::int32_t cell : {0, 10, 20}) {
                EXPECT_TRUE(choice_value(s, cell * 9) > 0 || choice_value(s, cell * 9 + 1) > 0 ||
                            choice_value(s, cell * 9 + 2) > 0)
                    << c.name << ": cell " << cell;
            }
        }
        if (c.choice == nine_at_39 || (c.holds == nine_at_39 && c.rules_after == 0)) {
            // Box 3's 9 is in row 3, so box 5's cells there lose theirs: the
            // rules see that, or the board given says so, and it is held
            // where the probe is.
            for (const std::int32_t cell : {33, 34, 35}) {
                EXPECT_LT(choice_value(s, cell * 9 + 8), 0) << c.name << ": cell " << cell;
                EXPECT_EQ(s.level[cell * 9 + 8], 2) << c.name << ": cell " << cell;
            }
        }
        // The assumptions are still there for the next search.
        EXPECT_EQ(explore(s, f, Walk{0, true, true, true, 1000000, false}), Outcome::found)
            << c.name << ": after";
        EXPECT_TRUE(choice_value(s, 0) > 0 || choice_value(s, 1) > 0 || choice_value(s, 2) > 0)
            << c.name << ": after";
    }
    forget_completion();
}

namespace
{

// A sparse grid on which reading in order goes deep under a digit of its
// third row that leaves the rows below no way, and its least completion.
const char *const stuck_grid =
    ".......9................5........................5....54.7...............7.41....";
const char *const stuck_least =
    "123546798456879123789132546214367859365981274897254361541793682938625417672418935";

// A grid read from its 81 characters, '.' for an open cell, as the check
// and the reference take it.
struct Tab {
    std::int32_t cell[9][9];
    const std::int32_t *row[9];
};

void read_tab(Tab &t, const std::string &text)
{
    for (std::int32_t c = 0; c < cells; ++c) {
        t.cell[c / 9][c % 9] =
            text[static_cast<std::size_t>(c)] == '.' ? 0 : text[static_cast<std::size_t>(c)] - '0';
    }
    for (std::int32_t r = 0; r < 9; ++r) {
        t.row[r] = t.cell[r];
    }
}

// The digits of a clause made of digits only (a completion holds not all
// of them) written into the grid `text`: false for any other clause, and
// for one whose digits clash with each other or with the grid, which holds
// for every grid.
bool digits_of(const Learner &s, const Clause &c, std::string &text)
{
    for (std::uint32_t k = 0; k < c.size; ++k) {
        const std::uint16_t lit = s.literal[c.start + k];
        const std::size_t cell = lit / 18U;
        const auto digit = static_cast<char>('1' + lit / 2 % 9);
        if ((lit & 1U) == 0 || (text[cell] != '.' && text[cell] != digit)) {
            return false;
        }
        for (const std::uint8_t peer : geo.peers[cell]) {
            if (text[peer] == digit) {
                return false;
            }
        }
        text[cell] = digit;
    }
    return true;
}

// The grid's board settled by the rules, the matching once, as the proof
// settles a sparse grid's: the search's assumptions.
void assume_grid(Learner &s, Frame &f, const char *text)
{
    Set cand[cells];
    f = Frame{};
    f.full_units = every_unit;
    for (std::int32_t c = 0; c < cells; ++c) {
        f.fixed[c] = text[c] != '.';
        cand[c] = f.fixed[c] ? static_cast<Set>(1U << (text[c] - '1')) : all_digits;
    }
    Board b{};
    ASSERT_TRUE(settle_sets(b, f, cand, Rules::match_once));
    s.assumptions = 0;
    for (std::int32_t c = 0; c < cells; ++c) {
        for (std::int32_t d = 0; d < 9; ++d) {
            const bool in = (static_cast<std::uint32_t>(b.cand[c]) >> d & 1U) != 0;
            if (!in || single(b.cand[c])) {
                s.assumed[s.assumptions++] = in ? holds(c * 9 + d) : fails(c * 9 + d);
            }
        }
    }
}

} // namespace

// Reading in order, the search reaches the grid's least completion, but
// only once it has left a digit that all the rules show wrong at once and
// it would take thousands of steps to: asked where it is stuck, the rules
// find the first level whose board is dead, and the search goes on above
// it.
TEST(CheckWalk, TheRulesFindWhereReadingInOrderIsStuck)
{
    constexpr std::uint32_t most = 5000;
    for (const bool asked : {false, true}) {
        forget_completion();
        Learner &s = g_kept.learner;
        Frame f;
        assume_grid(s, f, stuck_grid);
        Walk w{cells, false, true, false, most, true};
        w.stuck_after = asked ? 2000 : ~std::uint32_t{0};
        const std::uint32_t ruled_out = s.ruled_out;
        const Outcome o = explore(s, f, w);
        EXPECT_EQ(o, asked ? Outcome::found : Outcome::gave_up) << "asked " << asked;
        EXPECT_EQ(s.ruled_out > ruled_out, asked);
        // What is learned from the rules names digits only, and holds for
        // the grid: with them all, it has no completion.
        std::int32_t checked = 0;
        for (std::int32_t j = 0; j < s.clauses; ++j) {
            std::string text = stuck_grid;
            if (!digits_of(s, s.clause[j], text)) {
                continue;
            }
            Tab with;
            read_tab(with, text);
            const CoverResult r = cover_search(with.row, -1, 0, 1, 2000000);
            EXPECT_TRUE(r.settled && r.count == 0) << "clause " << j << ": " << text;
            ++checked;
        }
        EXPECT_EQ(checked > 0, asked);
        if (o == Outcome::found) {
            for (std::int32_t c = 0; c < cells; ++c) {
                EXPECT_GT(choice_value(s, c * 9 + stuck_least[c] - '1'), 0) << "cell " << c;
            }
        }
    }
    forget_completion();
}

// What the rules rule out holds for the grid they were asked about, not
// for every grid as the clauses in the store must: the proof drops what
// its search learned after them. Every clause kept that names digits only
// (a completion holds not all of them) is checked against the reference:
// those digits, alone in a grid, have no completion. The clauses learned
// from the rules' are such, and would fail it. The grid is one whose proof
// walks in reading order into such a dead end.
TEST(CheckWalk, WhatTheRulesRuledOutIsNotKept)
{
    forget_completion();
    const std::uint32_t ruled_out = g_kept.learner.ruled_out;
    Tab grid;
    read_tab(grid, "............21.........6.5.....2........3...."
                   "...14...........6...................");
    EXPECT_EQ(can_complete(grid.row, 0, 0, 1), 1);
    const Learner &s = g_kept.learner;
    ASSERT_GT(s.ruled_out, ruled_out) << "the rules were never asked";
    for (std::int32_t j = 0; j < s.clauses; ++j) {
        const Clause &c = s.clause[j];
        std::string text(cells, '.');
        if (!digits_of(s, c, text)) {
            continue;
        }
        Tab alone;
        read_tab(alone, text);
        const CoverResult r = cover_search(alone.row, -1, 0, 1, 2000000);
        EXPECT_TRUE(r.settled && r.count == 0) << "clause " << j << ": " << text;
    }
    forget_completion();
}
