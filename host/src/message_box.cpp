// Message boxes: printed where nobody could answer them, else SDL's box (ended by a signal on
// POSIX systems, see box_show_posix.cpp).
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "box_show.h"
#include "host/env.h"
#include "host/system.h"
#include "host/window.h"

namespace host {
namespace {

// Nobody could answer a box: headless or a scripted run, the test drivers, or no display at
// all. A box on a display nobody watches would block the run for ever.
bool boxes_unanswerable() {
    if (automated_env()) return true;
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if (drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0)) return true;
    return !box_display_present();
}

struct ButtonDef {
    MsgResult result;
    const char* label;
};

std::vector<ButtonDef> buttons_for(MsgButtons b) {
    switch (b) {
        case MsgButtons::Ok:
            return {{MsgResult::Ok, "OK"}};
        case MsgButtons::OkCancel:
            return {{MsgResult::Ok, "OK"}, {MsgResult::Cancel, "Cancel"}};
        case MsgButtons::YesNo:
            return {{MsgResult::Yes, "Yes"}, {MsgResult::No, "No"}};
        case MsgButtons::YesNoCancel:
            return {{MsgResult::Yes, "Yes"}, {MsgResult::No, "No"}, {MsgResult::Cancel, "Cancel"}};
    }
    return {{MsgResult::Ok, "OK"}};
}

// What closing the box (Escape, the close button) means, as on Windows.
MsgResult escape_result(MsgButtons b, MsgResult def) {
    switch (b) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            return MsgResult::Cancel;
        case MsgButtons::YesNo:
            return def;
    }
    return def;
}

}  // namespace

MsgResult message_box(const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgIcon icon, MsgResult default_answer, NativeWindow parent) {
    if (boxes_unanswerable()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return default_answer;
    }
    auto defs = buttons_for(buttons);
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < defs.size(); ++i) {
        SDL_MessageBoxButtonData d{};
        d.buttonid = static_cast<int>(i);
        d.text = defs[i].label;
        if (defs[i].result == default_answer) d.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (defs[i].result == escape_result(buttons, default_answer))
            d.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(d);
    }
    SDL_MessageBoxData box{};
    switch (icon) {
        case MsgIcon::Error:
            box.flags = SDL_MESSAGEBOX_ERROR;
            break;
        case MsgIcon::Warning:
            box.flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            box.flags = SDL_MESSAGEBOX_INFORMATION;
            break;
    }
    box.window = static_cast<SDL_Window*>(parent.handle);
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int hit = -1;
    int ended_by = 0;
    const int rc = show_box_ending_on_signals(box, &hit, &ended_by);
    if (ended_by) {
        // Closed by the signal: the game's own handling of it (SDL's quit) follows.
        std::raise(ended_by);
        return escape_result(buttons, default_answer);
    }
    if (rc != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return default_answer;
    }
    if (hit < 0 || hit >= static_cast<int>(defs.size()))
        return escape_result(buttons, default_answer);
    return defs[static_cast<size_t>(hit)].result;
}

MsgResult message_box(const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgIcon icon, MsgResult default_answer, Window* parent) {
    return message_box(caption, text, buttons, icon, default_answer,
                       NativeWindow(parent ? parent->native_handle() : nullptr));
}

}  // namespace host
