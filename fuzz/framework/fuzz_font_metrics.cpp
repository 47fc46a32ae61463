// Fuzz target: the image-font metrics reader (space width, ascent, then character/width pairs),
// then measuring and drawing long texts with the strip font it made, so sums of wild widths
// meet the int range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/AppCore.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace {

class FuzzApp : public Vexa::AppCore {
  public:
    void ShowFatalError(const std::string&) override {}
    void SetCursorKind(int) override {}
    std::unique_ptr<Vexa::MemoryImage> CreateDisplayImage() override {
        return std::make_unique<Vexa::MemoryImage>();
    }
    Vexa::SoundManager* GetSoundManager() override { return nullptr; }
    std::unique_ptr<Vexa::MemoryImage> LoadImageFile(const std::string&) override {
        return nullptr;
    }
};

// The reader takes a file: one per fuzzing process, rewritten for each input.
const std::string& MetricsPath() {
    static const std::string path =
        (getenv("TMPDIR") && *getenv("TMPDIR") ? std::string(getenv("TMPDIR")) : "/tmp") +
        "/fuzz_font_metrics_" + std::to_string(::getpid()) + ".txt";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzApp app;
    FILE* f = std::fopen(MetricsPath().c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    static Vexa::MemoryImage strip;
    if (strip.width == 0) strip.Create(64, 16);
    Vexa::ImageFont font(&strip, MetricsPath());
    static Vexa::MemoryImage screen;
    if (screen.width == 0) screen.Create(96, 32);
    Vexa::Graphics g(&screen);
    g.SetFont(&font);
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    const std::string longText = all + all + all + all;
    (void)font.StringWidth(longText);
    (void)font.CharWidth('a');
    int width = 0;
    font.DrawStringDetailed(&g, 2, 20, longText, Vexa::Color(200, 100, 50, 255), g.GetClipRect(),
                            nullptr, &width);
    font.DrawString(&g, 0x7FFFFFF0, 20, all, Vexa::Color(255, 255, 255, 255), g.GetClipRect());
    return 0;
}
