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

// A surface from a grid of points P(i, j), i = 0..rows along it, j = 0..cols-1 round it
// (closed). Normals are the area-weighted normals of the faces round each point, turned to
// point away from `inside`; texture u runs u0..u1 round, v follows the height.
template <class P>
void grid_surface(Mesh& m, int rows, int cols, P&& point, V3 inside, double u0, double u1) {
    std::vector<V3> pts;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j < cols; ++j) pts.push_back(point(i, j));
    auto at = [&](int i, int j) -> const V3& { return pts[size_t(i * cols + (j + cols) % cols)]; };
    std::vector<V3> acc(pts.size(), V3{0, 0, 0});
    auto add_face = [&](int ia, int ja, int ib, int jb, int ic, int jc) {
        const V3 fn = cross(sub(at(ib, jb), at(ia, ja)), sub(at(ic, jc), at(ia, ja)));
        for (auto [i, j] : {std::pair{ia, ja}, std::pair{ib, jb}, std::pair{ic, jc}}) {
            V3& a = acc[size_t(i * cols + (j + cols) % cols)];
            a = add(a, fn);
        }
    };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            add_face(i, j, i, j + 1, i + 1, j + 1);
            add_face(i, j, i + 1, j + 1, i + 1, j);
        }
    // Which way is out: most normals must point away from the inside point.
    double out = 0;
    for (size_t k = 0; k < pts.size(); ++k) out += dot(acc[k], sub(pts[k], inside));
    const double flip = out < 0 ? -1 : 1;
    const int base_v = int(m.verts.size()), base_n = int(m.normals.size());
    for (size_t k = 0; k < pts.size(); ++k) {
        m.vertex(pts[k]);
        const double l = std::sqrt(dot(acc[k], acc[k]));
        m.normal(l > 1e-12 ? mul(acc[k], flip) : sub(pts[k], inside));
    }
    std::vector<int> uv(size_t((rows + 1) * (cols + 1)));
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j)
            uv[size_t(i * (cols + 1) + j)] =
                m.uv(u0 + (u1 - u0) * j / cols, tex_v(at(i, j % cols)[2]));
    auto vid = [&](int i, int j) { return i * cols + j % cols; };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            int a = vid(i, j), b = vid(i, j + 1), c = vid(i + 1, j + 1), d = vid(i + 1, j);
            const int ta = uv[size_t(i * (cols + 1) + j)], tb = uv[size_t(i * (cols + 1) + j + 1)],
                      tc = uv[size_t((i + 1) * (cols + 1) + j + 1)],
                      td = uv[size_t((i + 1) * (cols + 1) + j)];
            if (flip > 0) {
                m.tri(base_v + a, base_v + b, base_v + c, base_n + a, base_n + b, base_n + c, ta,
                      tb, tc);
                m.tri(base_v + a, base_v + c, base_v + d, base_n + a, base_n + c, base_n + d, ta,
                      tc, td);
            } else {
                m.tri(base_v + a, base_v + c, base_v + b, base_n + a, base_n + c, base_n + b, ta,
                      tc, tb);
                m.tri(base_v + a, base_v + d, base_v + c, base_n + a, base_n + d, base_n + c, ta,
                      td, tc);
            }
        }
}

inline double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
inline double bump(double dx, double dz, double sx, double sz) {
    return std::exp(-(dx * dx) / (sx * sx) - (dz * dz) / (sz * sz));
}

// Sphere angles for a grid that is densest on the face (the front, about the eyes), so the
// features get vertices enough to show.
inline double face_theta(double s) {
    const double u = 2 * kPi * s;  // 0 at the front
    return u - 0.62 * std::sin(u) - kPi / 2;
}
inline double face_phi(double t) {
    return kPi * (0.001 + 0.998 * (t + 0.45 * std::sin(2 * kPi * t) / (2 * kPi)));
}

