// The scan converter of convex quadrilaterals shared by the quad fill and the rotated blits:
// one edge walker that hands each row's left and right edge (x and the texture position u, v
// carried along like x) to a span filler. Internal to the Bitmap sources and their tests.
#pragma once

#include <algorithm>
#include <cmath>

namespace quadscan {

struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

// One side of the quadrilateral as the walk reaches a row: x, u and v at that row and their
// steps per row.
struct Edge {
    float x = 0, u = 0, v = 0;
    float dx = 0, du = 0, dv = 0;
    int rowEnd = 0; // the first row past this edge
    int from = 0, to = 0;
};

// Keeps every row and column number well inside int, so that huge coordinates stay defined.
inline constexpr float COORDINATE_LIMIT = 1073741824.0f; // 2^30

inline int ceilToInt(float value) {
    return static_cast<int>(std::ceil(std::clamp(value, -COORDINATE_LIMIT, COORDINATE_LIMIT)));
}

namespace detail {

// Sets the edge from vertex e.from to vertex e.to up at the start row of e.from. False when
// the next vertex lies higher than the current one: the walk has turned and the fill ends.
inline bool beginEdge(Edge& e, const Vertex (&vert)[4], const int (&rows)[4]) {
    const Vertex& p = vert[e.from];
    const Vertex& q = vert[e.to];
    if (q.y < p.y)
        return false;
    e.rowEnd = rows[e.to];
    if (rows[e.to] > rows[e.from]) {
        const float inverse = 1.0f / (q.y - p.y);
        const float lead = static_cast<float>(rows[e.from]) - p.y;
        e.dx = (q.x - p.x) * inverse;
        e.du = (q.u - p.u) * inverse;
        e.dv = (q.v - p.v) * inverse;
        e.x = p.x + lead * e.dx;
        e.u = p.u + lead * e.du;
        e.v = p.v + lead * e.dv;
    }
    return true;
}

inline void step(Edge& e, float rows) {
    e.x += e.dx * rows;
    e.u += e.du * rows;
    e.v += e.dv * rows;
}

} // namespace detail

// Walks the rows firstRow .. endRow - 1 that the quadrilateral covers, calling
// span(row, left, right) for each. The walk starts at the top vertex (the first in list
// order with the smallest y; vertex 3 when it ties with vertex 0). The left side steps
// backward through the list and the right side forward, so only points listed clockwise on
// the screen (y down) give spans whose right edge lies right of the left edge. An edge from
// P to Q covers the rows ceil(P.y) .. ceil(Q.y) - 1; the walk ends when both sides reach the
// same vertex or one of them turns upward.
template <class SpanFn> void scanQuad(const Vertex (&vert)[4], int firstRow, int endRow, SpanFn&& span) {
    for (const Vertex& p : vert) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.u) || !std::isfinite(p.v))
            return;
    }
    int rows[4];
    for (int i = 0; i < 4; ++i)
        rows[i] = ceilToInt(vert[i].y);
    int top = 0;
    for (int i = 1; i < 4; ++i) {
        if (vert[i].y < vert[top].y)
            top = i;
    }
    if (top == 0 && vert[3].y == vert[0].y)
        top = 3;

    Edge left, right;
    left.from = right.from = top;
    left.to = (top + 3) % 4;
    right.to = (top + 1) % 4;
    if (!detail::beginEdge(left, vert, rows) || !detail::beginEdge(right, vert, rows))
        return;
    int row = rows[top];
    // Moves a side past the edges that end at or above the row (stepping 3 is backward, 1
    // forward); false when the fill ends.
    const auto passFinishedEdges = [&](Edge& side, const Edge& other, int step) {
        while (row >= side.rowEnd) {
            side.from = side.to;
            if (side.from == other.from)
                return false;
            side.to = (side.from + step) % 4;
            if (!detail::beginEdge(side, vert, rows))
                return false;
        }
        return true;
    };
    for (;;) {
        if (!passFinishedEdges(left, right, 3) || !passFinishedEdges(right, left, 1))
            return;
        if (row >= endRow)
            return;
        if (row < firstRow) {
            // Rows above the first drawn one are passed over, up to the next vertex at most.
            const int skip = std::min({left.rowEnd, right.rowEnd, firstRow}) - row;
            detail::step(left, static_cast<float>(skip));
            detail::step(right, static_cast<float>(skip));
            row += skip;
            continue;
        }
        span(row, static_cast<const Edge&>(left), static_cast<const Edge&>(right));
        detail::step(left, 1.0f);
        detail::step(right, 1.0f);
        ++row;
    }
}

} // namespace quadscan
