// The game's picture list: 27 pictures in a fixed order, the index used everywhere.
#pragma once
#include <vector>

#include "engine/Engine.h"

extern std::vector<PTexture> Images;

// Picture numbers.
enum ImageIndex {
    IMG_AIM = 0,
    IMG_SKY = 1,
    IMG_MAN_STAND = 2,
    IMG_MAN_RUN = 3,
    IMG_HEAD = 4,
    IMG_WEAPON = 5,
    IMG_GRASS = 6,
    IMG_GROUND = 7,
    IMG_STONE = 8,
    IMG_BORDER1 = 9,
    IMG_BORDER2 = 10,
    IMG_BORDER3 = 11,
    IMG_BUSH1 = 12,
    IMG_BUSH2 = 13,
    IMG_TREE = 14,
    IMG_BULLET = 15,
    IMG_WEAPON_FIRE = 16,
    IMG_TRAIL = 17,
    IMG_SPARK = 18,
    IMG_MONSTER = 19,
    IMG_MON_HEAD = 20,
    IMG_MON_BITE = 21,
    IMG_BLOOD = 22,
    IMG_PIECE1 = 23,
    IMG_COUNT = 27
};

struct TImageEntry {
    const char* File;
    int FrameW, FrameH;  // 0: not animated
};
extern const TImageEntry ImageTable[IMG_COUNT];

// Appends one picture from "Images\" + name.
PTexture LoadImage(const char* name);
void LoadImages();
