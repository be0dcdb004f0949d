// The completability check's entry points, and the steps of a question.
// A cell's questions are first put to what the check has proven about an
// earlier grid (Proof in check.h; kept.cpp): when the grid keeps that grid's
// fixed cells, the values are answered by comparison, with no set-up. A grid
// that does not keep them becomes the new one to prove: its board is set up,
// and searches find its least completion and the least other one, or show
// that there are none (prove tells which, in what order). Values the proof
// does not answer (a grid that repeats a digit, or a proof whose store
// filled up) get the set-up, made once for the cell when the first of them
// is asked: the grid read into a board with the asked cell open and settled
// by the singles. Such a value then is answered "no" when the singles have taken
// it, "yes" when the last complete grid found agrees, and otherwise by all
// the rules (rules.cpp, matching.cpp) and then the search that learns
// (learning.cpp) on what they leave. The rules settle most questions, and
// what they leave is small; the search is what makes the worst case small.
//
// Cells filled in the grid are fixed and never weighed against each other, as
// the search never weighs them. A unit whose fixed digits are all different
// must end up holding every digit once, so hidden singles, locked candidates,
// matching and the search's count of a digit's places use such units only;
// a unit with a repeated fixed digit keeps just the pairwise rule. The
// program's search calls the check only on grids without repeats, where
// every unit qualifies.
#include <bit>

#include "check/check.h"

