// Boxes on Windows: the desktop is always there, and a box is a window of this process that
// the system closes with it.
#include "box_show.h"

namespace host {

bool box_display_present() {
    return true;
}

int show_box_ending_on_signals(const SDL_MessageBoxData& box, int* hit, int* ended_by) {
    *ended_by = 0;
    return SDL_ShowMessageBox(&box, hit);
}

}  // namespace host
