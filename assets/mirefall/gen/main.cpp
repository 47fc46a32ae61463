// Generates mirefall's pictures, music and sounds into its run folder (same bytes every build).
#include <cstdio>

#include "Gen.h"

int main(int argc, char** argv) try {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mirefall_gen RUN_DIR [ASSETS_DIR]\n");
        return 2;
    }
    const std::string run = argv[1];
    mirefall_gen::WriteTiles(run + "/data/gfx");
    mirefall_gen::WritePictures(run + "/data/gfx");
    mirefall_gen::WriteAudio(run + "/data");
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "mirefall_gen: %s\n", e.what());
    return 1;
}
