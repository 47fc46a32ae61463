// Image fonts: layer activation, scaling, measuring and layered drawing in order buckets.
#include "fonts/ImageFont.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "core/AppCore.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLoader.h"
#include "resources/RegularFile.h"

namespace Vexa {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// trunc(ratio × v), held inside the int range.
int Scaled(double ratio, int v) {
    if (ratio == 1.0) return v;
    return int(std::clamp(ratio * v, double(INT_MIN), double(INT_MAX)));
}

// a + b (+ c) held inside the int range: positions of long texts or wild metrics never wrap.
int AddHeld(int64_t a, int64_t b, int64_t c = 0) {
    return int(std::clamp<int64_t>(a + b + c, INT_MIN, INT_MAX));
}

// The metrics text read the way the C library's "%d" and " %c" conversions read a stream (so
// every file reads as it always did, on every platform): blanks skipped, a sign, decimal
// digits converted as strtol does on a 64-bit system and cut to int. A failed conversion ends
// the reading, so where it leaves the position does not matter.
class MetricsScanner {
  public:
    explicit MetricsScanner(const std::string& text) : text(text) {}
    bool Int(int& out) {
        SkipBlanks();
        bool negative = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            negative = text[pos++] == '-';
        const size_t digits = pos;
        uint64_t magnitude = 0;
        bool saturated = false;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            const unsigned d = unsigned(text[pos] - '0');
            if (magnitude > (uint64_t(INT64_MAX) + 1 - d) / 10) saturated = true;
            if (!saturated) magnitude = magnitude * 10 + d;
        }
        if (pos == digits) return false;
        int64_t value;
        if (negative)
            value = saturated || magnitude > uint64_t(INT64_MAX) ? INT64_MIN : -int64_t(magnitude);
        else
            value = saturated || magnitude > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(magnitude);
        out = int(uint32_t(uint64_t(value)));
        return true;
    }
    bool Char(char& out) {
        SkipBlanks();
        if (pos >= text.size()) return false;
        out = text[pos++];
        return true;
    }

  private:
    void SkipBlanks() {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    const std::string& text;
    size_t pos = 0;
};

// A metrics value: widths and heights of a picture strip are far below this.
constexpr int kMetricLimit = 1 << 20;
int Metric(int v) {
    return std::clamp(v, -kMetricLimit, kMetricLimit);
}

// One glyph to draw, queued in the bucket of its order.
struct DrawCommand {
    Image* image;
    int x;
    int y;
    Rect rect;
    int mode;
    Color color;
    int next;  // next command of the same bucket, -1 at the end
};

constexpr int kMaxDrawCommands = 4096;
constexpr int kBuckets = 256;

// The shared draw buffers, used only under FontDrawLock.
struct DrawBuffers {
    DrawCommand commands[kMaxDrawCommands];
    int head[kBuckets];
    int tail[kBuckets];
    int count = 0;
};

DrawBuffers& Buffers() {
    static DrawBuffers buffers;
    return buffers;
}

int LayerChannel(int mult, int channel, int add) {
    const int v = (mult * channel) / 255 + add;
    return v > 254 ? 255 : std::max(v, 0);
}

}  // namespace

std::mutex& FontDrawLock() {
    static std::mutex lock;
    return lock;
}

ImageFont::ImageFont(AppCore* app, const std::string& descriptorPath) {
    fontData = new FontData(app);
    fontData->Ref();
    fontData->ReadDescriptor(descriptorPath);
    pointSize = fontData->defaultPointSize;
    BuildActiveLayers();
}

