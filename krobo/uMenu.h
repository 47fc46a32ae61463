// Menu sprites: items that belong to a group and can be hidden, and the pulsing buttons.
#pragma once
#include <functional>
#include <string>

#include "pack/Sprites.h"

namespace pack {
class TCanvas;
class TImage;
}  // namespace pack

// The drawn landscape under the game-over and credits texts (over the sky, under the buttons).
void DrawBackdrop(pack::TCanvas& canvas, pack::TImage* backdrop);

class TMenuItem : public pack::TSprite {
  public:
    using pack::TSprite::TSprite;
    bool Active = false;
    int32_t Group = 0;
};

class TMenuButton : public TMenuItem {
  public:
    explicit TMenuButton(pack::TSpriteEngine* engine);
    bool Down = false, Hover = false;
    int32_t Width = 300, Height = 30;
    std::string Caption;
    std::function<void()> OnClick;
    int32_t Pulse = 0;
    bool PulseUp = true;
    void Move() override;
    void Draw() override;
};
