// The level's sprites: walking creatures and their physics, the hero, the enemies, shots,
// pick-ups, pop-up texts, clouds, scenery and tiles.
#pragma once
#include <cstdint>
#include <string>

#include "pack/Particles.h"
#include "pack/Sprites.h"
#include "uTools.h"

struct TVelocity {
    float X = 0, Y = 0;
};

class TGravityObject : public pack::TAnimatedSprite {
  public:
    explicit TGravityObject(pack::TSpriteEngine* engine);
    TVelocity Velocity;
    float Gravity = 0.1f, Friction = 0.2f, MaxSpeed = 0;
    bool OnGround = false, OnLadder = false, InWater = false;
    void Accelerate(float dx, float dy);
    void Move() override;
};

class TPerson : public TGravityObject {
  public:
    explicit TPerson(pack::TSpriteEngine* engine);
    bool WalkAnimation = true;
    pack::TEffectId Particles = 0;
    void Move() override;
};

class TKrobo : public TPerson {
  public:
    explicit TKrobo(pack::TSpriteEngine* engine);
    uint16_t ShotDelay = 0;
    uint8_t DoubleJumpTime = 0;
    bool Dying = false;
    uint8_t DeathPhase = 0;
    uint16_t DeathTicks = 0;
    float WalkSpeed = 2.0f, JumpSpeed = 4.5f;
    void Die();
    void Move() override;

  private:
    void MoveCamera();
    void Controls();
    void DeathStep();
};

class TEnemy : public TPerson {
  public:
    explicit TEnemy(pack::TSpriteEngine* engine);
    uint8_t Direction = 0;  // 0 facing left, 1 right
    bool SeesHero = false;
    int32_t AttackRange = 35;
    bool AttackNow = false;
    int32_t AttackDelay = 80, AttackTimer = 0;
    uint8_t HitPoints = 30;
    bool Dying = false;
    int32_t ScoreValue = 200;
    float WalkSpeed = 2.0f;
    virtual int Kind() const = 0;  // 1, 2 or 3
    void Move() override;

  protected:
    void SetupKind(const std::string& walkImage);
};

// The old man and the plant hit the hero when close.
class TMeleeEnemy : public TEnemy {
  public:
    using TEnemy::TEnemy;
    void Move() override;

  protected:
    int Damage = 20;
    std::string Text = "-20", WalkImage, AttackImage;
};

class TEnemy1 : public TMeleeEnemy {
  public:
    explicit TEnemy1(pack::TSpriteEngine* engine);
    int Kind() const override { return 1; }
};

class TEnemy2 : public TEnemy {
  public:
    explicit TEnemy2(pack::TSpriteEngine* engine);
    int Kind() const override { return 2; }
    void Move() override;
};

class TEnemy3 : public TMeleeEnemy {
  public:
    explicit TEnemy3(pack::TSpriteEngine* engine);
    int Kind() const override { return 3; }
};

bool WallBetween(TPoint2 p1, TPoint2 p2);

class TBullet : public pack::TSprite {
  public:
    using pack::TSprite::TSprite;
    TVelocity Velocity;
    float Damage = 0;
    virtual void Hit(pack::TSprite* sprite) = 0;
    void Move() override;
};

class TPlayerBullet : public TBullet {
  public:
    using TBullet::TBullet;
    void Move() override;
    void Draw() override;
    void Hit(pack::TSprite* sprite) override;
};

class TEnemyBullet : public TBullet {
  public:
    using TBullet::TBullet;
    void Hit(pack::TSprite* sprite) override;
};

class TBonus : public pack::TAnimatedSprite {
  public:
    using pack::TAnimatedSprite::TAnimatedSprite;
    pack::TEffectId Effect = 0;
    virtual int Kind() const = 0;  // the object kind of the file: 4 or 8
    virtual void PickUp() = 0;
    void Move() override;
};

class TScoreBonus : public TBonus {
  public:
    TScoreBonus(pack::TSpriteEngine* engine, float x, float y);
    int Kind() const override { return 4; }
    void Move() override;
    void Draw() override {}
    void PickUp() override;
};

class THealthBonus : public TBonus {
  public:
    THealthBonus(pack::TSpriteEngine* engine, float x, float y);
    int Kind() const override { return 8; }
    int32_t Ticks = 0;
    void Move() override;
    void Draw() override;
    void PickUp() override;
};

class TPopupLabel : public pack::TSprite {
  public:
    TPopupLabel(pack::TSpriteEngine* engine, const std::string& text, uint32_t color);
    int32_t Ticks = 0;
    float Sway = 0;
    std::string Text;
    uint32_t Color;  // 24 bits; the alpha is the sprite's
    void Move() override;
    void Draw() override;
};

class TCloud : public pack::TSprite {
  public:
    explicit TCloud(pack::TSpriteEngine* engine);
    float Speed = 0, BaseX = 0, BaseY = 0;
    void Reset();
    void Move() override;
};

class TScenery : public pack::TSprite {
  public:
    explicit TScenery(pack::TSpriteEngine* engine);
    float BaseX = 0, Depth = 0;
    void Setup(const std::string& image);
    void Move() override;
};

class TTile : public pack::TSprite {
  public:
    TTile(pack::TSpriteEngine* engine, float x, float y, int pattern);
};
