// TEMPORARY placeholder so that host links; replaced by the real services.
#include "host/system.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
namespace host {
bool headless_env() { const char* v = std::getenv("QUINTET_HEADLESS"); return v && std::strcmp(v, "1") == 0; }
MsgResult message_box(const std::string& caption, const std::string& text, MsgButtons, MsgIcon,
                      MsgResult default_answer, Window*) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return default_answer;
}
struct SingleInstance::Impl {};
SingleInstance::SingleInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SingleInstance::~SingleInstance() = default;
std::unique_ptr<SingleInstance> SingleInstance::acquire(const std::string&) {
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::make_unique<Impl>()));
}
bool SingleInstance::poll_notice() { return false; }
bool open_url(const std::string&) { return false; }
}  // namespace host
