// The statue mesh, a standing figure on a two-step plinth: built from tubes and ellipsoids
// and fitted to the figure's box (x +-0.2008, y +-0.1709, z +-0.5). Shared by the generator of
// the game's mesh tables and by the picture generator that draws the figure on the title.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace statue_mesh {

using V3 = std::array<double, 3>;

inline V3 add(V3 a, V3 b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline V3 sub(V3 a, V3 b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline V3 mul(V3 a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline V3 cross(V3 a, V3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double dot(V3 a, V3 b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline V3 norm(V3 a) {
    const double l = std::sqrt(dot(a, a));
    return l > 0 ? mul(a, 1.0 / l) : V3{0, 0, 1};
}

inline constexpr double kPi = 3.14159265358979323846;

struct Tri {
    int v[3], n[3], t[3];
};

struct Mesh {
    std::vector<V3> verts, normals;
    std::vector<std::array<double, 2>> uvs;
    std::vector<Tri> tris;

    int vertex(V3 p) {
        verts.push_back(p);
        return int(verts.size()) - 1;
    }
    int normal(V3 n) {
        normals.push_back(norm(n));
        return int(normals.size()) - 1;
    }
    int uv(double u, double v) {
        uvs.push_back({u, v});
        return int(uvs.size()) - 1;
    }
    void tri(int a, int b, int c, int na, int nb, int nc, int ta, int tb, int tc) {
        tris.push_back({{a, b, c}, {na, nb, nc}, {ta, tb, tc}});
    }
};

// Texture v follows the height so the marble veins run along the figure.
inline double tex_v(double z) {
    return 0.05 + 0.9 * (0.5 - z);
}

struct Ring {
    double t;       // 0..1 along the axis
    double ra, rb;  // radii across the two frame axes
};

// A closed tube from p0 to p1 with elliptic sections; smooth normals shared with the vertices.
inline void tube(Mesh& m, V3 p0, V3 p1, const std::vector<Ring>& rings, int segs, double u0,
                 double u1) {
    const V3 axis = norm(sub(p1, p0));
    V3 helper = std::fabs(axis[2]) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
    V3 e1 = norm(cross(helper, axis));
    V3 e2 = cross(axis, e1);
    if (std::fabs(axis[2]) >= 0.9) {  // vertical parts: e1 along x, e2 along y
        e1 = {1, 0, 0};
        e2 = norm(cross(axis, e1));
    }
    const double len = std::sqrt(dot(sub(p1, p0), sub(p1, p0)));
    std::vector<std::vector<int>> vi(rings.size()), ni(rings.size()), ti(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        const V3 c = add(p0, mul(axis, rings[r].t * len));
        // Slope of the radius for the normals.
        const size_t a = r == 0 ? 0 : r - 1, b = r + 1 < rings.size() ? r + 1 : r;
        const double dr = ((rings[b].ra + rings[b].rb) - (rings[a].ra + rings[a].rb)) * 0.5;
        const double dt = (rings[b].t - rings[a].t) * len;
        const double slope = dt > 0 ? -dr / dt : 0;
        for (int s = 0; s <= segs; ++s) {
            const double ang = 2 * kPi * s / segs;
            const double ca = std::cos(ang), sa = std::sin(ang);
            if (s < segs) {
                const V3 p = add(c, add(mul(e1, ca * rings[r].ra), mul(e2, sa * rings[r].rb)));
                vi[r].push_back(m.vertex(p));
                const V3 radial = add(mul(e1, ca / std::max(rings[r].ra, 1e-4)),
                                      mul(e2, sa / std::max(rings[r].rb, 1e-4)));
                ni[r].push_back(m.normal(add(norm(radial), mul(axis, slope))));
            }
            const V3 pz = add(c, add(mul(e1, ca * rings[r].ra), mul(e2, sa * rings[r].rb)));
            ti[r].push_back(m.uv(u0 + (u1 - u0) * s / segs, tex_v(pz[2])));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segs; ++s) {
            const int s1 = (s + 1) % segs;
            m.tri(vi[r][s], vi[r][s1], vi[r + 1][s1], ni[r][s], ni[r][s1], ni[r + 1][s1], ti[r][s],
                  ti[r][s + 1], ti[r + 1][s + 1]);
            m.tri(vi[r][s], vi[r + 1][s1], vi[r + 1][s], ni[r][s], ni[r + 1][s1], ni[r + 1][s],
                  ti[r][s], ti[r + 1][s + 1], ti[r + 1][s]);
        }
    // Caps: a fan round a centre vertex at each end.
    for (int end = 0; end < 2; ++end) {
        const size_t r = end == 0 ? 0 : rings.size() - 1;
        if (rings[r].ra < 1e-4) continue;
        const V3 c = add(p0, mul(axis, rings[r].t * len));
        const int cv = m.vertex(c);
        const int cn = m.normal(end == 0 ? mul(axis, -1) : axis);
        const int ct = m.uv((u0 + u1) * 0.5, tex_v(c[2]));
        for (int s = 0; s < segs; ++s) {
            const int s1 = (s + 1) % segs;
            if (end == 0)
                m.tri(cv, vi[r][s1], vi[r][s], cn, cn, cn, ct, ti[r][s + 1], ti[r][s]);
            else
                m.tri(cv, vi[r][s], vi[r][s1], cn, cn, cn, ct, ti[r][s], ti[r][s + 1]);
        }
    }
}

// Ellipsoid with poles along z.
inline void ellipsoid(Mesh& m, V3 c, V3 r, int segs, int rings, double u0, double u1) {
    std::vector<std::vector<int>> vi(size_t(rings) + 1);
    std::vector<std::vector<int>> ti(size_t(rings) + 1);
    for (int i = 0; i <= rings; ++i) {
        const double phi = kPi * i / rings;  // 0 top .. pi bottom
        const double sp = std::sin(phi), cp = std::cos(phi);
        for (int s = 0; s <= segs; ++s) {
            const double th = 2 * kPi * s / segs;
            const V3 unit = {sp * std::cos(th), sp * std::sin(th), cp};
            const V3 p = {c[0] + r[0] * unit[0], c[1] + r[1] * unit[1], c[2] + r[2] * unit[2]};
            if (s < segs && (i == 0 || i == rings) && s > 0) {
                vi[size_t(i)].push_back(vi[size_t(i)][0]);  // one pole vertex
            } else if (s < segs) {
                vi[size_t(i)].push_back(m.vertex(p));
                m.normal({unit[0] / r[0], unit[1] / r[1], unit[2] / r[2]});
            }
            ti[size_t(i)].push_back(m.uv(u0 + (u1 - u0) * s / segs, tex_v(p[2])));
        }
    }
    // Normals were added in step with the vertices of this part.
    const int base_v = vi[0][0];
    const int base_n = int(m.normals.size()) - (int(m.verts.size()) - base_v);
    auto n_of = [&](int v) { return base_n + (v - base_v); };
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segs; ++s) {
            const int s1 = (s + 1) % segs;
            const int a = vi[size_t(i)][size_t(s)], b = vi[size_t(i)][size_t(s1)];
            const int cc = vi[size_t(i) + 1][size_t(s1)], d = vi[size_t(i) + 1][size_t(s)];
            const int ta = ti[size_t(i)][size_t(s)], tb = ti[size_t(i)][size_t(s) + 1];
            const int tc = ti[size_t(i) + 1][size_t(s) + 1], td = ti[size_t(i) + 1][size_t(s)];
            if (i != 0) m.tri(a, d, cc, n_of(a), n_of(d), n_of(cc), ta, td, tc);
            if (i != rings - 1) m.tri(a, cc, b, n_of(a), n_of(cc), n_of(b), ta, tc, tb);
        }
}

// Axis-aligned box with flat faces.
inline void box(Mesh& m, V3 lo, V3 hi) {
    const V3 corner[8] = {{lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]},
                          {lo[0], hi[1], lo[2]}, {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]},
                          {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
    int v[8];
    for (int i = 0; i < 8; ++i) v[i] = m.vertex(corner[i]);
    struct F {
        int a, b, c, d;
        V3 n;
    };
    const F faces[6] = {{4, 5, 6, 7, {0, 0, 1}},  {3, 2, 1, 0, {0, 0, -1}},
                        {0, 1, 5, 4, {0, -1, 0}}, {2, 3, 7, 6, {0, 1, 0}},
                        {1, 2, 6, 5, {1, 0, 0}},  {3, 0, 4, 7, {-1, 0, 0}}};
    for (const F& f : faces) {
        const int n = m.normal(f.n);
        const int t0 = m.uv(0.02, 0.98), t1 = m.uv(0.98, 0.98), t2 = m.uv(0.98, 0.80),
                  t3 = m.uv(0.02, 0.80);
        m.tri(v[f.a], v[f.b], v[f.c], n, n, n, t0, t1, t2);
        m.tri(v[f.a], v[f.c], v[f.d], n, n, n, t0, t2, t3);
    }
}

inline Mesh build() {
    Mesh m;
    // Plinth in two steps; the figure stands on it facing -y.
    box(m, {-0.2008, -0.1709, -0.5}, {0.2008, 0.1709, -0.40});
    box(m, {-0.17, -0.14, -0.40}, {0.17, 0.14, -0.33});
    const int S = 16;
    for (int side = -1; side <= 1; side += 2) {
        const double x = 0.042 * side;
        // Foot, leg (ankle, calf, knee, thigh), hip.
        ellipsoid(m, {x, -0.018, -0.318}, {0.026, 0.05, 0.014}, 10, 5, 0.0, 0.5);
        tube(m, {x, 0.0, -0.33}, {x * 1.08, 0.0, 0.07},
             {{0.0, 0.018, 0.02},
              {0.08, 0.02, 0.022},
              {0.25, 0.03, 0.032},
              {0.42, 0.024, 0.026},
              {0.5, 0.026, 0.027},
              {0.7, 0.036, 0.036},
              {0.9, 0.044, 0.042},
              {1.0, 0.045, 0.04}},
             S, 0.0, 0.5);
        // Arm from shoulder to wrist, then the hand.
        tube(m, {0.098 * side, 0.0, 0.29}, {0.13 * side, -0.01, 0.04},
             {{0.0, 0.028, 0.028},
              {0.15, 0.026, 0.025},
              {0.45, 0.02, 0.02},
              {0.55, 0.019, 0.018},
              {0.8, 0.017, 0.015},
              {1.0, 0.013, 0.012}},
             10, 0.5, 1.0);
        ellipsoid(m, {0.133 * side, -0.012, 0.02}, {0.014, 0.018, 0.03}, 8, 5, 0.5, 1.0);
        // Shoulder ball.
        ellipsoid(m, {0.092 * side, 0.0, 0.285}, {0.034, 0.032, 0.03}, 10, 6, 0.5, 1.0);
    }
    // Torso: hips, waist, chest, shoulders.
    tube(m, {0.0, 0.0, 0.03}, {0.0, 0.0, 0.31},
         {{0.0, 0.07, 0.045},
          {0.15, 0.092, 0.052},
          {0.35, 0.078, 0.045},
          {0.5, 0.076, 0.046},
          {0.7, 0.088, 0.054},
          {0.85, 0.096, 0.055},
          {0.95, 0.08, 0.046},
          {1.0, 0.05, 0.032}},
         S + 2, 0.0, 1.0);
    // Neck and head with a nose toward the front.
    tube(m, {0.0, 0.0, 0.3}, {0.0, 0.0, 0.375}, {{0.0, 0.026, 0.026}, {1.0, 0.022, 0.024}}, 10, 0.0,
         1.0);
    ellipsoid(m, {0.0, 0.0, 0.432}, {0.043, 0.05, 0.068}, S, 10, 0.0, 1.0);
    ellipsoid(m, {0.0, -0.048, 0.425}, {0.008, 0.012, 0.014}, 6, 4, 0.0, 1.0);
    // Hair knot at the back of the head.
    ellipsoid(m, {0.0, 0.03, 0.46}, {0.03, 0.03, 0.03}, 8, 5, 0.0, 1.0);
    return m;
}

// Maps the bounding box exactly onto x +-0.2008, y +-0.1709, z +-0.5.
inline void fit(Mesh& m) {
    V3 lo = m.verts[0], hi = m.verts[0];
    for (const V3& v : m.verts)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    const V3 half = {0.2008, 0.1709, 0.5};
    for (V3& v : m.verts)
        for (int k = 0; k < 3; ++k)
            v[k] = -half[k] + (v[k] - lo[k]) / (hi[k] - lo[k]) * 2 * half[k];
}

}  // namespace statue_mesh
