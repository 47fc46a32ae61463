// Level file reading, the solid-ground query and the sky, tile and border drawing.
#include "uLevel.h"

#include <cstring>

#include "Zintar.h"
#include "host/files.h"
#include "uCreatures.h"
#include "uImg.h"

TMap WallMap{}, GroundLayer{}, OverLayer{};

namespace {

PTexture Picture(int n) {
    return n > 0 && n < int(Images.size()) ? Images[size_t(n)] : nullptr;
}

uint8_t At(const TMap& m, int tx, int ty) {
    if (tx < 0 || tx >= LevelW || ty < 0 || ty >= LevelH) return 0;
    return m[MapIndex(tx, ty)];
}

void DrawLayer(const TMap& layer) {
    const int cx = Camera->X / 16, cy = Camera->Y / 16;
    for (int ty = cy - 8; ty <= cy + 42; ++ty) {
        if (ty < 0 || ty >= LevelH) continue;
        for (int tx = cx - 8; tx <= cx + 52; ++tx) {
            if (tx < 0 || tx >= LevelW) continue;
            const PTexture t = Picture(layer[MapIndex(tx, ty)]);
            if (t)
                SSprite_Draw(t, float(16 * tx), float(16 * ty), float(t->Width), float(t->Height),
                             255, 0, 1);
        }
    }
}

}  // namespace

bool ReadLevel(const uint8_t* data, size_t size, TLevelData& out, std::string* error) {
    if (size < CreaturesOffset) {
        if (error)
            *error = "the file is too short (" + std::to_string(size) + " bytes, at least " +
                     std::to_string(CreaturesOffset) + " needed)";
        return false;
    }
    std::memcpy(out.Wall.data(), data, MapBytes);
    std::memcpy(out.Ground.data(), data + MapBytes, MapBytes);
    std::memcpy(out.Over.data(), data + 2 * MapBytes, MapBytes);
    const size_t n = size_t(data[3 * MapBytes]) | size_t(data[3 * MapBytes + 1]) << 8;
    if ((size - CreaturesOffset) / CreatureRecordBytes < n) {
        if (error) *error = "the file is cut short inside its creature list";
        return false;
    }
    out.Creatures.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* r = data + CreaturesOffset + CreatureRecordBytes * i;
        TCreatureRecord& c = out.Creatures[i];
        c.Kind = r[0];
        std::memcpy(&c.X, r + 1, 4);  // little-endian 32-bit floats
        std::memcpy(&c.Y, r + 5, 4);
        c.Facing = r[9];
    }
    return true;
}

bool LoadLevel(const std::string& path, std::string* error) {
    const host::fs::path file = host::data_path(path);
    // The level file has one exact size (about 150 KB); 1 MB is the most read.
    constexpr uint64_t kLevelFileLimit = 1u << 20;
    std::string why, read_error;
    const auto bytes = host::read_file(file, &read_error, kLevelFileLimit);
    static TLevelData level;  // 150 KB: kept off the stack
    level.Creatures.clear();
    if (!bytes)
        why = "the file cannot be opened (" + read_error + ")";
    else if (!ReadLevel(bytes->data(), bytes->size(), level, &why)) {
    } else if (level.Creatures.empty())
        why = "the level has no creature (no player)";
    if (!why.empty()) {
        if (error) *error = "Cannot load level \"" + file.string() + "\": " + why;
        return false;
    }
    WallMap = level.Wall;
    GroundLayer = level.Ground;
    OverLayer = level.Over;
    Creatures.assign(level.Creatures.size(), TCreature{});
    for (size_t i = 0; i < level.Creatures.size(); ++i) {
        const TCreatureRecord& r = level.Creatures[i];
        TCreature& c = Creatures[i];
        c.Kind = r.Kind;
        c.X = r.X;
        c.Y = r.Y;
        c.Angle = r.Facing == 1 ? 180 : 0;
        c.Alive = 1;
    }
    SetupCreatures();
    return true;
}

bool IsWall(int x, int y) {
    const int tx = x / 16, ty = y / 16;  // truncates toward zero: -15..-1 test row/column 0
    if (tx < 0 || tx >= LevelW || ty < 0 || ty >= LevelH) return false;
    return WallMap[MapIndex(tx, ty)] == 1;
}

void DrawBackground() {
    const uint8_t on = Camera->On;
    Camera->On = 0;
    const PTexture sky = Picture(1);
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 12; ++c)
            SSprite_Draw(sky, float(64 * c), float(64 * r), 64, 64, 255, 0, 1);
    Camera->On = on;
    DrawLayer(GroundLayer);
}

void DrawOverLayer() {
    DrawLayer(OverLayer);
}

void DrawBorders() {
    const int cx = Camera->X / 16, cy = Camera->Y / 16;
    for (int ty = cy; ty <= cy + 40; ++ty) {
        if (ty < 0 || ty >= LevelH) continue;
        for (int tx = cx; tx <= cx + 50; ++tx) {
            if (tx < 0 || tx >= LevelW) continue;
            const int v = GroundLayer[MapIndex(tx, ty)];
            if (v < 6 || v > 8) continue;
            const PTexture b = Picture(v + 3);
            const int L = At(GroundLayer, tx - 1, ty), U = At(GroundLayer, tx, ty - 1);
            const int R = At(GroundLayer, tx + 1, ty), D = At(GroundLayer, tx, ty + 1);
            const int UL = At(GroundLayer, tx - 1, ty - 1), UR = At(GroundLayer, tx + 1, ty - 1);
            const int DR = At(GroundLayer, tx + 1, ty + 1), DL = At(GroundLayer, tx - 1, ty + 1);
            const bool left = tx > 0, top = ty > 0, right = tx < LevelW - 1,
                       bottom = ty < LevelH - 1;
            auto other = [v](int n) { return n != v && n != 6; };
            auto draw = [&](int dx, int dy, int frame) {
                ASprite_Draw(b, float(16 * tx + dx), float(16 * ty + dy), 16, 16, frame, 255, 0, 1);
            };
            if (left && other(L)) draw(-2, 0, 1);
            if (top && other(U)) draw(0, -2, 2);
            if (right && other(R)) draw(2, 0, 3);
            if (bottom && other(D)) draw(0, 2, 4);
            if (left && top && L == v && U == v && other(UL)) draw(-2, -2, 5);
            if (right && top && R == v && U == v && other(UR)) draw(2, -2, 6);
            if (right && bottom && R == v && D == v && other(DR)) draw(2, 2, 7);
            if (left && bottom && L == v && D == v && other(DL)) draw(-2, 2, 8);
        }
    }
}
