// Window timer: calls OnTimer every Interval milliseconds while Enabled.
#pragma once
#include <functional>

namespace forms {

class TTimer {
  public:
    int Interval = 1000;
    bool Enabled = true;
    std::function<void()> OnTimer;
};

}  // namespace forms
