// The quick search: depth first on a board that keeps, beside each cell's
// candidates, how many places each digit has left in each unit, so that a
// hidden single shows up the moment a count comes down to one instead of in
// a scan of every unit. It branches where the fewest options are, a cell's
// digits or a digit's places in a unit, whichever are fewer, and among cells
// of as few digits in the one with the most open peers; a board is a few
// hundred bytes, copied at each branch, and undoing is dropping the copy.
//
// Used on grids whose every unit must hold each digit once: a digit with no
// place left in a unit ends the board.
#include <bit>
#include <cstring>

#include "check/check.h"

namespace sudoku_check
{
namespace
{

// What the rules still have to draw: cells that came down to one digit,
// and (unit, digit) pairs whose count came down to one. A cell comes down
// once and a count once in the life of a board, so these are enough.
struct Todo {
    std::uint8_t cell[cells];
    std::int32_t cells_n;
    std::uint8_t pair[unit_count * 9];
    std::int32_t pairs_n;
};

// Added to a digit's count in a unit once a cell of the unit holds it alone:
// more than the nine decrements the count can still take.
constexpr std::uint8_t placed = 0x40;

// Each unit's cells as bits: cells 0-63, then 64-80.
constexpr auto unit_bits = [] {
    struct Bits {
        std::uint64_t of[unit_count][2];
    } t{};
    for (std::int32_t i = 0; i < 9; ++i) {
        for (std::int32_t j = 0; j < 9; ++j) {
            const std::int32_t in[3] = {i * 9 + j, j * 9 + i,
                                        (i / 3 * 3 + j / 3) * 9 + i % 3 * 3 + j % 3};
            for (std::int32_t k = 0; k < 3; ++k) {
                t.of[k * 9 + i][in[k] / 64] |= std::uint64_t{1} << (in[k] % 64);
            }
        }
    }
    return t;
}();

// Where each cell's units' counts begin in the table of counts: unit * 9
// for its row, column and box.
constexpr auto count_base = [] {
    struct Bases {
        std::uint8_t of[cells][4];
    } t{};
    for (std::int32_t c = 0; c < cells; ++c) {
        for (std::int32_t k = 0; k < 3; ++k) {
            t.of[c][k] = static_cast<std::uint8_t>(unit_of(c, k) * 9);
        }
    }
    return t;
}();

// Takes digit `d` from a cell that has it. False when the cell, or the
// digit in one of its units, is left with nothing. Without `spot` the
// caller takes the cell from the digit's spots itself, with others at once.
template <bool spot = true> bool drop(Tally &t, std::int32_t cell, std::int32_t d, Todo &todo)
{
    const auto left = static_cast<Set>(t.cand[cell] & ~(1U << d));
    if (left == 0) {
        return false;
    }
    t.cand[cell] = left;
    if (spot) {
        t.spots[d][cell >> 6] &= ~(std::uint64_t{1} << (cell & 63));
    }
    const std::uint8_t *const base = count_base.of[cell];
    std::uint8_t *const places = &t.places[0][0];
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t at = base[k] + d;
        const std::uint8_t n = --places[at];
        if (n <= 1) {
            if (n == 0) {
                return false;
            }
            todo.pair[todo.pairs_n++] = static_cast<std::uint8_t>(at);
        }
    }
    if (single(left)) {
        // The digit left is placed in the cell's units: their counts of it
        // are lifted out of reach, so that the peers losing it neither
        // queue the units again nor end the board.
        const std::int32_t e = std::countr_zero(left);
        for (std::int32_t k = 0; k < 3; ++k) {
            places[base[k] + e] = static_cast<std::uint8_t>(places[base[k] + e] | placed);
        }
        --t.open;
        t.open_cells[cell >> 6] &= ~(std::uint64_t{1} << (cell & 63));
        todo.cell[todo.cells_n++] = static_cast<std::uint8_t>(cell);
    }
    return true;
}

// Takes `gone` from the cell, digit by digit. False as for drop; a board
// that has come to nothing is of no use whatever its counts say.
bool take(Tally &t, std::int32_t cell, Set gone, Todo &todo)
{
    for (gone = static_cast<Set>(gone & t.cand[cell]); gone != 0;
         gone = static_cast<Set>(gone & (gone - 1U))) {
        if (!drop(t, cell, std::countr_zero(gone), todo)) {
            return false;
        }
    }
    return true;
}

// Draws what the singles give until nothing is left to draw.
bool settle_tally(Tally &t, Todo &todo)
{
    for (;;) {
        if (todo.cells_n > 0) {
            const std::int32_t cell = todo.cell[--todo.cells_n];
            const Set bit = t.cand[cell];
            const std::int32_t d = std::countr_zero(bit);
            // The peers that have the digit lose it from its spots all at
            // once; a board that dies on the way is dropped whole.
            for (std::int32_t k = 0; k < 2; ++k) {
                const std::uint64_t peers = t.spots[d][k] & geo.peer_bits[cell][k];
                t.spots[d][k] &= ~peers;
                for (std::uint64_t m = peers; m != 0; m &= m - 1) {
                    if (!drop<false>(t, k * 64 + std::countr_zero(m), d, todo)) {
                        return false;
                    }
                }
            }
        } else if (todo.pairs_n > 0) {
            const std::int32_t pair = todo.pair[--todo.pairs_n];
            const std::int32_t d = pair % 9;
            const std::int32_t u = pair / 9;
            const std::uint64_t low = t.spots[d][0] & unit_bits.of[u][0];
            const std::int32_t cell =
                low != 0 ? std::countr_zero(low)
                         : 64 + std::countr_zero(t.spots[d][1] & unit_bits.of[u][1]);
            const auto bit = static_cast<Set>(1U << d);
            if (!take(t, cell, static_cast<Set>(t.cand[cell] & ~bit), todo)) {
                return false;
            }
        } else {
            return true;
        }
    }
}

// The first (unit, digit) whose count is two, as u * 9 + d, or -1. Each
// word of eight counts is turned into a flag for each count of two, exactly
// (no carry crosses from one count to the next), and the first flag in
// memory order is the lowest bit on a little-endian machine, the highest on
// a big-endian one. The last word overlaps the one before it, so that no
// count past the table is read.
std::int32_t first_of_two(const Tally &t)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FU;
    constexpr std::uint64_t twos = 0x0202020202020202U;
    constexpr std::int32_t size = unit_count * 9;
    const auto *bytes = &t.places[0][0];
    for (std::int32_t at = 0; at < size; at += 8) {
        const std::int32_t from = at + 8 <= size ? at : size - 8;
        std::uint64_t word;
        std::memcpy(&word, bytes + from, sizeof word);
        word ^= twos;
        const std::uint64_t flags = ~(((word & low7) + low7) | word | low7);
        if (flags != 0) {
            const std::int32_t k = std::endian::native == std::endian::little
                                       ? std::countr_zero(flags) / 8
                                       : std::countl_zero(flags) / 8;
            return from + k;
        }
    }
    return -1;
}

