// System services: message boxes, the single-instance lock and opening web addresses.
#pragma once
#include <memory>
#include <string>

#include "host/env.h"  // headless_env() and automated_env() were declared here first

namespace host {

class Window;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Info, Warning, Error, Question };
enum class MsgResult { Ok, Cancel, Yes, No };

// Modal box over parent (may be null). Where nobody could answer it (a scripted run, see
// automated_env(), or no display): prints "caption: text" to stderr and returns
// default_answer. A SIGTERM, SIGINT or SIGHUP while it is open closes it (the escape answer)
// and then reaches the handler the program had for it.
MsgResult message_box(const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgIcon icon, MsgResult default_answer, Window* parent = nullptr);

// A parent given by its system handle (Window::native_handle(); an empty one for none), so
// the box needs nothing of host's windows.
struct NativeWindow {
    explicit NativeWindow(void* h = nullptr) : handle(h) {}
    void* handle;
};
MsgResult message_box(const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgIcon icon, MsgResult default_answer, NativeWindow parent);

// One running copy per name: a lock file in the user's runtime folder plus a local socket the
// first instance listens on (on Windows a named mutex and a named event). A second acquire()
// fails and sends a "come to front" notice.
class SingleInstance {
  public:
    // nullptr when another instance holds the lock (it has been notified).
    static std::unique_ptr<SingleInstance> acquire(const std::string& name);
    ~SingleInstance();
    // True once per notice received since the last call (non-blocking).
    bool poll_notice();

    struct Impl;

  private:
    explicit SingleInstance(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Opens a web address (xdg-open through posix_spawn, no shell; ShellExecuteW on Windows).
// Only http(s) and mailto; headless it is printed instead.
bool open_url(const std::string& url);

}  // namespace host
