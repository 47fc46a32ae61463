// The example program's data: a picture, an image font and the resource manifest.
#include <kit/kit.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

kit::Bytes Text(const std::string& s) {
    return kit::Bytes(s.begin(), s.end());
}

// A round badge with a soft rim: opaque body, partial alpha at the edge.
kit::Image Badge() {
    kit::Image img(48, 48);
    kit::fill_circle_aa(img, 23.5f, 23.5f, 22.0f, kit::Rgba(30, 60, 140));
    kit::fill_circle_aa(img, 23.5f, 23.5f, 17.0f, kit::Rgba(240, 190, 40));
    kit::fill_circle_aa(img, 18.0f, 18.0f, 5.0f, kit::Rgba(255, 250, 220));
    return img;
}

kit::Image Backdrop() {
    kit::Image img(640, 480, kit::Rgba(0, 0, 0));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool check = ((x / 32) + (y / 32)) % 2 == 0;
            const uint8_t v = uint8_t(40 + y / 12);
            img.at(x, y) = check ? kit::Rgba(v, uint8_t(v + 10), uint8_t(v + 30))
                                 : kit::Rgba(uint8_t(v - 10), v, uint8_t(v + 20));
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vexa_example_gen <run folder>\n");
        return 2;
    }
    const std::string run = argv[1];
    try {
        kit::write_file(run + "/images/badge.png", kit::encode_png(Badge()));
        kit::write_file(run + "/images/backdrop.png", kit::encode_png(Backdrop()));

        kit::FontStyle style;
        style.family = "Liberation Sans";
        style.pixel_size = 16;
        style.bold = true;
        style.charset = kit::Charset::Ascii;
        style.padding = 1;
        std::vector<uint8_t> codes;
        for (int c = 32; c < 127; ++c)
            if (c != '\\') codes.push_back(uint8_t(c));
        const kit::FontImage font = kit::render_font(style, codes);
        kit::write_file(run + "/fonts/small.png", kit::encode_png(font.fill));
        const std::string d = kit::font_descriptor(font, "small.png", 12);
        kit::write_file(run + "/fonts/small.txt", Text(d));

        const std::string manifest =
            "<ResourceManifest>\n"
            "<Resources id=\"General\">\n"
            "  <Image id=\"IMAGE_Badge\" path=\"images/badge.png\"/>\n"
            "  <Image id=\"IMAGE_Backdrop\" path=\"images/backdrop.png\"/>\n"
            "  <Font id=\"FONT_Small\" path=\"fonts/small.txt\"/>\n"
            "</Resources>\n"
            "</ResourceManifest>\n";
        kit::write_file(run + "/properties/resources.xml", Text(manifest));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexa_example_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
