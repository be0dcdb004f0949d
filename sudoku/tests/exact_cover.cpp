/*
 * Counts the completions of a grid by exact cover and checks a given completion directly.
 * cover_search turns the grid into a Links structure, linking to the root the items that must be
 * covered, adding an option for each digit an open cell may take, and then letting search recurse
 * over it. The links double as the undo record, so each cover has to be matched by an uncover in
 * the opposite order. cover_complete reduces the count to an answer, while is_completion uses no
 * links.
 */
#include "exact_cover.h"

namespace
{

// Items: the 81 cells, then digit d of unit u (rows 0-8, columns 9-17,
// boxes 18-26) as 81 + u * 9 + d - 1. Node 0 is the root, node i + 1 the
// header of item i, and the options' nodes follow, four to an option.
constexpr std::int32_t item_count = 81 + 27 * 9;
// 1 + 324 + 2916 = 3241 nodes at most, so a node number fits the int16_t links.
constexpr std::int32_t node_limit = 1 + item_count + 81 * 9 * 4;

// Cell 40 (row 4, column 4) gives unit 4 for k = 0, 13 for k = 1 and 18 + 3 + 1 = 22 for k = 2.
std::int32_t unit_of(std::int32_t cell, std::int32_t k)
{
    const std::int32_t r = cell / 9;
    const std::int32_t c = cell % 9;
    return k == 0 ? r : k == 1 ? 9 + c : 18 + r / 3 * 3 + c / 3;
}

bool peers(std::int32_t a, std::int32_t b)
{
    const std::int32_t ra = a / 9, ca = a % 9, rb = b / 9, cb = b % 9;
    return a != b && (ra == rb || ca == cb || (ra / 3 == rb / 3 && ca / 3 == cb / 3));
}

// Two sets of circular lists share these arrays: left and right join the root's headers and the
// four nodes of an option, up and down join the options under a header. Index 0 therefore also
// marks the end of a walk over the headers.
struct Links {
    std::int16_t left[node_limit];
    std::int16_t right[node_limit];
    std::int16_t up[node_limit];
    std::int16_t down[node_limit];
    std::int16_t head[node_limit];   // a node's header
    std::int16_t option[node_limit]; // a node's option: cell * 9 + digit - 1
    std::int16_t size[node_limit];   // a header's live options
    std::int32_t nodes;
    std::int16_t chosen[81];
    std::int32_t depth;
    std::int32_t limit;
    long budget;
    CoverResult *result;
};

// Takes item h off the root's list and removes every option under it from the other columns. The
// removed nodes keep their own links, which is what lets uncover put them back. For an item
// standing alone the first two lines change nothing, but its options still go.
void cover(Links &x, std::int32_t h)
{
    x.left[x.right[h]] = x.left[h];
    x.right[x.left[h]] = x.right[h];
    for (std::int32_t i = x.down[h]; i != h; i = x.down[i]) {
        for (std::int32_t j = x.right[i]; j != i; j = x.right[j]) {
            x.up[x.down[j]] = x.up[j];
            x.down[x.up[j]] = x.down[j];
            --x.size[x.head[j]];
        }
    }
}

// Walks up and left where cover walks down and right, so that each node returns between the
// neighbours it had when it was removed.
void uncover(Links &x, std::int32_t h)
{
    for (std::int32_t i = x.up[h]; i != h; i = x.up[i]) {
        for (std::int32_t j = x.left[i]; j != i; j = x.left[j]) {
            ++x.size[x.head[j]];
            x.up[x.down[j]] = static_cast<std::int16_t>(j);
            x.down[x.up[j]] = static_cast<std::int16_t>(j);
        }
    }
    x.left[x.right[h]] = static_cast<std::int16_t>(h);
    x.right[x.left[h]] = static_cast<std::int16_t>(h);
}

// True when the search is to stop: the limit reached or the budget spent.
bool search(Links &x)
{
    // With no item left on the root's list the chosen options form a completion. Items that may
    // stay uncovered were never on that list. Only the first completion is written out: option 366
    // is cell 40, digit 366 % 9 + 1 = 7.
    if (x.right[0] == 0) {
        CoverResult &r = *x.result;
        if (r.count == 0) {
            for (std::int32_t k = 0; k < x.depth; ++k) {
                r.first[x.option[x.chosen[k]] / 9] = x.option[x.chosen[k]] % 9 + 1;
            }
        }
        return ++r.count >= x.limit;
    }
    std::int32_t h = x.right[0];
    for (std::int32_t i = x.right[h]; i != 0; i = x.right[i]) {
        if (x.size[i] < x.size[h]) {
            h = i;
        }
    }
    // An item that must be covered has no option left, so this branch is dead. Nothing has been
    // covered yet at this level, so there is nothing to undo.
    if (x.size[h] == 0) {
        return false;
    }
    bool stop = false;
    cover(x, h);
    for (std::int32_t i = x.down[h]; i != h && !stop; i = x.down[i]) {
        // Counted before it is tried, so with a budget of 100 the 101st option ends the search
        // unsettled.
        if (++x.result->options > x.budget) {
            x.result->settled = false;
            stop = true;
            break;
        }
        x.chosen[x.depth++] = static_cast<std::int16_t>(i);
        for (std::int32_t j = x.right[i]; j != i; j = x.right[j]) {
            cover(x, x.head[j]);
        }
        stop = search(x);
        // Runs even when the search is stopping, so the links are whole again at every level on
        // return.
        for (std::int32_t j = x.left[i]; j != i; j = x.left[j]) {
            uncover(x, x.head[j]);
        }
        --x.depth;
    }
    uncover(x, h);
    return stop;
}

// Appends four nodes, for the cell and for the digit in its row, column and box, each at the
// bottom of its column. The headers must already be set up, since up[h] is read as the column's
// last node.
void add_option(Links &x, std::int32_t cell, std::int32_t digit)
{
    const std::int32_t first = x.nodes;
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::int32_t item = k == 0 ? cell : 81 + unit_of(cell, k - 1) * 9 + digit - 1;
        const std::int32_t h = item + 1;
        const std::int32_t n = x.nodes++;
        x.head[n] = static_cast<std::int16_t>(h);
        x.option[n] = static_cast<std::int16_t>(cell * 9 + digit - 1);
        x.up[n] = x.up[h];
        x.down[n] = static_cast<std::int16_t>(h);
        x.down[x.up[h]] = static_cast<std::int16_t>(n);
        x.up[h] = static_cast<std::int16_t>(n);
        ++x.size[h];
        // The first node starts as a ring of one, and each later node is put between the previous
        // one and the first.
        x.left[n] = static_cast<std::int16_t>(k == 0 ? n : n - 1);
        x.right[n] = static_cast<std::int16_t>(first);
        x.right[x.left[n]] = static_cast<std::int16_t>(n);
        x.left[first] = static_cast<std::int16_t>(n);
    }
}

} // namespace

