// The collision grid, its queries, and loading and saving levels into the world and editor.
#include "uMap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "MapFile.h"
#include "pack/Files.h"
#include "pack/Messages.h"
#include "uActors.h"
#include "uEditor.h"
#include "uMain.h"

bool TMap::SetSize(int32_t width, int32_t height, bool clear) {
    if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > MaxCells) return false;
    if (surface_ && Height - 1 == int32_t(*surface_)) *surface_ = uint16_t(height - 1);
    Width = width;
    Height = height;
    Cells.resize(size_t(width));
    for (auto& col : Cells) {
        col.resize(size_t(height), TCollisionMapItem::zero);
        if (clear) std::fill(col.begin(), col.end(), TCollisionMapItem::zero);
    }
    return true;
}

TCollisionMapItem TMap::GetCell(int32_t col, int32_t row) const {
    return Inside(col, row) ? Cells[size_t(col)][size_t(row)] : TCollisionMapItem::zero;
}

void TMap::SetCell(int32_t col, int32_t row, TCollisionMapItem item) {
    if (Inside(col, row)) Cells[size_t(col)][size_t(row)] = item;
}

namespace {

// Truncating toward zero, as the original's Trunc(x) div 32 did.
bool CellOf(float x, float y, int32_t& col, int32_t& row) {
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9f || std::fabs(y) > 1e9f)
        return false;
    col = int32_t(std::trunc(x)) / 32;
    row = int32_t(std::trunc(y)) / 32;
    return frmMain->Map->Inside(col, row);
}

}  // namespace

bool IsFree(float x, float y) {
    int32_t c, r;
    if (!CellOf(x, y, c, r)) return true;
    return frmMain->Map->Cells[size_t(c)][size_t(r)] != TCollisionMapItem::solid;
}

TCollisionMapItem CellAt(float x, float y) {
    int32_t c, r;
    if (!CellOf(x, y, c, r)) return TCollisionMapItem::zero;
    return frmMain->Map->Cells[size_t(c)][size_t(r)];
}

namespace {

// Host's reason names the file itself; the box names it once already.
std::string Reason(std::string why, const std::string& path) {
    const std::string native = pack::NativePath(path);
    if (why.rfind(native + ": ", 0) == 0) return why.substr(native.size() + 2);
    if (const size_t at = why.find(" " + native); at != std::string::npos)
        why.erase(at, native.size() + 1);
    return why;
}

// A tile's pixel position as the file's 32 bits hold it (2^31 - 1 comes back from its float).
int32_t FilePixel(float v) {
    if (!(v == v)) return 0;
    return int32_t(std::clamp(double(std::trunc(v)), double(INT32_MIN), double(INT32_MAX)));
}

// Far beyond any grid (65535 cells of 32 pixels) yet exact in a float.
constexpr int32_t kFarPixels = 1 << 24;

}  // namespace

TMapRead ReadMap(const std::string& path, TMapFile& m, std::string* why) {
    m = {};
    if (!pack::PathPresent(path)) return TMapRead::missing;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!pack::ReadWholeFile(path, bytes, &error)) {
        if (why) *why = Reason(error, path);
        return TMapRead::refused;
    }
    const bool complete = ParseMapFile(bytes.data(), bytes.size(), m, &error);
    if (bytes.size() < 13) {
        if (why) *why = error;
        return TMapRead::refused;
    }
    if (int64_t(m.Width) * int64_t(m.Height) > TMap::MaxCells) {
        if (why)
            *why = "the map is too large (" + std::to_string(m.Width) + " x " +
                   std::to_string(m.Height) + " cells)";
        return TMapRead::refused;
    }
    if (!complete && why) *why = error;
    return complete ? TMapRead::complete : TMapRead::partial;
}