ImageFont::ImageFont(Image* image, const std::string& metricsPath) {
    fontData = new FontData(gApp);
    fontData->Ref();
    fontData->sourcePath = metricsPath;
    FontLayer* layer = fontData->CreateLayer("");
    layer->image = image;
    const int imageHeight = image ? image->height : 0;
    layer->ascent = imageHeight;
    layer->defaultHeight = imageHeight;

    // The metrics are a short list of numbers: a regular file of at most kMaxMetricsBytes.
    std::string metrics;
    if (ReadRegularFile(metricsPath, kMaxMetricsBytes, metrics)) {
        MetricsScanner in(metrics);
        int value;
        if (in.Int(value)) {
            layer->glyphs[uint8_t(' ')].width = Metric(value);
            if (in.Int(value)) {
                layer->ascent = Metric(value);
                int xc = 0;
                char ch;
                int width;
                // Pairs (character, width) until the end or the first value that cannot be read.
                while (in.Char(ch) && in.Int(width)) {
                    width = Metric(width);
                    GlyphRecord& g = layer->glyphs[static_cast<unsigned char>(ch)];
                    g.imageRect = Rect(xc, 0, width, imageHeight);
                    g.width = width;
                    xc = AddHeld(xc, width);
                }
            }
        }
        // Letters of one case only borrow the other case.
        for (int c = 'A'; c <= 'Z'; ++c) {
            const int lower = c - 'A' + 'a';
            if (layer->glyphs[c].width == 0 && layer->glyphs[lower].width != 0)
                fontData->charMap[c] = uint8_t(lower);
            else if (layer->glyphs[lower].width == 0 && layer->glyphs[c].width != 0)
                fontData->charMap[lower] = uint8_t(c);
        }
        fontData->loaded = true;
    }
    pointSize = fontData->defaultPointSize;
    BuildActiveLayers();
}

