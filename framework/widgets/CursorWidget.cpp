// The software cursor widget.
#include "widgets/CursorWidget.h"

#include "graphics/Graphics.h"

namespace Vexa {

CursorWidget::CursorWidget() {
    hitTestable = false;
    SetOverlay(true);
}

void CursorWidget::Draw(Graphics* g) {
    if (image) g->DrawImage(image, 0, 0);
}

}  // namespace Vexa