namespace sudoku_check
{
namespace
{

// The assumptions of a search on a board that the rules have settled: a
// cell down to one digit holds it and no other, an open cell lacks the
// digits it has lost.
void assume(Learner &s, const Board &b)
{
    s.assumptions = 0;
    for (std::int32_t c = 0; c < cells; ++c) {
        const Set left = b.cand[c];
        for (std::int32_t d = 0; d < 9; ++d) {
            const bool in = (left >> d & 1U) != 0;
            if (!in || single(left)) {
                s.assumed[s.assumptions++] = in ? holds(c * 9 + d) : fails(c * 9 + d);
            }
        }
    }
}

// Whether a board settled by the singles, on which `cell` may still take
// the digit `bit`, completes with it there: all the rules first, then the
// search that learns, on what they leave. A complete grid found is kept as
// the last one found. `steps` counts the search's work.
bool completes(const Board &given, const Frame &f, std::int32_t cell, Set bit, std::uint32_t &steps)
{
    Board b = given;
    Pending p;
    p.n = 0;
    if (b.cand[cell] != bit) {
        b.cand[cell] = bit;
        mark(b, static_cast<std::uint8_t>(cell));
        p.cell[p.n++] = static_cast<std::uint8_t>(cell);
    }
    if (!settle(b, f, p, Rules::all)) {
        return false;
    }
    Learner &s = g_kept.learner;
    if (f.full_units != every_unit) {
        forget_learned(s);
    }
    assume(s, b);
    const std::uint32_t before = s.steps;
    const bool found = search(s, f, cell);
    steps += s.steps - before;
    if (found) {
        keep_found(f, s);
    }
    return found;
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

// The set-up of the cell's board from the grid.
void set_up(CellCheck &check)
{
    check.frame = Frame{};
    check.board = Board{};
    ++check.setups;
    Pending p;
    check.open = prepare(check.grid, check.at, check.frame, check.board, p) &&
                         settle(check.board, check.frame, p, Rules::singles)
                     ? 1
                     : 0;
}

// What the searches of the proof may take. The searches led by their
// conflicts have no allowance but the store's: where they end is where the
// proof is made. The quick search's allowances are counted in a unit of
// twenty boards; the tests build the check with a unit of one too, so that
// its questions go on to the rules and the search that learns all the time.
constexpr std::uint32_t unbounded = ~std::uint32_t{0};
#ifndef SUDOKU_CHECK_QUICK
#define SUDOKU_CHECK_QUICK 20
#endif
constexpr std::uint32_t quick_unit = SUDOKU_CHECK_QUICK;
// The first search of a grid of more than 16 fixed cells, before the
// matching takes over (prove tells why): the quick search's boards, then
// the learning search's steps.
constexpr std::uint32_t first_boards = 3 * quick_unit / 2;
constexpr std::uint32_t quick_steps = 3000;
// Once a probe's search has taken this many steps, and again at twice as
// many, and so on, all the rules settle its board: they end a probe that
// they find dead, and what they take out of a live one is held with it
// (learning.cpp). A settling costs about a hundred steps: sooner, on grids
// with many completions, whose probes are long but seldom dead, it costs
// more than it saves.
constexpr std::uint32_t probe_rules_after = 2000;
// What a question of the proof by witnesses may take of the quick search,
// in boards: so many before all the rules settle its board, and so many
// more after. Most questions take a few boards, or some dozens where the
// search has to go deep for a completion; one that takes more is a dead
// end that the matching or the learning ends sooner. Many of the dead ends
// that the rules leave take the quick search a hundred boards or so, and
// the search that learns thousands of steps: after the rules it may take
// more than twice its first allowance. Once the questions of a proof have
// taken witness_boards, the rest go to the learning search at once.
constexpr std::uint32_t question_boards = 2 * quick_unit;
constexpr std::uint32_t ruled_boards = 7 * quick_unit;
constexpr std::uint32_t witness_boards = 40 * quick_unit;
// A question past that allowance may still take a few boards. A question
// that goes on to the search that learns stays with it to the end: given
// 160 boards more from the rules' board once that search had taken 8,000
// steps, the quick search ended none of the 37 questions of the hardest
// grids known that came so far.
constexpr std::uint32_t late_boards = quick_unit / 2;
// The walk in order goes first on grids of this many givens or fewer, and
// may take a board for each open cell and this many more.
constexpr std::int32_t walked_givens = 11;
constexpr std::uint32_t walk_margin = quick_unit;
// What the search that learns may take, in steps, to find the least
// completion of a grid of 16 givens or fewer in reading order before the
// questions take over (least_in_order tells where). The tests build the
// check with none too, so that the questions are asked on every such grid.
#ifndef SUDOKU_CHECK_READING
#define SUDOKU_CHECK_READING 5000
#endif
constexpr std::uint32_t reading_steps = SUDOKU_CHECK_READING;
// The same search on a grid of more givens that has two completions or
// more, from the first question on the way to the least that goes to the
// search that learns, with the cells before it held: a fifth as many
// steps.
constexpr std::uint32_t known_two_steps = reading_steps / 5;
// Once it has taken this many steps, and again at twice as many, all the
// rules are asked where it may be stuck (Walk's stuck_after): most often
// under a digit in the first rows that leaves the rows below no way, which
// the rules see at once where the search takes thousands of steps.
constexpr std::uint32_t stuck_steps = 2000;
// What a board of the quick search, and a settling with all the rules,
// cost as steps of the search that learns: some 1,300 and 70,000
// instructions.
constexpr std::uint32_t board_steps = 16;
constexpr std::uint32_t rules_steps = 900;
// A trade of two digits in a witness (tally.cpp), as steps of the search
// that learns: a hundred instructions where it is refused at once, some
// hundreds where it is made.
constexpr std::uint32_t trade_steps = 2;
// The quick search led by no completion: at each branch its options go in
// order.
constexpr Set unled[cells] = {};

// The digits of a board whose every cell is down to one.
void read_board(const Board &b, std::uint32_t *digits)
{
    for (std::int32_t c = 0; c < cells; ++c) {
        digits[c] = static_cast<std::uint32_t>(std::countr_zero(b.cand[c]) + 1);
    }
}

// The proof that board `b`, every cell down to one digit and nothing in
// conflict, is the one completion.
void the_one_completion(const Board &b)
{
    read_board(b, g_kept.proof.least[0]);
    g_kept.proof.kind = Known::one;
}

// The cells of a board that are still open, put in `open`; their count.
std::uint32_t open_cells(const Board &b, std::uint16_t *open)
{
    std::uint32_t n = 0;
    for (std::int32_t c = 0; c < cells; ++c) {
        if (!single(b.cand[c])) {
            open[n++] = static_cast<std::uint16_t>(c);
        }
    }
    return n;
}

// The last search's assumptions entered afresh at level 1, counted in the
// cell's work; false when they are dead.
bool reopen(CellCheck &check, Learner &s, const Frame &f)
{
    const std::uint32_t before = s.steps;
    const bool live = open_assumptions(s, f);
    check.steps += s.steps - before;
    return live;
}

// One search for the proof, counted in the cell's work: led by its
// conflicts from the start, asking the matching too when `matching`. The
// proof looks for whole completions, not for the asked cell's rows, and a
// first run in reading order costs it more than it leads it.
Outcome walk(CellCheck &check, Learner &s, const Frame &f, bool resume, std::uint32_t max_steps,
             bool matching = false)
{
    ++check.searches;
    const std::uint32_t before = s.steps;
    const Walk w{0, true, true, resume, max_steps, matching};
    const Outcome o = explore(s, f, w);
    check.steps += s.steps - before;
    return o;
}

void read_completion(const Learner &s, std::uint32_t *digits)
{
    for (std::int32_t x = 0; x < choices; ++x) {
        if (choice_value(s, x) > 0) {
            digits[x / 9] = static_cast<std::uint32_t>(x % 9 + 1);
        }
    }
}

// The completion found kept as the last one found, for the questions that
// the proof leaves to the set-up.
void keep_completion(const std::uint32_t *grid)
{
    g_kept.last_found.known = true;
    for (std::int32_t c = 0; c < cells; ++c) {
        g_kept.last_found.cell[c] = static_cast<Set>(1U << (grid[c] - 1U));
    }
}

// The clause that a completion differs from `grid` in one of the `n`
// cells `open`, written to `lits`.
void differs_from(const std::uint32_t *grid, const std::uint16_t *open, std::uint32_t n,
                  std::uint16_t *lits)
{
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::int32_t c = open[k];
        lits[k] = fails(c * 9 + static_cast<std::int32_t>(grid[c]) - 1);
    }
}

// A completion of the last search's assumptions other than `grid`, which
// differs from it in one of the `n` cells `open`: a clause says so, taken out
// again with all that is learned under it. When there is one, it is left in
// the values.
Outcome other_than(CellCheck &check, Learner &s, const Frame &f, const std::uint32_t *grid,
                   const std::uint16_t *open, std::uint32_t n, bool matching)
{
    std::uint16_t differs[cells];
    differs_from(grid, open, n, differs);
    const std::int32_t clauses = s.clauses;
    Outcome o = add_clause(s, differs, n);
    if (o == Outcome::found) {
        o = walk(check, s, f, true, unbounded, matching);
    }
    keep_clauses(s, clauses);
    return o;
}

// Whether grid a comes before grid b in the program's order.
bool comes_before(const std::uint32_t *a, const std::uint32_t *b)
{
    std::int32_t c = 0;
    while (c < cells - 1 && a[c] == b[c]) {
        ++c;
    }
    return a[c] < b[c];
}

// The two least completions by witnesses. A witness is a completion found
// in any order; then cell by cell in reading order the digits below the
// witness's there are asked, with the cells before held at their least,
// whether some completion holds them. The first that does gives a new
// witness, less than the one before; when none does, the witness's digit is
// the cell's least. The least other completion parts from the least at the
// last cell where any completion can: from the last cell back, the digits
// above the least's are asked the same way, and from the first that
// completes, the least is found as before. Each question goes to the quick
// search first (tally.cpp), which answers most of them in a few boards;
// the few that it cannot answer within its allowance, dead ends that only
// the matching or what is learned ends soon, go to the search that learns.
struct Witnesses {
    CellCheck &check;
    Learner &s;
    const Frame &f;
    Allowance a;
    std::uint32_t prefix[cells]; // the digits the cells are held at, in reading order
    std::int32_t held;           // how many of them the search that learns holds, -1 none
    Set dead;                    // the digits the last question showed not to complete
    bool ruled_dead = false;     // the last question the rules settled they showed dead
    // What a search in reading order may take, once, where a question on
    // the way to the least goes to the search that learns (0: none), and
    // whether it has found the least.
    std::uint32_t reading = 0;
    bool read_least = false;
};

// The cell held at the digit: the search that learns lets go of what it
// holds from there on when that is another digit.
void hold(Witnesses &w, std::int32_t cell, Set bit)
{
    const auto digit = static_cast<std::uint32_t>(std::countr_zero(bit) + 1);
    if (cell < w.held && w.prefix[cell] != digit) {
        w.held = -1;
    }
    w.prefix[cell] = digit;
}

// The completion that the search that learns has found, as a witness.
void take_completion(const Learner &s, Tally &witness)
{
    for (std::int32_t x = 0; x < choices; ++x) {
        if (choice_value(s, x) > 0) {
            witness.cand[x / 9] = static_cast<Set>(1U << (x % 9));
        }
    }
}

// Whether the board `t`, the cells before `cell` held, with `bit` put in
// the cell, completes; the completion found goes to `witness`, which leads
// the quick search. Where that gives up, the search that learns is asked,
// as a probe on top of the cells held at level 1; with `quick`, the
// question gives up there, and where the quick search's first boards do.
// Without `quick` the witness is a completion of `t`, which a trade of
// digits may turn into one with `bit` in the cell. `digits`, the cell's
// digits still to be asked, `bit` the least of them, go to the search that
// learns as one question: one proof that none completes, where one for
// each would find much the same dead ends again. Found then has the least
// of them that completes in the cell, in the witness (where another search
// answers, `bit`); dead tells of the digits in w.dead. A question
// `on_the_way` to the least completion from the cells held may be answered
// by the least itself, found in reading order (w.read_least tells).
Outcome ask(Witnesses &w, const Tally &t, std::int32_t cell, Set bit, Tally &witness,
            bool quick = false, Set digits = 0, bool on_the_way = false)
{
    w.dead = bit;
    ++w.a.boards;
    Tally next = t;
    if (!put(next, cell, bit)) {
        return Outcome::dead;
    }
    // The witness, a completion, most often has a near neighbour with the
    // digit asked, which a trade of digits finds with no search, where the
    // quick search would take a board for every cell it decides.
    if (!quick) {
        std::uint32_t tries = 0;
        const bool made = trade(t, next, cell, bit, witness, tries);
        w.check.steps += tries * trade_steps;
        if (made) {
            return Outcome::found;
        }
    }
    // Once the quick search has used its allowance, every question goes to
    // the search that learns after a few boards, enough for most that
    // complete.
    Outcome o = Outcome::gave_up;
    const bool within = w.a.boards <= w.a.most;
    Allowance one{0, within ? question_boards : late_boards};
    // The digits below the least's that the rules show dead come in runs,
    // a cell's one after another and often the next cell's too, each of
    // which the quick search would take its allowance over first: while
    // the rules keep showing the questions dead, they are asked first.
    const bool rules_first = within && !quick && w.ruled_dead;
    if (one.most > 0 && !rules_first) {
        o = find_completion(next, witness, witness.cand, one);
    }
    Board b{};
    const Board *ruled = nullptr; // the board the rules settled, when they did
    if (o == Outcome::gave_up && within && !quick) {
        // A dead end that the singles take long to show is most often
        // one that the rules show at once, some only with the matching
        // taken again as long as it takes something: all the rules settle
        // the board, and the quick search goes on from what they leave, as
        // the search that learns does after it.
        w.check.steps += rules_steps;
        ruled = &b;
        o = settle_sets(b, w.f, next.cand, Rules::all) && tally_board(b, next) ? Outcome::gave_up
                                                                               : Outcome::dead;
        w.ruled_dead = o == Outcome::dead;
        if (o == Outcome::gave_up) {
            one.most += ruled_boards;
            o = find_completion(next, witness, witness.cand, one);
        }
    }
    w.a.boards += one.boards;
    if (o != Outcome::gave_up || quick) {
        return o;
    }
    Learner &s = w.s;
    const std::uint32_t before = s.steps;
    if (w.held < 0 || w.held > cell) {
        if (!open_assumptions(s, w.f)) {
            w.check.steps += s.steps - before;
            return Outcome::gave_up; // a completion holds them: never so
        }
        w.held = 0;
    }
    for (; w.held < cell; ++w.held) {
        const auto x = w.held * 9 + static_cast<std::int32_t>(w.prefix[w.held]) - 1;
        if (!hold_at_level_one(s, w.f, holds(x))) {
            w.check.steps += s.steps - before;
            return Outcome::gave_up; // the cells held are a completion's: never so
        }
    }
    take_back(s, 1);
    if (on_the_way && w.reading > 0) {
        // The cells held are the least's, so the least completion that
        // keeps them is the least: reading in order from them, it answers
        // this question and every one after it on the way.
        Walk in_order{cells, false, true, true, w.reading, true};
        w.reading = 0;
        ++w.check.searches;
        const std::int32_t clauses = s.clauses;
        const Outcome r = explore(s, w.f, in_order);
        if (r != Outcome::found) {
            // What it learned is dropped, as where reading in order gives
            // up before the questions.
            keep_clauses(s, clauses);
        } else {
            w.check.steps += s.steps - before;
            take_completion(s, witness);
            w.read_least = true;
            w.dead = digits;
            return (witness.cand[cell] & digits) != 0 ? Outcome::found : Outcome::dead;
        }
    }
    Walk probe{0, true, true, true, unbounded, false};
    probe.probe = cell * 9 + std::countr_zero(bit);
    probe.rules_after = probe_rules_after;
    probe.ruled = ruled;
    if ((digits & ~bit) != 0) {
        // What the rules took out with the digit alone is not held then.
        probe.probe_digits = digits;
        probe.ruled = nullptr;
    }
    ++w.check.searches;
    const Outcome p = explore(s, w.f, probe);
    w.check.steps += s.steps - before;
    if (p == Outcome::found) {
        take_completion(s, witness);
    }
    if (probe.probe_digits != 0) {
        w.dead = digits;
    }
    return p;
}

// The least of the cell's `digits` that completes, asked least first: found
// with it in the witness, dead when none does.
Outcome least_digit(Witnesses &w, const Tally &t, std::int32_t cell, Set digits, Tally &witness,
                    bool on_the_way)
{
    for (Set rest = digits; rest != 0; rest = static_cast<Set>(rest & ~w.dead)) {
        const auto bit = static_cast<Set>(rest & -rest);
        const Outcome o = ask(w, t, cell, bit, witness, false, rest, on_the_way);
        if (o != Outcome::dead) {
            return o;
        }
    }
    return Outcome::dead;
}

// What is known of the least completion before its questions are asked:
// in every cell before `cell` it holds the witness's digit, and in `cell`
// a digit of `digit` or above; and every grid before `path` (the digits of
// some open cells from the first on, 0 in the others) in the program's
// order is dead, so wherever the cells before one are held at the path's
// digits, the digits below the path's there need no question.
struct Floor {
    std::int32_t cell;
    std::uint32_t digit;
    const std::uint32_t *path;
};
constexpr Floor nothing_known{0, 1, nullptr}; // before any question

// The digit as a candidate set of one, and the digits below it; none for 0.
Set bit_of(std::uint32_t digit)
{
    return digit == 0 ? Set{0} : static_cast<Set>(1U << (digit - 1U));
}

Set below_digit(std::uint32_t digit)
{
    return digit == 0 ? Set{0} : static_cast<Set>(bit_of(digit) - 1U);
}

// The least completion of `t` from cell `from` on, the cells before held,
// from a witness that completes it. Before the floor's cell nothing is
// asked, in it only the digits from the floor's up, and below the floor's
// path nothing. Each cell's board before its digit is put is kept in
// `kept` when it is not null.
Outcome least_from(Witnesses &w, Tally t, std::int32_t from, Tally &witness, Tally *kept,
                   bool least_known = false, Floor floor = nothing_known)
{
    w.read_least = false;
    bool on_path = floor.path != nullptr && from == 0;
    for (std::int32_t c = from; c < cells; ++c) {
        if (kept != nullptr) {
            kept[c] = t;
        }
        const std::uint32_t led = on_path ? floor.path[c] : 0U;
        if (single(t.cand[c])) {
            on_path = on_path && (led == 0 || t.cand[c] == bit_of(led));
            hold(w, c, t.cand[c]);
            continue;
        }
        auto below = least_known || c < floor.cell
                         ? Set{0}
                         : static_cast<Set>(t.cand[c] & (witness.cand[c] - 1U) & ~below_digit(led));
        if (c == floor.cell) {
            below = static_cast<Set>(below & ~below_digit(floor.digit));
        }
        if (least_digit(w, t, c, below, witness, true) == Outcome::gave_up) {
            return Outcome::gave_up;
        }
        least_known = least_known || w.read_least;
        // The witness completes the board with its digit here, so this
        // cannot fail.
        static_cast<void>(put(t, c, witness.cand[c]));
        hold(w, c, witness.cand[c]);
        on_path = on_path && (led == 0 || witness.cand[c] == bit_of(led));
    }
    return Outcome::found;
}

// The digits of a board of the quick search whose every cell is down to one.
void read_tally(const Tally &t, std::uint32_t *digits)
{
    for (std::int32_t c = 0; c < cells; ++c) {
        digits[c] = static_cast<std::uint32_t>(std::countr_zero(t.cand[c]) + 1);
    }
}

// The two least completions of `t` from `witness`, a completion of it, and
// how many were `reached`: found when there are two, in least[0] and
// least[1]; dead when there is one, in least[0]; gave up when the store
// filled.
Outcome least_two(Witnesses &w, const Tally &t, Tally &witness, std::uint32_t (*least)[cells],
                  std::int32_t &reached, bool least_known, Floor floor = nothing_known)
{
    Tally kept[cells];
    Outcome o = least_from(w, t, 0, witness, kept, least_known, floor);
    if (o != Outcome::found) {
        return o;
    }
    read_tally(witness, least[0]);
    reached = 1;
    const Tally first = witness;
    for (std::int32_t c = cells - 1; c >= 0; --c) {
        const Tally &before = kept[c];
        const auto above =
            static_cast<Set>(before.cand[c] & ~(first.cand[c] | (first.cand[c] - 1U)));
        o = least_digit(w, before, c, above, witness, false);
        if (o == Outcome::gave_up) {
            return o;
        }
        if (o == Outcome::found) {
            // The least of them that completes, in the witness.
            const Set least_bit = witness.cand[c];
            Tally from = before;
            static_cast<void>(put(from, c, least_bit));
            hold(w, c, least_bit);
            o = least_from(w, from, c + 1, witness, nullptr);
            if (o == Outcome::found) {
                read_tally(witness, least[1]);
                reached = 2;
            }
            return o;
        }
    }
    return Outcome::dead;
}

// The walk of the quick search's boards in the program's order: each
// board puts in the first open cell each digit left to it in turn. The
// completions it reaches come in the program's order, so the first is the
// least and the second the least other; on a sparse grid it reaches them
// with hardly a step back. Found when it reaches two, dead when it shows
// that there are fewer (`reached`), gave up when its allowance runs out.
struct Walked {
    std::uint32_t (*least)[cells];
    std::int32_t reached;
    Allowance a;
    std::uint32_t path[cells]; // where it gave up: each cell it put a digit in, the digit; else 0
};

Outcome walk_in_order(const Tally &t, std::int32_t from, Walked &w)
{
    std::int32_t c = from;
    while (c < cells && single(t.cand[c])) {
        ++c;
    }
    if (c == cells) {
        read_tally(t, w.least[w.reached]);
        return ++w.reached == 2 ? Outcome::found : Outcome::dead;
    }
    for (Set rest = t.cand[c]; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
        const auto bit = static_cast<Set>(rest & -rest);
        if (++w.a.boards > w.a.most) {
            w.path[c] = static_cast<std::uint32_t>(std::countr_zero(bit) + 1);
            return Outcome::gave_up;
        }
        Tally next = t;
        if (put(next, c, bit)) {
            const Outcome o = walk_in_order(next, c + 1, w);
            if (o == Outcome::gave_up) {
                w.path[c] = static_cast<std::uint32_t>(std::countr_zero(bit) + 1);
            }
            if (o != Outcome::dead) {
                return o;
            }
        }
    }
    return Outcome::dead;
}

// Where a walk in the program's order gave up before it reached a
// completion, every grid before its path in that order is dead, so the
// least completion follows the path as far as the path completes at all.
// How far is asked by halves, from the boards the walk went through, of the
// quick search's first boards alone, until one of them cannot tell: deep
// in the path, where the walk gave up, some questions are hard, and what
// they would take is better spent on the questions after. A completion
// found that follows the path further answers the deeper questions too.
// Found, with a witness that follows the path as far as shown, or dead
// when no completion was found on it. The floor says what the path tells
// of the least: it follows the path as far as the path was shown to
// complete, and in the next of the path's cells holds the path's digit or
// one above, above it when that was shown not to complete.
Outcome resume_walk(Witnesses &w, const Tally &t, const std::uint32_t *path, Tally &witness,
                    Floor &floor)
{
    const auto on_path = [path](std::int32_t c) { return bit_of(path[c]); };
    Tally board[cells + 1];
    std::int32_t level[cells];
    std::int32_t k = 0;
    board[0] = t;
    for (std::int32_t c = 0; c < cells; ++c) {
        // The path leads the quick search, until a completion does.
        witness.cand[c] = on_path(c);
    }
    for (std::int32_t c = 0; c < cells; ++c) {
        if (path[c] != 0) {
            // Each of the path's boards is one that the walk went through;
            // should the singles find one dead, the path ends there.
            level[k] = c;
            board[k + 1] = board[k];
            const bool ok = put(board[k + 1], c, witness.cand[c]);
            ++k;
            if (!ok) {
                break;
            }
        }
    }
    bool found = false;
    std::int32_t live = -1; // the deepest of the path's cells known to complete
    std::int32_t dead = k;  // the shallowest known not to, or k
    while (dead - live > 1) {
        const std::int32_t mid = live + (dead - live) / 2;
        const std::int32_t cell = level[mid];
        for (std::int32_t c = 0; c < cell; ++c) {
            hold(w, c, board[mid].cand[c]);
        }
        const Outcome o = ask(w, board[mid], cell, on_path(cell), witness, true);
        if (o == Outcome::gave_up) {
            break;
        }
        if (o == Outcome::dead) {
            dead = mid;
            continue;
        }
        found = true;
        live = mid;
        while (live + 1 < dead && witness.cand[level[live + 1]] == on_path(level[live + 1])) {
            ++live;
        }
    }
    const std::int32_t next = live + 1;
    floor = next < k    ? Floor{level[next], path[level[next]] + (next == dead ? 1U : 0U), path}
            : live >= 0 ? Floor{level[live] + 1, 1, path}
                        : Floor{0, 1, path};
    return found ? Outcome::found : Outcome::dead;
}

// The least completion of the assumptions by the search that learns,
// deciding in reading order with the least digit left: what it skips is
// proven to hold none, so the first completion it reaches is the least.
// On many grids of few givens it finds that in two to three thousand
// steps, among them those whose first cells hold questions that would take
// the quick search its whole allowance and the search that learns
// thousands of steps each: there reading in order is what leads to a
// completion. On others it is led deep into a dead end that it can only
// leave in reading order, where the questions' own searches would have
// left it at once: it gives up after reading_steps, and what it learned
// is dropped again, so that the questions' store is as before. The
// completion found is left in the values. Where it gives up, `path` holds
// the digits it held then in the open cells of `t`, from the first cell on
// as far as every cell holds one: the first decided in reading order, the
// others drawn from them, so every grid before them in the program's order
// is dead, as before the path of a walk in order.
Outcome least_in_order(CellCheck &check, Learner &s, const Frame &f, const Tally &t,
                       std::uint32_t *path)
{
    for (std::int32_t c = 0; c < cells; ++c) {
        path[c] = 0;
    }
    if (reading_steps == 0) {
        return Outcome::gave_up;
    }
    ++check.searches;
    const std::uint32_t before = s.steps;
    const std::int32_t clauses = s.clauses;
    Walk in_order{cells, false, true, false, reading_steps, true};
    in_order.stuck_after = stuck_steps;
    const std::uint32_t ruled_out = s.ruled_out;
    const Outcome o = explore(s, f, in_order);
    check.steps += s.steps - before;
    // What was learned from the rules holds for this grid alone.
    if (o == Outcome::gave_up || s.ruled_out != ruled_out) {
        keep_clauses(s, clauses);
    }
    if (o == Outcome::gave_up) {
        std::uint32_t digits[cells] = {};
        read_completion(s, digits);
        bool held = true;
        for (std::int32_t c = 0; c < cells; ++c) {
            held = held && digits[c] != 0;
            path[c] = held && !single(t.cand[c]) ? digits[c] : 0;
        }
    }
    return o;
}

// The proof of board `b`: no completion, one, or the two least. On a
// sparse grid the walk in order first; where it gives up, by witnesses from
// the least when it reached it, else from as far as its path completes.
// Where no completion is found on the path, and on the other grids of 16
// givens or fewer, the search that learns in reading order, and by
// witnesses from the least when it finds it. On grids of more givens by
// witnesses from the lesser of the two completions in the proof (`two`,
// found by searches before); on any grid where nothing else has given a
// witness, from one that the quick search finds, or where it gives up the
// search that learns.
// Where the store fills up, the proof's kind stays as it was. The quick
// search's boards are counted in the cell's work as so many steps each.
void prove_by_witnesses(CellCheck &check, Learner &s, const Frame &f, const Board &b, bool two)
{
    Proof &pr = g_kept.proof;
    Witnesses w{check, s, f, Allowance{0, witness_boards}, {}, -1, 0};
    w.reading = two ? known_two_steps : 0;
    Tally t;
    Tally witness;
    std::uint32_t found[2][cells];
    std::int32_t reached = 0;
    Outcome o = Outcome::dead;
    Floor floor = nothing_known;
    std::uint32_t path[cells]; // where the search in reading order gave up
    if (tally_board(b, t)) {
        Board settled{};
        for (std::int32_t c = 0; c < cells; ++c) {
            settled.cand[c] = t.cand[c];
        }
        assume(s, settled);
        // On a sparse grid the walk in order goes first: there the
        // questions' searches would have to go deep, and the walk seldom
        // steps back. It may take about a board for each open cell.
        std::int32_t givens = 0;
        for (const bool x : f.fixed) {
            givens += x ? 1 : 0;
        }
        const bool sparse = givens <= walked_givens;
        Walked walked{found, 0, Allowance{0, static_cast<std::uint32_t>(t.open) + walk_margin}, {}};
        o = sparse ? walk_in_order(t, 0, walked) : Outcome::gave_up;
        w.a.boards += walked.a.boards;
        reached = walked.reached;
        bool asked = true; // the two least are still to be asked from a witness
        bool any = false;  // a witness is still to be found
        if (o != Outcome::gave_up) {
            // The walk has shown all there is.
            asked = false;
        } else if (walked.reached == 1) {
            // The least is known: only the other is asked for.
            for (std::int32_t c = 0; c < cells; ++c) {
                witness.cand[c] = static_cast<Set>(1U << (found[0][c] - 1U));
            }
            o = least_two(w, t, witness, found, reached, true);
            asked = false;
        } else if (two) {
            const std::uint32_t *lesser =
                comes_before(pr.least[1], pr.least[0]) ? pr.least[1] : pr.least[0];
            for (std::int32_t c = 0; c < cells; ++c) {
                witness.cand[c] = static_cast<Set>(1U << (lesser[c] - 1U));
            }
            o = Outcome::found;
        } else {
            // Where the quick search shows some of the walk's path to
            // complete, the questions from there cost little; where it
            // cannot tell at the path's first question, they are the hard
            // ones that reading in order answers better.
            o = sparse ? resume_walk(w, t, walked.path, witness, floor) : Outcome::dead;
            if (o == Outcome::dead) {
                o = least_in_order(check, s, f, t, path);
                if (o == Outcome::found) {
                    // The least is known: only the other is asked for.
                    take_completion(s, witness);
                    o = least_two(w, t, witness, found, reached, true);
                    asked = false;
                } else if (o == Outcome::gave_up) {
                    // How far the least follows what it held when it gave
                    // up is asked as of a walk's path.
                    Floor further = nothing_known;
                    o = resume_walk(w, t, path, witness, further);
                    if (o == Outcome::found || further.cell > floor.cell ||
                        (further.cell == floor.cell && further.digit > floor.digit)) {
                        floor = further;
                    }
                    floor.path = path;
                    any = o == Outcome::dead;
                }
            }
        }
        if (any) {
            // The search in reading order held the least's first cells, most
            // often, before it went astray: the completion found follows
            // them where it can, so that their questions are few.
            for (std::int32_t c = 0; c < cells; ++c) {
                witness.cand[c] = bit_of(path[c]);
            }
            Allowance one{0, question_boards + ruled_boards};
            o = find_completion(t, witness, witness.cand, one);
            w.a.boards += one.boards;
            if (o == Outcome::gave_up) {
                o = walk(check, s, f, false, unbounded, true);
                if (o == Outcome::found) {
                    take_completion(s, witness);
                }
            }
        }
        if (o == Outcome::found && asked) {
            o = least_two(w, t, witness, found, reached, false, floor);
        }
    }
    ++check.searches;
    check.steps += w.a.boards * board_steps;
    if (o == Outcome::gave_up) {
        return;
    }
    for (std::int32_t k = 0; k < reached; ++k) {
        for (std::int32_t c = 0; c < cells; ++c) {
            pr.least[k][c] = found[k][c];
        }
    }
    pr.kind = reached == 0 ? Known::none : reached == 1 ? Known::one : Known::two;
    if (reached > 0) {
        keep_completion(pr.least[0]);
    }
}

// A completion of board `b` other than `grid` by a trade of two digits in
// some of its cells, in `other` when made, counted in the cell's work: most
// often, where there is another, there is one of these, which the search
// that learns can take long to reach, as it looks among all the grids that
// differ anywhere.
bool traded_other(CellCheck &check, const Board &b, const std::uint32_t *grid, std::uint32_t *other)
{
    Tally t{};
    Tally made{};
    for (std::int32_t c = 0; c < cells; ++c) {
        t.cand[c] = b.cand[c];
        made.cand[c] = bit_of(grid[c]);
    }
    std::uint32_t tries = 0;
    const bool traded = trade_any(t, made, tries);
    check.steps += tries * trade_steps;
    if (traded) {
        read_tally(made, other);
    }
    return traded;
}

// A completion of board `b` by the quick search, within `most` boards, read
// into `digits`; with it the assumptions of `b`, set by the caller, are
// entered at level 1 for the searches that follow.
Outcome quick_completion(CellCheck &check, Learner &s, const Frame &f, const Board &b,
                         std::uint32_t most, std::uint32_t *digits)
{
    Tally t;
    Tally found;
    Allowance a{0, most};
    Outcome o = tally_board(b, t) ? find_completion(t, found, unled, a) : Outcome::dead;
    ++check.searches;
    check.steps += a.boards * board_steps;
    if (o == Outcome::found) {
        read_tally(found, digits);
        if (!reopen(check, s, f)) {
            o = Outcome::gave_up; // a completion holds them: never so
        }
    }
    return o;
}

// Proves what can be proven about the grid of the set-up board, its asked
// cell open: no completion, exactly one, or the two least.
void prove(CellCheck &check)
{
    // Every part of the proof that its kind has recall read is written
    // below: least[1] only for two, least[0] for one and two.
    Proof &pr = g_kept.proof;
    pr.kind = Known::tried;
    pr.fixed_sum = 0;
    Frame f{};
    Board b{};
    Pending p;
    const bool prepared = prepare(check.grid, check.at, f, b, p);
    for (std::int32_t c = 0; c < cells; ++c) {
        pr.fixed[c] = f.fixed[c] ? std::countr_zero(b.cand[c]) + 1 : 0;
        pr.fixed_mask[c] = f.fixed[c] ? ~0U : 0U;
        pr.fixed_sum += static_cast<std::uint32_t>(pr.fixed[c]);
    }
    if (!prepared) {
        pr.kind = Known::none;
        return;
    }
    if (f.full_units != every_unit) {
        return;
    }
    // The matching costs more than the search on most grids, but ends at
    // once what keeps a search long on some: on grids of 16 fixed cells or
    // fewer it goes first, on others it follows a first search that takes
    // long.
    std::int32_t fixed = 0;
    for (const bool x : f.fixed) {
        fixed += x ? 1 : 0;
    }
    // Every open cell down to one digit: the naked singles alone tell
    // whether that is a completion.
    if (p.n == cells - fixed) {
        if (!take_singles(b, f, p)) {
            pr.kind = Known::none;
            return;
        }
        the_one_completion(b);
        return;
    }
    if (!settle(b, f, p, fixed > 16 ? Rules::locks : Rules::match_once)) {
        pr.kind = Known::none;
        return;
    }
    // The cells that the rules leave open. None: the board is the one
    // completion, with no search.
    std::uint16_t other[cells];
    std::uint32_t open = open_cells(b, other);
    if (open == 0) {
        the_one_completion(b);
        return;
    }
    Learner &s = g_kept.learner;
    // A grid of 16 fixed cells or fewer never has exactly one completion (a
    // known result about sudoku), so its proof goes straight for the two
    // least. Any other grid is first asked for some completion and then
    // another, by searches led by their conflicts, which show soonest that
    // there is none; only a grid with two or more goes on to the two least,
    // by witnesses from the lesser of the two found.
    if (fixed > 16) {
        assume(s, b);
        Outcome o = quick_completion(check, s, f, b, first_boards, pr.least[0]);
        bool quick = o == Outcome::found;
        if (o == Outcome::gave_up) {
            o = walk(check, s, f, false, quick_steps);
        }
        // A grid on which the first search takes long is one where the
        // matching ends what keeps it long: it settles the board, and the
        // searches that follow ask it too.
        const bool hard = o == Outcome::gave_up;
        if (hard) {
            if (!settle(b, f, p, Rules::match_once)) {
                pr.kind = Known::none;
                return;
            }
            open = open_cells(b, other);
            if (open == 0) {
                the_one_completion(b);
                return;
            }
            assume(s, b);
            o = walk(check, s, f, false, unbounded, true);
            quick = false;
        }
        if (o != Outcome::found) {
            pr.kind = o == Outcome::dead ? Known::none : Known::tried;
            return;
        }
        if (!quick) {
            read_completion(s, pr.least[0]);
        }
        keep_completion(pr.least[0]);
        if (!traded_other(check, b, pr.least[0], pr.least[1])) {
            o = other_than(check, s, f, pr.least[0], other, open, hard);
            if (o != Outcome::found) {
                pr.kind = o == Outcome::dead ? Known::one : Known::tried;
                return;
            }
            read_completion(s, pr.least[1]);
        }
        prove_by_witnesses(check, s, f, b, true);
        return;
    }
    prove_by_witnesses(check, s, f, b, false);
}

} // namespace
} // namespace sudoku_check

