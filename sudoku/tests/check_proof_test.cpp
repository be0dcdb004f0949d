// What the check proves about a grid and keeps from one question to the next
// (Proof in check/check.h): a grid with no completion, with exactly one, or
// with two or more and its two least known. Later questions about a grid
// that keeps the proven grid's fixed cells are answered by comparison, with
// no set-up of the board; every other question must be set up and searched
// as before. Each answer here is also the exact reference's, and where the
// proof must answer, the cell's counts show that it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check.h"
#include "check_work.h"
#include "exact_cover.h"
#include "grids.h"
#include "sudoku.h"

namespace
{

constexpr long reference_budget = 200000;

// The values that complete the grid at `at`, bit v for value v, as the
// reference finds them.
std::uint32_t reference(const std::string &text, std::int32_t at, std::int32_t upto)
{
    Board grid(text);
    std::uint32_t completes = 0;
    for (std::int32_t v = 1; v <= upto; ++v) {
        const std::int32_t r = cover_complete(grid.tab(), at / 9, at % 9, v, reference_budget);
        EXPECT_GE(r, 0) << text << " at " << at << " value " << v << ": the reference gave up";
        completes |= r == 1 ? 1U << v : 0U;
    }
    return completes;
}

// The check set up once for the cell and asked every value: what completes,
// and the cell's own counts.
struct Asked {
    std::uint32_t completes = 0;
    std::uint32_t setups = 0;
    std::uint32_t searches = 0;
};

Asked ask(const std::string &text, std::int32_t at, std::int32_t upto)
{
    Board grid(text);
    CellCheck check;
    check_cell(check, grid.tab(), at / 9, at % 9);
    Asked a;
    for (std::int32_t v = 1; v <= upto; ++v) {
        a.completes |= check_value(check, v) == 1 ? 1U << v : 0U;
    }
    a.setups = check.setups;
    a.searches = check.searches;
    return a;
}

std::string with(std::string text, std::int32_t cell, char digit)
{
    text[static_cast<std::size_t>(cell)] = digit;
    return text;
}

// A puzzle with one solution; the same puzzle with the given at (1, 0)
// changed from 3 to 1, which has many completions though none with its
// solution's 6 at (0, 0); and a puzzle with none (none-17b of the puzzle
// table).
const std::string unique_17 =
    ".......123......6.....4....9.....5.......1.7..2..........35.4....14..8...6.......";
const std::string solution_17 =
    "649835712358217964172649385916784523834521679725963148287356491591472836463198257";
const std::string changed_17 = with(unique_17, 9, '1');
// hard19-1 of the puzzle table: one solution, which the rules alone do not
// find.
const std::string hard_19 =
    "4.2....81................3...51.....6.8...........94.7...8.3.6..5.2.....7.......5";
const std::string none_17 =
    ".......8.7....8.......6...9.......18...6..4.........................9...1234567..";

// A complete grid with the four cells (0, 1), (0, 2), (7, 1), (7, 2) open:
// 4 and 9 go there one way or the other, so exactly two completions.
const std::string solved =
    "349581627786329154125674983461753298952148376873962541217835469694217835538496712";
const std::string two = with(with(with(with(solved, 1, '.'), 2, '.'), 64, '.'), 65, '.');

// What to expect of a question besides its answers: answered by comparison
// with what an earlier question proved (no set-up, no search, the proof
// kept); a new proof made of its grid; its board set up, the proof not
// answering every value; or any of these.
enum class By : std::uint8_t { proof, new_proof, set_up, either };

struct Question {
    std::string grid;
    std::int32_t at;
    By by;
    std::int32_t upto = 9; // the values asked: 1 to this
};

struct Sequence {
    const char *name;
    std::vector<Question> questions;
};

// Whether the proof kept is of this grid, the asked cell left open.
bool proof_of(const std::string &text, std::int32_t at)
{
    for (std::int32_t c = 0; c < 81; ++c) {
        const char d = text[static_cast<std::size_t>(c)];
        const std::int32_t want = c == at || d == '.' ? 0 : d - '0';
        if (sudoku_check::g_kept.proof.fixed[c] != want) {
            return false;
        }
    }
    return true;
}

// With a small store the proof gives up often, and its questions are set up
// one by one: only the answers are compared then.
constexpr bool full_store =
    sudoku_check::max_clauses == 8192 && sudoku_check::max_literals == 131072;

void run(const Sequence &s)
{
    forget_completion();
    std::int32_t n = 0;
    for (const Question &q : s.questions) {
        const sudoku_check::Proof before = sudoku_check::g_kept.proof;
        const Asked a = ask(q.grid, q.at, q.upto);
        const std::string what = std::string(s.name) + ", question " + std::to_string(n) + ": " +
                                 q.grid + " at " + std::to_string(q.at);
        EXPECT_EQ(a.completes, reference(q.grid, q.at, q.upto)) << what;
        switch (full_store ? q.by : By::either) {
        case By::proof: {
            EXPECT_EQ(a.setups + a.searches, 0U) << what << ": the proof's to answer";
            bool same = before.kind == sudoku_check::g_kept.proof.kind;
            for (std::int32_t c = 0; c < 81; ++c) {
                same = same && before.fixed[c] == sudoku_check::g_kept.proof.fixed[c];
            }
            EXPECT_TRUE(same) << what << ": the proof must stay";
            break;
        }
        case By::new_proof:
            EXPECT_TRUE(proof_of(q.grid, q.at)) << what << ": a new proof, of this grid";
            break;
        case By::set_up:
            EXPECT_EQ(a.setups, 1U) << what << ": not all the proof's to answer";
            break;
        case By::either:
            break;
        }
        ++n;
    }
}

// The questions of the program's search on a grid with two or more
// completions, in its order: down the least one, each open cell with the
// cells before it filled from it and the values up to its digit asked; back
// up from its end to where the second least parts from it, the values above
// its digit asked; and down the second, the values up to its digit.
std::vector<Question> search_path(const std::string &puzzle, const std::string &first,
                                  const std::string &second)
{
    const auto digit = [](const std::string &text, std::int32_t at) {
        return text[static_cast<std::size_t>(at)] - '0';
    };
    const auto open = [&](std::int32_t at) { return puzzle[static_cast<std::size_t>(at)] == '.'; };
    std::vector<Question> path;
    std::string grid = puzzle;
    for (std::int32_t at = 0; at < 81; ++at) {
        if (open(at)) {
            path.push_back({grid, at, path.empty() ? By::new_proof : By::proof, digit(first, at)});
            grid[static_cast<std::size_t>(at)] = first[static_cast<std::size_t>(at)];
        }
    }
    std::int32_t split = 0;
    while (first[static_cast<std::size_t>(split)] == second[static_cast<std::size_t>(split)]) {
        ++split;
    }
    for (std::int32_t at = 80; at > split; --at) {
        if (open(at)) {
            grid[static_cast<std::size_t>(at)] = '.';
            path.push_back({grid, at, By::proof, 9});
        }
    }
    grid[static_cast<std::size_t>(split)] = '.';
    path.push_back({grid, split, By::proof, digit(second, split)});
    grid[static_cast<std::size_t>(split)] = second[static_cast<std::size_t>(split)];
    for (std::int32_t at = split + 1; at < 81; ++at) {
        if (open(at)) {
            path.push_back({grid, at, By::proof, digit(second, at)});
            grid[static_cast<std::size_t>(at)] = second[static_cast<std::size_t>(at)];
        }
    }
    return path;
}

} // namespace

