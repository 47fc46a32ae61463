// The abstract display base: only a virtual destructor.
#pragma once

namespace Vexa {

class NativeDisplay {
  public:
    virtual ~NativeDisplay() = default;
};

}  // namespace Vexa
