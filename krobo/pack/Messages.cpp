// Message boxes over host's (stderr and the default answer when headless).
#include "pack/Messages.h"

#include "host/system.h"

namespace pack {
namespace {
std::string g_last;
std::string g_title = "Krobo Rulezzz!";
}  // namespace

void ShowMessage(const std::string& text) {
    g_last = text;
    host::message_box(g_title, text, host::MsgButtons::Ok, host::MsgIcon::Info,
                      host::MsgResult::Ok);
}

void ShowError(const std::string& text) {
    g_last = text;
    host::message_box(g_title, text, host::MsgButtons::Ok, host::MsgIcon::Error,
                      host::MsgResult::Ok);
}

const std::string& LastMessage() {
    return g_last;
}
void ClearLastMessage() {
    g_last.clear();
}
void SetApplicationTitle(const std::string& title) {
    g_title = title;
}

}  // namespace pack
