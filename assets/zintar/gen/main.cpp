// zintar's data generator: pictures, font and the compiled level into the run folder.
#include <cstdio>

#include "Files.h"
#include "Font.h"
#include "LevelCompiler.h"
#include "Pictures.h"
#include "kit/io.h"

int main(int argc, char** argv) try {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zintar_gen RUN_DIR SOURCE_DIR\n");
        return 2;
    }
    const std::string run = argv[1], src = argv[2];
    for (const auto& [name, img] : zgen::MakePictures())
        kit::write_file(run + "/Images/" + name, zgen::EncodeTga32(img));
    const zgen::FontOut font = zgen::MakeFont(kit::read_text(src + "/font5x7.txt"));
    kit::write_file(run + "/Font.bmp", zgen::EncodeBmp32(font.picture));
    kit::write_text(run + "/Font.ofi", font.metrics);
    kit::write_file(run + "/Levels/Level1.lev",
                    zgen::CompileLevel(kit::read_text(src + "/Level1.map"),
                                       kit::read_text(src + "/Level1.txt")));
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "zintar_gen: %s\n", e.what());
    return 1;
}