// How many of the cell's peers are open. Counted a byte at a time in each
// word and the two words' bytes added before they are summed: a peer count
// is at most 20, and the machine may have no instruction for it.
std::uint32_t open_peers(const Tally &t, std::int32_t cell)
{
    std::uint64_t sum = 0;
    for (std::int32_t w = 0; w < 2; ++w) {
        std::uint64_t v = t.open_cells[w] & geo.peer_bits[cell][w];
        v -= v >> 1 & 0x5555555555555555U;
        v = (v & 0x3333333333333333U) + (v >> 2 & 0x3333333333333333U);
        sum += (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FU;
    }
    return static_cast<std::uint32_t>((sum * 0x0101010101010101U) >> 56);
}

} // namespace

std::int32_t branch(const Tally &t)
{
    // Of the cells with the fewest digits, the one with the most open peers:
    // whatever digit it takes is taken from the most cells still open, so a
    // dead end shows sooner. Where the search has to show that no completion
    // exists, that is the difference between hundreds of boards and
    // thousands: the first such cell in reading order lies mostly beside the
    // rows the question has filled, and its digit settles little.
    std::int32_t best = -1;
    std::uint32_t fewest = 10;
    std::uint32_t most = 0;
    for (std::int32_t w = 0; w < 2; ++w) {
        for (std::uint64_t rest = t.open_cells[w]; rest != 0; rest &= rest - 1U) {
            const std::int32_t c = w * 64 + std::countr_zero(rest);
            const auto n = static_cast<std::uint32_t>(count(t.cand[c]));
            if (n > fewest) {
                continue;
            }
            const std::uint32_t peers = open_peers(t, c);
            if (n < fewest || peers > most) {
                fewest = n;
                best = c;
                most = peers;
            }
        }
    }
    if (fewest == 2) {
        return best;
    }
    // No cell has two digits: a digit with two places in a unit is the
    // fewest there can be, found eight counts at a time. Only where every
    // open cell has four digits or more must the counts be weighed.
    const std::int32_t pair = first_of_two(t);
    if (pair >= 0) {
        return -1 - pair;
    }
    if (fewest <= 3) {
        return best;
    }
    for (std::int32_t u = 0; u < unit_count; ++u) {
        for (std::int32_t d = 0; d < 9; ++d) {
            const std::uint32_t n = t.places[u][d];
            if (n > 1 && n < fewest) {
                fewest = n;
                best = -1 - (u * 9 + d);
            }
        }
    }
    return best;
}

