// The completability check asked question after question in one process, as
// the program's search asks it: what it keeps from one question (the last
// complete grid found, the learned clauses) must never answer a later one
// wrongly. And grids with an open cell left with no candidate, which only
// repeated givens make. Each answer is also the exact reference's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exact_cover.h"
#include "grids.h"
#include "sudoku.h"

namespace
{

constexpr long reference_budget = 100000;

// Asks one question in one form: can_complete, or check_cell then
// check_value.
enum class Form { whole, cell };

std::int32_t ask(Form form, const std::string &text, std::int32_t at, std::int32_t value)
{
    Board grid(text);
    if (form == Form::whole) {
        return can_complete(grid.tab(), at / 9, at % 9, value);
    }
    CellCheck check;
    check_cell(check, grid.tab(), at / 9, at % 9);
    return check_value(check, value);
}

std::int32_t reference(const std::string &text, std::int32_t at, std::int32_t value)
{
    Board grid(text);
    return cover_complete(grid.tab(), at / 9, at % 9, value, reference_budget);
}

// A puzzle with one solution (from the 17-given puzzles), and the same
// puzzle with the given at (1, 0) changed from 3 to 1: no peer holds a 1,
// yet it has no completion, and the singles do not see that at (0, 0).
const std::string unique_17 =
    ".......123......6.....4....9.....5.......1.7..2..........35.4....14..8...6.......";
const std::string unique_17_solution =
    "649835712358217964172649385916784523834521679725963148287356491591472836463198257";
const std::string changed_17 =
    ".......121......6.....4....9.....5.......1.7..2..........35.4....14..8...6.......";

// The grid moved by a symmetry of the board that takes cell `from` to cell
// `to`: a swap of two bands (or stacks) and a swap of two rows (or columns)
// within one. Completions move with it, so every answer stays the same.
std::int32_t line_to(std::int32_t line, std::int32_t from, std::int32_t to)
{
    const std::int32_t band_from = from / 3;
    const std::int32_t band_to = to / 3;
    std::int32_t moved = line;
    if (line / 3 == band_from) {
        moved = band_to * 3 + line % 3;
    } else if (line / 3 == band_to) {
        moved = band_from * 3 + line % 3;
    }
    const std::int32_t landed = band_to * 3 + from % 3;
    if (moved == landed) {
        return to;
    }
    return moved == to ? landed : moved;
}

std::string moved(const std::string &text, std::int32_t from, std::int32_t to)
{
    std::string out(81, '.');
    for (std::int32_t cell = 0; cell < 81; ++cell) {
        const std::int32_t r = line_to(cell / 9, from / 9, to / 9);
        const std::int32_t c = line_to(cell % 9, from % 9, to % 9);
        const std::int32_t there = r * 9 + c;
        out[static_cast<std::size_t>(there)] = text[static_cast<std::size_t>(cell)];
    }
    return out;
}

} // namespace

// The question that keeps the solution of the puzzle, then the changed
// puzzle, whose givens all agree with that solution but one: the kept grid
// must not answer it. The pair is moved so that the one given that differs
// stands in each of the 81 cells in turn.
TEST(CheckSequence, KeptGridDifferingInOneCellDoesNotAnswer)
{
    for (const Form form : {Form::whole, Form::cell}) {
        for (std::int32_t differs = 0; differs < 81; ++differs) {
            const std::string puzzle = moved(unique_17, 9, differs);
            const std::string solution = moved(unique_17_solution, 9, differs);
            const std::string changed = moved(changed_17, 9, differs);
            ASSERT_NE(puzzle[static_cast<std::size_t>(differs)],
                      changed[static_cast<std::size_t>(differs)]);
            // Where (0, 0) went: the asked cell.
            const std::int32_t at = line_to(0, 1, differs / 9) * 9 + line_to(0, 0, differs % 9);
            const std::int32_t value = solution[static_cast<std::size_t>(at)] - '0';
            forget_completion();
            EXPECT_EQ(ask(form, puzzle, at, value), 1) << puzzle;
            EXPECT_EQ(ask(form, changed, at, value), 0)
                << changed << " after " << puzzle << ", cell " << differs;
        }
    }
    EXPECT_EQ(reference(changed_17, 0, 6), 0);
    EXPECT_EQ(reference(unique_17, 0, 6), 1);
}

