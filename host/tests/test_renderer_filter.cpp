// Texture sampling: nearest by default, linear per texture or for the whole renderer.
#include <gtest/gtest.h>

#include <vector>

#include "host/renderer.h"
#include "host/window.h"

namespace {

// A black|white pair of texels stretched to 8 pixels: the middle row read back.
struct Stretch {
    std::unique_ptr<host::Window> w;
    host::TextureId a = 0, b = 0;
    Stretch() {
        host::WindowDesc d;
        d.logical_w = 16;
        d.logical_h = 2;
        d.backend = host::Backend::Renderer;
        d.headless = true;
        w = host::Window::create(d);
        const uint32_t px[2] = {0xFF000000, 0xFFFFFFFF};
        a = w->renderer()->create_texture(2, 1, px);
        b = w->renderer()->create_texture(2, 1, px);
    }
    // Texture a drawn at x 0..7, b at 8..15; the green channel of each pixel.
    std::vector<int> row() {
        host::Renderer* r = w->renderer();
        w->set_frame_capture(true);
        r->clear(0xFF000000);
        host::Quad q;
        q.dst_w = 8, q.dst_h = 2;
        r->draw(a, q);
        q.dst_x = 8;
        r->draw(b, q);
        r->present();
        std::vector<uint32_t> f;
        int fw = 0, fh = 0;
        EXPECT_TRUE(w->read_frame(f, fw, fh));
        std::vector<int> g;
        for (int x = 0; x < 16 && fw == 16; ++x) g.push_back((f[x] >> 8) & 0xFF);
        return g;
    }
};

bool has_grey(const std::vector<int>& g, int from, int to) {
    for (int x = from; x < to; ++x)
        if (g[x] != 0 && g[x] != 255) return true;
    return false;
}

TEST(RendererFilter, NearestUnlessChosenPerTextureOrForTheRenderer) {
    Stretch s;
    ASSERT_NE(s.a, 0);
    auto g = s.row();
    ASSERT_EQ(g.size(), 16u);
    EXPECT_FALSE(has_grey(g, 0, 16));  // two hard halves
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[7], 255);

    s.w->renderer()->set_filter(s.b, host::Filter::Linear);
    g = s.row();
    EXPECT_FALSE(has_grey(g, 0, 8));  // a keeps the renderer's nearest
    EXPECT_TRUE(has_grey(g, 8, 16));
    for (int x = 9; x < 15; ++x) EXPECT_LE(g[x], g[x + 1]) << x;  // a ramp, dark to light

    // The renderer's choice reaches a; b's own choice wins over it.
    s.w->renderer()->set_filter(0, host::Filter::Linear);
    s.w->renderer()->set_filter(s.b, host::Filter::Nearest);
    g = s.row();
    EXPECT_TRUE(has_grey(g, 0, 8));
    EXPECT_FALSE(has_grey(g, 8, 16));

    // A destroyed texture's choice does not stick to an unknown id.
    s.w->renderer()->destroy_texture(s.b);
    s.w->renderer()->set_filter(s.b, host::Filter::Linear);
    s.w->renderer()->set_filter(12345, host::Filter::Linear);
}

}  // namespace