namespace
{

Outcome find_from(const Tally &t, Tally &out, const Set *hint, Allowance &a);

// One branch of the search: the digit `bit` put in the cell.
Outcome branch_to(const Tally &t, std::int32_t cell, Set bit, Tally &out, const Set *hint,
                  Allowance &a)
{
    if (++a.boards > a.most) {
        return Outcome::gave_up;
    }
    Tally next = t;
    return put(next, cell, bit) ? find_from(next, out, hint, a) : Outcome::dead;
}

// Whether some completion of `t` exists, left in `out` when found. At each
// branch the option that agrees with `hint`, a completion of a board close
// to this one, goes first: most often it leads to a completion straight
// away. Which completion is found does not matter to the callers, only
// whether there is one.
Outcome find_from(const Tally &t, Tally &out, const Set *hint, Allowance &a)
{
    if (t.open == 0) {
        out = t;
        return Outcome::found;
    }
    const std::int32_t at = branch(t);
    if (at >= 0) {
        const auto first = static_cast<Set>(t.cand[at] & hint[at]);
        if (first != 0) {
            const Outcome o = branch_to(t, at, first, out, hint, a);
            if (o != Outcome::dead) {
                return o;
            }
        }
        for (Set rest = static_cast<Set>(t.cand[at] & ~first); rest != 0;
             rest = static_cast<Set>(rest & (rest - 1U))) {
            const Outcome o = branch_to(t, at, static_cast<Set>(rest & -rest), out, hint, a);
            if (o != Outcome::dead) {
                return o;
            }
        }
        return Outcome::dead;
    }
    const std::int32_t pair = -1 - at;
    const auto bit = static_cast<Set>(1U << (pair % 9));
    std::int32_t first = -1;
    for (const std::uint8_t cell : geo.unit[pair / 9]) {
        if ((t.cand[cell] & bit) != 0 && hint[cell] == bit) {
            first = cell;
            const Outcome o = branch_to(t, cell, bit, out, hint, a);
            if (o != Outcome::dead) {
                return o;
            }
        }
    }
    for (const std::uint8_t cell : geo.unit[pair / 9]) {
        if ((t.cand[cell] & bit) != 0 && cell != first) {
            const Outcome o = branch_to(t, cell, bit, out, hint, a);
            if (o != Outcome::dead) {
                return o;
            }
        }
    }
    return Outcome::dead;
}
} // namespace

bool put(Tally &t, std::int32_t cell, Set bit)
{
    if ((t.cand[cell] & bit) == 0) {
        return false;
    }
    Todo todo;
    todo.cells_n = 0;
    todo.pairs_n = 0;
    return take(t, cell, static_cast<Set>(t.cand[cell] & ~bit), todo) && settle_tally(t, todo);
}

bool tally_board(const Board &b, Tally &t)
{
    Todo todo;
    todo.cells_n = 0;
    todo.pairs_n = 0;
    t.open = 0;
    t.open_cells[0] = 0;
    t.open_cells[1] = 0;
    for (std::int32_t u = 0; u < unit_count; ++u) {
        for (std::int32_t d = 0; d < 9; ++d) {
            t.places[u][d] = 0;
        }
    }
    for (auto &spot : t.spots) {
        spot[0] = 0;
        spot[1] = 0;
    }
    for (std::int32_t c = 0; c < cells; ++c) {
        const Set s = b.cand[c];
        t.cand[c] = s;
        if (s == 0) {
            return false;
        }
        if (single(s)) {
            todo.cell[todo.cells_n++] = static_cast<std::uint8_t>(c);
        } else {
            ++t.open;
            t.open_cells[c >> 6] |= std::uint64_t{1} << (c & 63);
        }
        for (Set rest = s; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            const std::int32_t d = std::countr_zero(rest);
            t.spots[d][c >> 6] |= std::uint64_t{1} << (c & 63);
            for (const std::uint8_t u : where.unit[c]) {
                ++t.places[u][d];
            }
        }
    }
    for (std::int32_t c = 0; c < cells; ++c) {
        if (single(t.cand[c])) {
            const std::int32_t d = std::countr_zero(t.cand[c]);
            for (const std::uint8_t u : where.unit[c]) {
                t.places[u][d] = static_cast<std::uint8_t>(t.places[u][d] | placed);
            }
        }
    }
    for (std::int32_t u = 0; u < unit_count; ++u) {
        for (std::int32_t d = 0; d < 9; ++d) {
            if (t.places[u][d] == 0) {
                return false;
            }
            if (t.places[u][d] == 1) {
                todo.pair[todo.pairs_n++] = static_cast<std::uint8_t>(u * 9 + d);
            }
        }
    }
    return settle_tally(t, todo);
}

