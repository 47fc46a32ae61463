// The software mouse cursor as a widget: an overlay that draws its image and never takes the mouse.
#pragma once

#include "widgets/Widget.h"

namespace Vexa {

class CursorWidget : public Widget {
  public:
    CursorWidget();
    void Draw(Graphics* g) override;

    Image* image = nullptr;
};

}  // namespace Vexa
