// TEMPORARY placeholder so that host links; replaced by the SDL window.
#include "host/window.h"
#include "host/renderer.h"

namespace host {
struct Window::Impl { WindowDesc d; };
Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;
std::unique_ptr<Window> Window::create(const WindowDesc& desc, std::string* error) {
    (void)desc;
    if (error) *error = "not yet";
    return nullptr;
}
bool Window::headless() const { return true; }
void Window::set_title(const std::string&) {}
void Window::show() {}
void Window::hide() {}
void Window::raise() {}
void Window::minimize() {}
void Window::restore() {}
void Window::set_fullscreen(bool) {}
bool Window::fullscreen() const { return false; }
void Window::set_client_size(int, int) {}
void Window::set_position(int, int) {}
void Window::center() {}
void Window::set_always_on_top(bool) {}
int Window::client_w() const { return impl_->d.logical_w; }
int Window::client_h() const { return impl_->d.logical_h; }
int Window::logical_w() const { return impl_->d.logical_w; }
int Window::logical_h() const { return impl_->d.logical_h; }
void Window::set_logical_size(int w, int h) { impl_->d.logical_w = w; impl_->d.logical_h = h; }
void Window::drawable_size(int& w, int& h) const { w = client_w(); h = client_h(); }
bool Window::poll_event(Event&) { return false; }
bool Window::wait_event(Event&, int) { return false; }
void Window::present(const uint32_t*, int, int, int) {}
Renderer* Window::renderer() { return nullptr; }
bool Window::gl_make_current() { return false; }
void Window::gl_swap() {}
void* Window::gl_proc(const char*) { return nullptr; }
bool Window::read_frame(std::vector<uint32_t>&, int&, int&) { return false; }
void Window::set_mouse_position(int, int) {}
void Window::show_cursor(bool) {}
void Window::set_key_repeat(bool) {}
}  // namespace host
