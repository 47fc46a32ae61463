// Generates the scroller's data: Bo's, the cells' and the title's BMP pictures and the checked
// level text.
#include <kit/kit.h>

#include <cstdio>
#include <string>

#include "BoArt.h"
#include "FoodArt.h"
#include "TitleArt.h"

namespace {

// The level must be 40 lines of exactly 80 known characters with one goal; a slip stops the build.
std::string CheckedLevel(const std::string& text) {
    std::string out;
    int lines = 0, goals = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;  // blank lines and notes are not rows
        ++lines;
        if (line.size() != 80)
            throw kit::Error("level row " + std::to_string(lines) + " has " +
                             std::to_string(line.size()) + " characters, 80 expected");
        for (char c : line) {
            if (std::string("wecgb").find(c) == std::string::npos)
                throw kit::Error("level row " + std::to_string(lines) + ": unknown character");
            goals += c == 'b';
        }
        out += line + "\r\n";
    }
    if (lines != 40) throw kit::Error("level has " + std::to_string(lines) + " rows, 40 expected");
    if (goals != 1) throw kit::Error("level needs exactly one second Bo 'b'");
    return out;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sprintal_gen RUN_DIR SOURCE_DIR [PREVIEW.png]\n");
        return 2;
    }
    const std::string run = argv[1], src = argv[2];
    std::vector<std::pair<std::string, kit::Image>> preview;
    for (int n = 1; n <= 6; ++n) {
        const kit::Image bo = sprintal_art::BoPicture(n);
        kit::write_file(run + "/data/images/bo/" + std::to_string(n) + ".bmp", kit::encode_bmp(bo));
        preview.emplace_back("bo" + std::to_string(n), bo);
    }
    for (int n = 1; n <= 4; ++n) {
        const kit::Image food = sprintal_art::FoodPicture(n);
        kit::write_file(run + "/data/images/food/" + std::to_string(n) + ".bmp",
                        kit::encode_bmp(food));
        preview.emplace_back("food" + std::to_string(n), food);
    }
    const kit::Image title = sprintal_art::TitlePicture();
    kit::write_file(run + "/data/images/title.bmp", kit::encode_bmp(title));
    preview.emplace_back("title", title);
    kit::write_text(run + "/data/levels/level.txt",
                    CheckedLevel(kit::read_text(src + "/level.txt")));
    if (argc > 3) kit::save_image(argv[3], kit::contact_sheet(preview, 5, 6));
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "sprintal_gen: %s\n", e.what());
    return 1;
}
