// The matching rule. Within a unit that must hold every digit once, each
// cell needs a digit of its own and each digit a cell of its own; when every
// row and column must, each digit needs a place in every row, in a different
// column each time. Both are perfect matchings of nine things to nine
// partners, and a candidate that lies in no perfect matching stands in no
// completion.
//
// What it promises: match takes from `adj` exactly the choices that lie in
// no perfect matching, and answers false for a graph that has none;
// match_all takes those digits from the board's cells through drop, so the
// board's record of what changed stays whole. Without `prune` both only
// answer whether there is a perfect matching, and take nothing.
#include <bit>
#include <cstring>

#include "check/check.h"

namespace sudoku_check
{
namespace
{

// Matching: can nine things each be given a partner of their own among
// nine, thing i taking one of the partners in `adj[i]` (a perfect matching,
// found by augmenting paths)? A box missing five digits with only four cells
// that can take them has none: the singles do not see that until the search
// has filled most of the grid, and the search can take millions of branches
// to get there.
bool augment(const Set *adj, std::int8_t *owner, Set &seen, std::int32_t i)
{
    for (Set rest = static_cast<Set>(adj[i] & ~seen); rest != 0;
         rest = static_cast<Set>(adj[i] & ~seen)) {
        const auto bit = static_cast<Set>(rest & -rest);
        seen = static_cast<Set>(seen | bit);
        const std::int32_t partner = std::countr_zero(bit);
        if (owner[partner] < 0 || augment(adj, owner, seen, owner[partner])) {
            owner[partner] = static_cast<std::int8_t>(i);
            return true;
        }
    }
    return false;
}

// Most things find a free partner at once: the ones with a single choice
// take it first, then the others take the lowest one left, and only those
// that find none go looking for a path. False when there is no perfect
// matching; otherwise `owner` holds one, the thing matched to each partner.
bool perfect(const Set *adj, std::int8_t *owner)
{
    for (std::int32_t p = 0; p < 9; ++p) {
        owner[p] = -1;
    }
    Set taken = 0;
    std::int32_t left[9];
    std::int32_t n = 0;
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        for (std::int32_t i = 0; i < 9; ++i) {
            if (single(adj[i]) != (pass == 0)) {
                continue;
            }
            const auto free = static_cast<Set>(adj[i] & ~taken);
            if (free == 0) {
                left[n++] = i;
                continue;
            }
            const auto bit = static_cast<Set>(free & -free);
            taken = static_cast<Set>(taken | bit);
            owner[std::countr_zero(bit)] = static_cast<std::int8_t>(i);
        }
    }
    for (std::int32_t k = 0; k < n; ++k) {
        Set seen = 0;
        if (!augment(adj, owner, seen, left[k])) {
            return false;
        }
    }
    return true;
}

// Whether every open thing reaches every other by trades, `reach` holding
// the things each can trade with directly: the first reaches them all, and
// they all reach the first.
bool trade_freely(const Set *reach, Set open)
{
    const auto first = static_cast<Set>(open & -open);
    Set from = first;
    for (Set next = first; next != 0;) {
        Set more = 0;
        for (; next != 0; next = static_cast<Set>(next & (next - 1U))) {
            more = static_cast<Set>(more | reach[std::countr_zero(next)]);
        }
        next = static_cast<Set>(more & open & ~from);
        from = static_cast<Set>(from | next);
    }
    if (from != open) {
        return false;
    }
    Set to = first;
    for (bool grew = true; grew;) {
        grew = false;
        for (Set o = static_cast<Set>(open & ~to); o != 0; o = static_cast<Set>(o & (o - 1U))) {
            const std::int32_t i = std::countr_zero(o);
            if ((reach[i] & to) != 0) {
                to = static_cast<Set>(to | 1U << i);
                grew = true;
            }
        }
    }
    return to == open;
}

} // namespace