// The head: a sphere pushed and hollowed into a face looking toward -y (brow, eye sockets,
// nose, lips, chin) under hair drawn back into a knot, bowed a little toward the hands.
inline void head(Mesh& m, V3 c, V3 r, double bow) {
    const int rows = 30, cols = 40;
    const double cb = std::cos(bow), sb = std::sin(bow);
    grid_surface(
        m, rows, cols,
        [&](int i, int j) {
            const double phi = face_phi(double(i) / rows);   // from the crown down
            const double th = face_theta(double(j) / cols);  // j = 0 faces -y
            const double dx = std::sin(phi) * std::cos(th), dy = std::sin(phi) * std::sin(th),
                         dz = std::cos(phi);
            double k = 1.0;
            const double front = smooth(-0.2, -0.75, dy);  // 1 on the face
            // Face: jaw narrower than the skull, the features pushed out and hollowed in.
            const double jaw = 1.0 - 0.14 * smooth(0.1, -0.8, dz) * (0.4 + 0.6 * front);
            const double fz = dz - 0.1;  // the face a little above the sphere's middle
            k += front * (0.42 * bump(dx, fz + 0.06, 0.1, 0.22)   // nose ridge and tip
                          + 0.12 * bump(dx, fz - 0.2, 0.5, 0.08)  // brow
                          - 0.2 * bump(std::fabs(dx) - 0.3, fz - 0.07, 0.13, 0.09)   // eyes
                          + 0.06 * bump(std::fabs(dx) - 0.4, fz + 0.18, 0.18, 0.16)  // cheeks
                          + 0.1 * bump(dx, fz + 0.38, 0.2, 0.05)                     // upper lip
                          - 0.08 * bump(dx, fz + 0.44, 0.2, 0.022)   // the mouth's line
                          + 0.08 * bump(dx, fz + 0.5, 0.16, 0.05)    // lower lip
                          + 0.12 * bump(dx, fz + 0.7, 0.26, 0.12));  // chin
            // Hair over the crown and the back, combed in waves, gathered in a knot behind.
            const double hair = smooth(0.25, 0.55, dz - 0.9 * dy) * (1 - 0.8 * front);
            k += hair * (0.08 + 0.03 * std::sin(th * 11 + dz * 6));
            k += 0.35 * bump(dx, dz - 0.35, 0.35, 0.3) * smooth(0.2, 0.9, dy);
            const double px = dx * r[0] * k * jaw, py = dy * r[1] * k, pz = dz * r[2] * k;
            // Bowed forward about the neck.
            return V3{c[0] + px, c[1] + py * cb - pz * sb, c[2] + py * sb + pz * cb};
        },
        c, 0.0, 1.0);
}

// A mourner's hood over the head and down onto the shoulders, open round the face: the shell
// lies outside the head, and where the face is it sinks inside the head, so the rim of the
// opening frames the face.
inline void hood(Mesh& m, V3 c, V3 r, double bow) {
    const int rows = 22, cols = 32;
    const double cb = std::cos(bow), sb = std::sin(bow);
    grid_surface(
        m, rows, cols,
        [&](int i, int j) {
            const double phi = face_phi(double(i) / rows);
            const double th = face_theta(double(j) / cols);
            const double dx = std::sin(phi) * std::cos(th), dy = std::sin(phi) * std::sin(th),
                         dz = std::cos(phi);
            const double open =
                smooth(-0.05, -0.32, dy) * smooth(-0.8, -0.62, dz) * smooth(0.72, 0.5, dz);
            const double k = 1.3 - 0.65 * open + 0.03 * std::sin(th * 7 + dz * 3);
            // Below the ears the cloth falls wider and longer onto the shoulders.
            const double fall = std::max(0.0, -dz);
            const double px = dx * r[0] * k * (1 + 0.7 * fall),
                         py = dy * r[1] * k * (1 + 0.2 * fall),
                         pz = dz * r[2] * k * (1 + 1.3 * fall);
            return V3{c[0] + px, c[1] + py * cb - pz * sb, c[2] + py * sb + pz * cb};
        },
        c, 0.0, 1.0);
}