CoverResult cover_search(const std::int32_t *const *tab, std::int32_t at, std::int32_t value,
                         std::int32_t limit, long budget)
{
    CoverResult r;
    std::int32_t given[81];
    for (std::int32_t cell = 0; cell < 81; ++cell) {
        given[cell] = cell == at ? 0 : tab[cell / 9][cell % 9];
        r.first[cell] = given[cell];
    }
    // The digits each unit's givens hold, and the units where one repeats.
    std::uint32_t held[27] = {};
    bool repeated[27] = {};
    for (std::int32_t cell = 0; cell < 81; ++cell) {
        if (given[cell] != 0) {
            for (std::int32_t k = 0; k < 3; ++k) {
                const std::int32_t u = unit_of(cell, k);
                const std::uint32_t bit = 1U << given[cell];
                repeated[u] = repeated[u] || (held[u] & bit) != 0;
                held[u] |= bit;
            }
        }
    }
    Links x; // about 45 KB; only what the links reach is read
    x.nodes = 1 + item_count;
    x.left[0] = 0;
    x.right[0] = 0;
    for (std::int32_t h = 1; h <= item_count; ++h) {
        x.up[h] = static_cast<std::int16_t>(h);
        x.down[h] = static_cast<std::int16_t>(h);
        x.size[h] = 0;
        x.head[h] = static_cast<std::int16_t>(h);
        // Open cells, and the digits that a unit without repeats lacks, are
        // linked to the root: each must be covered. The other items stand
        // alone, to be covered at most once.
        const std::int32_t item = h - 1;
        // Item 94 is unit 1, digit 5. For a cell item u has no meaning, and the choice below does
        // not read it.
        const std::int32_t u = (item - 81) / 9;
        const bool exact = item < 81 ? given[item] == 0
                                     : !repeated[u] && (held[u] & 1U << ((item - 81) % 9 + 1)) == 0;
        if (exact) {
            x.left[h] = x.left[0];
            x.right[h] = 0;
            x.right[x.left[0]] = static_cast<std::int16_t>(h);
            x.left[0] = static_cast<std::int16_t>(h);
        } else {
            x.left[h] = static_cast<std::int16_t>(h);
            x.right[h] = static_cast<std::int16_t>(h);
        }
    }
    for (std::int32_t cell = 0; cell < 81; ++cell) {
        if (given[cell] != 0) {
            continue;
        }
        const std::uint32_t taken =
            held[unit_of(cell, 0)] | held[unit_of(cell, 1)] | held[unit_of(cell, 2)];
        for (std::int32_t d = 1; d <= 9; ++d) {
            // If a given peer holds value, the cell at `at` gets no option at all and the count
            // comes out 0.
            if ((taken >> d & 1U) == 0 && (cell != at || d == value)) {
                add_option(x, cell, d);
            }
        }
    }
    x.depth = 0;
    x.limit = limit < 1 ? 1 : limit;
    x.budget = budget;
    x.result = &r;
    search(x);
    return r;
}

std::int32_t cover_complete(const std::int32_t *const *tab, std::int32_t row, std::int32_t col,
                            std::int32_t value, long budget)
{
    const CoverResult r = cover_search(tab, row * 9 + col, value, 1, budget);
    // A completion found settles the matter; without one, only a search that ran to its end proves
    // there is none.
    return r.count > 0 ? 1 : r.settled ? 0 : -1;
}

bool is_completion(const std::int32_t *const *tab, std::int32_t at, std::int32_t value,
                   const std::int32_t *done)
{
    for (std::int32_t a = 0; a < 81; ++a) {
        const std::int32_t was = a == at ? 0 : tab[a / 9][a % 9];
        if (done[a] < 1 || done[a] > 9 || (was != 0 && done[a] != was) ||
            (a == at && done[a] != value)) {
            return false;
        }
        // Only open cells are compared with their peers, so two givens that clash do not make the
        // completion fail.
        for (std::int32_t b = 0; b < 81 && was == 0; ++b) {
            if (peers(a, b) && done[a] == done[b]) {
                return false;
            }
        }
    }
    return true;
}