bool short_of_partners(const Set *adj, Set &things, Set &partners)
{
    std::int8_t owner[9];
    if (perfect(adj, owner)) {
        return false;
    }
    // Matched one by one from nothing, the first thing that finds no
    // partner names the things that share too few.
    for (std::int32_t p = 0; p < 9; ++p) {
        owner[p] = -1;
    }
    for (std::int32_t i = 0; i < 9; ++i) {
        Set seen = 0;
        if (!augment(adj, owner, seen, i)) {
            // Every partner that i reaches is taken by a thing that reaches
            // no free one either: those things and i share the partners seen.
            things = static_cast<Set>(1U << i);
            for (Set rest = seen; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
                things = static_cast<Set>(things | 1U << owner[std::countr_zero(rest)]);
            }
            partners = seen;
            return true;
        }
    }
    return false; // not reached: the graph has no perfect matching
}

namespace
{

// Then every choice that lies in no perfect matching at all is dropped from
// `adj`: thing i may keep partner p, matched now to thing j, only when j can
// reach i by trading partners along choices that exist (i to the thing
// matched to one of i's partners, and so on), so that the trades close into
// a loop. False when there is no perfect matching.
bool match_anew(Set *adj, bool prune)
{
    std::int8_t owner[9];
    if (!perfect(adj, owner)) {
        return false;
    }
    if (!prune) {
        return true;
    }
    // Things with a single choice keep it, and nothing can trade with them:
    // only the open ones are looked at. reach[i]: the things that i can
    // trade with, directly and then onwards.
    Set open = 0;
    for (std::int32_t i = 0; i < 9; ++i) {
        open = static_cast<Set>(open | (single(adj[i]) ? 0U : 1U << i));
    }
    if (single(open)) {
        return true;
    }
    Set reach[9] = {};
    for (Set o = open; o != 0; o = static_cast<Set>(o & (o - 1U))) {
        const std::int32_t i = std::countr_zero(o);
        for (Set rest = adj[i]; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            reach[i] = static_cast<Set>(reach[i] | 1U << owner[std::countr_zero(rest)]);
        }
    }
    // Most often every open thing can trade with every other, onwards:
    // then each keeps all its partners but those of things with a single
    // choice, and the closure below is not needed.
    if (trade_freely(reach, open)) {
        Set held = 0;
        for (std::int32_t i = 0; i < 9; ++i) {
            held = static_cast<Set>(held | (single(adj[i]) ? adj[i] : 0U));
        }
        for (Set o = open; o != 0; o = static_cast<Set>(o & (o - 1U))) {
            const std::int32_t i = std::countr_zero(o);
            adj[i] = static_cast<Set>(adj[i] & ~held);
        }
        return true;
    }
    for (Set ok = open; ok != 0; ok = static_cast<Set>(ok & (ok - 1U))) {
        const std::int32_t k = std::countr_zero(ok);
        for (Set oi = open; oi != 0; oi = static_cast<Set>(oi & (oi - 1U))) {
            const std::int32_t i = std::countr_zero(oi);
            if ((static_cast<std::uint32_t>(reach[i]) >> k & 1U) != 0) {
                reach[i] = static_cast<Set>(reach[i] | reach[k]);
            }
        }
    }
    for (Set o = open; o != 0; o = static_cast<Set>(o & (o - 1U))) {
        const std::int32_t i = std::countr_zero(o);
        Set keep = adj[i];
        for (Set rest = adj[i]; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            const std::int32_t partner = std::countr_zero(rest);
            const std::int32_t j = owner[partner];
            if (j != i && (static_cast<std::uint32_t>(reach[j]) >> i & 1U) == 0) {
                keep = static_cast<Set>(keep & ~(1U << partner));
            }
        }
        adj[i] = keep;
    }
    return true;
}

// The rules ask about the same unit, unchanged, again and again: on the
// boards of the levels of one search, and in every round of settling one
// board. The last answers are kept by what was asked, in a table of fixed
// size where a new answer takes the place of an old one.
enum class Asked : std::uint8_t { nothing, matchable, matched };
struct Answer {
    Set adj[9];
    Set left[9]; // adj as the matching left it
    Asked asked;
    bool yes;
};
constexpr std::uint32_t answers = 1024;
Answer g_answers[answers];

// The answer's place in the table, and whether it holds the answer to this
// question; if not, the question is written there, for its answer to follow.
Answer &answer_of(const Set *adj, Asked asked, bool &known)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, adj, sizeof a);
    std::memcpy(&b, adj + 4, sizeof b);
    const std::uint64_t h = (a * 0x9E3779B97F4A7C15U) ^ (b * 0xC2B2AE3D27D4EB4FU) ^ adj[8];
    Answer &r = g_answers[(h >> 40) % answers];
    known = r.asked == asked && std::memcmp(r.adj, adj, sizeof r.adj) == 0;
    if (!known) {
        r.asked = asked;
        std::memcpy(r.adj, adj, sizeof r.adj);
    }
    return r;
}

} // namespace

