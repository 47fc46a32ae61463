// Map files: any bytes parse without harm, what parses completely writes back the same, and
// whatever a file holds loads into the game's world and the editor and runs a few ticks
// there (far-out positions, huge or empty grids, unknown kinds).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "MapFile.h"
#include "uEditor.h"
#include "uMain.h"
#include "uMap.h"

namespace {

// The main form without a device: no pictures, no sound, no window.
TfrmMain& Form() {
    static TfrmMain* form = [] {
        auto* f = new TfrmMain();
        f->World = std::make_unique<pack::TSpriteEngine>(f->Canvas, &f->Images);
        f->MenuSprites = std::make_unique<pack::TSpriteEngine>(f->Canvas, &f->Images);
        f->Particles = std::make_unique<pack::TParticleManager>(f->Canvas);
        f->Map = std::make_unique<TMap>(&f->SurfaceLevel);
        f->Map->SetSize(20, 30, true);
        f->Levels = std::make_unique<std::vector<std::string>>();
        f->frmEditor = std::make_unique<TfrmEditor>();
        return f;
    }();
    return *form;
}

const std::string& MapPath() {
    static const std::string path = [] {
        char dir[] = "/tmp/krobo_map_fuzzer_XXXXXX";
        if (!::mkdtemp(dir)) std::abort();
        return std::string(dir) + "/fuzz.map";
    }();
    return path;
}

// Frames visit every cell and the scenery grows with the width: only small grids are played,
// drawn and edited, so each run stays quick; larger ones are only loaded.
constexpr int kPlayedSide = 256;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("QUINTET_HEADLESS", "1", 1);  // message boxes go to stderr
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMapFile m;
    std::string error;
    if (ParseMapFile(data, size, m, &error)) {
        const std::vector<uint8_t> out = WriteMapFile(m);
        if (out.size() > size || !std::equal(out.begin(), out.end(), data)) std::abort();
    }
    std::ofstream(MapPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const bool small = m.Width <= kPlayedSide && m.Height <= kPlayedSide;
    TfrmMain& f = Form();
    // In the game: loaded as a level, played a few ticks.
    f.State = TGameState::playing;
    f.Lives = 0;
    f.Levels->assign({MapPath()});
    if (small) {
        f.LoadLevel(0);
        for (int i = 0; i < 4 && f.State == TGameState::playing; ++i) {
            f.TimerProcess();
            f.DeviceRender();
        }
    } else {
        f.ClearLevel();
        f.Map->LoadFromFile(MapPath());
    }
    // In the editor: records kept as they are, drawn and saved again.
    f.ClearLevel();
    f.State = TGameState::editor;
    if (small) {
        f.Map->LoadFromFile(MapPath());
        f.TimerProcess();
        f.DeviceRender();
        f.Map->SaveToFile(MapPath());
    }
    f.ClearLevel();
    f.State = TGameState::menu;
    return 0;
}
