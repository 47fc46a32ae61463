// The single-instance lock on Windows: a named mutex of the session, and a named event the
// second copy sets as its "come to front" notice.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cctype>

#include "host/system.h"

namespace host {

struct SingleInstance::Impl {
    HANDLE mutex = nullptr;
    HANDLE notice = nullptr;
    ~Impl() {
        if (notice) CloseHandle(notice);
        if (mutex) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
    }
};

namespace {

// "Local\" keeps the names to this user's session.
std::wstring object_name(const std::string& name, const wchar_t* kind) {
    std::wstring s = L"Local\\arcade-quintet-";
    for (char c : name)
        s.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'
                        ? wchar_t(c)
                        : L'_');
    return s + kind;
}

}  // namespace

SingleInstance::SingleInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SingleInstance::~SingleInstance() = default;

std::unique_ptr<SingleInstance> SingleInstance::acquire(const std::string& name) {
    auto impl = std::make_unique<Impl>();
    impl->mutex = CreateMutexW(nullptr, TRUE, object_name(name, L"-lock").c_str());
    const bool other = impl->mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    if (other) {
        if (HANDLE e =
                OpenEventW(EVENT_MODIFY_STATE, FALSE, object_name(name, L"-notice").c_str())) {
            SetEvent(e);
            CloseHandle(e);
        }
        CloseHandle(impl->mutex);
        impl->mutex = nullptr;
        return nullptr;
    }
    // No lock possible: run rather than refuse to start.
    impl->notice = CreateEventW(nullptr, FALSE, FALSE, object_name(name, L"-notice").c_str());
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(impl)));
}

bool SingleInstance::poll_notice() {
    return impl_->notice && WaitForSingleObject(impl_->notice, 0) == WAIT_OBJECT_0;
}

}  // namespace host
