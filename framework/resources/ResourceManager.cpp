// The resource manager: manifest parsing, group loading, unloading and lookups.
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/AppCore.h"
#include "core/SoundManager.h"
#include "graphics/ImageLoader.h"

namespace Vexa {

namespace {

// Decimal integer as the original's atoi read it: leading blanks, optional sign, digits; clamped.
int ParseInt(const std::string& s) {
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

std::vector<int> ParseIntList(const std::string& s) {
    std::vector<int> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        out.push_back(ParseInt(s.substr(start, comma - start)));
        start = comma + 1;
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One trailing "\" or "/" removed.
std::string StripTrailingSeparator(std::string s) {
    if (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    return s;
}

// The file name without directory and extension.
std::string FileStem(const std::string& path) {
    const size_t sep = path.find_last_of("\\/");
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

// Builds the frame list and timing of an animated image record.
void CompleteAnimation(ImageRes* res, const XmlNode& node) {
    AnimInfo& a = res->anim;
    int cels = std::max(res->rows, res->cols);
    if (node.HasAttribute("framedelay")) a.frameDelay = ParseInt(node.GetAttribute("framedelay"));
    if (node.HasAttribute("begindelay")) a.beginDelay = ParseInt(node.GetAttribute("begindelay"));
    if (node.HasAttribute("enddelay")) a.endDelay = ParseInt(node.GetAttribute("enddelay"));
    if (node.HasAttribute("perframedelay"))
        a.perFrameDelays = ParseIntList(node.GetAttribute("perframedelay"));
    if (node.HasAttribute("framemap")) a.frameMap = ParseIntList(node.GetAttribute("framemap"));
    cels = std::clamp(cels, 1, ResourceManager::kMaxAnimCels);
    if (a.frameDelay < 1) a.frameDelay = 1;
    if (a.animType == ANIM_PINGPONG && cels > 1) {
        a.frameMap.clear();
        for (int i = 0; i < cels; ++i) a.frameMap.push_back(i);
        for (int i = cels - 2; i >= 1; --i) a.frameMap.push_back(i);
    }
    const int frames = a.frameMap.empty() ? cels : int(a.frameMap.size());
    if (a.beginDelay > 0) {
        if (a.perFrameDelays.empty()) a.perFrameDelays.resize(1);
        a.perFrameDelays[0] = a.beginDelay;
    }
    if (a.endDelay > 0) {
        if (int(a.perFrameDelays.size()) < frames) a.perFrameDelays.resize(size_t(frames));
        a.perFrameDelays[size_t(frames) - 1] = a.endDelay;
    }
    long long total = 0;
    if (!a.perFrameDelays.empty()) {
        a.perFrameDelays.resize(size_t(frames));
        for (int& d : a.perFrameDelays) {
            if (d < 1) d = a.frameDelay;
            total += d;
        }
    } else {
        total = (long long)frames * a.frameDelay;
    }
    if (!a.frameMap.empty()) a.frameMap.resize(size_t(frames));
    res->frameCount = frames;
    res->totalTime = int(std::min<long long>(total, INT_MAX));
}

}  // namespace

BaseRes::~BaseRes() = default;

ResourceManager::ResourceManager(AppCore* application) : app(application) {
    imageCursor = images.end();
    soundCursor = sounds.end();
    fontCursor = fonts.end();
}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::RecordError(const std::string& message) {
    if (failed) return false;
    failed = true;
    errorText = message;
    if (parser) {
        if (parser->CurrentLine() > 0)
            errorText += " on Line " + std::to_string(parser->CurrentLine());
        if (!parser->GetFileName().empty()) errorText += " in File '" + parser->GetFileName() + "'";
    }
    return false;
}

bool ResourceManager::ReadManifest(const std::string& fileName) {
    parser = std::make_unique<XMLParser>();
    if (!parser->OpenFile(fileName)) {
        // Not found only when it is missing: otherwise what is wrong with it.
        const std::string& why = parser->OpenError();
        if (why.empty() || why == std::strerror(ENOENT) || why == std::strerror(ENOTDIR))
            RecordError("Resource file not found: " + fileName);
        else
            RecordError("Resource file cannot be read: " + fileName + ": " + why);
        parser.reset();
        return !failed;
    }
    return ParseManifest();
}

bool ResourceManager::ReadManifestText(const std::string& text, const std::string& fileName) {
    parser = std::make_unique<XMLParser>();
    parser->OpenText(text, fileName);
    return ParseManifest();
}

bool ResourceManager::ParseManifest() {
    XmlNode node;
    bool sawStart = false;
    while (parser->ReadElement(&node)) {
        if (node.type == XML_NODE_START) {
            sawStart = true;
            break;
        }
    }
    if (parser->HasFailed())
        RecordError(parser->ErrorText());
    else if (!sawStart || node.value != "ResourceManifest")
        RecordError("Expecting ResourceManifest tag");

    if (!parser->HasFailed() && !failed) {
        while (parser->ReadElement(&node)) {
            if (node.type == XML_NODE_START) {
                if (node.value != "Resources") {
                    RecordError("Invalid Section '" + node.value + "'");
                    break;
                }
                currentGroup = node.GetAttribute("id");
                if (currentGroup.empty()) {
                    RecordError("No id specified.");
                    break;
                }
                if (!ParseResources(node)) break;
            } else if (node.type == XML_NODE_TEXT) {
                RecordError("Element Not Expected '" + node.value + "'");
                break;
            }
        }
    }
    if (parser->HasFailed()) RecordError(parser->ErrorText());
    parser.reset();
    return !failed;
}

bool ResourceManager::ParseResources(XmlNode& node) {
    for (;;) {
        if (!parser->ReadElement(&node))
            return !parser->HasFailed();  // the file may end inside a group
        if (node.type == XML_NODE_END) return true;
        if (node.type == XML_NODE_TEXT)
            return RecordError("Element Not Expected '" + node.value + "'");
        if (node.type != XML_NODE_START) continue;
        bool ok;
        if (node.value == "Image")
            ok = ParseImageResource(node);
        else if (node.value == "Sound")
            ok = ParseSoundResource(node);
        else if (node.value == "Font")
            ok = ParseFontResource(node);
        else if (node.value == "SetDefaults")
            ok = ParseSetDefaults(node);
        else
            return RecordError("Invalid Section '" + node.value + "'");
        if (!ok) return false;
        if (!parser->ReadElement(&node)) return !parser->HasFailed();
        if (node.type != XML_NODE_END) return RecordError("Unexpected element found.");
    }
}

bool ResourceManager::ParseSetDefaults(XmlNode& node) {
    if (node.HasAttribute("path")) {
        // An empty path means no default path (not the root directory); "/" stays the root.
        const std::string value = node.GetAttribute("path");
        defaultPath = value.empty() ? std::string() : StripTrailingSeparator(value) + "/";
    }
    if (node.HasAttribute("idprefix"))
        defaultIdPrefix = StripTrailingSeparator(node.GetAttribute("idprefix"));
    return true;
}

bool ResourceManager::ParseCommonResource(XmlNode& node, BaseRes* res, std::string& id) {
    const std::string path = node.GetAttribute("path");
    if (path.empty()) return RecordError("No path specified.");
    res->attributes = node.attributes;
    res->fromProgram = false;
    if (path[0] == '!') {
        res->path = path;
        res->fromProgram = path == "!program";
    } else {
        res->path = defaultPath + path;
    }
    id =
        defaultIdPrefix + (node.HasAttribute("id") ? node.GetAttribute("id") : FileStem(res->path));
    res->group = currentGroup;
    return true;
}

bool ResourceManager::ParseImageResource(XmlNode& node) {
    auto res = std::make_unique<ImageRes>();
    std::string id;
    if (!ParseCommonResource(node, res.get(), id)) return false;
    if (images.count(id)) return RecordError("Resource already defined.");
    res->palletize = !node.HasAttribute("nopal");
    res->alpha = !node.HasAttribute("noalpha");
    res->ddsurface = node.HasAttribute("ddsurface");
    res->a4r4g4b4 = node.HasAttribute("a4r4g4b4");
    res->a8r8g8b8 = node.HasAttribute("a8r8g8b8");
    res->minsubdivide = node.HasAttribute("minsubdivide");
    if (node.HasAttribute("alphaimage"))
        res->alphaImage = defaultPath + node.GetAttribute("alphaimage");
    if (node.HasAttribute("alphagrid"))
        res->alphaGrid = defaultPath + node.GetAttribute("alphagrid");
    if (node.HasAttribute("rows")) res->rows = ParseInt(node.GetAttribute("rows"));
    if (node.HasAttribute("cols")) res->cols = ParseInt(node.GetAttribute("cols"));
    int animType = ANIM_NONE;
    if (node.HasAttribute("anim")) {
        const std::string anim = Lower(node.GetAttribute("anim"));
        if (anim == "none")
            animType = ANIM_NONE;
        else if (anim == "once")
            animType = ANIM_ONCE;
        else if (anim == "loop")
            animType = ANIM_LOOP;
        else if (anim == "pingpong")
            animType = ANIM_PINGPONG;
        else
            return RecordError("Invalid animation type.");
    }
    res->anim.animType = animType;
    if (animType != ANIM_NONE) CompleteAnimation(res.get(), node);
    images.emplace(id, std::move(res));
    return true;
}

bool ResourceManager::ParseSoundResource(XmlNode& node) {
    auto res = std::make_unique<SoundRes>();
    std::string id;
    if (!ParseCommonResource(node, res.get(), id)) return false;
    res->soundId = -1;
    res->volume = node.HasAttribute("volume")
                      ? std::strtod(node.GetAttribute("volume").c_str(), nullptr)
                      : -1.0;
    res->pan = node.HasAttribute("pan") ? ParseInt(node.GetAttribute("pan")) : 0;
    if (sounds.count(id)) return RecordError("Resource already defined.");
    sounds.emplace(id, std::move(res));
    return true;
}

bool ResourceManager::ParseFontResource(XmlNode& node) {
    auto res = std::make_unique<FontRes>();
    std::string id;
    if (!ParseCommonResource(node, res.get(), id)) return false;
    if (node.HasAttribute("image")) res->imagePath = node.GetAttribute("image");
    if (node.HasAttribute("tags")) res->tags = node.GetAttribute("tags");
    if (fonts.count(id)) return RecordError("Resource already defined.");
    fonts.emplace(id, std::move(res));
    return true;
}

void ResourceManager::BeginGroupLoad(const std::string& group) {
    currentGroup = group;
    imageCursor = images.begin();
    soundCursor = sounds.begin();
    fontCursor = fonts.begin();
}

bool ResourceManager::LoadResourceGroup(const std::string& group) {
    errorText.clear();
    failed = false;
    BeginGroupLoad(group);
    while (LoadNextPending()) {
    }
    return !failed;
}

bool ResourceManager::InGroup(const BaseRes* res) const {
    return currentGroup.empty() || res->group == currentGroup;
}

bool ResourceManager::LoadNextPending() {
    if (failed) return false;
    auto pending = [this](const BaseRes* r) {
        return InGroup(r) && !r->IsLoaded() && !r->fromProgram;
    };
    for (; imageCursor != images.end(); ++imageCursor)
        if (pending(imageCursor->second.get())) return LoadImageRecord(imageCursor->second.get());
    for (; soundCursor != sounds.end(); ++soundCursor)
        if (pending(soundCursor->second.get())) return LoadSoundRecord(soundCursor->second.get());
    for (; fontCursor != fonts.end(); ++fontCursor)
        if (pending(fontCursor->second.get())) return LoadFontRecord(fontCursor->second.get());
    return false;
}

bool ResourceManager::LoadImageRecord(ImageRes* res) {
    const bool lookForAlpha = res->alpha && res->alphaImage.empty() && res->alphaGrid.empty();
    LoadedImagePtr picture = LoadImageFromFile(res->path, lookForAlpha);
    if (!picture) return RecordError("Failed to load image: " + res->path);
    const size_t count = size_t(picture->width) * size_t(picture->height);

    if (!res->alphaImage.empty()) {
        LoadedImagePtr alpha = LoadImageFromFile(res->alphaImage, true);
        if (!alpha) return RecordError("Failed to load image: " + res->alphaImage);
        if (alpha->width != picture->width || alpha->height != picture->height)
            return RecordError("AlphaImage size mismatch between " + res->path + " and " +
                               res->alphaImage);
        for (size_t i = 0; i < count; ++i)
            picture->pixels[i] =
                (picture->pixels[i] & 0x00FFFFFFu) | ((alpha->pixels[i] & 0xFFu) << 24);
    }

    if (!res->alphaGrid.empty()) {
        LoadedImagePtr grid = LoadImageFromFile(res->alphaGrid, true);
        if (!grid) return RecordError("Failed to load image: " + res->alphaGrid);
        const std::string mismatch =
            "GridAlphaImage size mismatch between " + res->path + " and " + res->alphaGrid;
        // A cel layout below one row or column has no cel size to compare.
        if (res->rows < 1 || res->cols < 1) return RecordError(mismatch);
        const int celW = picture->width / res->cols;
        const int celH = picture->height / res->rows;
        if (grid->width != celW || grid->height != celH) return RecordError(mismatch);
        for (int row = 0; row < res->rows; ++row)
            for (int col = 0; col < res->cols; ++col)
                for (int y = 0; y < celH; ++y)
                    for (int x = 0; x < celW; ++x) {
                        uint32_t& p =
                            picture->pixels[size_t(row * celH + y) * size_t(picture->width) +
                                            size_t(col * celW + x)];
                        const uint32_t g = grid->pixels[size_t(y) * size_t(celW) + size_t(x)];
                        p = (p & 0x00FFFFFFu) | ((g & 0xFFu) << 24);
                    }
    }

    std::unique_ptr<MemoryImage> image =
        app ? app->CreateDisplayImage() : std::make_unique<MemoryImage>();
    if (!image) return RecordError("Failed to load image: " + res->path);
    image->SetPixels(picture->pixels.data(), picture->width, picture->height);
    // The display surface (ddsurface) is made by the display half when the image is first shown.
    if (res->palletize) image->Palletize();
    uint32_t flags = 0;
    if (res->a4r4g4b4) flags |= IMAGE_FLAG_USE_A4R4G4B4;
    if (res->a8r8g8b8) flags |= IMAGE_FLAG_USE_A8R8G8B8;
    if (res->minsubdivide) flags |= IMAGE_FLAG_MINIMIZE_SUBDIVISION;
    if (flags) image->SetImageFlags(flags);
    if (res->anim.animType != ANIM_NONE) image->animInfo = std::make_unique<AnimInfo>(res->anim);
    image->celRows = res->rows;
    image->celCols = res->cols;
    res->image = std::move(image);
    return true;
}

int ResourceManager::TakeSoundId(SoundRes* res) {
    if (nextSoundId <= 255) return nextSoundId;
    // Every id was handed out once: re-use one whose sound record was unloaded.
    std::set<int> inUse;
    std::set<int> released;
    for (const auto& [id, r] : sounds) {
        if (r->soundId >= 0)
            inUse.insert(r->soundId);
        else if (r->lastSoundId >= 0)
            released.insert(r->lastSoundId);
    }
    if (res->lastSoundId >= 0 && !inUse.count(res->lastSoundId)) return res->lastSoundId;
    for (int id : released)
        if (!inUse.count(id)) return id;
    return nextSoundId;  // none free: the sound manager refuses it
}

bool ResourceManager::LoadSoundRecord(SoundRes* res) {
    SoundManager* sm = app ? app->GetSoundManager() : nullptr;
    const int id = TakeSoundId(res);
    if (!sm || !sm->LoadSound(id, res->path))
        return RecordError("Failed to load sound: " + res->path);
    if (res->volume >= 0) sm->SetBaseVolume(id, res->volume);
    if (res->pan != 0) sm->SetBasePan(id, res->pan);
    if (id == nextSoundId) ++nextSoundId;  // only a successful load uses up a new id
    res->soundId = id;
    res->lastSoundId = id;
    return true;
}

bool ResourceManager::LoadFontRecord(FontRes* res) {
    std::unique_ptr<ImageFont> font;
    if (!res->imagePath.empty()) {
        std::unique_ptr<MemoryImage> image = app ? app->LoadImageFile(res->imagePath) : nullptr;
        if (!image) return RecordError("Failed to load image: " + res->imagePath);
        font = std::make_unique<ImageFont>(image.get(), res->path);
        // The picture lives with the font data, so a "!ref:" duplicate keeps it after this record
        // unloads.
        font->GetFontData()->imageCache[res->imagePath] = std::move(image);
    } else if (res->path.rfind("!ref:", 0) == 0) {
        const std::string refId = res->path.substr(5);
        auto it = fonts.find(refId);
        if (it == fonts.end() || !it->second->font)
            return RecordError("Ref font not found: " + refId);
        font.reset(it->second->font->Duplicate());
    } else {
        font = std::make_unique<ImageFont>(app, res->path);
    }
    if (!font->IsLoaded()) {
        font.reset();
        res->image.reset();
        return RecordError("Failed to load font: " + res->path);
    }
    const std::string& t = res->tags;
    size_t i = 0;
    while (i < t.size()) {
        const size_t end = t.find_first_of(", \r\n\t", i);
        const std::string tag = t.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!tag.empty()) font->AddTag(tag);
        if (end == std::string::npos) break;
        i = end + 1;
    }
    res->font = std::move(font);
    return true;
}

MemoryImage* ResourceManager::GetImage(const std::string& id) {
    auto it = images.find(id);
    if (it != images.end() && it->second->image) return it->second->image.get();
    RecordError("Image resource not found: " + id);
    throw ResourceManagerException(errorText);
}

int ResourceManager::GetSound(const std::string& id) {
    auto it = sounds.find(id);
    if (it != sounds.end() && it->second->soundId >= 0) return it->second->soundId;
    RecordError("Sound resource not found: " + id);
    throw ResourceManagerException(errorText);
}

Font* ResourceManager::GetFont(const std::string& id) {
    auto it = fonts.find(id);
    if (it != fonts.end() && it->second->font) return it->second->font.get();
    RecordError("Font resource not found: " + id);
    throw ResourceManagerException(errorText);
}

void ResourceManager::UnloadGroup(const std::string& group) {
    auto unload = [&group](auto& table) {
        for (auto& [id, res] : table)
            if (group.empty() || res->group == group) res->UnloadRecord();
    };
    unload(images);
    unload(sounds);
    unload(fonts);
}

}  // namespace Vexa
