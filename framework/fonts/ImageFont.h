// A font drawn from layered glyph pictures, described by a font descriptor or an image strip.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "fonts/Font.h"
#include "fonts/FontData.h"

namespace Vexa {

class AppCore;
class Image;

class ImageFont : public Font {
  public:
    // From a font descriptor file.
    ImageFont(AppCore* app, const std::string& descriptorPath);
    // Image-strip form: one layer cut from image, widths from a metrics text file (a regular
    // file of at most kMaxMetricsBytes; a few hundred bytes in practice).
    static constexpr uint64_t kMaxMetricsBytes = 1u << 20;
    ImageFont(Image* image, const std::string& metricsPath);
    // Over font data that was read already (takes a reference to it).
    explicit ImageFont(FontData* data);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    // Metrics follow the current point size, scale and tags (preparing first when needed).
    int GetAscent() override;
    int GetAscentPadding() override;
    int GetDescent() override;
    int GetHeight() override;
    int GetLineSpacingOffset() override;
    int GetLineSpacing() override;
    int StringWidth(const std::string& text) override;
    int CharWidth(char ch) override;
    int CharAdvance(char ch, char previous) override;
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clip) override;
    ImageFont* Duplicate() override;

    virtual void BuildActiveLayers();
    // glyphRects, when given, receives (x, y, w, h) of every glyph drawn; width the advance in
    // total.
    virtual void DrawStringDetailed(Graphics* g, int x, int y, const std::string& text,
                                    const Color& color, const Rect& clip,
                                    std::vector<Rect>* glyphRects, int* width);
    virtual void SetPointSize(int size);
    virtual int GetPointSize();
    virtual void SetScale(double s);
    virtual int GetDefaultPointSize();
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    virtual std::string LookUpDefine(const std::string& name);
    virtual void EnsurePrepared();

    // Whether the descriptor (or metrics file) was read without error.
    bool IsLoaded() const { return fontData && fontData->loaded; }
    FontData* GetFontData() const { return fontData; }
    const std::vector<ActiveFontLayer>& GetActiveLayers() {
        EnsurePrepared();
        return activeLayers;
    }

    FontData* fontData = nullptr;
    int pointSize = 0;
    std::vector<std::string> tags;  // upper case
    double scale = 1.0;
    bool forceScaledImagesWhite = false;

  protected:
    ImageFont(const ImageFont& other);  // duplicates share the font data

    std::vector<ActiveFontLayer> activeLayers;
    bool prepared = false;

    void BuildScaledImage(ActiveFontLayer& active, FontLayer& layer, double ratio);
};

// The process-wide lock held while image-font strings are laid out and drawn.
std::mutex& FontDrawLock();

}  // namespace Vexa
