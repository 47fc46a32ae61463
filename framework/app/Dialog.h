// The base of the application's dialogs: a widget with an id, a modal flag and a result.
#pragma once

#include <string>

#include "widgets/Widget.h"

namespace Vexa {

class Dialog : public Widget {
  public:
    explicit Dialog(int dialogId, bool modalDialog = false) : id(dialogId), isModal(modalDialog) {}
    // -1 while open; a modal run loop (PumpMessages with this id) ends once it is set.
    virtual int GetResult() const { return result; }

    int id;
    bool isModal;
    int result = -1;
};

}  // namespace Vexa