// Sequences of questions in one process, as tables.
TEST(CheckProof, SequencesAgreeWithTheReference)
{
    // The solution with (0, 0) open and a 6 at (0, 1), where the puzzle
    // leaves it open: 6 stands twice in column 1, and (0, 0) is left without
    // a digit, so the grid has no completion.
    const std::string repeats = with(with(solution_17, 0, '.'), 1, '6');
    // The puzzle with its given at (0, 7) taken away.
    const std::string dropped = with(unique_17, 7, '.');
    const Sequence sequences[] = {
        {"one completion, then its search's questions",
         {{unique_17, 0, By::new_proof},
          {with(unique_17, 0, '6'), 1, By::proof},
          {with(with(unique_17, 0, '6'), 1, '4'), 2, By::proof},
          {with(solution_17, 80, '.'), 80, By::proof},
          {with(solution_17, 40, '.'), 40, By::proof}}},
        {"a new puzzle in the same process",
         {{unique_17, 0, By::new_proof},
          {two, 1, By::new_proof},
          {with(two, 1, '4'), 2, By::proof},
          {unique_17, 0, By::new_proof}}},
        {"no completion, then a grid that changes one of its cells",
         {{none_17, 0, By::new_proof}, {with(none_17, 7, '9'), 0, By::new_proof}}},
        {"no completion, then a grid that drops one of its cells",
         {{none_17, 0, By::new_proof}, {with(none_17, 7, '.'), 0, By::new_proof}}},
        {"no completion, then itself at other cells",
         {{none_17, 0, By::new_proof}, {none_17, 1, By::proof}, {none_17, 80, By::proof}}},
        {"no completion, then itself asked at one of its givens",
         {{none_17, 0, By::new_proof}, {none_17, 7, By::new_proof}}},
        {"no completion, then a grid that fills more",
         {{none_17, 0, By::new_proof}, {with(none_17, 0, '1'), 1, By::set_up}}},
        {"many completions, then a grid with one",
         {{changed_17, 0, By::new_proof}, {unique_17, 0, By::new_proof}}},
        {"one completion, then a grid that changes one of its cells",
         {{unique_17, 0, By::new_proof}, {changed_17, 0, By::new_proof}}},
        {"one completion, then a grid that drops one of its cells",
         {{unique_17, 0, By::new_proof}, {dropped, 0, By::new_proof}}},
        {"one completion, then a grid that keeps its cells and repeats a digit",
         {{unique_17, 0, By::new_proof}, {repeats, 0, By::set_up}}},
        {"one completion, then a grid that keeps its cells and leaves it",
         {{unique_17, 0, By::new_proof}, {with(unique_17, 0, '1'), 1, By::set_up}}},
        {"repeats, then a grid without, whose cells it keeps",
         {{repeats, 0, By::new_proof}, {unique_17, 0, By::new_proof}, {repeats, 0, By::set_up}}},
        {"two completions, then a grid with the first's digit in a later cell",
         {{two, 1, By::new_proof}, {with(two, 65, '4'), 1, By::set_up}}},
        {"two completions, then a grid with the second's digit in a later cell",
         {{two, 1, By::new_proof}, {with(two, 65, '9'), 1, By::set_up}}},
        {"two completions, then a grid off both in a later cell",
         {{two, 1, By::new_proof}, {with(two, 65, '7'), 1, By::set_up}}},
        {"two completions, then one with a cell before the asked one open",
         {{two, 1, By::new_proof}, {two, 2, By::set_up}}},
    };
    for (const Sequence &s : sequences) {
        run(s);
    }
}

