#include <gtest/gtest.h>

#include "check_work.h"
#include "grids.h"
#include "sudoku.h"

// The costliest inputs known, each with a bound on the work of the whole
// search as the check counts it (set-ups, values asked, searches and their
// steps, weighted to read as about a thousand instructions a unit; see
// check_work.h), twice what it costs today. Most come from
// bench/sudoku-worst, which searches for them on purpose, some of them
// against earlier versions of the check that these inputs kept busy for
// seconds; a change to the check that brings back a long search fails here,
// in counted work rather than time. The solution count is the program's
// answer: 0 and 2 print "Error".
namespace
{

struct Worst {
    const char *rows;     // the nine row arguments, blank-separated
    std::int32_t count;   // solutions the search counts
    std::uint64_t bound;  // most work allowed
    const char *found_by; // where the input comes from
};

const Worst worst[] = {
    // The worst that a search of 30 minutes from five seeds found against
    // the check before it proved what a grid has: about seven million
    // instructions for the whole run of each then, 1.1 to 1.2 million once
    // the walk with the rules proved them.
    {"......... ........3 ......... ..8.6.... ......... ......... .4....... 1........ 5........", 2,
     2700, "search, 30 minutes from five seeds"},
    {"......... ......2.. ......... ..8...... ......... ...6..... 45....... ......... 1........", 2,
     2800, "search, 30 minutes from five seeds"},
    {"......... ......2.. ......... ..8....7. ......... ......... ......... 24....... 5........", 2,
     2200, "search, 30 minutes from five seeds"},
    {"......... ......3.. ......... ..8.6.... ......... ......... ......... 14....... 5........", 2,
     3200, "search, 30 minutes from five seeds"},
    {"......... ......3.. ......... ..86....4 ......... ......... 1........ .4....5.. 5........", 2,
     2600, "search, 30 minutes from five seeds"},
    {"......... ......... ......4.. ..9...... ......3.. ...3..... .5....... 41....... .........", 2,
     4400, "search, 30 minutes from five seeds"},
    {"......... ......... ......... ......... ......3.. ..1...9.. 45.....1. 2........ ....4....", 2,
     2400, "search, 30 minutes from five seeds"},
    {"......... ......... ......... ..9...... ...3..... .......3. .5....... .1....... 4........", 2,
     3100, "search, 30 minutes from five seeds"},
    // The worst of a search of 30 minutes from seeds 101 to 105 against the
    // proof before its searches shared an allowance: a search in reading
    // order that walked into a dead part of the board for more than a
    // million steps; the matching asked in that search then ended it soon.
    {".5....... ......... ...1..... .....153. ......... ......... .1..3.... 5........ .3..5....", 2,
     2800, "search, 30 minutes, proof without an allowance"},
    {"......... 45....... ....7.... .8....... ......... ......... ..4...... 7.1...... .......7.", 2,
     3200, "search, 30 minutes, proof without an allowance"},
    {"...8..... .....2... 3..1..... ....1.3.5 ...5....1 .....9... ......... ......... ...3..1..", 2,
     1300, "search, 30 minutes, proof without an allowance"},
    {"......... ....1.... .6....2.. 1....8... 6..2.31.. .2...6... ......... ......... ..8......", 2,
     1200, "search, 30 minutes, proof without an allowance"},
    // The worst of a search of 30 minutes from seeds 201 to 205 against the
    // check before the matching was asked in its searches: grids whose proof
    // gave up, whose questions were then set up and searched one by one.
    {"......... ......... ......... ..2...... ......... ......7.. 51....... .4......3 .........", 2,
     2800, "search, 30 minutes from five seeds"},
    {"......... ......... .....5... ..1.4.... ......... .......3. 54.8..... ......... 2........", 2,
     2300, "search, 30 minutes from five seeds"},
    {"......... ......... ......... ..1.4..7. ......... ......... 54...3... ......... 2.......3", 2,
     2400, "search, 30 minutes from five seeds"},
    // The worst of a search of 30 minutes from seeds 301 to 305 against the
    // check that asks the matching in its searches in reading order and
    // walks sparse grids with the rules: grids of 17 to 21 givens with two
    // or more solutions, whose proof gives up, and whose questions are then
    // set up and searched one by one.
    {"......... ........5 .5......1 ..1..7..9 .6.....3. ....8.... ..7.9..5. ...2..9.. .4...1..6", 2,
     3000, "search, 30 minutes from five seeds"},
    {"...4..... .5....... ...2..... ..6....9. ....84... 3....6..4 ..7..9... 6..7...2. ......15.", 2,
     2400, "search, 30 minutes from five seeds"},
    {"......... ....7.1.. ......... ..8..3... .....1..2 .9.45.... ......3.. .6..2..51 7..6....4", 2,
     2400, "search, 30 minutes from five seeds"},
    {"...6....9 1......4. .6......3 ..4..79.. .2..5..7. ...3....8 ....7..9. .8....3.2 .....1.5.", 2,
     3100, "search, 30 minutes from five seeds"},
    {"..5...... 7..4..... ......... ..2...69. ....8.... 3..6....1 ..7..8.5. 4......2. ...73.1..", 2,
     2100, "search, 30 minutes from five seeds"},
    // The worst of a search of 30 minutes from seeds 401 to 405 against this
    // check: the two costliest, of 19 givens, and three of 16, 12 and 9
    // givens, on which both the search in reading order and the walk with
    // the rules give up. All have two or more solutions, and their questions
    // are set up and searched one by one.
    {"......... .....1... ..73...6. ...913... 2.......8 .7.....5. .5.4.78.2 ....8.4.. .......9.", 2,
     2200, "search, 30 minutes from five seeds"},
    {".......9. ...9..... .....4... ..97...3. 6...4.... 3.....1.. 9...3.8.2 7..6...5. ....7...1", 2,
     1700, "search, 30 minutes from five seeds"},
    {"......... ......... ......... ..83....4 .6..5.... .9.2...1. ..6...4.1 .....2.8. 7....5..3", 2,
     3300, "search, 30 minutes from five seeds"},
    {".4....... ......4.. ......... .....7... .....3... ...4..... ........3 53....7.. ...3..54.", 2,
     3400, "search, 30 minutes from five seeds"},
    {"......... ......... ......... ........4 .8....... ...5..... ..8.6..2. .1....... ..2.....8", 2,
     1800, "search, 30 minutes from five seeds"},
    // The worst of a search like the first above against the check before
    // the learning search (the previous check), which took
    // it up to 150,000 branches and three billion instructions for one
    // question; then earlier finds, and inputs reported or found by the
    // fuzz run. Two of the earlier finds, six givens low on the board, were
    // proven by the walk with the rules, which the matching kept short.
    {"..1...... 3........ .8....9.. ..9...... ....4..7. ...1....3 9........ ...3...4. 6...5...1", 2,
     1600, "search, 30 minutes, previous check"},
    {"...6..8.. ....9.... ....3.9.. 4.9...... 5......8. ..67....3 9....7... ...3...6. .....4..8", 0,
     700, "search, 30 minutes, previous check"},
    {"......... .4...5..1 .....9... .7.95.... .....4... ......1.3 .5...792. ......... .........", 2,
     2100, "search, 30 minutes, previous check"},
    {"......... ......... ......9.. ..9...... 3...2..7. ..68....3 9........ 7..3...5. ....6...8", 2,
     1700, "search, 30 minutes, previous check"},
    {"........8 ........1 .....9... .6.89...4 .....4... ......1.3 .4...698. ....8.... .........", 2,
     2800, "search, 30 minutes, previous check"},
    {"...6..... ....9.... ..3.1.9.. ..9...... .......4. .6.7....3 9........ ...3...8. ....64..7", 2,
     1700, "search, 30 minutes, previous check"},
    {"...69.... ......... ..2.3.9.5 4.9...... .......5. ..67....3 9....85.. ...3...6. .....4..7", 0,
     900, "search, 30 minutes, previous check"},
    {"......... 7.....6.1 .....4... .6.47.... .....5... ......1.3 .7...2.8. ......3.. .........", 2,
     1800, "search, 30 minutes, previous check"},
    {"......... .4....... .....4.3. .6.49.... ......... 59....1.3 .5...69.. ...5..... ...9....1", 2,
     2000, "search, 30 minutes, previous check"},
    {"46....... ....4.... ......... ......... ......... 7....4..3 .18...... .....392. ........4", 2,
     2400, "search, 30 minutes, previous check"},
    {"......15. ......... ....7.... .5.....3. ....37... ....4.... .1.4..... ..3...... 9......1.", 2,
     1300, "search, 30 minutes, previous check"},
    {".59...... ......1.. 8........ .......9. ......... 91....... ....62... .3.....74 ..5...8..", 2,
     2700, "search, 30 minutes, previous check"},
    {"7........ ......... 21....... ......... ..6.1.5.. ..537.... .....98.4 ..3.849.. .........", 0,
     100, "search, earlier check"},
    {"1........ ......... ......6.. ..5...264 ....3.5.. .....1... ..9..4... 83.....79 7......8.", 0,
     800, "search, earlier check"},
    {"7........ ......... .1....... ......... ..8.1.5.. ..527.... ....698.4 ..6.84..9 .........", 2,
     1200, "search, earlier check"},
    {"......... ......... ......... ......... .4.36.... .......82 .3.7..5.. .91...72. .2.4....9", 2,
     1600, "search, earlier check"},
    {".5....... ........1 .8....6.. ...2....3 ...185... ...6..... 5...7.... ......... 81.......", 2,
     1300, "fuzz run's slowest"},
    {"6........ ......48. ....24... .4.1..82. ...5...4. 1........ ......... .6....... .........", 2,
     1300, "report of seconds"},
    {"......... ......... ......... ......... ..79..... .......1. ......1.4 .9....... ....93...", 2,
     3100, "search, earlier check"},
    {".......1. ......... ......... ......... ......... ......... ......8.. ..8..3... 51....4..", 2,
     2000, "search, earlier check"},
    {".......2. ......... ......... ......... ......... ......... ......... ..6..3... 52....4..", 2,
     2100, "search, earlier check"},
    {"......... ....6.... .7....... ........4 ......... ..7...... .1...7... ...4..1.. ........2", 2,
     800, "search, earlier check"},
    {"..5...... ......... ...1..... ......... .4....... ....6.... ......... ......... .......9.", 2,
     900, "search, earlier check"},
    {"......... ......... ......... ......... .......7. ......... ......... 2........ .....5...", 2,
     900, "search, earlier check"},
    {"......... 5.....9.. ......... ..9...6.. 4......8. ........9 .6.2...57 .9...1... ......3..", 2,
     1900, "search, earlier check"},
    {"....9.... ..6...... ......... .....6... 9.....74. ......... 4..3..... .17....3. ....68.5.", 2,
     3000, "search, earlier check"},
    {".....7... ......... ......... ......... .....3... ....4...3 .57.....6 ......... .......4.", 2,
     2600, "search, earlier check"},
    // The worst of searches against the probes as they were built: grids of
    // 16 to 18 givens whose probes the rules end where a search takes
    // thousands of steps (seeds 501 to 505, 10 minutes);
    {".....93.4 .7....... ....1.... 1........ 7........ .2...61.. .....3... .....8... 4...2.59.", 2,
     2000, "search, 10 minutes, first probes"},
    {"......... ......... 58......6 ...2....3 ..6..42.8 .....3... .....8..7 81.....5. .5.1.....", 2,
     2300, "search, 10 minutes, first probes"},
    // sparse grids that the walk with the rules proves soonest (601 to 605);
    {"....8.... ..8..1... ....4...7 ....5.... ....6.... ......... ......... ....9.... .......3.", 2,
     4300, "search, 10 minutes, probes before the walk"},
    // sparse grids on which the search in reading order and the walk both
    // give up (701 to 705);
    {".4....... ......... ....7.83. ....9.... .....5... ....68... ......... ..41..... ....5....", 2,
     2800, "search, 10 minutes, walk before the probes"},
    {"......... 5........ .......47 ....97.3. ....6.... ....8.... ......... ......... ...1..7..", 2,
     4300, "search, 10 minutes, walk before the probes"},
    // and grids of 17 givens whose first two completions a search without
    // the matching takes tens of thousands of steps to find (801 to 805,
    // 30 minutes), with the worst a sparse one of that search.
    {".....8... .832.1... ......... ......... .7...3.1. ......4.. 3......8. ...32.... 1..5.6.2.", 2,
     3700, "search, 30 minutes, matching not asked"},
    {"....38... .83..1... ......... 4..5...8. ....9.41. ...1..... ....4..3. ....27... ..8....4.", 2,
     3900, "search, 30 minutes, matching not asked"},
    {"......... .....9... ......... .1....... ........7 .7....2.. ...5...4. ....4.8.. ..8.....9", 2,
     1800, "search, 30 minutes, matching not asked"},
    // The worst of a search of 30 minutes from seeds 901 to 905 against the
    // check before the rules settled a long probe again and again: sparse
    // grids whose probes meet one dead end after another.
    {"....5.6.. ......... ..9...... 7..4..... ......... ......... ......1.4 .5..8.... .3..6....", 2,
     3000, "search, 30 minutes, probes ruled once"},
    {"2......3. ......... ......... .....8... ....5...8 ......... ..9.....4 .6....3.. .....5...", 2,
     1700, "search, 30 minutes, probes ruled once"},
    // The worst of a search of 30 minutes from seeds 1001 to 1005 against
    // the check before the walk with the rules went first on every sparse
    // grid: grids on which a search in reading order and a shorter walk gave
    // up, and a dozen probes each found a lesser completion; the walk then
    // proved them.
    {"......... ......... ........7 .98.....5 ....1.... ....4.... .......9. .4...5.78 .........", 2,
     3400, "search, 30 minutes, walk after the search in reading order"},
    {"......... ......... ........9 .67.....5 ....1.... ....4.... .......9. .....9.7. .....7..8", 2,
     8100, "search, 30 minutes, walk after the search in reading order"},
    {"9........ 7....85.. ......2.. ...8.4.9. ....97... 2........ ......... ......3.. .....61..", 2,
     1900, "search, 30 minutes, walk after the search in reading order"},
    {"......... ....7.... .2.....4. 6..3....5 .4....... ........6 .....6... .731....8 ...4....9", 2,
     1900, "search, 30 minutes, walk after the search in reading order"},
    // The worst of a search of 30 minutes from seeds 1101 to 1105 against
    // the check before a probe's rules waited 2,000 steps: grids of 18 and
    // 19 givens with many solutions, on which the searches and the probes
    // for the two least take 16,000 to 19,000 steps (20,000 to 22,000
    // then). Beside them, the worst that the same search found against the
    // check before the walk went first, 7.8 million instructions then,
    // which the walk then proved.
    {"......... ..9...... .....54.. 5....6... .2..1.3.. ..8.....4 ........7 ...8.1... ..27.496.", 2,
     1500, "search, 30 minutes, probes ruled at 1,000 steps"},
    {"1........ ...39.... .....6.3. 8..2..5.. .9..7.... 7...4...1 ..5...3.2 .....2.8. .6.......", 2,
     2700, "search, 30 minutes, probes ruled at 1,000 steps"},
    {"......... ......... ..65..... ......... ......2.. .....3.86 ..8...... ......... ..91.....", 2,
     3600, "search, 30 minutes, walk after the search in reading order"},
    // The worst of a search of 30 minutes from seeds 1201 to 1205 against
    // the check whose searches branched on the most active choice anywhere:
    // grids of 17 to 21 givens with many solutions, the two worst of 18,
    // whose searches and probes took 26,000 to 31,000 steps then.
    {"......... .345..... .....8... 3.1.97... ........8 .5.4....3 ..7....6. 94....... ......1.5", 2,
     2500, "search, 30 minutes, choices by activity"},
    {"..4...... .1742.3.. ......... ..835.7.. .7.2..4.. ..5...... ....79... ..3.8.... ......2..", 2,
     2400, "search, 30 minutes, choices by activity"},
    // The worst of a search of 30 minutes from seeds 1301 to 1305 against
    // that check, in instructions: a grid of 9 givens on which the walk
    // with the rules gives up and the searches after it took 10,600 steps,
    // and one of 18 givens with many solutions, 25,000 steps in all then.
    {"......... ...21.... .....6.5. ....2.... ....3.... ...14.... .......6. ......... .........", 2,
     2800, "search, 30 minutes, choices by activity"},
    {"..8.5.... .......8. ..7...3.. ....8...4 .1.9..... ..3..7... 5...1..2. ...6..7.. .9...8...", 2,
     1500, "search, 30 minutes, choices by activity"},
    // The worst of six minutes from seed 1401 against the check whose
    // searches branched in the cells with the fewest digits however long
    // they ran: a grid of 22 givens whose search for a second completion
    // took 39,000 steps (6.5 million instructions for the whole run).
    {"..7...... ..83.1... ......1.8 7....8..2 ..4...... 8........ ..64..87. .....36.. ......3..", 2,
     2700, "search, 6 minutes, fewest digits throughout"},
    // The worst of six minutes each from seeds 1411 and 1412 against the
    // check whose first search of a crowded grid went on for 6,000 steps
    // before the matching joined in: a grid of 20 givens whose probes meet
    // six dead ends in a row, each ended by the rules after 2,100 to 3,100
    // steps, and one of 20 whose first search took 5,981 steps (6.0 million
    // instructions for the whole run then).
    {"......... ....9.71. ......... 8.71...56 ......... ......... ...21.9.. ..9..7.8. .8..3.17.", 2,
     4300, "search, 6 minutes, first search of 6,000 steps"},
    {"....48... ..9..1..3 ..4....6. .......96 ......... ....1..37 ...1..... 936.7..1. .........", 2,
     5100, "search, 6 minutes, first search of 6,000 steps"},
    // The worst of a search of 30 minutes from seeds 1421 to 1425 against
    // the check before crowded grids were walked with the rules, in counted
    // work: grids of 17 and 18 givens with many solutions, on which probes
    // that find a completion took up to 10,600 steps, 26,000 in all.
    {".6....... 2.51..... ......... ...59..7. 5...7...1 ....4...5 ...7....3 ..6.8.... ........6", 2,
     2800, "search, 30 minutes, crowded grids probed alone"},
    {"........8 ...67..4. ....497.. 1.......6 ......... ......... 4.69.2.7. ..3...... ..5...49.", 2,
     5100, "search, 30 minutes, crowded grids probed alone"},
    // The worst of a search of 30 minutes from seeds 1441 to 1445 against
    // the check that walked crowded grids with the rules too, in
    // instructions: grids of 22 and 17 givens with many solutions, on which
    // the walk with the rules gave up before it reached a completion, and
    // the probes then moved the two completions found to the two least,
    // cell by cell.
    {"9.756.1.. .3..2.5.. ..8.4.... ...3....6 .1...9... ....7.... ..2..4..8 ..1...6.. 3.....9..", 2,
     6800, "search, 30 minutes, this check"},
    {"..6...... ...2..... ..7...... 1........ ....5.8.. ...7.6.9. ..8...1.4 .7....... 4.15..7..", 2,
     2100, "search, 30 minutes, this check"},
    // The worst of a search of 30 minutes from seeds 1451 to 1455 against
    // the same check: grids of 20 and 21 givens with many solutions, on
    // which the walk with the rules gave up before any completion, or
    // after the least, and the probes did the rest.
    {"..8.6.3.. .......4. ..6.7.9.8 .......1. ..9.8.2.. .6.....8. ...4..... ..7.9...2 .3...5...", 2,
     1700, "search, 30 minutes, the same check"},
    {"9.3..6... ......... 1........ 4..2.71.. .7...3... ....4.7.6 ..95...3. .2...9... 5...7.9..", 2,
     1700, "search, 30 minutes, the same check"},
    // The worst of a search of 30 minutes from seeds 1481 to 1485 against
    // the proof by witnesses, in counted work: grids of 8 and 7 givens with
    // many solutions, on which the walk in order gives up and the questions
    // from a witness go deep.
    {"......... ..7...2.. ......... ...3..... 4........ ......... .....7..9 ......3.. .....8...", 2,
     2200, "search, 30 minutes from seeds 1481 to 1485"},
    {"......... ......... 5...8.... ......... 4........ ......... ....7...9 ......3.. .....5...", 2,
     1900, "search, 30 minutes from seeds 1481 to 1485"},
    // The worst, in instructions, of two searches of 30 minutes against the
    // walk's path resumed: from seeds 1491 to 1495 against a first form of
    // it that asked the search that learns about the path too (grids of 12
    // and 13 givens), and from seeds 1501 to 1505 against the form kept
    // (grids of 11 givens whose first cells are where the questions go
    // deep).
    {"......... .....3... 8..1..6.. .....9..7 .7....... ......... ...8...1. .......6. ......28.", 2,
     1400, "search, 30 minutes from seeds 1491 to 1495"},
    {"......... ....83... 8..1..6.. .....9..7 ......... ......... ..6...21. ....1..6. .......8.", 2,
     1900, "search, 30 minutes from seeds 1491 to 1495"},
    {"......... 1.54.2... ......... .2....... ....8.... .4....... 4........ ....9.... 6...7....", 2,
     2700, "search, 30 minutes from seeds 1501 to 1505"},
    {"......... 1.54.2... ......... .2..9.... ....8.... .4....... 4........ ......... 6...7....", 2,
     2700, "search, 30 minutes from seeds 1501 to 1505"},
    // The worst, in instructions, of a search of 30 minutes from seeds 1511
    // to 1515 against the walk's path resumed as kept: grids of 7 and 10
    // givens with many solutions.
    {"...5..... ......... ......... 2..87.... 47.1..... ......... ......... ......... .........", 2,
     4100, "search, 30 minutes from seeds 1511 to 1515"},
    {"......... ..1...... .....7..3 ....5.... ...4..... ...17.... ......... ......... .15...4..", 2,
     2800, "search, 30 minutes from seeds 1511 to 1515"},
    // The worst, in instructions, of a search of 30 minutes from seeds 1531
    // to 1535 against the least sought in reading order: grids of 7 and 9
    // givens, most of them in the last rows, where reading in order gives
    // up and the questions after it go deep.
    {"......... ......... .......62 ......... ....2.... ......... .....1... ...6.32.. .....43..", 2,
     3600, "search, 30 minutes from seeds 1531 to 1535"},
    {"......... ......1.. ......... ......... ......2.. ......... .......8. ........3 8..1..5..", 2,
     2800, "search, 30 minutes from seeds 1531 to 1535"},
    // Found by a search from seeds 1551 to 1555 against a form of this
    // check that sent the questions of how far what reading in order held
    // completes to the search that learns, and gave the proof up where
    // the cells held before one of them were dead: the 91 cells were then
    // set up one by one, 8.8 million instructions.
    {"......... .....1... 3....9... .6....... ..1...... .....4... .3..2.... .5..3.... ........1", 2,
     4300, "search from seeds 1551 to 1555, a path's dead cells held"},
    // The worst, in instructions, of a search of 30 minutes from seeds 1591
    // to 1595 against what reading in order held read as a path: grids of
    // 7 and 8 givens, in the middle and last rows, whose least's first rows
    // neither the quick search nor reading in order shows to complete: the
    // questions of their first cells went to the search that learns, one
    // at 5,500 steps, and once the proof's boards were spent every one did;
    // trades of digits, most of them through a third digit, now answer
    // many of them with no search.
    {"......... ......... ......... ...5..... ......... ......5.. 81..4.... ......... 5..81....", 2,
     3700, "search, 30 minutes from seeds 1591 to 1595"},
    {"......... ......... ......... ..8...... ......... ......... 84..7.... ......... 2..41....", 2,
     3700, "search, 30 minutes from seeds 1591 to 1595"},
    // The worst of a search of 30 minutes from seeds 1601 to 1605 against a
    // first form of the trades of digits (one trade, none through a third
    // digit), and the two worst of a search of 30 minutes from seeds 1621 to
    // 1625 against the trades as they are: grids of 9 or 10 givens in the
    // middle and last rows, as above, whose least's first rows the trades
    // reach only here and there; most questions of those rows take a dive
    // of the quick search, and some thousands of steps of the search that
    // learns.
    {"4........ ........1 ......... ..4..2... ......6.. ......... .......6. 5...7.... 8...1....", 2,
     2900, "search, 30 minutes from seeds 1601 to 1605, one trade"},
    {".......9. ......... ......5.. ......... ......... ....5.... 54.7..... ......... .7.41....", 2,
     3300, "search, 30 minutes from seeds 1621 to 1625"},
    {"........7 ...8..... ......... ..7...4.. ...2..... ......... 14.7..... ......... .7.51....", 2,
     3400, "search, 30 minutes from seeds 1621 to 1625"},
    // The two worst, in instructions, of a search of 30 minutes from seeds
    // 1641 to 1645 against the rules asked where reading in order is stuck:
    // grids of 17 givens where questions of the least's first cells are
    // dead ends that all the rules do not end, and the search that learns
    // takes 4,000 to 15,000 steps each.
    {"...4.95.2 ......... 5..2..... 3.....4.. .......6. .4....3.5 .....8... 2..5....3 ....7....", 2,
     4200, "search, 30 minutes from seeds 1641 to 1645"},
    {".......4. ......39. ...6....5 ........7 ..7...5.. ..6..5..3 ..8..6... ......1.. ..5..92..", 2,
     12300, "search, 30 minutes from seeds 1641 to 1645"},
    // The two worst, in instructions, of a search of 30 minutes from seeds
    // 1671 to 1675 against the digits of a cell asked as one question:
    // grids of 18 givens where questions of the least's first cells
    // that do complete take the search that learns thousands of steps and
    // the quick search thousands of boards.
    {".9.....4. .863..7.. 7........ ......81. .....1... ....2.... .....74.. ...5..... ....4.157", 2,
     3200, "search, 30 minutes from seeds 1671 to 1675"},
    {".......4. ..23..76. 736...... ....1.... .....8... ...9...1. .....74.. ...5..... ....4.1.7", 2,
     3200, "search, 30 minutes from seeds 1671 to 1675"},
    // The two worst, in instructions, of a search of 30 minutes from seeds
    // 1685 to 1689 against the least read in order on the way: 13 and 17
    // givens, whose least's first cells hold questions that the quick
    // search, the rules and the search that learns all take long over,
    // after reading in order has given up.
    {"..8.673.. ...5..... ..6...... ......... .......8. ........7 ....5.... .6...4.9. ...2.....", 2,
     3700, "search, 30 minutes from seeds 1685 to 1689"},
    {".4..6.... ...97.2.. ...3...7. .......2. ..2..938. ......... ....9.... ..1.5.... ...8.3...", 2,
     3400, "search, 30 minutes from seeds 1685 to 1689"},
    // The worst of two searches against forms that put back what had led
    // the search that learns where reading in order gives up: seed 1691's
    // six minutes (16 givens), and a search of 30 minutes from seeds 1701
    // to 1705 (12 givens; 14 million instructions under that form).
    {"..1.72... .....3.6. ......8.. .54...... ....1.... ...93.... .......8. .9....45. ...4.....", 2,
     9400, "search, 6 minutes from seed 1691"},
    {"...6..... ......... ..8.1..7. .......6. .......2. ...7..... 3.7...... ....5...8 ....8....", 2,
     4200, "search, 30 minutes from seeds 1701 to 1705"},
    // The two worst of the search of record against this form (seeds 1706
    // to 1710, 8.5 and 7.5 million instructions; 16 givens each), and the
    // worst of a search against a form that read in order on the way for
    // longer and asked the matching throughout its probes (seeds 1711 to
    // 1715, 20 givens: 10.3 million under that form, 7.8 under this), and
    // the worst of a search from the same seeds against the form before
    // this one (13 givens: 6.1 million under that form, 4.8 under this).
    {".9.....6. 1........ ......... 32.....96 ..6.....5 .....6... .4.9..... 2...1.... ......87.", 2,
     13400, "search, 30 minutes from seeds 1706 to 1710"},
    {".9.4..... .3....... ......... 32.....91 ..63.7... ......... .4.9..... 2...4.... ......85.", 2,
     6300, "search, 30 minutes from seeds 1706 to 1710"},
    {".48...... .....2..3 .....3.5. ......... 95.....6. ..18..... .97..6.35 ........6 .14...7..", 2,
     4000, "search, 30 minutes from seeds 1711 to 1715"},
    {"9........ ......8.. ......... ......... 1...9.... ..7...69. .....5.8. 4.......3 .....35..", 2,
     6500, "search, 30 minutes from seeds 1711 to 1715"},
    // The two worst of the search of record against the form that does the
    // same work for fewer instructions (seeds 1716 to 1720, 6.8 and 6.4
    // million instructions; 16 and 17 givens).
    {"1...2.... 3.7...... .9.3..... ......6.. .....4..2 .......1. ......386 .5..7.... ..2......", 2,
     6300, "search, 30 minutes from seeds 1716 to 1720"},
    {"....4.... 3.71...6. .9.3..... ......61. .....4..2 ......... ......386 .5..7.... ..2......", 2,
     3600, "search, 30 minutes from seeds 1716 to 1720"},
    // The two worst of the search of record against the form whose deep
    // boards wait for 8,000 steps of the search that learns (seeds 1721 to
    // 1725, 5.1 and 4.9 million instructions; 14 and 13 givens), and the
    // worst under it of a search from the same seeds against the form before
    // (19 givens: 6.0 million under that form, 5.7 under this).
    {"..4...... ......... .....9..8 .98...... ...3...4. ......... ........7 5..2..1.. .2...1.5.", 2,
     6000, "search, 30 minutes from seeds 1721 to 1725"},
    {"......... ......... 3.......8 698...... ...1...2. ......... ........7 1..5..3.. ....3..6.", 2,
     5400, "search, 30 minutes from seeds 1721 to 1725"},
    {"........2 2.....76. .......3. 5.4.31... ...8.2..4 ......... 4..36.... .85...... ......97.", 2,
     13900, "search, 30 minutes from seeds 1721 to 1725"},
    // The two worst of the search of record against the form whose search
    // that learns keeps a question to the end (seeds 1731 to 1735, 4.1
    // million instructions each; 21 and 19 givens). The searches against the
    // form before and the form that started the question again after 8,000
    // steps found the same grids.
    {"...32.... .2.4...75 ....8.... ...94.5.. ..6..839. ......... ..7...6.. ...2.4..3 1..8.....", 2,
     2600, "search, 30 minutes from seeds 1731 to 1735"},
    {".46.28..3 ........4 3......6. ....4.... ..1..6.7. ...1..... ..8...6.. ...2.4... ....5..3.", 2,
     2300, "search, 30 minutes from seeds 1731 to 1735"},
    // The two worst, in instructions, of a search against the same check
    // from other seeds (1741 to 1745, 4.3 and 4.1 million instructions; 11
    // givens each, so the walk in order goes first).
    {"2......9. 4........ ......... ..1...... .....1... ....3.... 87....... ........9 ...47....", 2,
     2200, "search, 30 minutes from seeds 1741 to 1745"},
    {"......... ......... 7........ 4.1...... .....19.. ....3.... 87....... ........6 ...87....", 2,
     1800, "search, 30 minutes from seeds 1741 to 1745"},
    // The two worst, in instructions, of a search from seeds 1746 to 1750
    // against the quick search that branches where a cell has the most open
    // peers (3.7 and 3.4 million instructions).
    {"......... 421...... .......6. ......... .....6... .9.5.7..6 ......... .3...8... 5...39...", 2,
     12100, "search, 30 minutes from seeds 1746 to 1750"},
    {"...2..... 5....3..1 .964...3. ......8.. ...9..... ..8.3..9. ........5 ......2.. ..9...1..", 2,
     11700, "search, 30 minutes from seeds 1746 to 1750"},
};

std::string grid_text(const char *rows)
{
    std::string text;
    for (const char *c = rows; *c != '\0'; ++c) {
        if (*c != ' ') {
            text += *c;
        }
    }
    return text;
}

} // namespace

TEST(WorstInputs, SearchStaysWithinItsBound)
{
    for (const Worst &w : worst) {
        Board work(grid_text(w.rows));
        Board sol = work;
        ASSERT_EQ(is_valid(work.tab()), 1) << w.rows;
        std::int32_t count = 0;
        forget_completion(); // as in a process of its own
        reset_check_work();
        static_cast<void>(solve_sudoku(work.tab(), sol.tab(), count, 0));
        const CheckWork done = check_work();
        EXPECT_EQ(count, w.count) << w.rows;
        EXPECT_LE(done.total(), w.bound)
            << w.rows << " (" << w.found_by << "): " << done.setups << " set-ups, " << done.asks
            << " values asked, " << done.searches << " searches, " << done.steps << " steps";
    }
}