// The robe from the hem on the plinth to the neck: an elliptic section with folds falling
// from the shoulders, deeper and wider toward the hem, a cord at the waist.
inline void robe(Mesh& m) {
    const int rows = 20, cols = 36;
    struct Sec {
        double t, z, rx, ry, cy;
    };
    const Sec secs[] = {{0.0, -0.33, 0.122, 0.1, -0.006}, {0.12, -0.25, 0.106, 0.086, -0.004},
                        {0.35, -0.1, 0.088, 0.066, 0.0},  {0.55, 0.02, 0.074, 0.052, 0.004},
                        {0.72, 0.13, 0.084, 0.058, 0.0},  {0.84, 0.21, 0.092, 0.058, 0.002},
                        {0.9, 0.25, 0.084, 0.052, 0.004}, {0.96, 0.295, 0.05, 0.038, 0.006},
                        {1.0, 0.33, 0.026, 0.026, 0.004}};
    auto sec = [&](double t) {
        size_t k = 0;
        while (k + 2 < std::size(secs) && secs[k + 1].t < t) ++k;
        const Sec &a = secs[k], &b = secs[k + 1];
        const double f = smooth(0, 1, (t - a.t) / (b.t - a.t));
        return Sec{t, a.z + (b.z - a.z) * f, a.rx + (b.rx - a.rx) * f, a.ry + (b.ry - a.ry) * f,
                   a.cy + (b.cy - a.cy) * f};
    };
    grid_surface(
        m, rows, cols,
        [&](int i, int j) {
            const double t = double(i) / rows;
            const Sec s = sec(t);
            const double th = 2 * kPi * j / cols;
            const double fold = std::cos(9 * th + 0.8 * std::sin(3 * th + 1.3) + 2.0 * t);
            const double depth = 0.2 * std::pow(1 - t, 1.3) * smooth(1.0, 0.85, t) + 0.02;
            const double cord = 0.06 * bump(t - 0.55, 0, 0.025, 1);
            const double k = 1 + depth * fold + cord;
            return V3{s.rx * k * std::cos(th), s.cy + s.ry * k * std::sin(th), s.z};
        },
        V3{0, 0, 0}, 0.0, 1.0);
}

inline Mesh build() {
    Mesh m;
    // Plinth in two steps; the figure stands on it facing -y.
    box(m, {-0.2008, -0.1709, -0.5}, {0.2008, 0.1709, -0.40});
    box(m, {-0.17, -0.14, -0.40}, {0.17, 0.14, -0.33});
    robe(m);
    for (int side = -1; side <= 1; side += 2) {
        // Toes under the hem.
        ellipsoid(m, {0.032 * side, -0.1, -0.322}, {0.018, 0.026, 0.01}, 8, 4, 0.0, 0.5);
        // Sleeves: upper arm down the side, the forearm across to hands joined at the chest;
        // the sleeve opens wider toward the wrist.
        const V3 shoulder = {0.062 * side, 0.004, 0.232}, elbow = {0.1 * side, -0.02, 0.09},
                 wrist = {0.026 * side, -0.082, 0.15};
        tube(m, shoulder, elbow, {{0.0, 0.03, 0.03}, {0.5, 0.026, 0.026}, {1.0, 0.027, 0.027}}, 10,
             0.5, 1.0);
        // The sleeve hangs open below the forearm: its section deepens toward the wrist.
        tube(m, elbow, wrist,
             {{0.0, 0.027, 0.027}, {0.5, 0.03, 0.036}, {0.85, 0.034, 0.05}, {1.0, 0.03, 0.046}}, 12,
             0.5, 1.0);
        ellipsoid(m, elbow, {0.028, 0.028, 0.028}, 8, 5, 0.5, 1.0);
    }
    // Hands joined in prayer.
    ellipsoid(m, {0.0, -0.092, 0.168}, {0.022, 0.02, 0.036}, 10, 6, 0.0, 1.0);
    // Neck and head.
    tube(m, {0.0, 0.0, 0.29}, {0.0, -0.006, 0.36}, {{0.0, 0.026, 0.026}, {1.0, 0.021, 0.023}}, 10,
         0.0, 1.0);
    head(m, {0.0, -0.014, 0.41}, {0.046, 0.05, 0.055}, 0.2);
    hood(m, {0.0, -0.008, 0.41}, {0.046, 0.05, 0.055}, 0.2);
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
