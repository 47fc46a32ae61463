// Test fixture: the main form started on the generated data without a window; small maps
// built in memory, keys and mouse delivered as the window would, ticks run one by one.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/events.h"
#include "pack/Messages.h"
#include "uActors.h"
#include "uEditor.h"
#include "uMain.h"
#include "uMap.h"
#include "uMenu.h"

namespace krobo_test {

inline std::string RunDir() {
    const char* r = std::getenv("QUINTET_RUN_DIR");
    return r ? std::string(r) : std::string();
}

inline bool HasData() {
    return std::filesystem::exists(RunDir() + "/data/resources.asdb");
}

class Game : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HasData()) GTEST_SKIP() << "no generated data in " << RunDir();
        form = std::make_unique<TfrmMain>();
        form->ProgramFolder = RunDir();
        ASSERT_TRUE(form->FormCreate()) << form->InitError;
        pack::ClearLastMessage();
    }
    void TearDown() override { form.reset(); }

    // An empty level of w x h cells with a floor row; the state is playing.
    void Level(int w, int h, int floorRow) {
        form->ClearLevel();
        form->Map->SetSize(w, h, true);
        form->SurfaceLevel = uint16_t(h - 1);
        for (int c = 0; c < w; ++c) Cell(c, floorRow, TCollisionMapItem::solid);
        form->State = TGameState::playing;
    }
    void Cell(int c, int r, TCollisionMapItem v) { form->Map->SetCell(c, r, v); }
    // The hero with its feet on the top of row `row` at column `col`.
    TKrobo* Hero(float x, float feetY) {
        auto* h = new TKrobo(form->World.get());
        h->X = x;
        h->Y = feetY - float(h->Collide.Bottom);
        form->Hero = h;
        form->Map->StartPoint = {h->X, h->Y};
        return h;
    }
    template <class T>
    T* Enemy(float x, float feetY, uint8_t direction) {
        auto* e = new T(form->World.get());
        e->X = x;
        e->Y = feetY - float(e->Collide.Bottom);
        e->Direction = direction;
        return e;
    }
    void Key(int scan, bool down) {
        host::Event e;
        e.type = down ? host::EventType::KeyDown : host::EventType::KeyUp;
        e.scan = scan;
        form->FormEvent(e);
    }
    void Mouse(host::EventType type, int x, int y, host::MouseButton b = host::MouseButton::Left) {
        host::Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.button = b;
        form->FormEvent(e);
    }
    void Click(int x, int y, host::MouseButton b = host::MouseButton::Left) {
        Mouse(host::EventType::MouseMove, x, y);
        Mouse(host::EventType::MouseDown, x, y, b);
        Tick();
        Mouse(host::EventType::MouseUp, x, y, b);
        Tick();
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) form->TimerProcess();
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (auto* s : form->World->List())
            if (auto* p = dynamic_cast<TPopupLabel*>(s); p && p->Text == text) ++n;
        return n;
    }
    template <class T>
    int CountOf() const {
        int n = 0;
        for (auto* s : form->World->List()) n += dynamic_cast<T*>(s) != nullptr && !s->IsDead();
        return n;
    }
    static constexpr int kEsc = 1, kLeft = 203, kRight = 205, kUp = 200, kDown = 208, kSpace = 57,
                         kLShift = 42, kS = 31, kL = 38;
    std::unique_ptr<TfrmMain> form;
};

}  // namespace krobo_test
