// Shapes: rectangles, lines, circles, ellipses and polygons, hard-edged and anti-aliased.
#include <algorithm>
#include <cmath>

#include "kit/draw.h"

namespace kit {

namespace {

inline void plot(Image& img, int x, int y, Rgba c, float coverage) {
    if (coverage <= 0.0f || !img.contains(x, y)) return;
    if (coverage >= 1.0f) {
        img.at(x, y) = blend_over(img.at(x, y), c);
        return;
    }
    img.at(x, y) = blend_over(img.at(x, y), c.with_alpha(uint8_t(c.a * coverage + 0.5f)));
}

// Bounding box of a float rect, clipped to the image.
struct Span {
    int x0, y0, x1, y1;  // inclusive-exclusive
};
Span clip_box(const Image& img, float x0, float y0, float x1, float y1) {
    return {std::max(0, int(std::floor(x0))), std::max(0, int(std::floor(y0))),
            std::min(img.width, int(std::ceil(x1)) + 1),
            std::min(img.height, int(std::ceil(y1)) + 1)};
}

}  // namespace

void fill_rect(Image& img, int x, int y, int w, int h, Rgba c) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, img.width), y1 = std::min(y + h, img.height);
    for (int yy = y0; yy < y1; ++yy) {
        Rgba* row = &img.at(0, yy);
        if (c.a == 255)
            std::fill(row + x0, row + std::max(x0, x1), c);
        else
            for (int xx = x0; xx < x1; ++xx) row[xx] = blend_over(row[xx], c);
    }
}

void rect(Image& img, int x, int y, int w, int h, Rgba c) {
    if (w <= 0 || h <= 0) return;
    hline(img, x, x + w - 1, y, c);
    if (h > 1) hline(img, x, x + w - 1, y + h - 1, c);
    if (h > 2) {
        vline(img, x, y + 1, y + h - 2, c);
        if (w > 1) vline(img, x + w - 1, y + 1, y + h - 2, c);
    }
}

void hline(Image& img, int x0, int x1, int y, Rgba c) {
    if (x1 < x0) std::swap(x0, x1);
    fill_rect(img, x0, y, x1 - x0 + 1, 1, c);
}

void vline(Image& img, int x, int y0, int y1, Rgba c) {
    if (y1 < y0) std::swap(y0, y1);
    fill_rect(img, x, y0, 1, y1 - y0 + 1, c);
}

void line(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        img.blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void line_aa(Image& img, float x0, float y0, float x1, float y1, float width, Rgba c) {
    const float hw = std::max(width, 0.5f) / 2.0f;
    const Span s = clip_box(img, std::min(x0, x1) - hw - 1, std::min(y0, y1) - hw - 1,
                            std::max(x0, x1) + hw + 1, std::max(y0, y1) + hw + 1);
    const float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            const float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
            const float dx = px - vx * t, dy = py - vy * t;
            plot(img, x, y, c, std::clamp(hw - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f));
        }
}