using namespace sudoku_check;

std::int32_t can_complete(const std::int32_t *const *tab, std::int32_t row, std::int32_t col,
                          std::int32_t value)
{
    CellCheck check;
    check_cell(check, tab, row, col);
    return check_value(check, value);
}

void check_cell(CellCheck &check, const std::int32_t *const *tab, std::int32_t row,
                std::int32_t col)
{
    check.grid = tab;
    check.at = row * 9 + col;
    check.open = 1;
    check.setups = 0;
    check.searches = 0;
    check.steps = 0;
    Set known = 0;
    Set yes = 0;
    if (!recall(tab, check.at, known, yes)) {
        prove(check);
        // A proof that gave up leaves what its searches learned, which
        // leads the questions' searches astray: they start afresh.
        if (g_kept.proof.kind == Known::tried && check.searches > 0) {
            forget_search(g_kept.learner);
        }
        static_cast<void>(recall(tab, check.at, known, yes));
    }
    check.known = known;
    check.completes = yes;
}

std::int32_t check_value(CellCheck &check, std::int32_t value)
{
    const auto bit = static_cast<Set>(1U << (value - 1));
    if ((check.known & bit) != 0) {
        return (check.completes & bit) != 0 ? 1 : 0;
    }
    if (check.setups == 0) {
        set_up(check);
    }
    if (check.open == 0 || (check.board.cand[check.at] & bit) == 0) {
        return 0;
    }
    if (agrees(check.frame, check.board, check.at, bit)) {
        return 1;
    }
    ++check.searches;
    return completes(check.board, check.frame, check.at, bit, check.steps) ? 1 : 0;
}