// The program's search on grids with two or more completions: every
// question on its way is answered by what the first question proved, but
// for the values past the second least completion where the two part.
TEST(CheckProof, TwoLeastAnswerTheSearchsQuestions)
{
    struct Case {
        const char *name;
        std::string puzzle;
        std::string first;
        std::string second;
        // Whether the reference answers the search's questions in its
        // budget; where it cannot, the two least alone are compared, as an
        // exhaustive count of the completions finds them.
        bool referenced = true;
    };
    const Case cases[] = {
        {"two", two, solved, with(with(with(with(solved, 1, '9'), 2, '4'), 64, '4'), 65, '9')},
        {"empty", std::string(81, '.'),
         "123456789456789123789123456214365897365897214897214365531642978642978531978531642",
         "123456789456789123789123456214365897365897214897214365531642978648971532972538641"},
        // Six givens low on the board: the walk in order gives up before any
        // completion, the quick search cannot tell in its first boards
        // whether the middle of its path completes, and the search that
        // learns finds the least in reading order. Without that search
        // the questions start from a completion found afresh.
        {"six givens, low on the board",
         ".................3...........8.6.......................4.......1........5........",
         "213456789465789123789123456328561947651947238974238561847312695132695874596874312",
         "213456789465789123789123456328561947651947238974238561847315692132694875596872314"},
        // Twelve givens: the search that learns gives up in reading order,
        // and the quick search cannot tell whether the middle of what it
        // held then completes; fifteen questions from a completion found
        // afresh, none below what it held, one of them a dead end that the
        // quick search shows.
        {"twelve givens, a dead end on the way",
         ".....................5....4......6.5.........3....54.1.............2....461......",
         "123467589546289137789513264274831695615942378398675421832754916957126843461398752",
         "123467589546289137789513264274831695615942378398675421932754816857126943461398752"},
        // Fourteen givens, the same way: two of the eleven questions are
        // ones that neither the quick search nor the rules answer, which
        // the search that learns answers as probes on the cells held.
        {"fourteen givens, two questions for the learning",
         "....9......6....................6...9.....74..........4..3......17....3.....68.5.",
         "123495678546187293798623415371246589952831746864579321485312967617954832239768154",
         "123495678546187293798623415871546329952831746364279581485312967617954832239768154"},
        // Fourteen givens, the same way, four of sixteen questions.
        {"fourteen givens, six questions for the learning",
         ".59............1..8...............9..........91...........62....3.....74..5...8..",
         "159234687246789135873156942362517498584923716917648523798462351631895274425371869",
         "159234687246789135873156942362541798587923416914678523798462351631895274425317869"},
        // Seven givens: the walk gives up, and of its path only the first
        // cell completes; the second is dead up to and with the path's
        // digit, and three digits above it are dead ends too.
        {"seven givens",
         ".....................69.7.8....................8.................9........6......",
         "162378459897145236345692718213456897654789123978213564421937685789561342536824971",
         "162378459897145236345692718213456897654789123978213564421967385539824671786531942"},
        // Ten givens: the walk gives up before any completion, and its
        // whole path completes, with the digit it was about to put.
        {"ten givens, the walk's whole path completes",
         ".........57..............47....9..3.....6........8.........................1..7..",
         "123476589574819263689235147215794638348561972796382415431927856957648321862153794",
         "123476589574819263689235147215794638348561972796382415457623891861957324932148756"},
        // Ten givens: the walk gives up; asked by halves, its path does not
        // complete at its fifteenth cell, it does as far as its tenth, and
        // the quick search cannot tell whether it does at its twelfth. The
        // fifteenth is no floor: the least parts from the path before it,
        // and has a digit below the path's there.
        {"ten givens, a question on the walk's path left open",
         "......5.............65....................2.......3.86..8.................91.....",
         "123467598457289163896531724361824957984675231275913486518342679642798315739156842",
         "123467598457289163896531724361824957984675231275913486518796342742358619639142875"},
        // Six givens: as above, the search that learns finds the least in
        // reading order; the two least part only in the last two rows,
        // where a search that read in any other order could reach the
        // second first.
        {"six givens, the two least parting in the last rows",
         "...............2.............8..................6.....45................1........",
         "213456789564789213789123456328514697641297835975638124452361978836972541197845362",
         "213456789564789213789123456328514697641297835975638124452361978837942561196875342"},
        // Eleven givens, from a search for costly inputs: the quick search
        // cannot tell whether the walk's path completes as far as its ninth
        // cell, its first question, the search that learns gives up in
        // reading order, and the quick search cannot tell either whether
        // the middle of what it held then completes.
        {"eleven givens, the walk's path left open at once",
         "....3.....................6.........75.....9.......8......4.......21......4.....2",
         "125436789346789125879125436263891547758364291491572863512643978937218654684957312",
         "125436789346789125879125436263891547758364291491572863512943678637218954984657312"},
        // Nine givens, from a search for costly inputs: as above, but all
        // that the search that learns held when it gave up, the first 30
        // cells, completes, and is the least's beginning.
        {"nine givens, all that reading in order held completes",
         ".........................62.............2..................1......6.32.......43..",
         "123456789678912435459738162214365897367829514895147623732581946541693278986274351",
         "123456789678912435459738162214365897367829514895147623732581946941673258586294371"},
        // Fifteen givens, from a search for costly inputs: the search that
        // learns gives up in reading order; of what it held, the first two
        // open cells complete and the third does not, so the least holds a
        // digit above it there.
        {"fifteen givens, what reading in order held dead at its third cell",
         ".............7.....2.....4.6..3....5.4...............6.....6....731....8...4....9",
         "135248697864971253729563841612384975347695182598712436951836724473129568286457319",
         "135248697864971253729563841612384975347695182958712436591836724473129568286457319"},
        // Eleven givens, from a search for costly inputs against a form of
        // the proof that sent the questions of the halving above to the
        // search that learns, where the cells held before one of them were
        // dead. Here the quick search cannot tell whether the middle of
        // what reading in order held completes; of the questions from a
        // completion found afresh, three go to the search that learns.
        {"eleven givens, three questions for the learning",
         "..............1...3....9....6.........1...........4....3..2.....5..3............1",
         "214356789596781234378249156463512897781693425925874613139427568657138942842965371",
         "214356789596781234378249156463512897781693425925874613639127548157438962842965371"},
        // Sixteen givens, from a search for costly inputs: of what the search
        // that learns held, the first ten open cells complete, the twelfth
        // does not, and the quick search cannot tell whether the eleventh
        // does: the least holds the digit held there or one above.
        {"sixteen givens, what reading in order held left open",
         ".............................83....4.6..5.....9.2...1...6...4.1.....2.8.7....5..3",
         "123467598659823147874519362518396274462751839397284615236978451945132786781645923",
         "123467598675819342849523167518396274462751839397284615236978451954132786781645923"},
        // Seventeen givens and many completions: the searches led by their
        // conflicts find two, and the questions from the lesser the two
        // least.
        {"two found, then the least",
         "..9.8.6.......9.5...567....4.................8.......1..7..54...9.......5....6...",
         "129583647746129358385674129451367892962851734873492561237915486694738215518246973",
         "129583647746129358385674129451368792962751834873492561237915486694837215518246973"},
        // Seventeen givens again: the least other than the least has a
        // digit between the least's and those of the two found, where the
        // two part.
        {"two found, parting between",
         "..................58......6...2....3..6..42.8.....3........8..781.....5..5.1.....",
         "231465789467839521589721346145287693376954218928613475692548137814376952753192864",
         "231465789649837521587912346475281693396754218128693475962548137814376952753129864"},
        // Twenty givens: two found, then the two least by questions.
        {"two found, twenty givens",
         ".................3...3.78..1...3.4........96...64....82.8.7.....9..1...4..7....5.",
         "321968547875124693964357812189236475432785961756491328248579136593612784617843259",
         "321968547875124693964357812189632475432785961756491328248579136593216784617843259"},
        // Eighteen givens, from a search for costly inputs: two found, and
        // the first question on the way to the least is one that neither
        // the quick search nor the rules answer, nor the search that learns
        // in thousands of steps; reading in order from the cells held finds
        // the least, and with it the answer to every question on the way.
        {"two found, the least read in order on the way",
         ".9.....4..863..7..7..............81......1.......2.........74.....5.........4.157",
         "192675348586314729734289561243796815679851234851423976925167483417538692368942157",
         "192675348586314729734289561243796815879451236651823974925167483417538692368942157",
         false},
        // Nineteen givens: two found; the least other parts from the least
        // at the fourth cell, far before the last.
        {"two found, nineteen givens",
         "............9....5.....781.1...3.....8.....6....4.5...2.8.......9.1..4....7....59",
         "321584796874916325965327814152638947489271563736495182248759631593162478617843259",
         "321658794874912635956347812162839547485721963739465281218594376593176428647283159"},
    };
    for (const Case &c : cases) {
        Board puzzle(c.puzzle);
        Board work = puzzle;
        Board sol = puzzle;
        std::int32_t count = 0;
        ASSERT_EQ(solve_sudoku(work.tab(), sol.tab(), count, 0), 1) << c.name;
        ASSERT_EQ(sol.text(), c.first) << c.name;
        ASSERT_EQ(work.text(), c.second) << c.name;
        if (c.referenced) {
            run({c.name, search_path(c.puzzle, c.first, c.second)});
        }
        // And what the first question proved is those two themselves,
        // unless a small store filled up and the proof gave up.
        forget_completion();
        const std::int32_t at = static_cast<std::int32_t>(c.puzzle.find('.'));
        CellCheck check;
        check_cell(check, puzzle.tab(), at / 9, at % 9);
        const sudoku_check::Proof &pr = sudoku_check::g_kept.proof;
        if (pr.kind == sudoku_check::Known::tried && !full_store) {
            continue;
        }
        ASSERT_EQ(pr.kind, sudoku_check::Known::two) << c.name;
        std::string least[2];
        for (std::int32_t k = 0; k < 2; ++k) {
            for (const std::uint32_t digit : pr.least[k]) {
                least[k] += static_cast<char>('0' + digit);
            }
        }
        EXPECT_EQ(least[0], c.first) << c.name;
        EXPECT_EQ(least[1], c.second) << c.name;
    }
}