void circle(Image& img, int cx, int cy, int r, Rgba c) {
    if (r <= 0) {
        img.blend(cx, cy, c);
        return;
    }
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        const int pts[8][2] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                               {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (int i = 0; i < 8; ++i) {
            // Avoid double-blending the octant seams.
            bool dup = false;
            for (int j = 0; j < i; ++j) dup |= pts[j][0] == pts[i][0] && pts[j][1] == pts[i][1];
            if (!dup) img.blend(cx + pts[i][0], cy + pts[i][1], c);
        }
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

void fill_ellipse(Image& img, int cx, int cy, int rx, int ry, Rgba c) {
    if (rx < 0 || ry < 0) return;
    const float fx = rx + 0.5f, fy = ry + 0.5f;
    for (int dy = -ry; dy <= ry; ++dy) {
        const float t = 1.0f - (dy * dy) / (fy * fy);
        if (t < 0) continue;
        const int half = int(std::floor(fx * std::sqrt(t) - 0.5f + 0.5f));
        hline(img, cx - half, cx + half, cy + dy, c);
    }
}

void fill_circle(Image& img, int cx, int cy, int r, Rgba c) {
    fill_ellipse(img, cx, cy, r, r, c);
}

void fill_circle_aa(Image& img, float cx, float cy, float r, Rgba c) {
    fill_ellipse_aa(img, cx, cy, r, r, c);
}

namespace {
// Signed distance (approximate, pixels) from a point to an ellipse's edge.
inline float ellipse_dist(float dx, float dy, float rx, float ry) {
    const float f = dx * dx / (rx * rx) + dy * dy / (ry * ry) - 1.0f;
    const float gx = 2 * dx / (rx * rx), gy = 2 * dy / (ry * ry);
    const float g = std::sqrt(gx * gx + gy * gy);
    return g > 1e-6f ? f / g : -std::min(rx, ry);
}
}  // namespace

void fill_ellipse_aa(Image& img, float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    const Span s = clip_box(img, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
            plot(img, x, y, c,
                 std::clamp(0.5f - ellipse_dist(x + 0.5f - cx, y + 0.5f - cy, rx, ry), 0.0f, 1.0f));
}

void ellipse_aa(Image& img, float cx, float cy, float rx, float ry, float width, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    const float hw = width / 2;
    const Span s =
        clip_box(img, cx - rx - hw - 1, cy - ry - hw - 1, cx + rx + hw + 1, cy + ry + hw + 1);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const float d = std::fabs(ellipse_dist(x + 0.5f - cx, y + 0.5f - cy, rx, ry));
            plot(img, x, y, c, std::clamp(hw - d + 0.5f, 0.0f, 1.0f));
        }
}

void fill_polygon(Image& img, const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float ymin = pts[0].y, ymax = pts[0].y;
    for (const Point& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    std::vector<float> xs;
    for (int y = std::max(0, int(std::floor(ymin)));
         y < std::min(img.height, int(std::ceil(ymax)) + 1); ++y) {
        const float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int x0 = int(std::ceil(xs[i] - 0.5f)), x1 = int(std::ceil(xs[i + 1] - 0.5f)) - 1;
            if (x1 >= x0) hline(img, x0, x1, y, c);
        }
    }
}

void fill_polygon_aa(Image& img, const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float xmin = pts[0].x, xmax = pts[0].x, ymin = pts[0].y, ymax = pts[0].y;
    for (const Point& p : pts) {
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    const Span s = clip_box(img, xmin, ymin, xmax, ymax);
    if (s.x1 <= s.x0) return;
    constexpr int kSub = 4;
    std::vector<float> cover(size_t(s.x1 - s.x0));
    std::vector<float> xs;
    for (int y = s.y0; y < s.y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int sub = 0; sub < kSub; ++sub) {
            const float sy = y + (sub + 0.5f) / kSub;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                const Point a = pts[i], b = pts[(i + 1) % pts.size()];
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                    xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Exact horizontal coverage of [xa, xb) per pixel.
                const float xa = std::max(xs[i], float(s.x0)),
                            xb = std::min(xs[i + 1], float(s.x1));
                for (int x = int(std::floor(xa)); x < int(std::ceil(xb)); ++x) {
                    const float l = std::max(xa, float(x)), r = std::min(xb, float(x + 1));
                    if (r > l && x >= s.x0 && x < s.x1) cover[size_t(x - s.x0)] += (r - l) / kSub;
                }
            }
        }
        for (int x = s.x0; x < s.x1; ++x)
            plot(img, x, y, c, std::min(cover[size_t(x - s.x0)], 1.0f));
    }
}

void polygon_aa(Image& img, const std::vector<Point>& pts, float width, Rgba c) {
    // Drawn into a coverage mask first so the joints are not blended twice.
    if (pts.size() < 2) return;
    Image mask(img.width, img.height);
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point a = pts[i], b = pts[(i + 1) % pts.size()];
        line_aa(mask, a.x, a.y, b.x, b.y, width, kWhite);
    }
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (mask.at(x, y).a) plot(img, x, y, c, mask.at(x, y).a / 255.0f);
}

void fill_round_rect(Image& img, float x, float y, float w, float h, float radius, Rgba c) {
    if (w <= 0 || h <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    const Span s = clip_box(img, x, y, x + w, y + h);
    for (int yy = s.y0; yy < s.y1; ++yy)
        for (int xx = s.x0; xx < s.x1; ++xx) {
            const float qx = std::fabs(xx + 0.5f - cx) - hx, qy = std::fabs(yy + 0.5f - cy) - hy;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            const float d =
                std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
            plot(img, xx, yy, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

}  // namespace kit