Outcome find_completion(const Tally &t, Tally &out, const Set *hint, Allowance &a)
{
    return find_from(t, out, hint, a);
}

namespace
{

// In a sudoku grid, the cells that hold either of two digits pair up in
// every unit: the one with the first digit and the one with the second.
// A set of such cells that holds, in each unit, both of a pair or neither
// can trade the two digits and stay a sudoku grid; the least such set
// holding the cell is the cell with every cell bound to it through the
// pairs, at most eighteen. The grid made is checked whole before it is
// taken, so a grid that was not a solution makes nothing. Where a cell
// bound to it cannot take its other digit, the cells bound so far are
// added to `reached`, when given: from any of them the trade ends the same.
bool trade_once(const Tally &t, std::int32_t cell, Set bit, Tally &grid,
                std::uint64_t *reached = nullptr)
{
    const auto pair = static_cast<Set>(grid.cand[cell] | bit);
    std::uint8_t bound[18];
    bool in[cells] = {};
    std::int32_t n = 0;
    bound[n++] = static_cast<std::uint8_t>(cell);
    in[cell] = true;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t c = bound[k];
        const auto other = static_cast<Set>(pair & ~grid.cand[c]);
        for (const std::uint8_t u : where.unit[c]) {
            for (const std::uint8_t mate : geo.unit[u]) {
                if (grid.cand[mate] != other || in[mate]) {
                    continue;
                }
                // A cell that cannot take the digit it would trade for
                // ends the trade at once.
                if ((t.cand[mate] & grid.cand[c]) == 0 || n == 18) {
                    for (std::int32_t i = 0; reached != nullptr && i < n; ++i) {
                        reached[bound[i] / 64] |= std::uint64_t{1} << (bound[i] % 64);
                    }
                    return false;
                }
                in[mate] = true;
                bound[n++] = mate;
            }
        }
    }
    Tally made = grid;
    for (std::int32_t k = 0; k < n; ++k) {
        made.cand[bound[k]] = static_cast<Set>(pair & ~grid.cand[bound[k]]);
    }
    for (std::int32_t c = 0; c < cells; ++c) {
        if (!single(made.cand[c]) || (made.cand[c] & t.cand[c]) == 0) {
            return false;
        }
    }
    for (const auto &unit : geo.unit) {
        Set digits = 0;
        for (const std::uint8_t c : unit) {
            digits = static_cast<Set>(digits | made.cand[c]);
        }
        if (digits != all_digits) {
            return false;
        }
    }
    grid = made;
    return true;
}

} // namespace

bool trade(const Tally &before, const Tally &after, std::int32_t cell, Set bit, Tally &grid,
           std::uint32_t &tries)
{
    ++tries;
    if (trade_once(after, cell, bit, grid)) {
        return true;
    }
    // Where a cell that cannot change stands in the way, the cell's digit
    // may first be traded for a third, and that for `bit`, along other
    // cells.
    const auto others = static_cast<Set>(before.cand[cell] & ~(bit | grid.cand[cell]));
    for (Set rest = others; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
        Tally through = grid;
        tries += 2;
        if (trade_once(before, cell, static_cast<Set>(rest & -rest), through) &&
            trade_once(after, cell, bit, through)) {
            grid = through;
            return true;
        }
    }
    return false;
}

bool trade_any(const Tally &t, Tally &grid, std::uint32_t &tries)
{
    // The cells that each pair of digits has been traded from in vain.
    std::uint64_t tried[9][9][2] = {};
    for (std::int32_t c = 0; c < cells; ++c) {
        const std::int32_t held = std::countr_zero(grid.cand[c]);
        for (Set rest = static_cast<Set>(t.cand[c] & ~grid.cand[c]); rest != 0;
             rest = static_cast<Set>(rest & (rest - 1U))) {
            const std::int32_t other = std::countr_zero(rest);
            std::uint64_t *from = tried[held < other ? held : other][held < other ? other : held];
            if ((from[c / 64] >> (c % 64) & 1U) != 0) {
                continue;
            }
            ++tries;
            if (trade_once(t, c, static_cast<Set>(rest & -rest), grid, from)) {
                return true;
            }
        }
    }
    return false;
}
} // namespace sudoku_check
