// Concave polygon scan conversion with an active edge list (Heckbert's method), pixel centres
// sampled.
#include "graphics/PolygonScan.h"

#include <algorithm>
#include <cmath>

namespace Vexa {

namespace {

struct Edge {
    double x;   // x where the edge crosses the current scan line's centre
    double dx;  // change of x per scan line
    int index;  // edge from vertex index to index + 1 (cyclic)
};

struct Vertex {
    double x;
    double y;
};

// Conversion that stays defined for coordinates far outside the int range.
int ToInt(double d) {
    if (!(d > -1e9)) return -1000000000;
    if (d > 1e9) return 1000000000;
    return int(d);
}

}  // namespace

std::vector<Span> ScanConvertPolygon(const Point* points, int count, float tx, float ty,
                                     const Rect& clip, int maxSpans) {
    std::vector<Span> spans;
    if (points == nullptr || count < 1 || clip.IsEmpty()) return spans;

    std::vector<Vertex> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        v[size_t(i)] = Vertex{double(points[i].x) + double(tx), double(points[i].y) + double(ty)};

    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[size_t(i)] = i;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return v[size_t(a)].y < v[size_t(b)].y; });

    const double ymin = v[size_t(order.front())].y;
    const double ymax = v[size_t(order.back())].y;
    const int clipBottom = clip.y + clip.h - 1;
    const int clipRight = clip.x + clip.w - 1;
    const int y0 = std::max(ToInt(std::ceil(ymin - 0.5)), clip.y);
    const int y1 = std::min(ToInt(std::floor(ymax - 0.5)), clipBottom);

    std::vector<Edge> active;
    auto removeEdge = [&](int i) {
        for (size_t j = 0; j < active.size(); ++j)
            if (active[j].index == i) {
                active.erase(active.begin() + long(j));
                return;
            }
    };
    auto insertEdge = [&](int i, int y) {
        const int j = i < count - 1 ? i + 1 : 0;
        const Vertex* p;
        const Vertex* q;
        if (v[size_t(i)].y < v[size_t(j)].y) {
            p = &v[size_t(i)];
            q = &v[size_t(j)];
        } else {
            p = &v[size_t(j)];
            q = &v[size_t(i)];
        }
        const double dx = (q->x - p->x) / (q->y - p->y);
        active.push_back(Edge{dx * (double(y) + 0.5 - p->y) + p->x, dx, i});
    };

    int k = 0;  // next vertex in y order
    for (int y = y0; y <= y1; ++y) {
        const double ys = double(y) + 0.5;
        // Vertices crossed since the last line change the active edges around them.
        for (; k < count && v[size_t(order[size_t(k)])].y <= ys; ++k) {
            const int i = order[size_t(k)];
            const int prev = i > 0 ? i - 1 : count - 1;
            if (v[size_t(prev)].y <= ys)
                removeEdge(prev);
            else if (v[size_t(prev)].y > ys)
                insertEdge(prev, y);
            const int next = i < count - 1 ? i + 1 : 0;
            if (v[size_t(next)].y <= ys)
                removeEdge(i);
            else if (v[size_t(next)].y > ys)
                insertEdge(i, y);
        }
        std::sort(active.begin(), active.end(),
                  [](const Edge& a, const Edge& b) { return a.x < b.x; });
        for (size_t j = 0; j + 1 < active.size(); j += 2) {
            const int xl = std::max(ToInt(std::ceil(active[j].x - 0.5)), clip.x);
            const int xr = std::min(ToInt(std::floor(active[j + 1].x - 0.5)), clipRight);
            if (xl <= xr) {
                if (int(spans.size()) >= maxSpans) return spans;
                spans.push_back(Span{xl, y, xr - xl + 1});
            }
        }
        for (Edge& e : active) e.x += e.dx;
    }
    return spans;
}

}  // namespace Vexa