// check_cell starts the cell's counts at 0, whatever the caller's storage
// held, and counts only the cell's own work.
TEST(CheckCell, CountsStartAtZero)
{
    forget_completion();
    Board grid(hard_19);
    CellCheck first;
    check_cell(first, grid.tab(), 0, 1);
    EXPECT_GT(first.searches, 0U) << "the proof's searches are the first cell's work";
    CellCheck check;
    check.setups = 7;
    check.searches = 11;
    check.steps = 13;
    check_cell(check, grid.tab(), 0, 3);
    EXPECT_EQ(check.setups, 0U);
    EXPECT_EQ(check.searches, 0U);
    EXPECT_EQ(check.steps, 0U);
    // Again with a proof to make: the same counts as from storage of zeros.
    forget_completion();
    CellCheck fresh{};
    check_cell(fresh, grid.tab(), 0, 1);
    forget_completion();
    check_cell(check, grid.tab(), 0, 1);
    EXPECT_EQ(check.setups, fresh.setups);
    EXPECT_EQ(check.searches, fresh.searches);
    EXPECT_EQ(check.steps, fresh.steps);
}

// forget_completion leaves the check as a fresh process has it: searches
// after it cost, in counted work, the same whatever came before. The puzzles
// searched are a grid whose proof gives up, then hard19-1 to hard19-5,
// none-hard19-1 and many-17 of the puzzle table, whose proofs need searches
// that run past their first run. Before them come, in turn, the first two of
// them, hard19-1 with two givens fewer (whose proof hard19-1's grids would
// keep) and another puzzle.
TEST(CheckForget, WhatFollowsCostsTheSame)
{
    const std::vector<std::string> puzzles = {
        // Crowded, with many completions: its searches go where the cells'
        // last digits lead them, which the grid before must not have set.
        "...3.1........5.2.31...4........8..2...1..........2...8.........2.58....4.....2..",
        // A grid whose proof gives up, so that its questions are set up one
        // by one and the last complete grid found answers some of them.
        ".5...................1..........153....................1..3....5.........3..5....",
        hard_19,
        "5.....1....3.........6..97.....4..........4....978..2..7...2........6.834....5...",
        "5....7...........83..9..2.4..6...........9..3...5....2....76.1.45.......2...1....",
        "5.3..1.4......8..92........3......8....6.....1.......4.7....9.6....85........37..",
        "75.9....13...........4..8.......2...9.....1..5.......4...74......6...28....5...6.",
        "4.2....81................3...51.....6.8...........94.7...8.3.6..5.6.....7.......5",
        "..9.8.6.......9.5...567....4.................8.......1..7..54...9.......5....6...",
    };
    const auto work_of = [&puzzles] {
        CheckWork all;
        for (const std::string &text : puzzles) {
            Board work(text);
            Board sol(text);
            std::int32_t count = 0;
            forget_completion();
            reset_check_work();
            static_cast<void>(solve_sudoku(work.tab(), sol.tab(), count, 0));
            const CheckWork w = check_work();
            all.cells += w.cells;
            all.setups += w.setups;
            all.asks += w.asks;
            all.searches += w.searches;
            all.steps += w.steps;
        }
        return all;
    };
    const CheckWork alone = work_of();
    ASSERT_GT(alone.searches, 0U);
    const std::string befores[] = {
        puzzles[1], hard_19, with(with(hard_19, 66, '.'), 80, '.'), unique_17,
        "..8.5...........8...7...3......8...4.1.9.......3..7...5...1..2....6..7...9...8..."};
    for (const std::string &before : befores) {
        Board work(before);
        Board sol(before);
        std::int32_t count = 0;
        static_cast<void>(solve_sudoku(work.tab(), sol.tab(), count, 0));
        const CheckWork after = work_of();
        EXPECT_EQ(after.cells, alone.cells) << "after " << before;
        EXPECT_EQ(after.setups, alone.setups) << "after " << before;
        EXPECT_EQ(after.asks, alone.asks) << "after " << before;
        EXPECT_EQ(after.searches, alone.searches) << "after " << before;
        EXPECT_EQ(after.steps, alone.steps) << "after " << before;
    }
}
