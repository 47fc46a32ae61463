// Notifications a button would send to its listener; every one is a no-op by default.
#pragma once

namespace Vexa {

class ButtonListener {
  public:
    virtual void ButtonPress(int) {}
    virtual void ButtonDepress(int) {}
    virtual void ButtonDownTick(int, int, int) {}
    virtual void ButtonClicked(int id, int) { ButtonClicked(id); }
    virtual void ButtonClicked(int) {}
    virtual void ButtonMouseEnter(int) {}
    virtual void ButtonMouseLeave(int) {}
    virtual ~ButtonListener() = default;
};

}  // namespace Vexa