void forget_matchings()
{
    for (Answer &r : g_answers) {
        r.asked = Asked::nothing;
    }
}

bool match(Set *adj, bool prune)
{
    bool known = false;
    Answer &r = answer_of(adj, prune ? Asked::matched : Asked::matchable, known);
    if (known) {
        std::memcpy(adj, r.left, sizeof r.left);
        return r.yes;
    }
    r.yes = match_anew(adj, prune);
    std::memcpy(r.left, adj, sizeof r.left);
    return r.yes;
}

// Every unit that must hold each digit once gives its cells digits of their
// own, and when every row and column must, each digit stands once in every
// row and every column: digits that no such assignment gives a cell are
// taken from it. `changed` tells whether any set shrank (as in lock_lines).
bool match_all(Board &b, const Frame &f, Pending &p, bool &changed, bool prune)
{
    const std::uint32_t todo = b.news[match_rule] & f.full_units;
    b.news[match_rule] = 0;
    for (std::int32_t u = 0; u < unit_count; ++u) {
        if ((todo >> u & 1U) == 0) {
            continue;
        }
        Set adj[9];
        Set open = 0; // nonzero when some cell of the unit is open
        for (std::int32_t k = 0; k < 9; ++k) {
            adj[k] = b.cand[geo.unit[u][k]];
            open = static_cast<Set>(open | (adj[k] & (adj[k] - 1U)));
        }
        if (open == 0) {
            continue; // every cell decided, each apart from its peers
        }
        if (!match(adj, prune)) {
            return false;
        }
        for (std::int32_t k = 0; k < 9; ++k) {
            const std::uint8_t cell = geo.unit[u][k];
            if (!drop(b, f, cell, static_cast<Set>(b.cand[cell] & ~adj[k]), p)) {
                return false;
            }
        }
    }
    changed = b.news[match_rule] != 0;
    // The digits' rows and columns only once the units have nothing more to
    // give: the cheaper rules come first again.
    constexpr std::uint32_t lines = (1U << 18) - 1U;
    if (changed || todo == 0 || (f.full_units & lines) != lines) {
        return true;
    }
    Set adj[9][9] = {}; // for each digit, for each row: the columns that can take it
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        for (Set rest = b.cand[cell]; rest != 0; rest = static_cast<Set>(rest & (rest - 1U))) {
            Set &row = adj[std::countr_zero(rest)][cell / 9];
            row = static_cast<Set>(row | 1U << (cell % 9));
        }
    }
    for (std::int32_t d = 0; d < 9; ++d) {
        Set before[9];
        for (std::int32_t r = 0; r < 9; ++r) {
            before[r] = adj[d][r];
        }
        if (!match(adj[d], prune)) {
            return false;
        }
        for (std::int32_t r = 0; r < 9; ++r) {
            for (Set gone = static_cast<Set>(before[r] & ~adj[d][r]); gone != 0;
                 gone = static_cast<Set>(gone & (gone - 1U))) {
                const auto cell = static_cast<std::uint8_t>(r * 9 + std::countr_zero(gone));
                if (!drop(b, f, cell, static_cast<Set>(1U << d), p)) {
                    return false;
                }
            }
        }
    }
    changed = b.news[match_rule] != 0;
    return true;
}

} // namespace sudoku_check