bool TMap::LoadFromFile(const std::string& path) {
    TMapFile m;
    std::string error;
    const TMapRead read = ReadMap(path, m, &error);
    if (read == TMapRead::missing) return true;
    if (read == TMapRead::refused) {  // nothing of the world has changed
        pack::ShowError("I/O error: \"" + path + "\": " + error);
        return false;
    }
    TfrmMain& f = *frmMain;
    f.World->Clear();
    f.Hero = nullptr;
    f.SetSky(m.TimeOfDay);
    f.SurfaceLevel = m.Surface;
    if (f.State == TGameState::editor && f.frmEditor) f.frmEditor->ShowMapHeader(m);
    SetSize(m.Width, m.Height, false);  // the size was checked by ReadMap
    for (const TMapRecord& r : m.Cells)
        if (r.Value >= 1 && r.Value <= 3)
            SetCell(r.X, r.Y, TCollisionMapItem(r.Value));  // outside: ignored
    for (const TMapRecord& r : m.Tiles) new TTile(f.World.get(), float(r.X), float(r.Y), r.Value);
    for (const TMapRecord& r : m.Objects) {
        if (f.State == TGameState::editor) {
            if (r.Value == 0)
                f.PlayerStart = {r.X, r.Y};
            else
                f.MapObjects.push_back({r.X, r.Y, r.Value});
            continue;
        }
        const float x = float(std::clamp(r.X, -kFarPixels, kFarPixels)),
                    y = float(std::clamp(r.Y, -kFarPixels, kFarPixels));
        switch (r.Value) {
            case 0:
                if (!f.Hero) f.Hero = new TKrobo(f.World.get());
                f.Hero->X = x;
                f.Hero->Y = y;
                StartPoint = {x, y};
                break;
            case 4:
                new TScoreBonus(f.World.get(), x + 16, y + 16);
                break;
            case 8:
                new THealthBonus(f.World.get(), x + 16, y + 16);
                break;
            case 5: {
                auto* e = new TEnemy1(f.World.get());
                e->X = x, e->Y = y;
                break;
            }
            case 6: {
                auto* e = new TEnemy2(f.World.get());
                e->X = x, e->Y = y;
                break;
            }
            case 7: {
                auto* e = new TEnemy3(f.World.get());
                e->X = x, e->Y = y;
                break;
            }
            default:
                break;
        }
    }
    if (read == TMapRead::partial) {
        pack::ShowError("I/O error: \"" + path + "\": " + error);
        return false;
    }
    return true;
}

bool TMap::SaveToFile(const std::string& path) {
    TfrmMain& f = *frmMain;
    TMapFile m;
    m.Width = uint16_t(Width);
    m.Height = uint16_t(Height);
    m.Surface = f.SurfaceLevel;
    m.TimeOfDay = f.frmEditor ? uint8_t(f.frmEditor->TimeIndex()) : 0;
    for (int32_t c = 0; c < Width; ++c)
        for (int32_t r = 0; r < Height; ++r)
            if (Cells[size_t(c)][size_t(r)] != TCollisionMapItem::zero)
                m.Cells.push_back({c, r, uint8_t(Cells[size_t(c)][size_t(r)])});
    for (pack::TSprite* s : f.World->List())
        if (dynamic_cast<TTile*>(s))
            m.Tiles.push_back({FilePixel(s->X), FilePixel(s->Y), uint8_t(s->PatternIndex)});
    m.Objects.push_back({f.PlayerStart.X, f.PlayerStart.Y, 0});
    for (const TMapObject& o : f.MapObjects) m.Objects.push_back({o.X, o.Y, o.Kind});
    if (m.Cells.size() > 65535 || m.Tiles.size() > 65535 || m.Objects.size() > 65535) {
        pack::ShowError("I/O error: \"" + path + "\": too many records for a map file");
        return false;
    }
    std::string error;
    if (!pack::AtomicWrite(path, WriteMapFile(m), &error)) {
        pack::ShowError("I/O error: \"" + path + "\": " + error);
        return false;
    }
    return true;
}