ImageFont::ImageFont(FontData* data) : fontData(data) {
    fontData->Ref();
    pointSize = fontData->defaultPointSize;
    BuildActiveLayers();
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      fontData(other.fontData),
      pointSize(other.pointSize),
      tags(other.tags),
      scale(other.scale),
      forceScaledImagesWhite(other.forceScaledImagesWhite) {
    fontData->Ref();
}

ImageFont::~ImageFont() {
    activeLayers.clear();
    if (fontData->Deref()) delete fontData;
}

ImageFont* ImageFont::Duplicate() {
    return new ImageFont(*this);
}

void ImageFont::BuildScaledImage(ActiveFontLayer& active, FontLayer& layer, double ratio) {
    long long total = 0;
    int tallest = 0;
    for (int c = 0; c < 256; ++c) {
        const Rect& src = layer.glyphs[c].imageRect;
        const int w = std::max(0, int(std::clamp(ratio * src.w, -1e9, 1e9)));
        const int h = std::max(0, int(std::clamp(ratio * src.h, -1e9, 1e9)));
        active.glyphRects[c] = Rect(int(std::min<long long>(total, INT_MAX)), 0, w, h);
        total += w;
        tallest = std::max(tallest, h);
    }
    // A scaled strip beyond the largest picture size is not made; its glyphs draw nothing.
    if (!layer.image || total <= 0 || tallest <= 0 || total > kMaxImageDimension ||
        tallest > kMaxImageDimension) {
        active.image = nullptr;
        return;
    }
    auto scaled = std::make_unique<MemoryImage>();
    scaled->Create(int(total), tallest);
    scaled->Clear();
    const Rect whole(0, 0, int(total), tallest);
    for (int c = 0; c < 256; ++c) {
        const Rect& src = layer.glyphs[c].imageRect;
        const Rect& dst = active.glyphRects[c];
        if (src.IsEmpty() || dst.IsEmpty()) continue;
        scaled->StretchBlt(layer.image, dst, src, whole, Color::White(), DRAWMODE_NORMAL, false);
    }
    if (forceScaledImagesWhite) {
        uint32_t* px = scaled->GetPixels();
        for (size_t i = 0, n = size_t(total) * size_t(tallest); i < n; ++i) px[i] |= 0x00FFFFFFu;
        scaled->PixelsChanged();
    }
    active.scaledImage = std::move(scaled);
    active.image = active.scaledImage.get();
}

void ImageFont::BuildActiveLayers() {
    activeLayers.clear();
    ascent = 0;
    height = 0;
    ascentPadding = 0;
    lineSpacingOffset = 0;
    prepared = true;
    if (!fontData->loaded) return;
    const int p = pointSize;
    const double s = scale;
    bool first = true;
    activeLayers.reserve(fontData->layers.size());
    for (const auto& layerPtr : fontData->layers) {
        FontLayer& layer = *layerPtr;
        if (p < layer.minPointSize || (layer.maxPointSize != -1 && layer.maxPointSize < p))
            continue;
        bool ok = true;
        for (const std::string& t : layer.requiredTags) ok = ok && Contains(tags, t);
        for (const std::string& t : tags) ok = ok && !Contains(layer.excludedTags, t);
        if (!ok) continue;
        activeLayers.emplace_back();
        ActiveFontLayer& active = activeLayers.back();
        active.baseLayer = &layer;
        const int l = layer.pointSize;
        const double r = l != 0 ? s * p / l : s;
        active.ratio = r;
        if (s != 1.0 || (l != 0 && l != p)) {
            BuildScaledImage(active, layer, r);
        } else {
            active.image = layer.image;
            for (int c = 0; c < 256; ++c) active.glyphRects[c] = layer.glyphs[c].imageRect;
        }
        const int layerAscent = Scaled(r, layer.ascent);
        const int layerHeight = Scaled(r, layer.height != 0 ? layer.height : layer.defaultHeight);
        const int padding = Scaled(r, layer.ascentPadding);
        const int spacingOffset = Scaled(r, layer.lineSpacingOffset);
        ascent = std::max(ascent, layerAscent);
        height = std::max(height, layerHeight);
        ascentPadding = first ? padding : std::min(ascentPadding, padding);
        lineSpacingOffset = first ? spacingOffset : std::max(lineSpacingOffset, spacingOffset);
        first = false;
    }
}

void ImageFont::EnsurePrepared() {
    if (!prepared) BuildActiveLayers();
}

int ImageFont::GetAscent() {
    EnsurePrepared();
    return Font::GetAscent();
}
int ImageFont::GetAscentPadding() {
    EnsurePrepared();
    return Font::GetAscentPadding();
}
int ImageFont::GetDescent() {
    EnsurePrepared();
    return Font::GetDescent();
}
int ImageFont::GetHeight() {
    EnsurePrepared();
    return Font::GetHeight();
}
int ImageFont::GetLineSpacingOffset() {
    EnsurePrepared();
    return Font::GetLineSpacingOffset();
}
int ImageFont::GetLineSpacing() {
    EnsurePrepared();
    return Font::GetLineSpacing();
}

int ImageFont::CharAdvance(char ch, char previous) {
    EnsurePrepared();
    if (activeLayers.empty()) return 0;
    const uint8_t c = fontData->charMap[static_cast<unsigned char>(ch)];
    const uint8_t prev = fontData->charMap[static_cast<unsigned char>(previous)];
    int best = INT_MIN;
    for (const ActiveFontLayer& a : activeLayers) {
        const FontLayer& layer = *a.baseLayer;
        const int advance = Scaled(a.ratio, layer.glyphs[c].width);
        const int kern =
            previous != 0 ? Scaled(a.ratio, AddHeld(layer.glyphs[prev].kerning[c], layer.spacing))
                          : 0;
        best = std::max(best, AddHeld(advance, kern));
    }
    return best;
}

int ImageFont::CharWidth(char ch) {
    return CharAdvance(ch, 0);
}

int ImageFont::StringWidth(const std::string& text) {
    int width = 0;
    char previous = 0;
    for (char c : text) {
        width = AddHeld(width, CharAdvance(c, previous));
        previous = c;
    }
    return width;
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                           const Rect& clip) {
    DrawStringDetailed(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringDetailed(Graphics* g, int x, int y, const std::string& text,
                                   const Color& color, const Rect&, std::vector<Rect>* glyphRects,
                                   int* width) {
    std::lock_guard<std::mutex> guard(FontDrawLock());
    EnsurePrepared();
    DrawBuffers& buf = Buffers();
    buf.count = 0;
    std::fill(std::begin(buf.head), std::end(buf.head), -1);
    std::fill(std::begin(buf.tail), std::end(buf.tail), -1);

    const bool oldTint = g->GetTintImages();
    const Color oldColor = g->GetColor();
    g->SetTintImages(true);

    int cursor = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = fontData->charMap[static_cast<unsigned char>(text[i])];
        const bool hasNext = i + 1 < text.size();
        const uint8_t n = hasNext ? fontData->charMap[static_cast<unsigned char>(text[i + 1])] : 0;
        int next = cursor;
        bool firstLayer = true;
        for (const ActiveFontLayer& a : activeLayers) {
            const FontLayer& layer = *a.baseLayer;
            const GlyphRecord& glyph = layer.glyphs[c];
            const double r = a.ratio;
            const int gx = AddHeld(cursor, Scaled(r, AddHeld(layer.offsetX, glyph.offsetX)));
            const int gy =
                AddHeld(y, -int64_t(Scaled(r, AddHeld(layer.ascent, -int64_t(glyph.offsetY),
                                                      -int64_t(layer.offsetY)))));
            const int advance = Scaled(r, glyph.width);
            const int kern = hasNext ? Scaled(r, AddHeld(glyph.kerning[n], layer.spacing)) : 0;
            const Rect& rect = a.glyphRects[c];
            if (glyphRects) glyphRects->push_back(Rect(gx, gy, rect.w, rect.h));
            if (a.image && !rect.IsEmpty() && buf.count < kMaxDrawCommands) {
                const Color k(LayerChannel(layer.colorMult[0], color.r, layer.colorAdd[0]),
                              LayerChannel(layer.colorMult[1], color.g, layer.colorAdd[1]),
                              LayerChannel(layer.colorMult[2], color.b, layer.colorAdd[2]),
                              LayerChannel(layer.colorMult[3], color.a, layer.colorAdd[3]));
                const int bucket = std::clamp(layer.baseOrder + glyph.order + 128, 0, kBuckets - 1);
                const int index = buf.count++;
                buf.commands[index] = DrawCommand{a.image, gx, gy, rect, layer.drawMode, k, -1};
                if (buf.tail[bucket] < 0)
                    buf.head[bucket] = index;
                else
                    buf.commands[buf.tail[bucket]].next = index;
                buf.tail[bucket] = index;
            }
            const int after = AddHeld(cursor, advance, kern);
            next = firstLayer ? after : std::max(next, after);
            firstLayer = false;
        }
        cursor = next;
    }
    if (width) *width = AddHeld(cursor, -int64_t(x));

    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        for (int i = buf.head[bucket]; i >= 0; i = buf.commands[i].next) {
            const DrawCommand& cmd = buf.commands[i];
            g->SetColor(cmd.color);
            if (cmd.mode != -1) {
                const int oldMode = g->GetDrawMode();
                g->SetDrawMode(cmd.mode);
                g->DrawImageRect(cmd.image, cmd.x, cmd.y, cmd.rect);
                g->SetDrawMode(oldMode);
            } else {
                g->DrawImageRect(cmd.image, cmd.x, cmd.y, cmd.rect);
            }
        }
    }
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
}

void ImageFont::SetPointSize(int size) {
    pointSize = size;
    prepared = false;
}

int ImageFont::GetPointSize() {
    return pointSize;
}

void ImageFont::SetScale(double s) {
    scale = s;
    prepared = false;
}

int ImageFont::GetDefaultPointSize() {
    return fontData->defaultPointSize;
}

bool ImageFont::AddTag(const std::string& tag) {
    const std::string t = Upper(tag);
    if (Contains(tags, t)) return false;
    tags.push_back(t);
    prepared = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    auto it = std::find(tags.begin(), tags.end(), Upper(tag));
    if (it == tags.end()) return false;
    tags.erase(it);
    prepared = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) {
    return Contains(tags, Upper(tag));
}

std::string ImageFont::LookUpDefine(const std::string& name) {
    return DataElementToString(fontData->FindDefine(name));
}

}  // namespace Vexa
