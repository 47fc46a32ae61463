// The sprite list and its sprites: Z order, patterns, colour, scale and mirroring, rotation,
// collision box, visible window, marking dead, and animated sprites.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/Canvas.h"
#include "pack/Images.h"

namespace pack {

struct TIntRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TSpriteEngine;

class TSprite {
  public:
    explicit TSprite(TSpriteEngine* engine);  // joins the list with Z 0
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    float X = 0, Y = 0;
    int Z() const { return z_; }
    void SetZ(int z);  // re-sorts: placed before the sprites of the same Z
    const std::string& ImageName() const { return imageName_; }
    void SetImageName(const std::string& name);
    TImage* Image() const { return image_; }
    int ImageWidth() const { return image_ ? image_->Width() : 0; }
    int ImageHeight() const { return image_ ? image_->Height() : 0; }
    int PatternCount() const { return image_ ? image_->PatternCount() : 0; }
    int PatternIndex = 0;
    uint8_t Red = 255, Green = 255, Blue = 255, Alpha = 255;
    float ScaleX = 1, ScaleY = 1;
    bool DoCenter = true;  // scale about the picture's centre, else its top-left corner
    bool MirrorX = false;
    float Angle = 0;  // radians
    bool Collisioned = false;
    TIntRect Collide;
    TIntRect Visible{-200, -200, 1024, 768};

    virtual void Move() {}
    virtual void Draw();
    void Dead() { dead_ = true; }
    bool IsDead() const { return dead_; }
    bool OnScreen() const;
    TSpriteEngine* Engine() const { return engine_; }

  protected:
    // The default picture drawing at the camera-relative position.
    void DrawPicture();

  private:
    friend class TSpriteEngine;
    TSpriteEngine* engine_;
    int z_ = 0;
    std::string imageName_;
    TImage* image_ = nullptr;
    bool dead_ = false;
};

class TAnimatedSprite : public TSprite {
  public:
    using TSprite::TSprite;
    bool DoAnimate = false, AnimLooped = true, AnimEnded = false;
    int AnimStart = 0, AnimCount = 0;
    float AnimSpeed = 0, AnimPos = 0;
    int AnimPlayMode = 0;  // 0 forward, 1 backward, 2 back and forth
    void Move() override;
    void SetAnimation(const std::string& image, int start, int count, float speed, bool looped,
                      int playMode, bool animate, bool mirrored);

  private:
    bool pingBack_ = false;
};

class TSpriteEngine {
  public:
    TSpriteEngine(TCanvas* canvas, TImages* images) : canvas_(canvas), images_(images) {}
    ~TSpriteEngine();
    TSpriteEngine(const TSpriteEngine&) = delete;
    TSpriteEngine& operator=(const TSpriteEngine&) = delete;

    int WorldX = 0, WorldY = 0;  // the camera
    void Move();   // every living sprite one tick; sprites made meanwhile wait for the next
    void Draw();   // in ascending Z
    void Dead();   // frees the sprites marked dead
    void Clear();  // frees every sprite
    int Count() const { return int(list_.size()); }
    TSprite* Items(int i) const { return list_[size_t(i)]; }
    const std::vector<TSprite*>& List() const { return list_; }
    TCanvas* Canvas() const { return canvas_; }
    TImages* Images() const { return images_; }

  private:
    friend class TSprite;
    void Add(TSprite* s);
    void Remove(TSprite* s);
    TCanvas* canvas_;
    TImages* images_;
    std::vector<TSprite*> list_;
    bool clearing_ = false;
};

}  // namespace pack
