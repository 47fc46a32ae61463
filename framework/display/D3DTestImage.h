// The 3D test's picture: a pattern of opaque, half-transparent and transparent pixels whose
// drawing through the device is compared with the software drawing rules.
#pragma once

#include "graphics/MemoryImage.h"

namespace Vexa {

class D3DTestImage : public MemoryImage {
  public:
    static constexpr int kSize = 32;
    D3DTestImage();
};

}  // namespace Vexa
