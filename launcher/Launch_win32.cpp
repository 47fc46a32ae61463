// The game as a child process (Windows): no shell, the launcher's automation variables left out.
#include <windows.h>

#include <string>
#include <vector>

#include "Launch.h"

namespace launcher {

namespace {

// The launcher's environment block minus the QUINTET_ variables.
std::vector<wchar_t> environment_without_automation() {
    std::vector<wchar_t> block;
    wchar_t* env = GetEnvironmentStringsW();
    for (const wchar_t* e = env; e && *e; e += wcslen(e) + 1)
        if (wcsncmp(e, L"QUINTET_", 8) != 0) block.insert(block.end(), e, e + wcslen(e) + 1);
    if (env) FreeEnvironmentStringsW(env);
    block.push_back(L'\0');
    if (block.size() == 1) block.push_back(L'\0');
    return block;
}

std::string last_error_text() {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    for (const wchar_t* c = text; c && *c && *c != L'\r'; ++c) out += char(*c < 128 ? *c : '?');
    if (text) LocalFree(text);
    return out;
}

}  // namespace

int run_game(const std::filesystem::path& program, std::string* error, bool* stopped) {
    if (stopped) *stopped = false;
    std::vector<wchar_t> env = environment_without_automation();
    std::wstring cmd = L"\"" + program.wstring() + L"\"";
    const std::wstring dir = program.parent_path().wstring();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.wstring().c_str(), cmd.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, env.data(), dir.c_str(), &si, &pi)) {
        if (error) *error = program.string() + ": " + last_error_text();
        return -1;
    }
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return int(code);
}

}  // namespace launcher
