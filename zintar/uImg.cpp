// Loading of the 27 pictures with their frame sizes.
#include "uImg.h"

#include <string>

std::vector<PTexture> Images;

const TImageEntry ImageTable[IMG_COUNT] = {
    {"aim.tga", 0, 0},       {"sky.tga", 0, 0},       {"man_s.tga", 0, 0},
    {"man_r.tga", 64, 64},   {"head.tga", 0, 0},      {"weapon1.tga", 0, 0},
    {"grass.tga", 0, 0},     {"ground.tga", 0, 0},    {"stone.tga", 0, 0},
    {"border1.tga", 16, 16}, {"border2.tga", 16, 16}, {"border3.tga", 16, 16},
    {"kust1.tga", 0, 0},     {"kust2.tga", 0, 0},     {"tree1.tga", 0, 0},
    {"bullet1.tga", 0, 0},   {"weapon1s.tga", 0, 0},  {"prtcl1.tga", 0, 0},
    {"prtcl2.tga", 0, 0},    {"monster.tga", 64, 64}, {"mon_head.tga", 0, 0},
    {"mon_at.tga", 64, 64},  {"prtcl3.tga", 0, 0},    {"mon_pr1.tga", 0, 0},
    {"mon_pr2.tga", 0, 0},   {"mon_pr3.tga", 0, 0},   {"mon_pr4.tga", 0, 0},
};

PTexture LoadImage(const char* name) {
    PTexture t = Tex_LoadFromFile(std::string("Images\\") + name, -1, 266);
    Images.push_back(t);
    return t;
}

void LoadImages() {
    Images.clear();
    for (const auto& e : ImageTable) {
        PTexture t = LoadImage(e.File);
        if (e.FrameW > 0) Tex_SetFramesSize(t, e.FrameW, e.FrameH);
    }
}