// Two or three questions in a row, in one process. Each answer is checked
// against the reference as well.
TEST(CheckSequence, QuestionsInARow)
{
    struct Question {
        std::string grid;
        std::int32_t at;
        std::int32_t value;
        std::int32_t answer;
    };
    // The solution with its (1, 0) made a 1: 1 stands twice in row 1, in
    // column 0 and in box 0. With (0, 0) open it completes, with a 6 there,
    // but it is no sudoku solution and must not be kept as one.
    const std::string repeats =
        "." + unique_17_solution.substr(1, 8) + "1" + unique_17_solution.substr(10);
    struct Sequence {
        const char *name;
        std::vector<Question> questions;
    };
    const Sequence sequences[] = {
        {"repeats, then a grid without that agrees with them",
         {{repeats, 0, 6, 1}, {changed_17, 0, 6, 0}}},
        {"repeats, then a grid without that completes", {{repeats, 0, 6, 1}, {unique_17, 0, 6, 1}}},
        {"repeats, then a grid without, then repeats again",
         {{repeats, 0, 6, 1}, {changed_17, 0, 6, 0}, {repeats, 0, 6, 1}}},
        {"a completion kept, then a grid with repeats",
         {{unique_17, 0, 6, 1}, {repeats, 0, 6, 1}, {changed_17, 0, 6, 0}}},
        {"the same question twice", {{unique_17, 0, 6, 1}, {unique_17, 0, 6, 1}}},
        {"the same cell, another value", {{unique_17, 0, 6, 1}, {unique_17, 0, 7, 0}}},
    };
    for (const Form form : {Form::whole, Form::cell}) {
        for (const Sequence &s : sequences) {
            forget_completion();
            std::int32_t n = 0;
            for (const Question &q : s.questions) {
                EXPECT_EQ(ask(form, q.grid, q.at, q.value), q.answer)
                    << s.name << ", question " << n << (form == Form::whole ? "" : ", by cell");
                ++n;
            }
        }
    }
    for (const Sequence &s : sequences) {
        for (const Question &q : s.questions) {
            EXPECT_EQ(reference(q.grid, q.at, q.value), q.answer) << s.name;
        }
    }
}

// Dense grids whose givens repeat, each with an open cell that has, or is
// left by the singles with, no candidate: no value completes the asked
// cell. Every value is asked in both forms, in a fresh state.
TEST(CheckNoCandidate, NoValueCompletes)
{
    struct Case {
        const char *grid;
        std::int32_t row;
        std::int32_t col;
        const char *empty; // the cell with no candidate
    };
    const Case cases[] = {
        {"598.17634..1693.56..745942.13..794.668534.7.29.486231585.9342712..7.65.7.43125.68", 0, 3,
         "(2, 8), at the set-up"},
        {"384561972165729483927834561661972448843146.2727948315.43861572979.348615576297844", 5, 8,
         "(4, 6), at the set-up"},
        {"75318296446275312..8294635769453781282146973553782149694837528137521864928.6245.3", 2, 0,
         "(8, 2), at the set-up"},
        {"4125273989384617525729831461657.2834.293486153.4156299293814567841975923657.31271", 3, 4,
         "(8, 3), at the set-up"},
        {"5.73418699687254233148.92572.4134986143982725...572341.316.857255.413298896257134", 3, 1,
         "(7, 2), at the set-up"},
        {"82945317795467192817.28945378..3.67361789263443.71.2897.1928341.931.7.92298345718", 7, 6,
         "one that the naked singles empty"},
    };
    for (const Case &c : cases) {
        const std::int32_t at = c.row * 9 + c.col;
        for (std::int32_t v = 1; v <= 9; ++v) {
            ASSERT_EQ(reference(c.grid, at, v), 0) << c.grid << " value " << v;
            for (const Form form : {Form::whole, Form::cell}) {
                forget_completion();
                EXPECT_EQ(ask(form, c.grid, at, v), 0)
                    << c.grid << " at (" << c.row << ", " << c.col << ") value " << v << ", "
                    << c.empty << (form == Form::whole ? "" : ", by cell");
            }
        }
    }
}
