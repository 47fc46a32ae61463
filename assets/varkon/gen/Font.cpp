// The menu font: glyph layers rendered from a bold system face and the descriptor that ties them.
#include "Gen.h"

namespace varkon_gen {

void WriteFont(Output& out) {
    kit::FontStyle style;
    style.family = "Liberation Sans";
    style.pixel_size = 22;
    style.bold = true;
    style.charset = kit::Charset::Ascii;
    style.outline = 1;
    style.outline_color = kit::kWhite;  // tinted black by the layer
    style.shadow_dx = 2;
    style.shadow_dy = 2;
    style.shadow_color = kit::Rgba(255, 255, 255, 170);
    style.padding = 2;
    std::vector<uint8_t> codes;
    for (int c = 32; c < 127; ++c)
        if (c != '\\') codes.push_back(uint8_t(c));
    const kit::FontImage font = kit::render_font(style, codes);

    out.Raw("fonts/ArialBlack16Bold.png", kit::encode_png(font.fill));
    out.Raw("fonts/ArialBlack16Bold_outline.png", kit::encode_png(font.outline));
    out.Raw("fonts/ArialBlack16Bold_shadow.png", kit::encode_png(font.shadow));

    std::string d;
    d += "# The one font of the menus, captions and messages: white letters over a dark rim and "
         "shadow.\n";
    d += kit::font_descriptor(font, "ArialBlack16Bold.png", 16);
    d += "LayerSetLineSpacingOffset Main 2;\n";
    d += "CreateLayerFrom Rim Main;\n";
    d += "LayerSetImage Rim 'ArialBlack16Bold_outline.png';\n";
    d += "LayerSetColorMult Rim (0, 0, 0.1, 1);\n";
    d += "LayerSetBaseOrder Rim -1;\n";
    d += "CreateLayerFrom Shadow Main;\n";
    d += "LayerSetImage Shadow 'ArialBlack16Bold_shadow.png';\n";
    d += "LayerSetColorMult Shadow (0, 0, 0, 0.8);\n";
    d += "LayerSetBaseOrder Shadow -2;\n";
    out.Raw("fonts/ArialBlack16Bold.txt", kit::Bytes(d.begin(), d.end()));
    out.FontEntry("General", "FONT_ArialBlack16Bold", "fonts/ArialBlack16Bold.txt");
}

}  // namespace varkon_gen
