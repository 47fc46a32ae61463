// The application seam: the process-wide pointer and deferred deletion.
#include <gtest/gtest.h>

#include "fakes/FakeApp.h"

namespace Vexa {
namespace {

struct Tracked {
    std::vector<int>* log;
    int id;
    Tracked* alsoDefer = nullptr;
    ~Tracked() {
        log->push_back(id);
        if (alsoDefer != nullptr && gApp != nullptr) gApp->DeferDelete(alsoDefer);
    }
};

TEST(GraphicsAppCore, PointerFollowsTheApplicationsLife) {
    EXPECT_EQ(gApp, nullptr);
    {
        Vexa::Test::FakeApp app;
        EXPECT_EQ(gApp, &app);
    }
    EXPECT_EQ(gApp, nullptr);
}

TEST(GraphicsAppCore, DeferredDeletionWaitsAndHappensOnce) {
    std::vector<int> log;
    Vexa::Test::FakeApp app;
    auto* a = new Tracked{&log, 1};
    auto* b = new Tracked{&log, 2};
    auto* c = new Tracked{&log, 3};
    b->alsoDefer = c;  // deleting b defers c: it goes in the same processing
    app.DeferDelete(a);
    app.DeferDelete(a);
    app.DeferDelete(b);
    EXPECT_TRUE(log.empty()) << "nothing is deleted during the walk";
    EXPECT_TRUE(app.IsDeferred(a));
    app.ProcessDeferredDeletes();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    app.ProcessDeferredDeletes();
    EXPECT_EQ(log.size(), 3u);
    // What is still waiting goes with the application.
    auto* d = new Tracked{&log, 4};
    {
        Vexa::Test::FakeApp other;
        other.DeferDelete(d);
    }
    EXPECT_EQ(log.back(), 4);
}

TEST(GraphicsAppCore, TurnedAndSubpixelDrawing) {
    // Turned by 0 equals a normal draw through the general path; by pi it is mirrored both ways.
    std::vector<uint32_t> px = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    MemoryImage src;
    src.SetPixels(px.data(), 2, 2);
    auto fresh = [] {
        auto img = std::make_unique<MemoryImage>();
        img->Create(4, 4);
        return img;
    };
    auto dest = fresh();
    dest->BltTurned(&src, 1, 1, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White(), 0, 0.0, 1.0f,
                    1.0f);
    EXPECT_EQ(dest->GetPixels()[5] >> 24, 255u);
    EXPECT_EQ(dest->GetPixels()[5] & 0xFF, 0u) << "1 * 255 * 255 / 65536";
    dest = fresh();
    std::vector<uint32_t> bright = {0xFF0000FFu, 0xFF000080u, 0xFF000040u, 0xFF000020u};
    src.SetPixels(bright.data(), 2, 2);
    dest->BltTurned(&src, 1, 1, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White(), 0,
                    3.14159265358979, 1.0f, 1.0f);
    EXPECT_EQ(dest->GetPixels()[5] & 0xFF, (0x20u * 255 * 255) / 65536);
    EXPECT_EQ(dest->GetPixels()[10] & 0xFF, (0xFFu * 255 * 255) / 65536);
    EXPECT_EQ(dest->GetPixels()[0], 0u);
    // Sub-pixel positions round to the nearest pixel and respect the clip.
    dest = fresh();
    dest->BltSubpixel(&src, 1.6f, 0.4f, Rect(0, 0, 2, 2), Rect(0, 0, 3, 4), Color::White(), 0);
    EXPECT_NE(dest->GetPixels()[2], 0u);
    EXPECT_EQ(dest->GetPixels()[3], 0u) << "cut by the clip";
}

}  // namespace
}  // namespace Vexa
