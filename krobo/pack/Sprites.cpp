// Sprite list ordering, freeing marked sprites, default drawing and the animation step.
#include "pack/Sprites.h"

#include <algorithm>
#include <cmath>

namespace pack {

TSprite::TSprite(TSpriteEngine* engine) : engine_(engine) {
    if (engine_) engine_->Add(this);
}

TSprite::~TSprite() {
    if (engine_ && !engine_->clearing_) engine_->Remove(this);
}

void TSprite::SetZ(int z) {
    if (!engine_) {
        z_ = z;
        return;
    }
    engine_->Remove(this);
    z_ = z;
    engine_->Add(this);
}

void TSprite::SetImageName(const std::string& name) {
    imageName_ = name;
    image_ = engine_ && engine_->images_ ? engine_->images_->Find(name) : nullptr;
}

bool TSprite::OnScreen() const {
    const float cx = float(engine_->WorldX), cy = float(engine_->WorldY);
    return cx + float(Visible.Left) < X && X < cx + float(Visible.Right) &&
           cy + float(Visible.Top) < Y && Y < cy + float(Visible.Bottom);
}

void TSprite::Draw() {
    DrawPicture();
}

void TSprite::DrawPicture() {
    if (!image_ || !engine_ || !engine_->canvas_) return;
    const float w = float(image_->Width()), h = float(image_->Height());
    const float sw = w * std::fabs(ScaleX), sh = h * std::fabs(ScaleY);
    float x = X - float(engine_->WorldX), y = Y - float(engine_->WorldY);
    if (DoCenter) {
        x += (w - sw) / 2;
        y += (h - sh) / 2;
    }
    const bool mirror = (ScaleX < 0) != MirrorX;
    const uint32_t color =
        uint32_t(Alpha) << 24 | uint32_t(Blue) << 16 | uint32_t(Green) << 8 | Red;
    engine_->canvas_->DrawBox(image_, PatternIndex, mirror ? x + sw : x, y, mirror ? -sw : sw,
                              ScaleY < 0 ? -sh : sh, color, TBlendMode::Normal, false, Angle);
}

void TAnimatedSprite::Move() {
    if (!DoAnimate) return;
    const int end = AnimStart + AnimCount;
    switch (AnimPlayMode) {
        case 0:
            AnimPos += AnimSpeed;
            if (int(std::trunc(AnimPos)) >= end) {
                if (int(std::trunc(AnimPos)) == end) AnimEnded = true;
                if (AnimLooped) {
                    AnimPos = float(AnimStart);
                } else {
                    AnimPos = float(end - 1);
                    DoAnimate = false;
                }
            }
            break;
        case 1:
            AnimPos -= AnimSpeed;
            if (AnimPos < float(AnimStart)) {
                if (AnimLooped) {
                    AnimPos = float(end - 1);
                } else {
                    AnimPos = float(AnimStart);
                    DoAnimate = false;
                }
            }
            break;
        default:
            AnimPos += pingBack_ ? -AnimSpeed : AnimSpeed;
            if (AnimPos >= float(end - 1)) {
                AnimPos = float(end - 1);
                pingBack_ = true;
            } else if (AnimPos <= float(AnimStart)) {
                AnimPos = float(AnimStart);
                pingBack_ = false;
                if (!AnimLooped) DoAnimate = false;
            }
            break;
    }
    PatternIndex = int(std::trunc(AnimPos));
}

void TAnimatedSprite::SetAnimation(const std::string& image, int start, int count, float speed,
                                   bool looped, int playMode, bool animate, bool mirrored) {
    SetImageName(image);
    AnimStart = start;
    AnimCount = count;
    AnimSpeed = speed;
    AnimLooped = looped;
    AnimPlayMode = playMode;
    DoAnimate = animate;
    MirrorX = mirrored;
    AnimEnded = false;
}

TSpriteEngine::~TSpriteEngine() {
    Clear();
}

void TSpriteEngine::Add(TSprite* s) {
    auto it = std::lower_bound(list_.begin(), list_.end(), s->z_,
                               [](const TSprite* a, int z) { return a->z_ < z; });
    list_.insert(it, s);
}

void TSpriteEngine::Remove(TSprite* s) {
    auto it = std::find(list_.begin(), list_.end(), s);
    if (it != list_.end()) list_.erase(it);
}

void TSpriteEngine::Move() {
    const std::vector<TSprite*> snapshot = list_;
    for (TSprite* s : snapshot)
        if (!s->dead_) s->Move();
}

void TSpriteEngine::Draw() {
    for (TSprite* s : list_)
        if (s->OnScreen()) s->Draw();
}

void TSpriteEngine::Dead() {
    std::vector<TSprite*> dead;
    for (TSprite* s : list_)
        if (s->dead_) dead.push_back(s);
    for (TSprite* s : dead) delete s;
}

void TSpriteEngine::Clear() {
    clearing_ = true;
    std::vector<TSprite*> all;
    all.swap(list_);
    for (TSprite* s : all) delete s;
    clearing_ = false;
}

}  // namespace pack
