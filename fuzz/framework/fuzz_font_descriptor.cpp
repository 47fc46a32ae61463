// Fuzz target: the font descriptor language, then measuring and drawing with whatever font it made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/AppCore.h"
#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace {

// Every layer picture is the same small in-memory image; no files are touched.
class FuzzApp : public Vexa::AppCore {
  public:
    void ShowFatalError(const std::string&) override {}
    void SetCursorKind(int) override {}
    std::unique_ptr<Vexa::MemoryImage> CreateDisplayImage() override {
        return std::make_unique<Vexa::MemoryImage>();
    }
    Vexa::SoundManager* GetSoundManager() override { return nullptr; }
    std::unique_ptr<Vexa::MemoryImage> LoadImageFile(const std::string& path) override {
        if (path.find("missing") != std::string::npos) return nullptr;
        auto image = std::make_unique<Vexa::MemoryImage>();
        std::vector<uint32_t> pixels(64 * 16);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint32_t(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0u);
        image->SetPixels(pixels.data(), 64, 16);
        return image;
    }
};

// Keeps the scaled strips small enough for a fast run.
bool ModestScaling(const Vexa::FontData& data) {
    const int p = data.defaultPointSize;
    if (p < 0 || p > 64) return false;
    for (const auto& layer : data.layers)
        if (layer->pointSize != 0 && (layer->pointSize < 0 || p > 4 * layer->pointSize))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzApp app;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* fontData = new Vexa::FontData(&app);
    fontData->ReadDescriptorText(text, "fonts/fuzz.txt");
    if (!ModestScaling(*fontData)) {
        delete fontData;
        return 0;
    }
    Vexa::ImageFont font(fontData);  // owns the data from here on
    static Vexa::MemoryImage screen;
    if (screen.width == 0) screen.Create(96, 32);
    Vexa::Graphics g(&screen);
    g.SetFont(&font);
    const std::string sample = "Ab ^FF8000^c\n'\"x y";
    (void)font.StringWidth(sample);
    (void)font.LookUpDefine("W");
    font.DrawString(&g, 2, 20, sample, Vexa::Color(200, 100, 50, 255), g.GetClipRect());
    int widest = 0;
    g.DrawWrapped(Vexa::Rect(0, 0, 40, 32), sample, -1, 0, &widest);
    font.AddTag("bold");
    (void)font.StringWidth(sample);
    return 0;
}
