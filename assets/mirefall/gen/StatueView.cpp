// The statue for the title picture, drawn from the game's own mesh: a small z-buffered
// rasteriser with the marble texture, moonlight from the right and a cold rim light.
#include <algorithm>
#include <cmath>
#include <vector>

#include "../statue/StatueMesh.h"
#include "Gen.h"

namespace mirefall_gen {
namespace {

using statue_mesh::V3;

struct Lit {
    float r = 0, g = 0, b = 0;
    bool set = false;
};

}  // namespace

void DrawStatueFigure(kit::Image& img, const kit::Image& marble, float cx, float ground,
                      float height) {
    statue_mesh::Mesh m = statue_mesh::build();
    statue_mesh::fit(m);
    constexpr int kSS = 3;                 // samples per pixel side
    const double yaw = 0.42, elev = 0.12;  // turned toward the moon, seen from a little above
    const double cy_ = std::cos(yaw), sy_ = std::sin(yaw), ce = std::cos(elev), se = std::sin(elev);
    const double scale = height * kSS;
    // View space: x right, up, depth (smaller is nearer).
    auto view = [&](const V3& p) {
        const double x = p[0] * cy_ - p[1] * sy_, y = p[0] * sy_ + p[1] * cy_;
        return V3{x, p[2] * ce + y * se, y * ce - p[2] * se};
    };
    const int w = int(0.7 * scale) + 8, h = int(1.15 * scale) + 8;
    const double ox = w / 2.0, oy = h - 4 - 0.06 * scale;  // screen origin of (0, up = -0.5)
    std::vector<float> depth(size_t(w) * size_t(h), 1e9f);
    std::vector<Lit> px(size_t(w) * size_t(h));
    const V3 moon = statue_mesh::norm({0.85, 0.35, -0.35});  // from the right, above, in front
    const V3 eye = {0, 0, -1};
    std::vector<V3> vs(m.verts.size()), ns(m.normals.size());
    // Hollows (eye sockets, the valleys of the folds) hold less light: a vertex lying below
    // the mean of its neighbours along its normal is darkened.
    std::vector<V3> around(m.verts.size(), V3{0, 0, 0}), vnormal(m.verts.size(), V3{0, 0, 0});
    std::vector<double> edge(m.verts.size(), 0.0);
    std::vector<int> count(m.verts.size(), 0);
    for (const statue_mesh::Tri& t : m.tris)
        for (int k = 0; k < 3; ++k) {
            const size_t a = size_t(t.v[k]), b = size_t(t.v[(k + 1) % 3]);
            for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
                around[p] = statue_mesh::add(around[p], m.verts[q]);
                const V3 d = statue_mesh::sub(m.verts[q], m.verts[p]);
                edge[p] += std::sqrt(statue_mesh::dot(d, d));
                ++count[p];
            }
            vnormal[size_t(t.v[k])] = m.normals[size_t(t.n[k])];
        }
    std::vector<float> cavity(m.verts.size(), 1.0f);
    for (size_t i = 0; i < m.verts.size(); ++i) {
        if (!count[i]) continue;
        const V3 mean = statue_mesh::mul(around[i], 1.0 / count[i]);
        const double c = statue_mesh::dot(vnormal[i], statue_mesh::sub(mean, m.verts[i])) /
                         std::max(edge[i] / count[i], 1e-9);
        cavity[i] = float(std::clamp(1.0 - 2.2 * c, 0.45, 1.1));
    }
    for (size_t i = 0; i < m.verts.size(); ++i) vs[i] = view(m.verts[i]);
    for (size_t i = 0; i < m.normals.size(); ++i) ns[i] = statue_mesh::norm(view(m.normals[i]));
    for (const statue_mesh::Tri& t : m.tris) {
        double sx[3], syv[3], sz[3];
        for (int k = 0; k < 3; ++k) {
            const V3& p = vs[size_t(t.v[k])];
            sx[k] = ox + p[0] * scale;
            syv[k] = oy - (p[1] + 0.5) * scale;
            sz[k] = p[2];
        }
        const double area =
            (sx[1] - sx[0]) * (syv[2] - syv[0]) - (sx[2] - sx[0]) * (syv[1] - syv[0]);
        if (std::fabs(area) < 1e-9) continue;
        const int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]})))),
                  x1 = std::min(w - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]})))),
                  y0 = std::max(0, int(std::floor(std::min({syv[0], syv[1], syv[2]})))),
                  y1 = std::min(h - 1, int(std::ceil(std::max({syv[0], syv[1], syv[2]}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double px_ = x + 0.5, py_ = y + 0.5;
                double b[3];
                b[0] = ((sx[1] - px_) * (syv[2] - py_) - (sx[2] - px_) * (syv[1] - py_)) / area;
                b[1] = ((sx[2] - px_) * (syv[0] - py_) - (sx[0] - px_) * (syv[2] - py_)) / area;
                b[2] = 1 - b[0] - b[1];
                if (b[0] < 0 || b[1] < 0 || b[2] < 0) continue;
                const float z = float(b[0] * sz[0] + b[1] * sz[1] + b[2] * sz[2]);
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                if (z >= depth[i]) continue;
                depth[i] = z;
                V3 n{0, 0, 0};
                double u = 0, v = 0;
                float hollow = 0;
                for (int k = 0; k < 3; ++k) {
                    n = statue_mesh::add(n, statue_mesh::mul(ns[size_t(t.n[k])], b[k]));
                    u += m.uvs[size_t(t.t[k])][0] * b[k];
                    v += m.uvs[size_t(t.t[k])][1] * b[k];
                    hollow += cavity[size_t(t.v[k])] * float(b[k]);
                }
                n = statue_mesh::norm(n);
                if (statue_mesh::dot(n, eye) < 0)
                    n = statue_mesh::mul(n, -1);  // inner side of a cap
                // A weathered stone surface: the normal tilted by fine pitting of the texture.
                {
                    const float e = 1.0f / 256, fu = float(u) * 96, fv = float(v) * 96;
                    const float h0 = kit::value_noise(fu, fv, 141, 96),
                                hu = kit::value_noise(fu + e * 96, fv, 141, 96),
                                hv = kit::value_noise(fu, fv + e * 96, 141, 96);
                    const V3 tu = statue_mesh::norm(statue_mesh::cross({0, 1, 0}, n));
                    const V3 tv = statue_mesh::cross(n, tu);
                    n = statue_mesh::norm(statue_mesh::add(
                        n, statue_mesh::add(statue_mesh::mul(tu, (h0 - hu) * 0.3),
                                            statue_mesh::mul(tv, (h0 - hv) * 0.3))));
                }
                const kit::Rgba tex =
                    marble.at(std::clamp(int(u * marble.width), 0, marble.width - 1),
                              std::clamp(int(v * marble.height), 0, marble.height - 1));
                const float diffuse = float(std::max(0.0, statue_mesh::dot(n, moon)));
                const V3 half = statue_mesh::norm(statue_mesh::add(moon, eye));
                const float spec = float(std::pow(std::max(0.0, statue_mesh::dot(n, half)), 24.0));
                const float rim = float(std::pow(1.0 - std::fabs(statue_mesh::dot(n, eye)), 3.0));
                // Night: a violet ambient, pale blue moonlight and a soul-blue rim from behind.
                const float lr = 0.07f + 0.66f * diffuse, lg = 0.07f + 0.70f * diffuse,
                            lb = 0.13f + 0.80f * diffuse;
                Lit& o = px[i];
                o.r = (tex.r / 255.0f * lr + 0.12f * spec) * hollow + 0.05f * rim;
                o.g = (tex.g / 255.0f * lg + 0.13f * spec) * hollow + 0.16f * rim;
                o.b = (tex.b / 255.0f * lb + 0.17f * spec) * hollow + 0.38f * rim;
                o.set = true;
            }
    }
    // Down to pixels: coverage blends the figure into the night behind it.
    const int left = int(std::lround(cx - ox / kSS)), top = int(std::lround(ground - oy / kSS));
    for (int y = 0; y < h / kSS; ++y)
        for (int x = 0; x < w / kSS; ++x) {
            float r = 0, g = 0, b = 0;
            int n = 0;
            for (int sy = 0; sy < kSS; ++sy)
                for (int sx = 0; sx < kSS; ++sx) {
                    const Lit& l = px[size_t(y * kSS + sy) * size_t(w) + size_t(x * kSS + sx)];
                    if (!l.set) continue;
                    r += l.r, g += l.g, b += l.b, ++n;
                }
            const int tx = left + x, ty = top + y;
            if (!n || tx < 0 || ty < 0 || tx >= img.width || ty >= img.height) continue;
            const float cov = float(n) / (kSS * kSS);
            kit::Rgba& d = img.at(tx, ty);
            auto blend = [&](uint8_t under, float over) {
                return uint8_t(std::lround(
                    255.0f * Clamp01(under / 255.0f * (1 - cov) + Clamp01(over / float(n)) * cov)));
            };
            d = {blend(d.r, r), blend(d.g, g), blend(d.b, b), 255};
        }
}

}  // namespace mirefall_gen
