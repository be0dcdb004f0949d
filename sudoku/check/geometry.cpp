// The board's geometry, worked out at compile time: the 27 units (rows,
// columns, boxes) and their cells, each cell's 20 peers and its three
// units, and the 54 places where a box meets a row or a column. Everything
// the other parts of the check know about the shape of the board comes
// from here; nothing here changes at run time.
#include "check/check.h"

namespace sudoku_check
{
namespace
{

// The box of a cell, 0 to 8.
constexpr std::int32_t box_of(std::int32_t cell)
{
    return unit_of(cell, 2) - 18;
}

constexpr Geometry make_geometry()
{
    Geometry g{};
    for (std::int32_t i = 0; i < 9; ++i) {
        for (std::int32_t j = 0; j < 9; ++j) {
            g.unit[i][j] = static_cast<std::uint8_t>(i * 9 + j);
            g.unit[9 + i][j] = static_cast<std::uint8_t>(j * 9 + i);
            g.unit[18 + i][j] =
                static_cast<std::uint8_t>((i / 3 * 3 + j / 3) * 9 + i % 3 * 3 + j % 3);
        }
    }
    for (std::int32_t a = 0; a < cells; ++a) {
        std::int32_t n = 0;
        for (std::int32_t b = 0; b < cells; ++b) {
            const bool same_row = a / 9 == b / 9;
            const bool same_col = a % 9 == b % 9;
            if (a != b && (same_row || same_col || box_of(a) == box_of(b))) {
                g.peers[a][n++] = static_cast<std::uint8_t>(b);
                g.peer_bits[a][b / 64] |= std::uint64_t{1} << (b % 64);
            }
        }
    }
    for (std::int32_t a = 0; a < cells; ++a) {
        g.units_of[a] = 1U << unit_of(a, 0) | 1U << unit_of(a, 1) | 1U << unit_of(a, 2);
    }
    std::int32_t m = 0;
    for (std::int32_t line = 0; line < 18; ++line) {
        for (std::int32_t box = 0; box < 9; ++box) {
            const bool meets = line < 9 ? line / 3 == box / 3 : (line - 9) / 3 == box % 3;
            if (!meets) {
                continue;
            }
            Meet &e = g.meet[m];
            std::int32_t shared = 0;
            std::int32_t line_rest = 0;
            for (const std::uint8_t cell : g.unit[line]) {
                if (box_of(cell) == box) {
                    e.shared[shared++] = cell;
                } else {
                    e.line_rest[line_rest++] = cell;
                }
            }
            std::int32_t box_rest = 0;
            for (const std::uint8_t cell : g.unit[18 + box]) {
                const bool on_line = line < 9 ? cell / 9 == line : cell % 9 == line - 9;
                if (!on_line) {
                    e.box_rest[box_rest++] = cell;
                }
            }
            e.line = static_cast<std::uint8_t>(line);
            e.box = static_cast<std::uint8_t>(18 + box);
            ++m;
        }
    }
    return g;
}

constexpr Places make_places(const Geometry &g)
{
    Places p{};
    for (std::int32_t u = 0; u < unit_count; ++u) {
        for (std::int32_t k = 0; k < 9; ++k) {
            const std::int32_t cell = g.unit[u][k];
            p.unit[cell][u / 9] = static_cast<std::uint8_t>(u);
            p.at[cell][u / 9] = static_cast<std::uint8_t>(k);
        }
    }
    return p;
}

} // namespace

constinit const Geometry geo = make_geometry();
constinit const Places where = make_places(make_geometry());

} // namespace sudoku_check
